/*
 * Drives a month's withholding declaration through its checks and compares the first refusal with
 * an expected Turkish message. A table of cases gives each a label, a change and the start of the
 * refusal; the change is made to a fresh form, FirstRefusal runs the rules, and Refuses compares
 * the result. Because just the first refusal is seen, a case has to satisfy the rules that come
 * before the one it is about, and many lines below exist for that. Two form types are used, the
 * Declaration built on March2025 and the second variant's January2025, and both keep their data in
 * named grids and text fields. Some tests also build the XML, time a thousand rows or switch the
 * version on one form.
 */
#include "declarations/framework/declaration_factory.h"
#include "declarations/withholding/muhsgk_checks.h"
#include "declarations/withholding/muhsgk_fixture.h"
#include "declarations/withholding/muhsgk_xml_writer.h"
#include "platform/clock.h"
#include "support/cpu_timer.h"
#include "support/declaration_stub.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <functional>

namespace tavelmor {
namespace {

using Row = QMap<QString, Variant>;

/// March 2025 with the rows that the cases of the payments list and the culture annex add.
struct Declaration : March2025 {
    using March2025::March2025;

    /// A payment of the code to a taxpayer at home, with its document's date and number, and its kind when given.
    Row& Pay(const char* code, const char* kind)
    {
        // The row holds what a payment needs to pass on its own: a code, a payee, and a document
        // date and number. A case then spoils or adds single cells through the returned reference.
        Row row = {{"clOdemeTurKodu", code},
                   {"clOdemeVKN", "1234567890"},
                   {"clOdemeBelgeTarihi", QDate(2025, 3, 1)},
                   {"clOdemelerBelgeSeriSiraNo", "A1"}};
        // An empty kind leaves the column out of the row, which is not the same as "0": "0" is the
        // kind Yok, which the rules treat as a choice made. The pointer is read here, so it must
        // not be null.
        if (*kind)
            row["clOdemeBelgeTuru"] = kind;
        grids["cxgrdtblvwOdemeler"].append(row);
        // The reference points into the grid's list, so finish with it before calling Pay again:
        // another append may move the rows and leave the earlier reference dangling.
        return grids["cxgrdtblvwOdemeler"].back();
    }

