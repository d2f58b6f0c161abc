/*
 * Builds filled-in withholding declarations on a stub form, so that tests can run the XML writer's
 * rules on them and read the outcome. March2025 and January2025 start from complete figures for
 * the two variants, and the free helpers then append to or replace their grids. A test changes the
 * form, hands it to FirstRefusal, and compares the message with the one in a RefusalCase;
 * ChildrenOf looks at the text of a written file instead. The builders share the form's `fields`,
 * `grids` and `data`. The totals in `fields` are texts set by hand, so a changed grid row leaves
 * them as they were, and keeping the two in step is up to the caller.
 */
#pragma once

#include "declarations/framework/declaration_factory.h"
#include "declarations/withholding/muhsgk_xml_writer.h"
#include "support/declaration_stub.h"

#include <QRegularExpression>

#include <functional>

namespace tavelmor {

/// The taxpayer ÖRNEK TİCARET A.Ş. by its tax number, branch 0, given by itself and prepared by AYŞE YILMAZ, with
/// nothing to declare in the months that follow.
inline void SetHead(StubDeclaration& form)
{
    // This merges into what `fields` already holds and overwrites a key that is there, so it has
    // to run after `fields` is assigned as a whole; an assignment afterwards would drop the head
    // again.
    form.fields.insert(QMap<QString, Variant>{{"txtVergiKimlikNo", "1234567890"},
                                              {"txtSoyadi", "ÖRNEK TİCARET A.Ş."},
                                              {"txtSubeNo", "0"},
                                              {"rgDuzenlemeHSV", 0},
                                              {"txtBynDuzTCKimlikNo", "10000000146"},
                                              {"txtBynDuzAdi", "AYŞE"},
                                              {"txtBynDuzSoyadi", "YILMAZ"},
                                              {"chkBeyanEdilecekBilgimYok", true}});
}

/// March 2025 at tax office 034251: tax row 012 of 60,000 gross and 6,000 withheld, the month's other workers, and
/// one workplace.
class March2025 : public StubDeclaration {
public:
    explicit March2025(const char* surum = "15")
    {
        // The type, version and period are set here because FirstRefusal later looks up the
        // writer's descriptor from them. Another `surum` runs the same figures through another
        // version's rules.
        ForMonth(TBeyannameTipi::btMuhSgk, surum, 2025, 3, "034251");
        // Amounts in `fields` are texts in Turkish notation, with points for thousands and a comma
        // for decimals, while the grids below hold Decimal values. The figures agree with the
        // grids: 6.000,00 is the one tax row's withholding, and 155,40 is the stamp duty of the
        // one filled worker row.
        fields = {
            {"txtToplamGayriSafiTut", "60.000,00"},
            {"txtToplamVergiKesTut", "6.000,00"},
            {"txt5225KanunTecilTut", "0,00"},
            {"txtKanun5746TecilTut", "0,00"},
            {"txtKanun4691TecilTut", "0,00"},
            {"txtTerkinSonraKalanGVT", "6.000,00"},
            {"txtKvk34KesintiTutari", "0,00"},
            {"txtMenkulKiyTevTutar", "0,00"},
            {"txtGvk33KesTutari", "0,00"},
            {"txtMevHesDegKesTut", "0,00"},
            {"txtMahsupEdTopVergi", "0,00"},
            {"txtTevDamgaVergisi", "0,00"},
            {"txtVBMatrah", "60.000,00"},
            {"txtVBTahakkukEden", "6.000,00"},
            {"txtVBMahsup", "0,00"},
            {"txtVBTecilEdTutar", "0,00"},
            {"txtVBOdenecekVergi", "6.000,00"},
            {"txtVBIadeEdilecek", "0,00"},
            {"txtVBOdenecekDV", "155,40"},
        };
        // Called after the assignment above, which would otherwise replace the head fields along
        // with everything else.
        SetHead(*this);
        // The single row carries the whole of the gross and withheld totals, so a test that alters
        // it or appends another row has to alter the matching texts in `fields` if the totals
        // should still agree.
        grids["cxgrdtblvwVergiyeTabiIslemler"] = {
            {{"clVTIOdemeTurKodu", "012"}, {"clVTIGayrisafiTut", Decimal(60000)}, {"clVTIVergiKesTut", Decimal(6000)}}};
        // Indexing creates the empty list when the grid is not there yet, and the reference lets
        // the rows be built in place.
        QList<QMap<QString, Variant>>& workers = grids["cxgrdtblvwVergiBildirimi"];
        // Two rows for each of three months, in a fixed order: index 0 is the first month's
        // minimum-wage workers, index 1 its other workers, index 5 the third month's other
        // workers. Workers() finds its row by this position, so a reordering would silently hand
        // tests the wrong row.
        for (const char* row : {"1.Ay - Asgari Ücretli", "1.Ay - Diğer Ücretli", "2.Ay - Asgari Ücretli",
                                "2.Ay - Diğer Ücretli", "3.Ay - Asgari Ücretli", "3.Ay - Diğer Ücretli"})
            workers.append({{"clVBCalisanBilgisi", row}});
        // This replaces the whole map of the row, which is why its label is given again. The other
        // five rows keep a label and no figures.
        workers[1] = {{"clVBCalisanBilgisi", "1.Ay - Diğer Ücretli"},
                      {"clVBToplamCalisanSay", 2},
                      {"clVBGvMatrahTop", Decimal(51000)},
                      {"clVBAUIGvTutar", Decimal(5000)},
                      {"clVBGelirVKesToplam", Decimal(6000)},
                      {"clVBAUIDVTutariTop", Decimal(300)},
                      {"clVBDVKesintisiTop", 155.4_d}};
        // One workplace with its cells as texts, numbers included, unlike the amounts in the grids
        // above.
        grids["cxgrdtblvwIB"] = {{{"clIBtxisr", "1"},
                                  {"clIBtxisd", "0"},
                                  {"clIBtxiscio", "123456"},
                                  {"clIBtxisciudlu", "34"},
                                  {"clIBtxisCE", "471101"},
                                  {"clIBtxisi", "MERKEZ"},
                                  {"clIBtxisreNo", "1234567890"},
                                  {"clIBtxislketru", "1"}}};
    }

    // The row must exist already. The reference points into the list, so it should not be kept
    // across AddTax, whose append may move the rows in memory.
    QMap<QString, Variant>& Tax(int row = 0) { return grids["cxgrdtblvwVergiyeTabiIslemler"][row]; }
    /// A row of "Vergi Bildirimi"; the second is the first month's other workers.
    QMap<QString, Variant>& Workers(int row = 1) { return grids["cxgrdtblvwVergiBildirimi"][row]; }
    // The totals in `fields` stay as they are: after adding a row of 1,000 gross,
    // txtToplamGayriSafiTut still reads 60.000,00. That suits a test of a mismatch; one that wants
    // a consistent form sets the totals too.
    void AddTax(const char* code, Decimal gross, Decimal tax)
    {
        grids["cxgrdtblvwVergiyeTabiIslemler"].append(
            {{"clVTIOdemeTurKodu", code}, {"clVTIGayrisafiTut", gross}, {"clVTIVergiKesTut", tax}});
    }
};

/// The second variant's January 2025 at tax office 006101: wages of 30,000 under code 012 with 509.30 withheld and
/// their stamp duty of 30.32 under 302, which the totals leave out, for one insured worker.
class January2025 : public StubDeclaration {
public:
    explicit January2025(const char* surum = "7")
    {
        ForMonth(TBeyannameTipi::btMuhSgk2, surum, 2025, 1, "006101");
        // The totals follow the 012 row alone: gross is 30.000,00 and not 60.000,00, and withheld
        // is 509,30 and not 539,62. The 302 row's 30,32 appears in the two stamp duty fields
        // instead.
        fields = {
            {"txtToplamGayriSafiTut", "30.000,00"},
            {"txtToplamVergiKesTut", "509,30"},
            {"txt5225KanunTecilTut", "0,00"},
            {"txtKanun5746TecilTut", "0,00"},
            {"txtKanun4691TecilTut", "0,00"},
            {"txtTerkinSonraKalanGVT", "509,30"},
            {"txtKvk34KesintiTutari", "0,00"},
            {"txtMenkulKiyTevTutar", "0,00"},
            {"txtGvk33KesTutari", "0,00"},
            {"txtMevHesDegKesTut", "0,00"},
            {"txtMahsupEdTopVergi", "0,00"},
            {"txtTevDamgaVergisi", "30,32"},
            {"txtVBMatrah", "30.000,00"},
            {"txtVBTahakkukEden", "509,30"},
            {"txtVBMahsup", "0,00"},
            {"txtVBTecilEdTutar", "0,00"},
            {"txtVBOdenecekVergi", "509,30"},
            {"txtVBIadeEdilecek", "0,00"},
            {"txtVBOdenecekDV", "30,32"},
        };
        SetHead(*this);
        // Code 012 stands first and 302 second, both with the same gross of 30,000. Rows from the
        // free AddTax follow after them.
        grids["cxgrdtblvwVergiyeTabiIslemler"] = {
            {{"clVTIOdemeTurKodu", "012"}, {"clVTIGayrisafiTut", Decimal(30000)}, {"clVTIVergiKesTut", 509.30_d}},
            {{"clVTIOdemeTurKodu", "302"}, {"clVTIGayrisafiTut", Decimal(30000)}, {"clVTIVergiKesTut", 30.32_d}}};
        // One month needs just two rows here. The second must stay at index 1, where Workers()
        // takes it.
        grids["cxgrdtblvwVergiBildirimi"] = {{{"clVBCalisanBilgisi", "1.Ay - Asgari Ücretli"}},
                                             {{"clVBCalisanBilgisi", "1.Ay - Diğer Ücretli"},
                                              {"clVBToplamCalisanSay", 1},
                                              {"clVBGvMatrahTop", Decimal(25500)},
                                              {"clVBAUIGvTutar", 3315.70_d},
                                              {"clVBGelirVKesToplam", 509.30_d},
                                              {"clVBAUIDVTutariTop", 197.38_d},
                                              {"clVBDVKesintisiTop", 30.32_d}}};
        // The one insured worker behind the figures above, so the amounts repeat those of the
        // second worker row. They hang together: 3,825 of clSgkBilHesapGV less 3,315.70 of
        // clSgkBilAUIGvTutari leaves the 509.30 of clSgkBilGvKesintisi. Changing one of them means
        // changing the others in both grids. The column names are map keys and are used as
        // spelled, clSqkBilKanunNo with its q included.
        grids["cxtblvwSgkBildirimleri"] = {{{"clSgkBilBelgeMahiyeti", "A"},
                                            {"clSgkBilBelTuru", "01"},
                                            {"clSqkBilKanunNo", "05510"},
                                            {"clSgkBilYeniUniteK", "01"},
                                            {"clSgkBilEskiUniteK", "01"},
                                            {"clSgkBilIsYeriSiraNo", "0001234"},
                                            {"clSgkBililKodu", "006"},
                                            {"clSgkBilAltIsverenNo", "001"},
                                            {"clSgkBilSskSicil", ""},
                                            {"clSgkBilSGNo", "10000000146"},
                                            {"clSgkBilAd", "AYŞE"},
                                            {"clSgkBilSoyad", "YILMAZ"},
                                            {"clSgkBilPrimOdGunu", "30"},
                                            {"clSgkBilHakEdilenUcret", Decimal(30000)},
                                            {"clSgkBilPrimistihkak", Decimal(0)},
                                            {"clSgkBilMeslekKodu", "2411.01"},
                                            {"clSgkBilTahakkukNedeni", "A"},
                                            {"clSgkBilHizmetAy", "01"},
                                            {"clSgkBilHizmetYil", "2025"},
                                            {"clSgkBilGVdenMuafMi", "H"},
                                            {"clSgkBilGVMatrah", Decimal(25500)},
                                            {"clSgkBilHesapGV", Decimal(3825)},
                                            {"clSgkBilAUIGvTutari", 3315.70_d},
                                            {"clSgkBilGvKesintisi", 509.30_d},
                                            {"clSgkBilAUUDVTutari", 197.38_d},
                                            {"clSgkBilDVKesintisi", 30.32_d}}};
    }