    /// A culture certificate of the kind, when given, with an employee in the investment's or the venture's table
    /// who had the tax withheld.
    Row& Culture(const char* kind, bool investment, bool venture, Decimal tax = Decimal(100))
    {
        // Date, address and registry number are always filled, so a certificate passes its own
        // required cells unless a case empties one of them.
        Row certificate = {
            {"clKYVGkybBgeri", QDate(2025, 1, 1)}, {"clKYVGkybIerdri", "MERKEZ"}, {"clKYVGkybIericNo", "1"}};
        // With an empty kind the column is absent. The length limit on the registry number is then
        // not applied, as the case of 31 digits with no kind of certificate shows.
        if (*kind)
            certificate["clKYVGkybBgeru"] = kind;
        // Assigns the list instead of appending, so there is one certificate however often this is
        // called.
        grids["cxgrdtblvwKYVG"] = {certificate};
        // When the flag is false the table is left as it is, not emptied. On a fresh form that
        // means no rows.
        if (investment)
            grids["cxgrdtblvwKYBK"] = {{{"clKYBKkyStajSod", "AYŞE YILMAZ"},
                                        {"clKYBKkyStajKiik", "10000000146"},
                                        {"clKYBKkyStajrucr", Decimal(1000)},
                                        {"clKYBKkyStajliersitri", Decimal(900)},
                                        {"clKygKesilenGV", tax}}};
        // The venture's table names its columns differently, and the tax sits in clKGBKkgStajv
        // where the investment's table has clKygKesilenGV. Both get the same amount, so one
        // argument sets the tax for either table.
        if (venture)
            grids["cxgrdtblvwKGBK"] = {{{"clKGBKkgStajSod", "AYŞE YILMAZ"},
                                        {"clKGBKkgStajKiik", "10000000146"},
                                        {"clKGBKkgStajrucr", Decimal(1000)},
                                        {"clKGBKkgStajliersitri", Decimal(900)},
                                        {"clKGBKkgStajv", tax}}};
        // The returned reference is into the grid, so that a case can spoil one cell of the
        // certificate, for instance by setting its date to an empty Variant.
        return grids["cxgrdtblvwKYVG"][0];
    }
};

// One row of a test table. The form type is a parameter so that Declaration and January2025 can
// share the loop in ExpectRefusals.
template <class D>
struct CaseOf {
    // Printed when the case fails. The loop gives no index, so this text is what identifies the
    // case.
    const char* what;
    // Edits the form in place before the checks run. A std::function takes plain lambdas,
    // capturing ones, a function such as HepsiMuaf and the results of Month and Miners alike.
    std::function<void(D&)> change;
    /// The message's beginning; empty: the declaration passes.
    const char* refusal;
};
using Case = CaseOf<Declaration>;

/// Whether the refusal begins with what is expected, or is none where none is.
bool Refuses(const QString& refusal, const char* expected)
{
    // The empty expectation needs its own branch, because every string starts with the empty
    // string and startsWith would then accept any refusal. Matching only the beginning lets a case
    // stop before the tail of a long message; a case that cares about the row number has to spell
    // the text out as far as that number. The literals are UTF-8, hence the conversion.
    return *expected ? refusal.startsWith(QString::fromUtf8(expected)) : refusal.isEmpty();
}

// Takes the table as an array reference so that its length is deduced. D must be
// default-constructible, so cases for a particular version need a loop of their own.
template <class D, std::size_t N>
void ExpectRefusals(const CaseOf<D> (&cases)[N])
{
    for (const CaseOf<D>& c : cases) {
        // A new form per case keeps one case's change from reaching the next.
        D form;
        c.change(form);
        // Kept in a variable so that a mismatch can print what was really refused beside the
        // label.
        const QString refusal = FirstRefusal(form);
        // An EXPECT and not an ASSERT, so one failing case does not hide the ones after it.
        EXPECT_TRUE(Refuses(refusal, c.refusal)) << c.what << ": " << refusal.toStdString();
    }
}

/// The declaration of another month, whose other workers have the exemptions from income tax and stamp duty.
std::function<void(Declaration&)> Month(int yil, int ay, int calisan, Decimal gelirVergisi, Decimal damgaVergisi)
{
    // The values are captured by copy because the returned function is called long after Month's
    // arguments are gone.
    return [=](Declaration& f) {
        // Start and end are set together, which keeps the declaration to a single month. The year
        // and month choose the ceilings: for June 2024 two workers may have 2 x 3001.06 = 6002.12,
        // so 6002.11 passes and 6002.13 is refused.
        f.data.BasYil = f.data.BitYil = yil;
        f.data.BasAy = f.data.BitAy = ay;
        f.Workers()["clVBToplamCalisanSay"] = calisan;
        f.Workers()["clVBAUIGvTutar"] = gelirVergisi;
        // The stamp-duty exemption has a ceiling of its own that changes within a year. With one
        // worker 151.83 is above March 2024's 151.82 and refused, but below September 2024's
        // 197.38 and accepted.
        f.Workers()["clVBAUIDVTutariTop"] = damgaVergisi;
    };
}

/// The first month's two other workers, both exempt from income tax under 017, who withhold none.
void HepsiMuaf(Declaration& f)
{
    // The whole tax row is replaced, so its former code goes too. The tax is 0 because a row of
    // 017 with any tax is refused.
    f.Tax() = {{"clVTIOdemeTurKodu", "017"}, {"clVTIGayrisafiTut", Decimal(60000)}, {"clVTIVergiKesTut", 0}};
    // Equals the number of workers in the month, which is 2. Only when the exempt count covers
    // them all may the income tax withheld be 0; with one of the two exempt the same 0 is refused.
    f.Workers()["clVBGvMuafİstisnaSay"] = 2;
    f.Workers()["clVBGelirVKesToplam"] = 0;
}

// Covers the rules on the main page: preparer and taxpayer, tax table, worker rows and exemption
// ceilings. The rows behind Workers are, by index, 0 for the first month's minimum-wage workers, 2
// for the second month's, and 3 for the second month's other workers; Workers() without an index
// gives the first month's other workers.
TEST(MuhSgkChecks, TheFirstBrokenRuleOfTheBodyIsTold)
{
    // The first case changes nothing and must pass. It shows that a refusal in a later case comes
    // from that case's change and not from the starting month.
    const Case cases[] = {
        {"as it is", [](Declaration&) {}, ""},
        {"no preparer's number", [](Declaration& f) { f.fields["txtBynDuzTCKimlikNo"] = "  "; },
         "Düzenleyen bilgileri içerisinde TCKN"},
        {"a taxpayer's citizen number of 10", [](Declaration& f) { f.fields["txtTcKimlikNo"] = "1000000014"; },
         "T.C. Kimlik No 11 karakter"},
        {"no preparer's surname", [](Declaration& f) { f.fields.remove("txtBynDuzSoyadi"); },
         "Düzenleyen Bilgileri içerisinde `Soyadı`"},
        {"017 with tax", [](Declaration& f) { f.AddTax("017", Decimal(100), 0.01_d); },
         "\"Matrah ve Vergi Bildirimi” tablosunda 147 ya da 017 kodu kullanıldığında Vergi Kesinti Tutarı 0 "
         "olmalıdır. Satır:2"},
        {"tax above the gross", [](Declaration& f) { f.Tax()["clVTIVergiKesTut"] = Decimal(60001); },
         "Matrah Bildirimleri Tablosunda Kesinti Tutarı"},
        {"an amount without a code", [](Declaration& f) { f.AddTax("", Decimal(5), Decimal()); },
         "Lütfen Matrah Bildirimleri Tablosunun 2. Satırındaki Tür Kodu"},
        {"103 outside January", [](Declaration& f) { f.AddTax("103", Decimal(5), Decimal(1)); },
         "\"Vergiye Tabi İşlemler\" kısmında 103"},
        {"103 in January",
         [](Declaration& f) {
             // Both ends of the period move to January, the month in which 103 is accepted. The
             // same row in the unchanged March is refused.
             f.data.BasAy = f.data.BitAy = 1;
             f.AddTax("103", Decimal(5), Decimal(1));
         },
         ""},
        {"012 without other workers", [](Declaration& f) { f.Workers() = {}; }, "Ödeme tür kodu olarak 012"},
        {"stamp duty apart from its rows", [](Declaration& f) { f.AddTax("301", Decimal(1000), 7.59_d); },
         "\"Vergiye Tabi İşlemler\" kısmına yazılan 301,302 ve 303"},
        {"stamp duty within the tolerance",
         [](Declaration& f) {
             // The rows of 301 and 302 add up to 10.0005 + 5 = 15.0005 against the 15.00 in the
             // field. The difference of 0.0005 is within the tolerance.
             f.AddTax("301", Decimal(1000), 10.0005_d);
             f.AddTax("302", Decimal(1000), Decimal(5));
             // The field is text in Turkish notation with a decimal comma, unlike the Decimal
             // cells of the grids.
             f.fields["txtTevDamgaVergisi"] = "15,00";
         },
         ""},
        {"SGK-exempt workers without their codes", [](Declaration& f) { f.Workers()["clVBSgkMuafİstisnaSay"] = 3; },
         "SGK Muaf İşçi Sayısı"},
        {"a count of 0 without totals",
         [](Declaration& f) {
             // The row holds a count and nothing else. A 0 counts as entered, so the totals that
             // belong to a count are asked for just as they would be for a larger number.
             f.Workers(0) = {{"clVBToplamCalisanSay", 0}};
         },
         "İlgili dönem için Toplam"},
        {"the second month in a monthly declaration",
         [](Declaration& f) {
             // Row 2 belongs to the second month, which a monthly declaration does not have. A
             // single cell in it is enough for the refusal.
             f.Workers(2) = {{"clVBGvMatrahTop", Decimal(1)}};
         },
         "Vergi beyanını aylık"},
        {"the exemption above its ceiling", [](Declaration& f) { f.Workers()["clVBAUIGvTutar"] = 6631.41_d; },
         "Asgari Ücret İstisna GV Tutarı Toplamı, 3.315,70*Toplam Çalışan İşçi Sayısını geçemez."},
        {"the exemption at its ceiling", [](Declaration& f) { f.Workers()["clVBAUIGvTutar"] = 6631.4_d; }, ""},
        {"no workplace", [](Declaration& f) { f.grids.remove("cxgrdtblvwIB"); },
         "İşyeri bilgileri ekinde en az 1 satır girilmelidir"},
        {"a coded row of no amounts", [](Declaration& f) { f.AddTax("041", Decimal(), Decimal()); },
         "Lütfen Matrah Bildirimleri Tablosunun 2. Satırındaki Alanları Doldurunuz"},
        {"a row of neither code nor amounts", [](Declaration& f) { f.AddTax("", Decimal(), Decimal()); }, ""},
        {"012 with other workers of 0 in the second month, whose totals are then asked for",
         [](Declaration& f) {
             // Clearing the other workers alone would bring the refusal for 012 without them. The
             // 0 in row 3 satisfies that rule, and so the next one, on the missing totals, is
             // told.
             f.Workers() = {};
             f.Workers(3) = {{"clVBToplamCalisanSay", 0}};
         },
         "İlgili dönem için Toplam Çalışan Sayısı girildiyse"},
        {"minimum-wage workers without a wage code",
         [](Declaration& f) {
             // 061 is not one of the wage codes that other workers call for. Minimum-wage workers
             // alone do not call for one, so the declaration passes.
             f.Tax()["clVTIOdemeTurKodu"] = "061";
             // Copy first, then clear: in the other order row 0 would receive an empty row and no
             // workers would be left.
             f.Workers(0) = f.Workers();
             f.Workers() = {};
         },
         ""},
        {"minimum-wage workers, whose exemptions take their taxes whole",
         [](Declaration& f) {
             // Eight workers may have 8 x 3315.70 = 26525.60 of income-tax exemption and 8 x
             // 197.38 = 1579.04 of stamp-duty exemption, so both amounts are within bounds. The
             // two withheld totals of 0 pass here, while other workers with a stamp duty of 0 are
             // refused.
             f.Workers(0) = {{"clVBToplamCalisanSay", 8},       {"clVBGvMatrahTop", 165785.10_d},
                             {"clVBAUIGvTutar", 24867.75_d},    {"clVBGelirVKesToplam", Decimal()},
                             {"clVBAUIDVTutariTop", 1480.35_d}, {"clVBDVKesintisiTop", Decimal()}};
         },
         ""},
        {"the second month's minimum-wage workers of a quarter, who withhold nothing either",
         [](Declaration& f) {
             // With this period type rows 2 and 3 are accepted, where a monthly declaration
             // refuses them.
             f.data.DonemTipi = 1;
             // Only the start is moved. The end stays at March, which makes a quarter from January
             // to March.
             f.data.BasAy = 1;
             // One worker exactly at both ceilings, 3315.70 and 197.38. The withheld totals are
             // not entered at all, and for minimum-wage workers that passes as the 0 above does.
             f.Workers(2) = {{"clVBToplamCalisanSay", 1},
                             {"clVBGvMatrahTop", 22104.68_d},
                             {"clVBAUIGvTutar", 3315.70_d},
                             {"clVBAUIDVTutariTop", 197.38_d}};
         },
         ""},
        {"other workers who withhold no stamp duty", [](Declaration& f) { f.Workers()["clVBDVKesintisiTop"] = 0; },
         "İlgili dönem için Toplam Çalışan Sayısı girildiyse"},
        {"other workers all exempt from income tax under 017, who withhold none and go on to the annexes of 017",
         HepsiMuaf, "Matrah ve Vergi Bildirimi tablosuna Tür Kodu 017 olan bir kayıt  girildiyse 6550 Sayılı Kanun"},
        {"other workers one of whom is exempt, who withhold no income tax",
         [](Declaration& f) {
             // The 017 row gives the exempt worker a code, so the refusal is not the one for
             // exempt workers without their codes. What remains wrong is a withheld total of 0
             // while only one of two workers is exempt.
             f.AddTax("017", Decimal(30000), Decimal());
             f.Workers()["clVBGvMuafİstisnaSay"] = 1;
             f.Workers()["clVBGelirVKesToplam"] = 0;
         },
         "İlgili dönem için Toplam Çalışan Sayısı girildiyse"},
        {"other workers all exempt from income tax, who withhold no stamp duty",
         [](Declaration& f) {
             // Starts from a month where an income tax of 0 is accepted, which leaves the stamp
             // duty as the only thing changed.
             HepsiMuaf(f);
             // Exemption from income tax does not excuse the stamp duty, so this 0 is still taken
             // as a missing total.
             f.Workers()["clVBDVKesintisiTop"] = 0;
         },
         "İlgili dönem için Toplam Çalışan Sayısı girildiyse"},
        {"other workers without a wage code", [](Declaration& f) { f.Tax()["clVTIOdemeTurKodu"] = "061"; },
         "Diğer Ücretli Sayısı girilmiş ise Ödeme Tür Kodu olarak 012,013,014,015,016,017 veya 018 seçilmiş "
         "olmalıdır."},
        {"exempt workers without their codes", [](Declaration& f) { f.Workers()["clVBGvMuafİstisnaSay"] = 1; },
         "Gelir Vergi Muaf İşçi Sayısı girilmiş ise"},
        {"a stamp-duty exemption above the income-tax base",
         [](Declaration& f) { f.Workers()["clVBAUIDVTutariTop"] = 51000.01_d; },
         "Asgari Ücret İstisna DV Tutarı Toplamı, Gelir Vergisi Matrahı Toplamını geçemez."},
        {"seven digits of workers", [](Declaration& f) { f.Workers()["clVBToplamCalisanSay"] = 1234567; },
         "Sigortalı Çalışan Bilgileri tablosu - Toplam Çalışan Sayısı en fazla 6 haneli olmalıdır."},
        {"the second month in a quarter",
         [](Declaration& f) {
             // Together with the start in January this makes the quarter in which a row for the
             // second month may be filled.
             f.data.DonemTipi = 1;
             f.data.BasAy = 1;
             // A full copy of the first month's row, so the totals asked for beside a count are
             // present in the second month too.
             f.Workers(3) = f.Workers();
         },
         ""},
        {"June 2024's exemption at two ceilings", Month(2024, 6, 2, 6002.11_d, Decimal(300)), ""},
        {"June 2024's exemption above two ceilings", Month(2024, 6, 2, 6002.13_d, Decimal(300)),
         "Asgari Ücret İstisna GV Tutarı Toplamı, 3.001,06*Toplam Çalışan İşçi Sayısını geçemez."},
        {"March 2024's stamp-duty exemption above its ceiling", Month(2024, 3, 1, Decimal(2000), 151.83_d),
         "Asgari Ücret İstisna DV Tutarı Toplamı, 151,82*Toplam Çalışan İşçi Sayısını geçemez."},
        {"September 2024's stamp-duty exemption within its ceiling", Month(2024, 9, 1, Decimal(2000), 151.83_d), ""},
    };
    ExpectRefusals(cases);
}

/// A mine of code 016 whose workers are counted, among the month's ten exempt from income tax.
std::function<void(Declaration&)> Miners(int count)
{
    // The count is captured by copy, since the function returned here runs later, inside
    // ExpectRefusals.
    return [=](Declaration& f) {
        // The mines annex is refused unless the tax table has a row of 016, so that row comes
        // first.
        f.AddTax("016", Decimal(10), Decimal(1));
        // The bound for the miners: 10 miners pass against these 10 exempt workers and 12 are
        // refused. The number must be allowed by the 016 row above, as exempt workers without a
        // fitting code are refused.
        f.Workers()["clVBGvMuafİstisnaSay"] = 10;
        // The texts are "x" because these cells only have to be filled. Leaving one empty would
        // bring the refusal for that cell before the count is compared.
        f.grids["cxgrdtblvwYMIB"] = {{{"clYMIBymalmari", "x"},
                                      {"clYMIBymulduIl", "x"},
                                      {"clYMIBymadCii", "x"},
                                      {"clYMIBymSK", "x"},
                                      {"clYMIBymdr", "x"},
                                      {"clYMIBymscayi", count}}};
    };
}

// Covers rules that tie an annex to the tax table, to its own sister table or to a text field. The
// starting month withholds 6000 from two workers under 012, which is why amounts of 6000.01 and
// counts of 3 are just too much below.
TEST(MuhSgkChecks, TheAnnexesAgreeWithTheTaxTable)
{
    const Case cases[] = {
        {"R&D workers without their code",
         [](Declaration& f) {
             // 013 is a wage code, so the other workers are still in order, but the R&D annex
             // accepts only 011 or 012.
             f.Tax()["clVTIOdemeTurKodu"] = "013";
             f.grids["cxgrdtblvwGVSK"] = {{{"clGVSKGVtojPsolSis", 1}}};
             // A list of one row without cells. Such a row still makes the table count as filled,
             // and several cases below use it for that.
             f.grids["cxgrdtblvwGVSE"] = {{}};
         },
         "Matrah ve Vergi Bildirimi tablosunda 011 veya 012"},
        {"R&D workers fewer than counted",
         [](Declaration& f) {
             // The counts are summed over the rows: 3 + 2 = 5 employees declared against the 4
             // rows of the employees' table.
             f.grids["cxgrdtblvwGVSK"] = {{{"clGVSKGVtojPsolSis", 3}}, {{"clGVSKGVtojPsolSis", 2}}};
             // Four empty rows are enough, since this rule goes by the number of rows and not by
             // what they hold.
             f.grids["cxgrdtblvwGVSE"] = QList<Row>(4);
         },
         "Gelir Vergisi Stopajı-Bildirim Kapsamında"},
        {"R&D wage bases above the tax",
         [](Declaration& f) {
             // One hundredth more than the 6000 withheld on wages. The count of 1 below matches
             // this single row, so the rule on numbers is satisfied.
             f.grids["cxgrdtblvwGVSE"] = {{{"clGVSEGVtojAeUettri", 6000.01_d}}};
             f.grids["cxgrdtblvwGVSK"] = {{{"clGVSKGVtojPsolSis", 1}}};
         },
         "Gelir Vergisi Stopajı-Terkin Edilecek Tutara İlişkin Bilgiler Ekinde bulunan"},
        {"code 017 without its annex", [](Declaration& f) { f.AddTax("017", Decimal(10), Decimal()); },
         "Matrah ve Vergi Bildirimi tablosuna Tür Kodu 017 olan bir kayıt  girildiyse"},
        {"a 4691 employee starting today",
         [](Declaration& f) {
             // The start has to lie before today, so today itself is refused and yesterday, in a
             // later case, passes. Today() comes from the program's clock, which keeps the case
             // independent of the date on which it runs.
             f.grids["cxgrdtblvwG4KB"] = {{{"clG4KBgv46CasaseslaTih", Today()}}};
         },
         "G.V.K. 4691. Madde Kapsamına İlişkin Bildirim ekinde Bildirim Kapsamında Bulunan İşyerlerinin Çalışanlarına "
         "İlişkin Bilgiler tablosunda 1. satırda İşe Başlama Tarihi, bugünün"},
        {"an article 33 deduction above its bound",
         [](Declaration& f) {
             // One hundredth above the bound; the later case with 2550.32 is exactly at it and
             // passes. The activity and year are filled so that the amount is the thing to refuse.
             f.grids["cxgrdtblvwIEHE"] = {
                 {{"clIEHEGV33tiamaletnu", "1"}, {"clIEHEGV33tiamdilelekAmi", 2550.33_d}, {"clIEHEGV33tiaml", "2025"}}};
         },
         "Yurt Dışına Hizmet Veren İşletmelerde İndirim Uygulamasına İlişkin Bildirim(G.V.K. Madde 33)"},
        {"article 33 revenue needs only its own field of activity",
         [](Declaration& f) {
             // In this variant the revenue row passes with its activity alone. The second variant
             // also looks at its employee count and its foreign share.
             f.grids["cxgrdtblvwIKBH"] = {{{"clIGvk33FaalKonu", "1"}}};
         },
         ""},
        {"a refund sheet's field of activity without its tables",
         [](Declaration& f) { f.fields["txtFaaliyetKonusu"] = "Yazılım"; },
         "Gelir Vergisi Tevkifat Tutarları ile Iade Edilecek"},
        {"a free-zone wage of 0",
         [](Declaration& f) {
             // The cell is filled, but an amount of 0 counts as no wage.
             f.grids["cxgrdtblvwGVTT2"] = {{{"clGVTTSBuctTar", Decimal()}}};
         },
         "Istisna Edilecek Tutara Ilişkin Bilgiler tablosunda ücret"},
        {"a free-zone wage typed with a comma",
         [](Declaration& f) {
             // Entered as text, with a dot between thousands and a decimal comma. It must be read
             // as 1250.50; if it could not be read it would count as no wage, like the 0 above.
             f.grids["cxgrdtblvwGVTT2"] = {{{"clGVTTSBuctTar", "1.250,50"}}};
         },
         ""},
        {"free-zone workplaces without amounts",
         [](Declaration& f) {
             // Filling the workplaces makes the table of amounts compulsory. The activity is
             // filled as well, so that its absence is not what gets refused.
             f.grids["cxgrdtblvwGVTT"] = {{}};
             f.fields["txtFaaliyetKonusuGVTevTutar"] = "x";
         },
         "Gelir Vergisi Tevkifat Tutarlarına İlişkin Bildirim - Bildirim Kapsamında Bulunan İşyerlerine İlişkin "
         "Bilgiler\" ekine veri girildiğinde, \"Gelir"},
        {"a NACE code of 5 digits", [](Declaration& f) { f.grids["cxgrdtblvwIB"][0]["clIBtxisCE"] = "12345"; },
         "İşyeri Bilgileri Eki 1. satırdaki İşyeri/Şube Faaliyet Kodu (NACE Kodu) 6 hane"},
        {"registry office 9999 with another number",
         [](Declaration& f) {
             // For office 9999 the number beside it must be sixteen nines. "123" is therefore
             // refused, and the later case with the sixteen nines passes.
             f.grids["cxgrdtblvwIB"][0]["clIBtxisciudlu"] = "9999";
             f.grids["cxgrdtblvwIB"][0]["clIBtxiscio"] = "123";
         },
         "İşyeri Bilgileri Eki 1. satırda geçersiz"},
        {"mines without code 016", [](Declaration& f) { f.grids["cxgrdtblvwYMIB"] = {{}}; },
         "Yeraltı Maden İşletmeleri Bildirim ekini"},
        {"mines without their kind",
         [](Declaration& f) {
             // With 016 in the tax table the annex itself is allowed, and the check goes on to the
             // cells of its rows.
             f.AddTax("016", Decimal(10), Decimal(1));
             // The first two cells are filled and the others left out, so the refusal names the
             // kind of mine, the next one asked for.
             f.grids["cxgrdtblvwYMIB"] = {{{"clYMIBymalmari", "x"}, {"clYMIBymulduIl", "x"}}};
         },
         "Yeraltı Maden İşletmeleri Bildirimi tablosunda 1. satırda Maden Cinsi"},
        {"6550 employees without code 017", [](Declaration& f) { f.grids["cxgrdtblvwBKBI2"] = {{}}; },
         "6550 Sayılı Kanun Kap. Bildirim ekini"},
        {"R&D workers as many as counted",
         [](Declaration& f) {
             // 3 + 2 = 5 matches the five rows below. One row fewer is the refused case above.
             f.grids["cxgrdtblvwGVSK"] = {{{"clGVSKGVtojPsolSis", 3}}, {{"clGVSKGVtojPsolSis", 2}}};
             f.grids["cxgrdtblvwGVSE"] = QList<Row>(5);
         },
         ""},
        {"free-zone tax up to that of codes 011 to 015",
         [](Declaration& f) {
             // Adds 100 of tax to the 6000 already withheld under 012, which makes 6100 the most
             // the free-zone tax may be. Exactly 6100 passes and 6100.01 in the next case does
             // not.
             f.AddTax("015", Decimal(100), Decimal(100));
             f.grids["cxgrdtblvwGVTT2"] = {{{"clGVTTSBuctTar", Decimal(1)}, {"clGVTTSBhg", Decimal(6100)}}};
         },
         ""},
        {"free-zone tax above that of codes 011 to 015",
         [](Declaration& f) {
             f.AddTax("015", Decimal(100), Decimal(100));
             f.grids["cxgrdtblvwGVTT2"] = {{{"clGVTTSBuctTar", Decimal(1)}, {"clGVTTSBhg", 6100.01_d}}};
         },
         "Serbest Bölgelerde Gelir Vergisi İstisnasına İlişkin Bildirim / Gelir Vergisi Tevkifat Tutarlarına İlişkin "
         "Bildirim / Gelir Vergisi Tevkifat Tutarlarına İlişkin Bildirim-İstisna Edilecek Tutara İlişkin Bilgiler "
         "ekinde yer alan \"Hesaplanan Gelir Vergisi Tutarı\" bilgisi, 011 012 014 ve 015"},
        {"free-zone workers above those employed",
         [](Declaration& f) {
             // Three free-zone workers against the two employed in the month. The wage of 1 is
             // there because a row without a wage is refused for that.
             f.grids["cxgrdtblvwGVTT2"] = {{{"clGVTTSBuctTar", Decimal(1)}, {"clGVTTSBisSasi", 3}}};
         },
         "Gelir Vergisi Tevkifat Tutarlarına İlişkin Bildirim-İstisna Edilecek Tutara İlişkin Bilgiler ekinde "
         "satırlarda yer alan Toplam İşçi sayısının toplamı"},
        {"free-zone workers a fraction above those employed, which only the employees' total rounds",
         [](Declaration& f) {
             // The employees' total is a whole number, 2, and the free-zone total keeps its
             // fraction, so 2.4 > 2 is refused. Rounding both sides would give 2 against 2 and let
             // it through.
             f.grids["cxgrdtblvwGVTT2"] = {{{"clGVTTSBuctTar", Decimal(1)}, {"clGVTTSBisSasi", 2.4_d}}};
         },
         "Gelir Vergisi Tevkifat Tutarlarına İlişkin Bildirim-İstisna Edilecek Tutara İlişkin Bilgiler ekinde "
         "satırlarda yer alan Toplam İşçi sayısının toplamı"},
        {"a 4691 write-off above the wages' tax", [](Declaration& f) { f.fields["txtKanun4691TecilTut"] = "6.000,01"; },
         "Ücret ödemeleri üzerinden yapılan tevkifatın 4691 sayılı Kanun"},
        {"R&D withheld tax above the wages' tax",
         [](Declaration& f) {
             // One employee counted and one row listed, so the numbers agree and the amount below
             // is reached.
             f.grids["cxgrdtblvwGVSK"] = {{{"clGVSKGVtojPsolSis", 1}}};
             // Compared with the same 6000 as the wage base above, but in another column and with
             // a message of its own.
             f.grids["cxgrdtblvwGVSE"] = {{{"clGVSEGVtojAeH", 6000.01_d}}};
         },
         "Ar-ge Kapsamında Gelir Vergisi Stopajı Teşvikine İlişkin Bildirim ekinin Terkin Edilecek Tutara"},
        {"a 4691 employee without a start", [](Declaration& f) { f.grids["cxgrdtblvwG4KB"] = {{}}; },
         "G.V.K. 4691. Madde Kapsamına İlişkin Bildirim ekinde Bildirim Kapsamında Bulunan İşyerlerinin Çalışanlarına "
         "İlişkin Bilgiler tablosunda 1. satırda İşe Başlama Tarihi bilgisi girilmelidir."},
        {"a 4691 employee who started yesterday",
         [](Declaration& f) {
             // The latest start that is accepted.
             f.grids["cxgrdtblvwG4KB"] = {{{"clG4KBgv46CasaseslaTih", Today().addDays(-1)}}};
         },
         ""},
        {"article 33 revenue without its field of activity", [](Declaration& f) { f.grids["cxgrdtblvwIKBH"] = {{}}; },
         "Faaliyet Konusu Alanı doldurulmalıdır."},
        {"an article 33 deduction at its bound",
         [](Declaration& f) {
             f.grids["cxgrdtblvwIEHE"] = {
                 {{"clIEHEGV33tiamaletnu", "1"}, {"clIEHEGV33tiamdilelekAmi", 2550.32_d}, {"clIEHEGV33tiaml", "2025"}}};
         },
         ""},
        {"refund workplaces without their field of activity",
         [](Declaration& f) {
             // Both refund tables are filled, so neither is reported as missing and the empty
             // field of activity is what is told.
             f.grids["cxgrdtblvwGVTT3"] = {{}};
             f.grids["cxgrdtblvwGVTT4"] = {{}};
         },
         "Gelir Vergisi Tevkifat Tutarları Ile İade Edilecek Tutarlara İlişkin Bildirim ekinde Faaliyet Konusu "
         "girilmelidir."},
        {"free-zone workplaces whose field of activity is blanks",
         [](Declaration& f) {
             f.grids["cxgrdtblvwGVTT"] = {{}};
             // Supplies the table of amounts that the workplaces call for, which leaves the field
             // of activity as the only thing in question.
             f.grids["cxgrdtblvwGVTT2"] = {{{"clGVTTSBuctTar", Decimal(1)}}};
             // Blanks are accepted as an entry in this field, whereas a preparer's number made of
             // blanks is refused as missing.
             f.fields["txtFaaliyetKonusuGVTevTutar"] = "  ";
         },
         ""},
        {"refund workplaces without amounts",
         [](Declaration& f) {
             // The workplaces are given without the table of amounts, and the activity is filled
             // so that its own rule is satisfied.
             f.grids["cxgrdtblvwGVTT3"] = {{}};
             f.fields["txtFaaliyetKonusu"] = "Yazılım";
         },
         "\"Gelir Vergisi Tevkifat Tutarları ile İade Edilecek Tutarlara İlişkin Bildirim - Bildirim Kapsamında "
         "Bulunan İşyerlerine İlişkin Bilgiler\" gridine bir satır yazıldığında, \"Gelir Vergisi Tevkifat Tutarları "
         "ile İade Edilecek Tutarlara İlişkin Bildirim - İstisna Edilecek Tutara İlişkin Bilgiler\" eki de "
         "doldurulmalıdır."},
        {"an address number of 9 digits",
         [](Declaration& f) { f.grids["cxgrdtblvwIB"][0]["clIBtxisreNo"] = "123456789"; },
         "İşyeri Bilgileri Eki 1. satırdaki İşyeri/Şube Adres No 10 hane sayısal bir değer almalıdır."},
        {"registry office 9999 with sixteen nines",
         [](Declaration& f) {
             f.grids["cxgrdtblvwIB"][0]["clIBtxisciudlu"] = "9999";
             f.grids["cxgrdtblvwIB"][0]["clIBtxiscio"] = "9999999999999999";
         },
         ""},
        {"more miners than exempt workers", Miners(12),
         "Yeraltı Maden İşletmeleri Bildirimi tablosunda Çalışan İşçi Sayısı, Aylık Çalıştırılan Gelir Vergisi Muaf "
         "İşçi Sayısı toplamından büyük olamaz."},
        {"as many miners as exempt workers", Miners(10), ""},
    };
    ExpectRefusals(cases);
}

// Covers the list of payments, which must also agree in total with the tax table for some codes,
// and the culture annex, where the certificate's kind decides which employees' table may be
// filled. Pay and Culture give rows that pass; the cases without them write out the cells they
// need.
TEST(MuhSgkChecks, PaymentsAndCultureAnnexRowsAreCheckedRowByRow)
{
    const Case cases[] = {
        {"a payment without its document",
         [](Declaration& f) {
             // A kind of "4" asks for both the document's date and its number, and neither is
             // given. The payee is identified so that this is the first thing wrong.
             f.grids["cxgrdtblvwOdemeler"] = {
                 {{"clOdemeTurKodu", "011"}, {"clOdemeBelgeTuru", "4"}, {"clOdemeVKN", "1234567890"}}};
         },
         "Ödemelere Ait Bildirim tablosunda ödemelere Ait Düzenlenen Belgenin Türü Makbuz, Fatura ya da Diğer olarak "
         "seçilmişse Düzenlenen Belgenin Tarihi ve Belgenin Seri ve Sıra No. alanları doldurulmalıdır.Satır: 1"},
        {"a foreign payee without a country",
         [](Declaration& f) {
             // 242 always needs a country. For 137 it depends on the payee, as the pair of
             // professionals further down shows.
             f.grids["cxgrdtblvwOdemeler"] = {{{"clOdemeTurKodu", "242"}, {"clOdemeVKN", "1234567890"}}};
         },
         "Ödemelere Ait Bildirim tablosunda Ödeme yapılanın mukimi"},
        {"VAT withheld on another code",
         [](Declaration& f) {
             // The document and payee are complete, which leaves the VAT entry on a code that does
             // not allow it. A later case has the same entry on 021 and passes.
             f.grids["cxgrdtblvwOdemeler"] = {{{"clOdemeTurKodu", "022"},
                                               {"clOdemeVKN", "1"},
                                               {"clOdemelerKdvTevkifati", "3"},
                                               {"clOdemeBelgeTarihi", QDate(2025, 3, 1)},
                                               {"clOdemelerBelgeSeriSiraNo", "A1"},
                                               {"clOdemeBelgeTuru", "4"}}};
         },
         "Ödemelere Ait Bildirim tablosunda KDV Tevkifatı"},
        {"a payee without an identity",
         [](Declaration& f) {
             // With neither a tax number nor a citizen number there is nobody to attribute the
             // payment to.
             f.grids["cxgrdtblvwOdemeler"] = {{{"clOdemeTurKodu", "011"}}};
         },
         "Ödemelere Ait Bildirim tablosunun 1. satırında T.C. Kimlik"},
        {"payments of 031 apart from the tax table",
         [](Declaration& f) {
             // The tax table says 1000 of gross and 200 of tax under 031, and the payments must
             // add up to the same pair. 999.99 falls short by a whole kuruş and is refused.
             f.AddTax("031", Decimal(1000), Decimal(200));
             f.grids["cxgrdtblvwOdemeler"] = {{{"clOdemeTurKodu", "031"},
                                               {"clOdemeVKN", "1"},
                                               {"clOdemeGayrisafiTutar", 999.99_d},
                                               {"clOdemelerKesVergiTut", Decimal(200)},
                                               {"clOdemeBelgeTarihi", QDate(2025, 3, 1)},
                                               {"clOdemelerBelgeSeriSiraNo", "A1"},
                                               {"clOdemeBelgeTuru", "4"}}};
         },
         "Matrah ve Vergi Bildirimi tablosunda 031 kodundan"},
        {"payments of 031 equal once rounded",
         [](Declaration& f) {
             // 999.999 becomes 1000.00 when rounded to two places, so the two gross totals agree.
             // The tax is equal as entered.
             f.AddTax("031", Decimal(1000), Decimal(200));
             f.grids["cxgrdtblvwOdemeler"] = {{{"clOdemeTurKodu", "031"},
                                               {"clOdemeVKN", "1"},
                                               {"clOdemeGayrisafiTutar", 999.999_d},
                                               {"clOdemelerKesVergiTut", Decimal(200)},
                                               {"clOdemeBelgeTarihi", QDate(2025, 3, 1)},
                                               {"clOdemelerBelgeSeriSiraNo", "A1"},
                                               {"clOdemeBelgeTuru", "4"}}};
         },
         ""},
        {"a venture's certificate with investment employees",
         [](Declaration& f) {
             // A complete certificate of kind "2", the venture's, so the refusal cannot be about
             // the certificate's own cells.
             f.grids["cxgrdtblvwKYVG"] = {{{"clKYVGkybBgeri", QDate(2025, 1, 1)},
                                           {"clKYVGkybIerdri", "x"},
                                           {"clKYVGkybIericNo", "1"},
                                           {"clKYVGkybBgeru", "2"}}};
             // One empty row in the investment's table is enough, because that table may be filled
             // only beside a certificate of kind "1".
             f.grids["cxgrdtblvwKYBK"] = {{}};
         },
         "Kültür Teşvikine Konu Belge Türü Kültür Yatırımı Belgesi girilmemişse"},
        {"a culture employee of no wage",
         [](Declaration& f) {
             // The citizen number is asked for before the wage. It is given here so that the
             // missing wage is the one told.
             f.grids["cxgrdtblvwKGBK"] = {{{"clKGBKkgStajKiik", "10000000146"}}};
         },
         "Kültür Girişimi Belgesi Kapsamında Terkin Edilecek Gelir Vergisi Stopajı Indirimine Ilişkin Bilgiler "
         "tablosunda Brüt"},
        {"a payment of 021 with its whole document of no kind", [](Declaration& f) { f.Pay("021", "0"); }, ""},
        {"a payment of 011 with a date but no document",
         [](Declaration& f) { f.Pay("011", "0")["clOdemelerBelgeSeriSiraNo"] = Variant(); },
         "Ödemelere Ait Bildirim tablosunda ödemelere Ait Düzenlenen Belgenin Türü Yok olarak seçilmişse Düzenlenen "
         "Belgenin Tarihi ve Belgenin Seri ve Sıra No. alanları doldurulamaz.Satır: 1"},
        {"a payment of 021 without its document's kind",
         [](Declaration& f) { f.Pay("021", "0").remove("clOdemeBelgeTuru"); },
         "Ödemelere Ait Bildirim tablosunda da 021 kodlu veri girişi yapılmışsa Ödemelere Ait Düzenlenen Belgenin "
         "Türü, Düzenlenen Belgenin Tarihi ve Belgenin Seri ve Sıra No. alanları doldurulmalıdır.Satır: 1"},
        {"a foreign professional without a country",
         [](Declaration& f) { f.Pay("137", "1")["clOdemeVKN"] = "9999999999"; },
         "Ödemelere Ait Bildirim tablosunda Ödeme yapılanın mukimi olduğu ülke kodu girilmesi zorunludur.Satır: 1"},
        {"a professional at home without a country", [](Declaration& f) { f.Pay("137", "1"); }, ""},
        {"a professional's payment of no document", [](Declaration& f) { f.Pay("137", "0"); },
         "Ödemeler Tablosunda da 137 kodlu veri girişi yapılmışsa Ödemelere Ait Düzenlenen Belgenin Türü Yok olarak "
         "seçilemez.Satır: 1"},
        {"a rent's address number", [](Declaration& f) { f.Pay("041", "")["clOdemelerAdresiNo"] = "12345678901"; }, ""},
        {"a wage's address number", [](Declaration& f) { f.Pay("011", "")["clOdemelerAdresiNo"] = "12345678901"; },
         "\"Tevkifata Tabi Ödemelere Ait Bildirim” tablosunda Adresi No alanına bilgi girilebilmesi için 041, 042, 043 "
         "tür kodunun seçilmiş olması gerekir. Satırdaki diğer tür kodları için adresi no alanı boş olacak. "},
        {"a payment's tax above its gross",
         [](Declaration& f) {
             // The empty kind leaves the document rules satisfied. The amounts are set through the
             // reference because Pay fills none.
             Row& row = f.Pay("011", "");
             row["clOdemeGayrisafiTutar"] = Decimal(100);
             row["clOdemelerKesVergiTut"] = Decimal(101);
         },
         "\"Tevkifata Tabi Ödemelere Ait Bildirim \" ekinde gride yazılan kesilen vergi tutarı, gayrisafi tutardan "
         "büyük olamaz. "},
        {"VAT withheld on 021", [](Declaration& f) { f.Pay("021", "4")["clOdemelerKdvTevkifati"] = "3"; }, ""},
        {"137's tax apart by a thousandth",
         [](Declaration& f) {
             // The tax differs by 0.001, less than a kuruş, and is still refused. For 137 the
             // totals are thus compared as entered, while 999.999 and 1000 pass as equal for 031.
             f.AddTax("137", Decimal(1000), 100.001_d);
             Row& row = f.Pay("137", "1");
             row["clOdemeGayrisafiTutar"] = Decimal(1000);
             row["clOdemelerKesVergiTut"] = Decimal(100);
         },
         "Matrah ve Vergi Bildirimi tablosunda 137 kodundan girilen tutarlar ile Tevkifata Tabi Ödemelere Ait Bildirim "
         "ekinde girilen tutarlar birbirine eşit değildir."},
        {"279 in the payments alone",
         [](Declaration& f) {
             // The tax table has no row of 279, so the payments' 10 has no matching amount there
             // and the totals differ.
             Row& row = f.Pay("279", "4");
             row["clOdemeGayrisafiTutar"] = Decimal(10);
             // The country is given so that the foreign payee is not what is refused.
             row["clOdemelerUlkeKodu"] = "052";
         },
         "Matrah ve Vergi Bildirimi tablosunda 279 kodundan"},
        {"an investment's certificate with its own employees", [](Declaration& f) { f.Culture("1", true, false); }, ""},
        {"an investment's certificate with a venture's employees", [](Declaration& f) { f.Culture("1", true, true); },
         "Kültür Teşvikine Konu Belge Türü Kültür Girişimi Belgesi girilmemişse Kültür Girişimi Belgesi Kapsamında "
         "Terkin Edilecek Gelir Vergisi Stopajı Indirimine Ilişkin Bilgiler tablosu doldurulmamalıdır."},
        {"a venture's certificate without its employees", [](Declaration& f) { f.Culture("2", false, false); },
         "Kültür Teşvikine Konu Belge Türü Kültür Girişimi Belgesi girilmişse"},
        {"a certificate without its date",
         [](Declaration& f) { f.Culture("1", true, false)["clKYVGkybBgeri"] = Variant(); },
         "Kültür Yatırımları ve Girişimlerine Ilişkin Bildirim ekinde Kültür Yatırımı / Kültür Girişimi Belgesinin "
         "Tarihi alanı doldurulmalıdır."},
        {"an investment's registry number of 31",
         [](Declaration& f) { f.Culture("1", true, false)["clKYVGkybIericNo"] = QString(31, '1'); },
         "Kültür Yatırımları ve Girişimlerine İlişkin Bildirim - Mükellef Bilgileri ekinde İşyeri Sicil No alanına 30 "
         "karakterden uzun veri girilemez."},
        // A character outside the basic plane counts once, in the certificate's texts and in its employees' names.
        {"an investment's address of 120 characters, one outside the basic plane",
         [](Declaration& f) { f.Culture("1", true, false)["clKYVGkybIerdri"] = QString(119, u'Ş') + "\U0001F600"; },
         ""},
        {"an investment's employee named in 60 such characters",
         [](Declaration& f) {
             // The returned certificate is not needed, as the cell to change is in the employees'
             // table.
             f.Culture("1", true, false);
             // 59 letters and one character outside the basic plane make 60 characters, although
             // QString stores 61 UTF-16 units. Counting with size() would refuse this name.
             f.grids["cxgrdtblvwKYBK"][0]["clKYBKkyStajSod"] = QString(59, u'Ş') + "\U0001F600";
         },
         ""},
        {"an investment's employee named in 61 such characters",
         [](Declaration& f) {
             f.Culture("1", true, false);
             f.grids["cxgrdtblvwKYBK"][0]["clKYBKkyStajSod"] = QString(60, u'Ş') + "\U0001F600";
         },
         "Kültür Yatırımı Belgesi Kapsamında Terkin Edilecek Gelir Vergisi Stopajı İndirimine İlişkin Bilgiler ekinde "
         "Adı/Soyadı alanına 60 karakterden uzun veri girilemez."},
        {"a registry number of 31 of no kind of certificate",
         [](Declaration& f) { f.Culture("", false, false)["clKYVGkybIericNo"] = QString(31, '1'); }, ""},
        {"a venture's employee without a citizen number or wage",
         [](Declaration& f) { f.grids["cxgrdtblvwKGBK"] = {{}}; },
         "Kültür Girişimi Belgesi Kapsamında Terkin Edilecek Gelir Vergisi Stopajı İndirimine İlişkin Bilgiler ekinde "
         "T.C. Kimlik No alanı doldurulmalıdır."},
        {"a venture's employees' tax above that of the wages",
         [](Declaration& f) {
             // The wages' tax is lowered to 400 so that one row of 250.01 is within it and two are
             // not.
             f.Tax()["clVTIVergiKesTut"] = Decimal(400);
             f.Culture("", false, true, 250.01_d);
             // The second row brings the table to 2 x 250.01 = 500.02, above the 400. It shows
             // that the rows are summed and not compared one by one.
             f.grids["cxgrdtblvwKGBK"].append(f.grids["cxgrdtblvwKGBK"][0]);
         },
         "Kültür Yatırım ve Girişimlerine İlişkin Bildirim ekinde bulunan tablolardaki toplam Kesilen Gelir Vergisi"},
        {"each culture table's tax within that of the wages",
         [](Declaration& f) {
             f.Tax()["clVTIVergiKesTut"] = Decimal(400);
             // Each table holds 300, under the 400 of the wages. Together they would be 600, so
             // the case passes only because the two tables are compared separately.
             f.Culture("", true, true, Decimal(300));
         },
         ""},
    };
    ExpectRefusals(cases);
}

// Takes a complete employee and replaces one cell at a time. It also reads the cell back
// afterwards, since the checks work on the form's own rows and must not put a converted or trimmed
// value in place of what was typed.
TEST(MuhSgkChecks, AnInsuredEmployeeIsCheckedAndLeftAsEntered)
{
    const struct {
        const char* what;
        const char* column;
        // A Variant so that one table can hold text, whole numbers, amounts and, as Variant(), an
        // empty cell.
        Variant value;
        const char* refusal;
    } cases[] = {
        {"complete", "clSgkBilAd", "AYŞE", ""},
        {"an SSK number of 14 digits", "clSgkBilSskSicil", "12345678901234",
         "Sigortalı Çalışan Bilgileri tablosu - SSK Sicil alanı 0 ile 13 karakter arasında olmalıdır."},
        {"no citizen number", "clSgkBilSGNo", Variant(),
         "Sigortalı Çalışan Bilgileri tablosu - T.C. Kimlik No alanı 11 karakter uzunluğunda olmalıdır."},
        {"entry on the 32nd", "clSgkBiliseGirisGun", 32,
         "Sigortalı Çalışan Bilgileri tablosu - İşe Giriş Gün  alanı 0 ile 31 arasında olmalıdır."},
        {"an exit day alone", "clSgkBilistenCikisGun", 10,
         "Sigortalı Çalışan Bilgileri tablosu - İsten çıkış bilgileri eksik"},
        {"a subcontractor of zeros", "clSgkBilAltIsverenNo", "000",
         "Sigortalı Çalışan Bilgileri tablosunda 1. satırda Alt İşveren Numarası bilgisi girilmelidir."},
        {"no income tax withheld", "clSgkBilGvKesintisi", Decimal(),
         "Sigortalı Çalışan Bilgileri tablosunda 1. satırda Gelir Vergisi Kesintisi bilgisi girilmelidir."},
        {"tax above its base", "clSgkBilHesapGV", Decimal(22105),
         "Sigortalı Çalışan Bilgileri tablosunun 1. satırında Hesaplanan Gelir Vergisi, Gelir Vergisi Matrahından"},
        {"service after the period", "clSgkBilHizmetAy", "04",
         "Sigortalı Çalışan Bilgileri tablosunun 1. satırında Hizmet Dönem Ay/Yıl"},
        {"stamp-duty exemption above its ceiling", "clSgkBilAUUDVTutari", 197.39_d,
         "Sigortalı Çalışan Bilgileri tablosunun 1. satırında Asgari Ücret İstisna Damga Vergisi Tutarı 197,38`den "
         "büyük girilemez."},
    };
    for (const auto& c : cases) {
        // A default form for each case; the stamp-duty ceiling of 197.38 is then strict, with
        // 197.39 refused.
        Declaration form;
        Row employee = InsuredEmployee();
        // Overwrites the cell or adds it when the complete employee does not have it, as an exit
        // day would be.
        employee[c.column] = c.value;
        form.grids["cxtblvwSgkBildirimleri"] = {employee};
        const QString refusal = FirstRefusal(form);
        // Only the beginning is compared, so a case can leave out the end of its message. Its row
        // number, where given, is 1 because the table holds one employee.
        EXPECT_TRUE(Refuses(refusal, c.refusal)) << c.what << ": " << refusal.toStdString();
        // A refused row keeps what was typed.
        EXPECT_EQ(form.grids["cxtblvwSgkBildirimleri"][0][c.column], c.value) << c.what;
    }
}

// Changes several cells at once, for rules that depend on more than one. Days and months of entry
// and exit are compared without a year: 15/6 to 10/7 passes and 15/12 to 10/1 is refused. A
// withheld tax of 0 is accepted when the exemption takes the whole tax, as 3315.70 of 3315.70, or,
// for income tax only, when the employee is exempt; an empty cell is refused in both situations.
TEST(MuhSgkChecks, AnInsuredEmployeesCellsAreReadTogether)
{
    const struct {
        const char* what;
        // The cells that differ from the complete employee. What is not listed keeps its valid
        // value, so the refusal can come only from these.
        Row cells;
        const char* refusal;
    } cases[] = {
        {"exit before entry in the month",
         {{"clSgkBiliseGirisGun", 15},
          {"clSgkBiliseGirisAy", 6},
          {"clSgkBilistenCikisGun", 10},
          {"clSgkBilistenCikisAy", 6}},
         "Giriş gün/ay değeri işten çıkış gün/ay değerinden büyük olamaz."},
        {"exit in the month after entry",
         {{"clSgkBiliseGirisGun", 15},
          {"clSgkBiliseGirisAy", 6},
          {"clSgkBilistenCikisGun", 10},
          {"clSgkBilistenCikisAy", 7}},
         ""},
        {"exit in January after entry in December, years aside",
         {{"clSgkBiliseGirisGun", 15},
          {"clSgkBiliseGirisAy", 12},
          {"clSgkBilistenCikisGun", 10},
          {"clSgkBilistenCikisAy", 1}},
         "Giriş gün/ay değeri"},
        {"exit without entry month",
         {{"clSgkBiliseGirisGun", 15}, {"clSgkBilistenCikisGun", 10}, {"clSgkBilistenCikisAy", 7}},
         "Sigortalı Çalışan Bilgileri tablosu - İsten çıkış bilgileri girildiği durumda işe giriş bilgileri boş "
         "bırakılamaz"},
        {"an entry day alone",
         {{"clSgkBiliseGirisGun", 15}},
         "SİGORTALI ÇALIŞAN BİLGİLERİ tablosunun 1 nolu satırında İşe Giriş Gün ve İşe Giriş Ay aynı anda boş veya "
         "aynı anda dolu olmalıdır."},
        {"an occupation of ten characters",
         {{"clSgkBilMeslekKodu", "1234567890"}},
         "Sigortalı Çalışan Bilgileri tablosu - Meslek Kodu alanı 1 ile 9 karakter arasında olmalıdır."},
        {"a subcontractor that is no number",
         {{"clSgkBilAltIsverenNo", "abc"}},
         "Sigortalı Çalışan Bilgileri tablosu - Alt İşveren Numarası alanı yalnızca sayısal bir değer alabilir."},
        {"a later month of an earlier year", {{"clSgkBilHizmetAy", "12"}, {"clSgkBilHizmetYil", "2024"}}, ""},
        {"a minimum-wage earner, whose exemptions take the taxes whole",
         {{"clSgkBilHesapGV", 3315.70_d},
          {"clSgkBilAUIGvTutari", 3315.70_d},
          {"clSgkBilGvKesintisi", Decimal()},
          {"clSgkBilAUUDVTutari", 197.38_d},
          {"clSgkBilDVKesintisi", Decimal()}},
         ""},
        {"a minimum-wage earner's withholding left empty",
         {{"clSgkBilHesapGV", 3315.70_d}, {"clSgkBilAUIGvTutari", 3315.70_d}, {"clSgkBilGvKesintisi", Variant()}},
         "Sigortalı Çalışan Bilgileri tablosunda 1. satırda Gelir Vergisi Kesintisi bilgisi girilmelidir."},
        {"an earner above the minimum wage who withholds no stamp duty",
         {{"clSgkBilDVKesintisi", Decimal()}},
         "Sigortalı Çalışan Bilgileri tablosunda 1. satırda Damga Vergisi Kesintisi bilgisi girilmelidir."},
        {"an employee exempt from income tax, who withholds none",
         {{"clSgkBilGVdenMuafMi", "1"}, {"clSgkBilGvKesintisi", Decimal()}},
         ""},
        {"an employee exempt by the caption's letter",
         {{"clSgkBilGVdenMuafMi", "E"}, {"clSgkBilGvKesintisi", Decimal()}},
         ""},
        {"an exempt employee's withholding left empty",
         {{"clSgkBilGVdenMuafMi", "1"}, {"clSgkBilGvKesintisi", Variant()}},
         "Sigortalı Çalışan Bilgileri tablosunda 1. satırda Gelir Vergisi Kesintisi bilgisi girilmelidir."},
        {"an exempt employee who withholds no stamp duty",
         {{"clSgkBilGVdenMuafMi", "1"}, {"clSgkBilGvKesintisi", Decimal()}, {"clSgkBilDVKesintisi", Decimal()}},
         "Sigortalı Çalışan Bilgileri tablosunda 1. satırda Damga Vergisi Kesintisi bilgisi girilmelidir."},
        {"an employee not exempt who withholds no income tax",
         {{"clSgkBilGVdenMuafMi", "2"}, {"clSgkBilGvKesintisi", Decimal()}},
         "Sigortalı Çalışan Bilgileri tablosunda 1. satırda Gelir Vergisi Kesintisi bilgisi girilmelidir."},
        {"an employee of no paid day, who earns and owes nothing",
         {{"clSgkBilPrimOdGunu", "0"},
          {"clSgkBilEksikGunSay", 30},
          {"clSgkBilHakEdilenUcret", Decimal()},
          {"clSgkBilGVMatrah", Decimal()},
          {"clSgkBilHesapGV", Decimal()},
          {"clSgkBilAUIGvTutari", Decimal()},
          {"clSgkBilGvKesintisi", Decimal()},
          {"clSgkBilAUUDVTutari", Decimal()},
          {"clSgkBilDVKesintisi", Decimal()}},
         "Sigortalı Çalışan Bilgileri tablosunda 1. satırda Hak Edilen Ücret bilgisi girilmelidir."},
        {"a service month of 13",
         {{"clSgkBilHizmetAy", "13"}},
         "Sigortalı Çalışan Bilgileri tablosu - Hizmet Dönem Ay  alanı 1 ile 12 arasında olmalıdır."},
    };
    for (const auto& c : cases) {
        Declaration form;
        Row employee = InsuredEmployee();
        // Inserting a map replaces the values of keys already present and adds the rest, so the
        // case's cells win over the complete employee's.
        employee.insert(c.cells);
        form.grids["cxtblvwSgkBildirimleri"] = {employee};
        const QString refusal = FirstRefusal(form);
        EXPECT_TRUE(Refuses(refusal, c.refusal)) << c.what << ": " << refusal.toStdString();
    }
}

// The shares list exists from a certain version of the declaration on, so the cases run with
// version 16 and the last lines show version 15 ignoring the same row.
TEST(MuhSgkChecks, TheSharesGivenToEmployeesAreHeldToTheirWageAndTheDayArticle17Applies)
{
    // A share given on the first day, its exemption as great as the year's wage and its tax as the exemption.
    const auto share = [](Declaration& f) -> Row& {
        // Starts from a complete row, to which the lines below give the limiting values.
        Row row = PaySenediVerilen();
        // 2 August 2024 is the first day accepted. The day before is refused, and the same day at
        // noon passes, so the time of day plays no part.
        row["clGvkMad17Kap_3"] = QDate(2024, 8, 2);
        // By the messages these are the year's gross wage, the exempt amount and the tax falling
        // on it. The exemption may not exceed the wage nor the tax the exemption, and all three
        // being equal is the limit that still passes.
        row["clGvkMad17Kap_4"] = row["clGvkMad17Kap_7"] = row["clGvkMad17Kap_8"] = Decimal(40000);
        f.grids["cxgrdtblvwGvkMad17Kap"].append(row);
        // The rows are appended, so calling share twice gives two rows. Use the returned reference
        // before the next call, which may move the list.
        return f.grids["cxgrdtblvwGvkMad17Kap"].back();
    };
    // The lambdas hold share by reference, which is valid because the table is used only inside
    // this test.
    const Case cases[] = {
        {"amounts at their bounds on the first day", [&](Declaration& f) { share(f); }, ""},
        {"an exemption above the year's wage", [&](Declaration& f) { share(f)["clGvkMad17Kap_7"] = 40000.01_d; },
         "GVK Madde 17 Pay Senedi Verilen Hizmet Erbabına Sağlanan Menfaate ilişkin Bilgiler Tablosunun 1. satırdaki "
         "istisnaya konu edilen tutar, hizmet erbabının bir yıllık brüt ücretinden büyük olamaz"},
        {"a tax above the exemption", [&](Declaration& f) { share(f)["clGvkMad17Kap_8"] = 40000.01_d; },
         "GVK Madde 17 Pay Senedi Verilen Hizmet Erbabına Sağlanan Menfaate İlişkin Bilgiler Tablosunun 1. satırdaki "
         "İstisna Tutara İsabet Eden Gelir Vergisi, İstisnaya Konu Edilen Tutardan büyük olamaz."},
        {"a share of the day before", [&](Declaration& f) { share(f)["clGvkMad17Kap_3"] = QDate(2024, 8, 1); },
         "GVK Madde 17 Pay Senedi Verilen Hizmet Erbabına Sağlanan Menfaate İlişkin Bilgiler Tablosunun "
         "1.satırdaki Pay Senetlerinin Veriliş Tarihi 02.08.2024 tarihinden önce olamaz."},
        {"a share of the first day at noon",
         [&](Declaration& f) { share(f)["clGvkMad17Kap_3"] = QDateTime(QDate(2024, 8, 2), QTime(12, 0)); }, ""},
        {"a citizen number of 10", [&](Declaration& f) { share(f)["clGvkMad17Kap_2"] = "1000000014"; },
         "GVK Madde 17 Pay Senedi Verilen Hizmet Erbabına Sağlanan Menfaate İlişkin Bilgiler Tablosunun 1.satırında "
         "girdiğiniz T.C. Kimlik Kimlik Numarası bilgisi geçerli değildir."},
        {"a row broken twice, told by its first rule",
         [&](Declaration& f) {
             // Both changes go to the same row: share is called once and its reference kept.
             // Calling it twice would spread them over two rows.
             Row& row = share(f);
             row["clGvkMad17Kap_7"] = 40000.01_d;
             // The empty citizen number breaks a later rule. The message on the exempt amount is
             // expected, so that rule comes first.
             row["clGvkMad17Kap_2"] = Variant();
         },
         "GVK Madde 17 Pay Senedi Verilen Hizmet Erbabına Sağlanan Menfaate ilişkin"},
        {"two broken rows, told by the first",
         [&](Declaration& f) {
             // Both rows break the same rule, and the message must name row 1.
             share(f)["clGvkMad17Kap_2"] = "1";
             share(f)["clGvkMad17Kap_2"] = "2";
         },
         "GVK Madde 17 Pay Senedi Verilen Hizmet Erbabına Sağlanan Menfaate İlişkin Bilgiler Tablosunun 1.satırında"},
    };
    for (const Case& c : cases) {
        // ExpectRefusals builds its forms with the default version, so this loop repeats its steps
        // in order to pass "16".
        Declaration form("16");
        c.change(form);
        const QString refusal = FirstRefusal(form);
        EXPECT_TRUE(Refuses(refusal, c.refusal)) << c.what << ": " << refusal.toStdString();
    }
    // Version 15 has no such list to check.
    Declaration v15;
    // The date that version 16 refuses above.
    share(v15)["clGvkMad17Kap_3"] = QDate(2024, 8, 1);
    EXPECT_EQ(FirstRefusal(v15), "");
}

// A tenth of a kuruş is 0.001. An excess of 0.0005 is under it and passes in version 20 but not in
// 15; 0.002 is over it and is refused in both.
TEST(MuhSgkChecks, FromVersion20TheStampDutyExemptionOfAnEmployeeMayExceedItsCeilingByLessThanATenthOfAKurus)
{
    const struct {
        const char* surum;
        Decimal above;
        bool refused;
    } cases[] = {{"15", 0.0005_d, true}, {"20", 0.0005_d, false}, {"15", 0.002_d, true}, {"20", 0.002_d, true}};
    for (const auto& c : cases) {
        Declaration form(c.surum);
        Row employee = InsuredEmployee();
        // Added to the ceiling of 197.38, so the table's numbers are the excess itself.
        employee["clSgkBilAUUDVTutari"] = 197.38_d + c.above;
        form.grids["cxtblvwSgkBildirimleri"] = {employee};
        // Looks for the ceiling anywhere in the text, because the message opens with the table and
        // row. In the accepted case this only says that the refusal about the ceiling is absent.
        EXPECT_EQ(FirstRefusal(form).contains("197,38`den"), c.refused) << c.surum << " " << c.above;
    }
}

// The entry day and month of 0 must count as filled for the rule on exits and as empty for the
// XML. The row itself has to stay unchanged between the two builds.
TEST(MuhSgkChecks, AnEntryOfZeroSatisfiesTheRulesEachTimeAndStaysOutOfTheFile)
{
    Declaration form;
    Row employee = InsuredEmployee();
    // An exit without an entry is refused, so these zeros are what lets the exit below through.
    employee["clSgkBiliseGirisGun"] = 0;
    employee["clSgkBiliseGirisAy"] = 0;
    // The entry of 0/0 also sorts before this 10/3, so the rule that entry may not follow exit is
    // kept.
    employee["clSgkBilistenCikisGun"] = 10;
    employee["clSgkBilistenCikisAy"] = 3;
    form.grids["cxtblvwSgkBildirimleri"] = {employee};
    // Written twice, as a month written again for its correction is: the zeros stay in the row for the second time.
    for (int run = 0; run < 2; ++run) {
        // A new writer on the same form for each run. If the first run removed the zeros from the
        // row, the second would be refused for an exit without an entry.
        TMuhSgkBeyannamesiXmlHazirla writer(
            form, DeclarationVersion::Find(form.data.BeyannameTipi, form.data.Surum)->Descriptor());
        const std::optional<QByteArray> file = writer.Build();
        // An ASSERT because the file is dereferenced just below; the form's errors are printed to
        // show why there is none.
        ASSERT_TRUE(file) << run << ": " << form.errors.join('\n').toStdString();
        // The beginning of the tag is enough to rule out both the day and the month of entry.
        EXPECT_FALSE(file->contains("<iseGiris")) << run;
        // Shows that the employee was written and that only the zeros were left out.
        EXPECT_TRUE(file->contains("<istenCikisGun>10</istenCikisGun>")) << run;
    }
    // A const reference, so reading a column through it cannot insert a missing one into the row.
    const Row& checked = form.grids["cxtblvwSgkBildirimleri"][0];
    EXPECT_EQ(checked["clSgkBiliseGirisGun"], Variant(0));
    EXPECT_EQ(checked["clSgkBiliseGirisAy"], Variant(0));
}

// The income-tax and stamp-duty amounts are looked up by year and month. Within a year they can
// change: 2024 gives 3001.06 in June and 3400.42 in September. 2027 falls back on the amounts of
// 2025, and August 2021 gets those of March 2022, not the higher ones of July 2022.
TEST(MuhSgkChecks, TheExemptionCeilingsFollowTheYearAndMonthAndTheLastYearAfterThem)
{
    const struct {
        int yil, ay;
        Decimal gv, dv;
    } cases[] = {{2022, 3, 638.01_d, 37.98_d},   {2022, 7, 1100.07_d, 49.11_d},  {2023, 6, 1710.35_d, 75.96_d},
                 {2024, 6, 3001.06_d, 151.82_d}, {2024, 9, 3400.42_d, 197.38_d}, {2025, 1, 3315.7_d, 197.38_d},
                 {2021, 8, 638.01_d, 37.98_d},   {2027, 2, 3315.7_d, 197.38_d}};
    for (const auto& c : cases) {
        // Both ceilings come from one call, so a year and month cannot pair the income-tax amount
        // of one period with the stamp duty of another.
        const AsgariUcretIstisnasi istisna = AsgariUcretIstisnaTutari(15, c.yil, c.ay);
        EXPECT_EQ(istisna.gelirVergisi, c.gv) << c.yil << "/" << c.ay;
        EXPECT_EQ(istisna.damgaVergisi, c.dv) << c.yil << "/" << c.ay;
    }
}

// The limit is on processor time for a full pass over the rows. With 1000 rows in each of two
// tables, a rule that searched one table for every row of the other would take 1000 x 1000 steps.
TEST(MuhSgkChecks, AThousandInsuredEmployeesAreCheckedWithinASecond)
{
    Declaration form;
    for (int row = 0; row < 1000; ++row)
        form.grids["cxtblvwSgkBildirimleri"].append(InsuredEmployee());
    // Complete enough to pass, because a refused payment would end the checks early and the time
    // would say little.
    for (int row = 0; row < 1000; ++row)
        form.grids["cxgrdtblvwOdemeler"].append(
            {{"clOdemeTurKodu", "011"}, {"clOdemeVKN", "1234567890"}, {"clOdemeGayrisafiTutar", Decimal(100)}});
    // Started after the tables are built, so only the checks are measured.
    const ThreadCpuTimer timer;
    // Must pass for the timing to mean anything: an early refusal would skip the remaining rows.
    EXPECT_EQ(FirstRefusal(form), "");
    EXPECT_LT(timer.Elapsed(), 1000);

    // The second variant's month with a thousand insured workers and a thousand article 33 wages of one field.
    January2025 month;
    // A reference to the form's own list, so the loop below grows the declaration and not a copy.
    QList<Row>& workers = month.grids["cxtblvwSgkBildirimleri"];
    // The rows are copies of the month's first worker, which passes the checks. Repeating the same
    // person is not refused.
    while (workers.size() < 1000)
        workers.append(workers.front());
    // The count of 1000 has to equal the number of wage rows of activity "A" filled below,
    // otherwise the declaration is refused and the timing ends early. The share of 90 is above the
    // required 85 per cent.
    month.grids["cxgrdtblvwIKBH"] = {
        {{"clIGvk33FaalKonu", "A"}, {"clIKBHGV33plIs", 1000}, {"clIKBHGV33Halaay", Decimal(90)}}};
    for (int row = 0; row < 1000; ++row)
        month.grids["cxgrdtblvwIEHE"].append({{"clIEHEGV33tiamaletnu", "A"},
                                              {"clIEHEGV33tiaml", "2025"},
                                              {"clIEHEGV33tiamKN", "10000000146"},
                                              {"clIEHEGV33tiamSod", "AYŞE YILMAZ"}});
    // A separate timer, so the first half's time and the building of these rows are not counted.
    const ThreadCpuTimer second;
    EXPECT_EQ(FirstRefusal(month), "");
    EXPECT_LT(second.Elapsed(), 1000);
}

// Uses January2025, the second variant. The cases cover workplaces in technology zones, article 33
// rows counted by activity, athletes, and the exemption ceiling as it depends on the version.
TEST(MuhSgkChecks, TheSecondVariantChecksItsTechnologyZonesByTheirOwnEmployeesAndItsAthletesRates)
{
    // A complete workplace. Cases copy it and remove a cell, so the original stays valid for the
    // others.
    const Row isyeri = {{"clG4KBgv46isriil", "ANKARA/ÇANKAYA"},
                        {"clG4KBgv46isri", "006101"},
                        {"clG4KBgv46isriciyi", 1},
                        {"clG4KBgv46isriniit", "01"},
                        {"clG4KBgv46isrikiit", "01"},
                        {"clG4KBgv46isriyeSiNo", "0001234"},
                        {"clG4KBgv46isriko", "006"},
                        {"clG4KBgv46isritIerNo", "001"},
                        {"clG4KBgv46isriojod", "P-1"},
                        {"clG4KBgv46isrire", "MERKEZ"},
                        {"clG4KBgv46isrilg", "201"}};
    // The article 33 annex: field A with two wage rows and the given count of employees, field B with one of each.
    const auto ucretler = [](January2025& f, int calisanA) {
        // Builds one complete wage row; only the activity and the employee's number vary.
        const auto ucret = [](const char* faaliyet, const char* tckn) {
            return Row{{"clIEHEGV33tiamaletnu", faaliyet},
                       {"clIEHEGV33tiaml", "2025"},
                       {"clIEHEGV33tiam", "01"},
                       {"clIEHEGV33tiamKN", tckn},
                       {"clIEHEGV33tiamSod", "AYŞE YILMAZ"},
                       {"clIEHEGV33tiamutre", Decimal(30000)},
                       {"clIEHEGV33tiamMaah", Decimal(25500)},
                       {"clIEHEGV33tiamsaanGV", 509.30_d},
                       {"clIEHEGV33tiamdilelekAmi", Decimal(2000)}};
        };
        // Two rows for "A" and one for "B". An activity's count must match its own rows, so 2
        // passes for "A", and 3, the number of rows in the whole table, is refused.
        f.grids["cxgrdtblvwIEHE"] = {ucret("A", "10000000146"), ucret("A", "10000000078"), ucret("B", "10000000214")};
        f.grids["cxgrdtblvwIKBH"] = {
            {{"clIGvk33FaalKonu", "A"}, {"clIKBHGV33plIs", calisanA}, {"clIKBHGV33Halaay", Decimal(90)}},
            {{"clIGvk33FaalKonu", "B"}, {"clIKBHGV33plIs", 1}, {"clIKBHGV33Halaay", Decimal(100)}}};
    };
    // The table is typed for January2025, and ExpectRefusals then builds that form for each case.
    const CaseOf<January2025> cases[] = {
        {"the month as it is", [](January2025&) {}, ""},
        {"a workplace with R&D employees but none of its own",
         [&](January2025& f) {
             // The zone's workplace is filled but its employees' table is not.
             f.grids["cxgrdtblvwG4KB2"] = {isyeri};
             // The R&D tables are filled and agree with each other. Their employee must not be
             // taken for the zone's own, so the refusal still comes.
             f.grids["cxgrdtblvwGVSK"] = {{{"clGVSKGVtojPsolSis", 1}}};
             f.grids["cxgrdtblvwGVSE"] = {{{"clGVSEGVtojCisAdya", "AYŞE YILMAZ"}}};
         },
         "G.V.K. 4691. Madde Kapsamına İlişkin Bildirim ekinde Bildirim Kapsamında Bulunan İşyerlerine İlişkin "
         "Bilgiler tablosu doldurulmuş ise Bildirim Kapsamında Bulunan İşyerlerinin Çalışanlarına İlişkin Bilgiler "
         "tablosu da doldurulmalıdır."},
        {"a workplace without its province code",
         [&](January2025& f) {
             // Works on a copy, because the shared workplace is const and used by other cases.
             Row row = isyeri;
             row.remove("clG4KBgv46isriko");
             f.grids["cxgrdtblvwG4KB2"] = {row};
         },
         "G.V.K. 4691. Madde Kapsamına İlişkin Bildirim ekinde Bildirim Kapsamında Bulunan İşyerlerine İlişkin "
         "Bilgiler tablosunda 1. satırda İl Kodu bilgisi girilmelidir."},
        {"an insured worker's SSK number of 14 digits",
         [](January2025& f) { f.grids["cxtblvwSgkBildirimleri"][0]["clSgkBilSskSicil"] = "12345678901234"; },
         "Sigortalı Çalışan Bilgileri tablosu - SSK Sicil alanı 0 ile 13 karakter arasında olmalıdır."},
        {"a stamp duty that is not the 302 row's", [](January2025& f) { f.fields["txtTevDamgaVergisi"] = "30,00"; },
         "\"Vergiye Tabi İşlemler\" kısmına yazılan 301,302 ve 303 kodlu satırlardaki"},
        {"two fields of activity, each with as many employees as its own wage rows, and no free-zone rows",
         [&](January2025& f) { ucretler(f, 2); }, ""},
        {"a field of activity counted with another field's wage rows", [&](January2025& f) { ucretler(f, 3); },
         "Yurt Dışına Hizmet Veren İşletmelerde İndirim Uygulamasına İlişkin Bildirim (G.V.K Madde 33) ekinde, İndirim "
         "Kapsamında Bulunan Hasılata İlişkin Bilgiler tablosundaki faaliyet konusu bazında çalıştırılan toplam işçi "
         "sayısı ile İstihdam Edilen Hizmet Erbabının Ücreti ve İndirim Tutarının Hesabına İlişkin Bildirim "
         "tablosundaki faaliyet konusu bazında satır sayısı aynı olmalıdır."},
        {"a foreign share under 85 per cent",
         [&](January2025& f) {
             ucretler(f, 2);
             // Starts from rows that pass and lowers only the share of "A". 80 is below the 85 per
             // cent asked for; 90 and 100 are accepted.
             f.grids["cxgrdtblvwIKBH"][0]["clIKBHGV33Halaay"] = Decimal(80);
         },
         "193 Sayılı GVK`nın 33. maddesine göre"},
        {"a wage row without its employee's name",
         [&](January2025& f) {
             ucretler(f, 2);
             // Index 1 is the second row, and the message has to say "2. satırda".
             f.grids["cxgrdtblvwIEHE"][1].remove("clIEHEGV33tiamSod");
         },
         "İstihdam Edilen Hizmet Erbabının Ücreti ve İndirim Tutarının Hesabına İlişkin Bildirim tablosunda 2. satırda "
         "Hizmet Erbabının Adı/Soyadı Bilgisi Girilmelidir."},
        {"an athlete without a rate",
         [](January2025& f) {
             // Only the citizen number is given, which makes the missing rate the first thing
             // told.
             f.grids["cxgrdtblvwGG7M"] = {{{"clGG7MgvGeciKiik", "10000000146"}}};
         },
         "Gelir Vergisi Kanunu`nun Geçici 72. Maddesi Kapsamında Yapılan Gelir Vergisi Tevkifat Tutarlarına İlişkin "
         "Bildirim tablosunda 1. satırda Tevkifat Oranı bilgisi girilmelidir."},
    };
    ExpectRefusals(cases);
    // A refused SSK number stays as it was typed.
    January2025 sicil;
    sicil.grids["cxtblvwSgkBildirimleri"][0]["clSgkBilSskSicil"] = "12345678901234";
    // Called for its effect on the form; the message itself is tested in the table above.
    FirstRefusal(sicil);
    EXPECT_EQ(sicil.grids["cxtblvwSgkBildirimleri"][0]["clSgkBilSskSicil"], "12345678901234");

    // In July 2025 version 10 holds ten employees' exemption to the year's ceiling of 3.315,70 each.
    January2025 july("10");
    // Both ends are moved to July, where the versions differ in their ceiling.
    july.data.BasAy = july.data.BitAy = 7;
    // Ten workers make the bound 10 x 3315.70 = 33157.00 in version 10 and 10 x 4257.57 = 42575.70
    // in version 11.
    july.grids["cxgrdtblvwVergiBildirimi"][1]["clVBToplamCalisanSay"] = 10;
    // Between the two bounds: 35000 is refused by version 10 and accepted by version 11.
    july.grids["cxgrdtblvwVergiBildirimi"][1]["clVBAUIGvTutar"] = Decimal(35000);
    EXPECT_EQ(FirstRefusal(july),
              "Asgari Ücret İstisna GV Tutarı Toplamı, 3.315,70*Toplam Çalışan İşçi Sayısını geçemez.");
    // Version 11 holds July to its own ceiling of 4.257,57, and a year after its table to the last listed year's.
    july.data.Surum = "11";
    EXPECT_EQ(FirstRefusal(july), "");
    // 2027 is not in the table, so July falls back on the last listed year and keeps 4257.57;
    // 35000 still passes.
    july.data.BasYil = july.data.BitYil = 2027;
    EXPECT_EQ(FirstRefusal(july), "");
    // Above 42575.70, which proves that the pass just before came from a ceiling and not from the
    // lack of one.
    july.grids["cxgrdtblvwVergiBildirimi"][1]["clVBAUIGvTutar"] = Decimal(45000);
    EXPECT_EQ(FirstRefusal(july),
              "Asgari Ücret İstisna GV Tutarı Toplamı, 4.257,57*Toplam Çalışan İşçi Sayısını geçemez.");
}

// Builds complete annexes for technology zones, R&D and law 6550, first passing as they are and
// then with one cell removed each. The removed cell has to be named together with its row.
TEST(MuhSgkChecks, TheSecondVariantsVersions7To10AskTheirAnnexesEmployeesForTheirOwnCells)
{
    // Has fewer cells than the workplace in the test before and passes all the same, so the ones
    // left out here are not asked for.
    const Row teknolojiIsyeri = {{"clG4KBgv46isri", "006101"},    {"clG4KBgv46isriniit", "01"},
                                 {"clG4KBgv46isrikiit", "01"},    {"clG4KBgv46isriko", "006"},
                                 {"clG4KBgv46isritIerNo", "001"}, {"clG4KBgv46isrire", "MERKEZ"},
                                 {"clG4KBgv46isriojod", "P-1"},   {"clG4KBgv46isrilg", "201"}};
    const Row teknolojiCalisani = {{"clG4KBgv46CasaseslaTih", QDate(2024, 5, 2)},
                                   {"clG4KBgv46IsrilgePjedu", "201-P-1"},
                                   {"clG4KBgv46CasadSad", "AYŞE YILMAZ"},
                                   {"clG4KBgv46Casack", "10000000146"}};
    const auto teknoloji = [&](January2025& f) {
        f.grids["cxgrdtblvwG4KB2"] = {teknolojiIsyeri};
        // The same employee stands in both rows. The repetition is accepted, and a case can spoil
        // one row while the other stays complete.
        f.grids["cxgrdtblvwG4KB"] = {teknolojiCalisani, teknolojiCalisani};
    };
    const auto arge = [](January2025& f) {
        // The workplace counts one employee, matching the single row of the next table.
        f.grids["cxgrdtblvwGVSK"] = {
            {{"clGVSKGVtojPsolSis", 1}, {"clGVSKGVtojSil", "123456"}, {"clGVSKGVtojAes", "MERKEZ"}}};
        f.grids["cxgrdtblvwGVSE"] = {{{"clGVSEGVtojCisAdya", "AYŞE YILMAZ"},
                                      {"clGVSEGVtojCisTC", "10000000146"},
                                      {"clGVSEGVtojIasmari", QDate(2024, 5, 2)},
                                      {"clGVSEGVtojTkira", 80},
                                      {"clGVSEGVtojAeUettri", Decimal(100)}}};
    };
    const auto kanun6550 = [](January2025& f) {
        // The annex of law 6550 is allowed only beside a row of 017, whose tax must be 0. The row
        // is appended so that the month's own tax rows stay and the totals still agree.
        f.grids["cxgrdtblvwVergiyeTabiIslemler"].append(
            {{"clVTIOdemeTurKodu", "017"}, {"clVTIGayrisafiTut", Decimal(1000)}, {"clVTIVergiKesTut", Decimal()}});
        f.grids["cxgrdtblvwBKBI"] = {{{"clBKBIkaun50yePreBlaicri", QDate(2024, 1, 2)},
                                      {"clBKBIkaun50yePreBisri", QDate(2026, 1, 2)},
                                      {"clBKBIkaun50yeSso", "123456"},
                                      {"clBKBIkaun50yeAds", "MERKEZ"}}};
        f.grids["cxgrdtblvwBKBI2"] = {
            {{"clBKBIkaun50linTN", "10000000146"}, {"clBKBIkaun50linCisanre", QDate(2025, 1, 31)}}};
    };
    // The last cases also show the tolerance of the stamp-duty ceiling here: 197.381 is accepted
    // and 197.39 refused.
    const CaseOf<January2025> cases[] = {
        {"a technology zone's workplace and two employees", teknoloji, ""},
        {"a technology zone's second employee without a name",
         [&](January2025& f) {
             teknoloji(f);
             // Only the second row is spoilt, so the message must carry the number 2.
             f.grids["cxgrdtblvwG4KB"][1].remove("clG4KBgv46CasadSad");
         },
         "G.V.K. 4691. Madde Kapsamına İlişkin Bildirim ekinde Bildirim Kapsamında Bulunan İşyerlerinin Çalışanlarına "
         "İlişkin Bilgiler tablosunda 2. satırda Çalışanın Adı Soyadı bilgisi girilmelidir."},
        {"a technology zone's first employee without a zone and project, the second starting today",
         [&](January2025& f) {
             teknoloji(f);
             // The first row lacks a cell and the second has a start that would be refused too.
             // The first row is told, so a row is checked completely before the next one is looked
             // at.
             f.grids["cxgrdtblvwG4KB"][0].remove("clG4KBgv46IsrilgePjedu");
             f.grids["cxgrdtblvwG4KB"][1]["clG4KBgv46CasaseslaTih"] = Today();
         },
         "G.V.K. 4691. Madde Kapsamına İlişkin Bildirim ekinde Bildirim Kapsamında Bulunan İşyerlerinin Çalışanlarına "
         "İlişkin Bilgiler tablosunda 1. satırda İşyerinin Bulunduğu Bölge ve Proje Kodu bilgisi girilmelidir."},
        {"an R&D workplace and employee", arge, ""},
        {"an R&D employee without a citizen number",
         [&](January2025& f) {
             arge(f);
             // Index 0 is the first and only R&D employee; the other cells stay filled, so the
             // citizen number is the one reported.
             f.grids["cxgrdtblvwGVSE"][0].remove("clGVSEGVtojCisTC");
         },
         "Terkin Edilecek Tutara İlişkin Bilgiler tablosunda 1. satırda Çalışan TC Kimlik Nosu bilgisi girilmelidir."},
        {"an R&D employee without a rate of write-off",
         [&](January2025& f) {
             arge(f);
             f.grids["cxgrdtblvwGVSE"][0].remove("clGVSEGVtojTkira");
         },
         "Terkin Edilecek Tutara İlişkin Bilgiler tablosunda 1. satırda Terkin Oranı bilgisi girilmelidir."},
        {"a workplace and employee of law 6550", kanun6550, ""},
        {"an employee of law 6550 without the time worked",
         [&](January2025& f) {
             kanun6550(f);
             // Takes the time worked out of a row that otherwise passes.
             f.grids["cxgrdtblvwBKBI2"][0].remove("clBKBIkaun50linCisanre");
         },
         "6550 Sayılı Kanun Kap. Bildirim ekinde Bildirim Kapsamındaki İşyerlerine İlişkin Bilgiler tablosunda 1. "
         "satırda Proje Kapsamında Çalışan Personelin Toplam Çalıştığı Süre bilgisi girilmelidir."},
        {"an insured worker's stamp-duty exemption a thousandth above its ceiling",
         [](January2025& f) { f.grids["cxtblvwSgkBildirimleri"][0]["clSgkBilAUUDVTutari"] = 197.381_d; }, ""},
        {"an insured worker's stamp-duty exemption a kuruş above its ceiling",
         [](January2025& f) { f.grids["cxtblvwSgkBildirimleri"][0]["clSgkBilAUUDVTutari"] = 197.39_d; },
         "Sigortalı Çalışan Bilgileri tablosunun 1. satırında Asgari Ücret İstisna Damga Vergisi Tutarı 197,38`den"},
        {"an article 33 revenue beside the refund sheet's field of activity without its tables",
         [](January2025& f) {
             // This field belongs to the refund sheet, whose tables are empty. The article 33
             // revenue beside it has an activity column of its own and does not justify the entry.
             f.fields["txtFaaliyetKonusu"] = "YAZILIM";
             f.grids["cxgrdtblvwIKBH"] = {{{"clIGvk33FaalKonu", "A"}, {"clIKBHGV33Halaay", Decimal(90)}}};
         },
         "Gelir Vergisi Tevkifat Tutarları ile Iade Edilecek Tutarlara İlişkin Bildirim ekindeki tablolar boş olduğu "
         "için Faaliyet Konusu Alanı doldurulmamalıdır."},
        {"an article 33 revenue without the free-zone tables",
         [](January2025& f) {
             // The same revenue without the refund sheet's field passes, and it does not call for
             // the free-zone tables either.
             f.grids["cxgrdtblvwIKBH"] = {{{"clIGvk33FaalKonu", "A"}, {"clIKBHGV33Halaay", Decimal(90)}}};
         },
         ""},
    };
    ExpectRefusals(cases);

    // Version 8 checks its shares given to employees after every rule of version 7, the athletes' last among them.
    January2025 paylar("8");
    // Breaks the athletes' rule by leaving out the rate, while the shares below break theirs by
    // the date. Both are wrong at once, so the refusal shows which comes first.
    paylar.grids["cxgrdtblvwGG7M"] = {{{"clGG7MgvGeciKiik", "10000000146"}}};
    paylar.grids["cxgrdtblvwGvkMad17Kap"] = {
        {{"clGvkMad17Kap_2", "10000000146"}, {"clGvkMad17Kap_3", QDate(2024, 8, 1)}}};
    // The athletes are told although the shares are wrong too.
    QString refusal = FirstRefusal(paylar);
    EXPECT_TRUE(Refuses(refusal, "Gelir Vergisi Kanunu`nun Geçici 72. Maddesi")) << refusal.toStdString();
    // With the athletes' table gone the next broken rule appears, the share given a day before 2
    // August 2024.
    paylar.grids.remove("cxgrdtblvwGG7M");
    refusal = FirstRefusal(paylar);
    EXPECT_TRUE(Refuses(refusal, "GVK Madde 17 Pay Senedi Verilen Hizmet Erbabına Sağlanan Menfaate İlişkin Bilgiler "
                                 "Tablosunun 1.satırdaki Pay Senetlerinin Veriliş Tarihi 02.08.2024"))
        << refusal.toStdString();
}

// Builds the XML for version 12 and then uses the same form to show two refusals: the ship
// employees' code in version 11, and ship employees without that code in version 12. The steps
// depend on one another, as each starts from the state the former one left.
TEST(MuhSgkChecks, TheSecondVariantsVersion12DeclaresShipEmployeesExemptUnderCode519)
{
    January2025 form("12");
    // Appended last, and the removal further down relies on that position.
    form.grids["cxgrdtblvwVergiyeTabiIslemler"].append(
        {{"clVTIOdemeTurKodu", "519"}, {"clVTIGayrisafiTut", Decimal(40000)}, {"clVTIVergiKesTut", Decimal(0)}});
    form.grids["cxgrdtblvwVergiBildirimi"][1]["clVBGvMuaf\u0130stisnaSay"] = 1;
    form.grids["cxgrdtblvw4990Gemi"] = {GemiCalisani()};
    // The descriptor is looked up by the declaration's type and version, and it must be the
    // version the form was made with.
    TMuhSgkBeyannamesiXmlHazirla writer(form, DeclarationVersion::Find(form.data.BeyannameTipi, "12")->Descriptor());
    const std::optional<QByteArray> file = writer.Build();
    // Stops the test here when the build is refused, since the file is dereferenced on the next
    // line.
    ASSERT_TRUE(file) << form.errors.join('\n').toStdString();
    // Latin-1 turns each byte into one character, so the conversion cannot fail and the plain
    // ASCII tags searched for below are found.
    const QString text = QString::fromLatin1(*file);
    EXPECT_TRUE(text.contains("<beyanname kodVer=\"MuhSgk2_12\">"));
    // Ties the order of elements as well as their presence: the ship employees close the annexes,
    // and the line breaks and indentation are part of the comparison.
    EXPECT_TRUE(text.contains("</k4490GemiCalisanBildirimi>\n    </ekler>\n    <beyanimVarYok>1</beyanimVarYok>"));
    // The name ends with the kind and version and the first and last day of the period, 01012025
    // to 31012025 for January 2025.
    EXPECT_EQ(writer.FileName(), "006101_1234567890_MuhSgk2_12_01012025-31012025");

    // Version 11 has no ship page, and an exempt count under 519 alone is still refused there.
    form.data.Surum = "11";
    // Takes the ship row away so that the exempt count is the only thing left for version 11 to
    // refuse.
    form.grids.remove("cxgrdtblvw4990Gemi");
    EXPECT_EQ(FirstRefusal(form),
              "Gelir Vergi Muaf İşçi Sayısı girilmiş ise Ödeme Tür Kodu olarak 016,017 veya 019 seçilmiş "
              "olmalıdır.");
    // A ship employee without the tax row of 519 is refused.
    form.data.Surum = "12";
    // One cell is enough to make the table count as filled.
    form.grids["cxgrdtblvw4990Gemi"] = {{{"cl4990GemiSicilNo", "1234567"}}};
    // Removes the 519 row appended at the start. Another row added after it would be removed in
    // its place.
    form.grids["cxgrdtblvwVergiyeTabiIslemler"].removeLast();
    // Without 519 the exempt count would have no code to support it and could be refused first, so
    // it is removed as well.
    form.grids["cxgrdtblvwVergiBildirimi"][1].remove("clVBGvMuaf\u0130stisnaSay");
    EXPECT_EQ(FirstRefusal(form),
              "4490 sayılı Kanun Kapsamında Gemi Çalışanları Bildirimi tablosunu doldurabilmek için Matrah ve "
              "Vergi Bildirimi tablosunda 519 tür kodlu kayıt girilmelidir.");
}

} // namespace
} // namespace tavelmor