    /// The month's other workers.
    QMap<QString, Variant>& Workers() { return grids["cxgrdtblvwVergiBildirimi"][1]; }
    /// Ten of the month's other workers with this exemption from income tax, in a month of a year.
    void TenEmployeesIn(int year, int month, Decimal exemption)
    {
        // First and last month are set together so that the period stays a single month. The
        // insured worker's own service month and year in the other grid remain January 2025.
        data.BasYil = data.BitYil = year;
        data.BasAy = data.BitAy = month;
        // Only the head count and the exemption change; the row's tax base, tax and stamp duty
        // keep the figures of one worker.
        Workers()["clVBToplamCalisanSay"] = 10;
        Workers()["clVBAUIGvTutar"] = exemption;
    }
};

/// A row of the tax table.
inline void AddTax(January2025& f, const char* code, Decimal gross, Decimal tax = Decimal())
{
    // Leaving out `tax` gives a Decimal of zero, which is how AddExempt gets a row with nothing
    // withheld.
    f.grids["cxgrdtblvwVergiyeTabiIslemler"].append(
        {{"clVTIOdemeTurKodu", code}, {"clVTIGayrisafiTut", gross}, {"clVTIVergiKesTut", tax}});
}

/// A code of employees exempt from income tax, with the one exempt employee that it needs.
inline void AddExempt(January2025& f, const char* code)
{
    AddTax(f, code, Decimal(10000));
    // The count is set, not increased, so adding two exempt codes still leaves one exempt
    // employee. The key holds a non-ASCII letter and is therefore decoded explicitly as UTF-8.
    f.Workers()[QString::fromUtf8("clVBGvMuafİstisnaSay")] = 1;
}

/// An R&D workplace of one employee with that employee, within every bound of 2025.
inline void Research(January2025& f)
{
    // Both grids are assigned whole, so rows put there earlier are lost. The workplace states one
    // employee in clGVSKGVtojPsolSis, in step with the single row of the second grid; a test that
    // adds an employee has to raise it.
    f.grids["cxgrdtblvwGVSK"] = {
        {{"clGVSKGVtojPsolSis", 1}, {"clGVSKGVtojSil", "1234567"}, {"clGVSKGVtojAes", "MERKEZ"}}};
    f.grids["cxgrdtblvwGVSE"] = {{{"clGVSEGVtojCisAdya", "AYŞE YILMAZ"},
                                  {"clGVSEGVtojCisTC", "10000000146"},
                                  {"clGVSEGVtojIasmari", QDate(2024, 1, 2)},
                                  {"clGVSEGVtojButreopm", Decimal(3000)},
                                  {"clGVSEGVtojAeUettri", Decimal(500)},
                                  {"clGVSEGVAzUcMat", Decimal(400)},
                                  {"clGVSEGVTesUcMatUzHesVerTut", Decimal(50)},
                                  {"clGVSEGVUcMatUzHesVerTut", Decimal(100)},
                                  {"clGVSEGVMahEdVerTut", Decimal(50)},
                                  {"clGVSEGVAsUcVerTut", Decimal(50)},
                                  {"clGVSEGVtojTkira", 80}}};
}

/// An insured employee with every cell that the rules require.
inline QMap<QString, Variant> InsuredEmployee()
{
    // The map is returned by value, so a test may spoil one cell without touching another test's
    // employee. The service month is 03 of 2025 and the province 034, where the row inside
    // January2025 has 01 and 006. The tax again balances: 3,315 less 3,000 is 315.
    return {{"clSgkBilIsYeriSiraNo", "0001234"},
            {"clSgkBilAltIsverenNo", "001"},
            {"clSgkBilSGNo", "10000000146"},
            {"clSgkBilAd", "AYŞE"},
            {"clSgkBilSoyad", "YILMAZ"},
            {"clSgkBilTahakkukNedeni", "A"},
            {"clSgkBilBelgeMahiyeti", "A"},
            {"clSgkBilBelTuru", "01"},
            {"clSqkBilKanunNo", "05510"},
            {"clSgkBilYeniUniteK", "01"},
            {"clSgkBilEskiUniteK", "01"},
            {"clSgkBililKodu", "034"},
            {"clSgkBilPrimOdGunu", "30"},
            {"clSgkBilHakEdilenUcret", Decimal(26005)},
            {"clSgkBilHizmetAy", "03"},
            {"clSgkBilHizmetYil", "2025"},
            {"clSgkBilGVMatrah", Decimal(22104)},
            {"clSgkBilHesapGV", Decimal(3315)},
            {"clSgkBilAUIGvTutari", Decimal(3000)},
            {"clSgkBilGvKesintisi", Decimal(315)},
            {"clSgkBilAUUDVTutari", Decimal(197)},
            {"clSgkBilDVKesintisi", Decimal(0.38_d)}};
}

/// A technology-zone employee at the bounds of 2025.
inline QMap<QString, Variant> TechnologyZoneEmployee()
{
    // Since the amounts sit at the bounds, a step upwards in a bounded one goes past it; changing
    // one cell at a time shows which rule answers.
    return {{"clG4KBgv46CasaseslaTih", QDate(2024, 1, 2)}, {"clG4KBgv46ArgeUcrMat", Decimal(2000000)},
            {"clG4KBgv46ArgeAzUcrMat", Decimal(1040220)},  {"clG4KBgv46ArgeVergiTut", Decimal(1)},
            {"clG4KBgv46ArgeVergiTut2", Decimal(1)},       {"clG4KBgv46MahEdVerTut", 3315.70_d}};
}

/// Code 017 with the technology-zone employee and the research-infrastructure employee that it asks for.
inline void Zones(January2025& f)
{
    // AddExempt supplies the 017 row and the exempt count, and the two grids then get one employee
    // each. They are assigned, not appended to, so extra employees have to be added after this
    // call.
    AddExempt(f, "017");
    f.grids["cxgrdtblvwG4KB"] = {TechnologyZoneEmployee()};
    f.grids["cxgrdtblvwBKBI2"] = {{{"clBKBIkaun50linCIBUT", Decimal(2000000)},
                                   {"clBKBIkaun50linIKUM", Decimal(1040220)},
                                   {"clBKBIkaun50linVTUM", Decimal(5)}}};
}

/// The message of the first rule of the form's version that the form breaks; empty when it breaks none.
inline QString FirstRefusal(StubDeclaration& form)
{
    // Messages of an earlier run are dropped first, so the same form can be changed and tried
    // again without the old refusal being read as the new one.
    form.errors.clear();
    // The version is looked up at the time of the call, so a test may change the type or `Surum`
    // beforehand. The pair must be a registered one, because the result of Find is dereferenced at
    // once.
    TMuhSgkBeyannamesiXmlHazirla writer(
        form, DeclarationVersion::Find(form.data.BeyannameTipi, form.data.Surum)->Descriptor());
    // An EAbort merely ends the build, and the reason is read from `errors`. Another kind of
    // exception passes through and fails the test, so a crash in the writer is not mistaken for a
    // refusal.
    try {
        writer.Build();
    } catch (const EAbort&) {
    }
    // Reading with value(0) gives an empty string for an empty list, which is the answer for a
    // form that passes.
    return form.errors.value(0);
}

/// A change to a declaration, and the whole message that refuses it; empty: the declaration passes.
template <typename Form>
struct RefusalCase {
    // A label to tell the cases apart in a table; it plays no part in the comparison.
    const char* what;
    // It takes the concrete form type, so a case can call members such as Tax() or Workers() that
    // the stub base does not have.
    std::function<void(Form&)> change;
    // An empty text, not a null pointer, marks a passing case, so it compares directly with what
    // FirstRefusal returns.
    const char* refusal;
};

/// The names of the children of the first `element` after `after`, in file order, as "a b c".
inline QString ChildrenOf(const QString& file, const QString& after, const QString& element)
{
    // Tags are matched with their closing bracket right after the name, so an element written with
    // attributes is not found. An empty `after` starts the search at the top of the file.
    const qsizetype from = after.isEmpty() ? 0 : file.indexOf('<' + after + '>');
    const qsizetype start = file.indexOf('<' + element + '>', from);
    const qsizetype end = file.indexOf("</" + element + '>', start);
    if (from < 0 || start < 0 || end < 0)
        return "(none)";
    QStringList names;
    const QString inner = file.mid(start, end - start);
    // The column of the first tag on the line below the opening one is taken as the children's
    // indentation. This relies on the file putting child elements on their own indented lines. An
    // element whose text stands on the same line has no further lines and yields an empty string,
    // as distinct from "(none)" for one that is missing.
    const int depth = int(inner.section('\n', 1, 1).indexOf('<'));
    for (const QString& line : inner.split('\n').mid(1)) {
        // Deeper descendants start further right and are passed over, and so is a child's closing
        // tag on its own line. For a child c on one line and a child d that spans three lines
        // around a nested e, the result is "c d".
        if (line.indexOf('<') == depth && line.at(depth + 1) != '/')
            names << line.mid(depth + 1).section(QRegularExpression("[ >/]"), 0, 0);
    }
    return names.join(' ');
}

/// The names of the children of the file's first `element`.
inline QString ChildrenOf(const QString& file, const QString& element)
{
    // The empty `after` makes the search begin at the start of the file.
    return ChildrenOf(file, {}, element);
}

/// An employee given shares on 15 August 2024 under article 17, with a year's wage and the exemption's tax.
inline QMap<QString, Variant> PaySenediVerilen()
{
    // The columns are told apart by number alone, so the order matters: name, identity number and
    // date come first, then five amounts.
    return {{"clGvkMad17Kap_1", "AYŞE YILMAZ"},      {"clGvkMad17Kap_2", "10000000146"},
            {"clGvkMad17Kap_3", QDate(2024, 8, 15)}, {"clGvkMad17Kap_4", Decimal(400000)},
            {"clGvkMad17Kap_5", Decimal(50000)},     {"clGvkMad17Kap_6", Decimal(50000)},
            {"clGvkMad17Kap_7", Decimal(40000)},     {"clGvkMad17Kap_8", Decimal(6000)}};
}

/// A ship employee of law 4490 with every cell filled.
inline QMap<QString, Variant> GemiCalisani()
{
    // The keys begin with cl4990 and have to be used in that spelling, since a different key would
    // fill a different cell.
    return {{"cl4990GemiSicilNo", "1234567"},        {"cl4990GemiAdSoyad", "AYŞE YILMAZ"},
            {"cl4990GemiTcNo", "10000000146"},       {"cl4990GemiIseBasTar", QDate(2024, 5, 2)},
            {"cl4990GemiBrutUcret", Decimal(40000)}, {"cl4990GemiKesGV", Decimal(5000)}};
}

} // namespace tavelmor
