/*
 * Describes the provisional tax declaration's XML as a table of rows and supplies the values that
 * a plain form field or cell cannot give. GeciciVergiXmlRows_23 builds the table and
 * GeciciVergiXmlRows_24 takes that result and changes it, finding rows by their path. The writer
 * class checks the form, writes the rows of its descriptor and then takes the file's name from the
 * written tree. A source that starts with `$` names a computed value: GetFact answers those that
 * hold for the whole form, GetRowFact those that depend on a grid row.
 */
#include "declarations/provisional/provisional_xml_writer.h"

#include "declarations/framework/declaration_source.h"
#include "declarations/framework/xml/declaration_head_rows.h"
#include "declarations/framework/xml/xml_node.h"
#include "declarations/provisional/provisional_checks.h"
#include "declarations/provisional/provisional_engine.h"
#include "declarations/provisional/provisional_rows.h"
#include "platform/formats.h"

namespace tavelmor {
namespace {

using namespace gecici;

constexpr ValueFormat A = ValueFormat::Amount;
constexpr ValueFormat T = ValueFormat::Text;
constexpr ValueFormat D = ValueFormat::Date;
constexpr ValueFormat N = ValueFormat::Integer;

/// The choice cells that the file writes as the place of their text in their list, and that list.
struct KodluSutun {
    // The cell's name, which is also what follows `$kod:` in a row's source.
    const char* column;
    const char* list;
};
// GetRowFact searches this table by column name alone, without the grid, so a name can stand here
// for one list only. A column used with `$kod:` needs an entry, or GetRowFact gives no value for
// it. The three clEgiSagHarEki columns are read this way from version 24 on; version 23 writes the
// text of the two it has.
constexpr KodluSutun kKodluSutunlar[] = {
    {TespitSekli, rehber::KazancTespitSekilleri}, {"clSinMulHakIst_1", rehber::PatentBelgeleri},
    {"clSinMulHakIst_5", rehber::KazancTurleri},  {"clEgiSagHarEki_1", rehber::HarcamaTurleri},
    {"clEgiSagHarEki_4", rehber::BelgeTurleri},   {"clEgiSagHarEki_8", rehber::AdinaKisiTurleri},
    {"clYurDisMukKis_11", rehber::FaturaTurleri}, {"clYurDisMukKis_1_12", rehber::FaturaTurleri},
};

/// The cell of a row that names its firm: "VKN-title (suffix)".
struct FirmaSutunu {
    const char* grid;
    const char* column;
};
// These are the grids whose lists use `$firmaUnvani` and `$firmaVkn`. Another list that uses them
// needs its grid and column here.
constexpr FirmaSutunu kFirmaSutunlari[] = {
    {BrutKazanc, BrutFirma},
    {IsletmeHesabi, "clIslHesOze_1"},
    {SerbestMeslek, "clSerMesKazIli_1"},
};

/// A firm's entry split at its first "-": the number before it, the title (with its suffix) after it.
std::pair<QString, QString> FirmaParcalari(const QString& entry)
{
    // Splitting at the first dash keeps later ones in the title: "123 - A-B (x)" gives "123" and
    // "A-B (x)".
    const qsizetype dash = entry.indexOf(u'-');
    // An entry without a dash gives two empty texts, not the entry itself; GetRowFact makes up for
    // this in the one grid where a bare title is allowed.
    if (dash < 0)
        return {};
    return {entry.first(dash).trimmed(), entry.mid(dash + 1).trimmed()};
}

// Derives the control names of an identity block from its prefix, so that "BGM" gives txtBGMVknNo,
// txtBGMAdi and so on. Only the `hsv` block sets `sifat`.
HeadIdentity Kimlik(const char* element, const QString& prefix, bool sifat = false)
{
    const QString txt = "txt" + prefix;
    // The values are given by position, so their order must stay that of HeadIdentity's members.
    return {element,          txt + "VknNo",    txt + "TcNo",     txt + "Adi",    txt + "Soyadi",
            txt + "TelNo__1", txt + "TelNo__2", txt + "TicSicNo", txt + "Eposta", sifat};
}

/// The rows of a repeated element: the item, then its children as (element, source, format).
struct Child {
    const char* element;
    // A column of the grid, or a `$` name when the value is computed.
    QString source;
    ValueFormat format;
};

// Adds one repeated element fed by a grid. The children keep the order of the list, and each gets
// the path "item[]/element", the key by which version 24 later finds it.
void AddList(RowList<XmlRow>& rows, const QString& item, const QString& grid, std::initializer_list<Child> children)
{
    // The item row carries the grid and the condition that it has rows; the children name only
    // their cells.
    rows.Add({.path = item + "[]", .source = grid, .presence = Presence::IfFilled});
    for (const Child& child : children)
        rows.Add({.path = item + "[]/" + child.element, .source = child.source, .format = child.format});
}

/// The five notes to the detailed balance sheet: each row with the firm chosen above the sheet.
void AddNote(RowList<XmlRow>& rows, const char* note, const char* grid, std::initializer_list<Child> children)
{
    // The single arg call fills both places, so "dipnot1" gives ".../dipnot1/dipnot1Satiri".
    const QString item = QString("ozel/ekler/ayrintiliBilancoGelirTablosu/%1/%1Satiri").arg(note);
    rows.Add({.path = item + "[]", .source = grid, .presence = Presence::IfFilled});
    // The firm is one field of the form and not a column, so GetFact answers it and each row of
    // the note repeats the same title and number.
    rows.Add({.path = item + "[]/unvani", .source = "$bilancoUnvani"});
    rows.Add({.path = item + "[]/vkn", .source = "$bilancoVkn"});
    for (const Child& child : children)
        rows.Add({.path = item + "[]/" + child.element, .source = child.source, .format = child.format});
}

} // namespace

// Adds the rows in the order head, tax base, tax, annexes. Version 24 looks up several of these
// paths by their text, so a path changed here must be changed there too.
RowList<XmlRow> GeciciVergiXmlRows_23()
{
    // The blocks are given in the order `hsv`, `duzenleyen`, `gonderen`, `ymm`, each reading its
    // own set of controls through its prefix.
    RowList<XmlRow> rows = DeclarationHeadRows({.mukellefAsEntered = true,
                                                .dilim = true,
                                                .beyanimYok = false,
                                                .kimlikler = {Kimlik("hsv", "BHSV", true), Kimlik("duzenleyen", "BDM"),
                                                              Kimlik("gonderen", "BGM"), Kimlik("ymm", "YMM")}});
    // Adds a single amount read from a form field, with no condition on its presence.
    const auto amount = [&](const QString& path, const char* field) {
        rows.Add({.path = path, .source = field, .format = A});
    };
    const QString matrah = "ozel/matrahBildirimi/";
    // Each pair is the element's name and the form field it reads; the element goes under
    // `matrahBildirimi` in this order.
    for (const auto& [element, field] :
         std::initializer_list<std::pair<const char*, const char*>>{{"ticariKazancKar", TicariKar},
                                                                    {"ticariKazancZarar", TicariZarar},
                                                                    {"yatirimIndirimi", YatirimIndirimi},
                                                                    {"istisnalarKarTop", Istisnalar},
                                                                    {"kalanTicariKazanc", KalanTicariKazanc},
                                                                    {"serbestMeslekZarar", SerbestMeslekZarar},
                                                                    {"serbestMeslekKar", SerbestMeslekKar},
                                                                    {"karToplami", KarToplami},
                                                                    {"zararToplami", ZararToplami},
                                                                    {"zarar", Zarar},
                                                                    {"kar", Kar},
                                                                    {"mahsupGecmisYilZararlari", GecmisYilZararlari},
                                                                    {"indirimeEsasTutar", IndirimeEsasTutar},
                                                                    {"kvk32Matrah", IndirimliMatrah},
                                                                    {"donemZarari", DonemZarari},
                                                                    {"kvk32DisindaOran", IndirimliOran},
                                                                    {"genelOranaTabiMatrah", GenelOranMatrahi}})
        amount(matrah + element, field);
    AddList(rows, matrah + "indirimler/indirim", Indirimler,
            {{"turu", IndTuru, T}, {"aciklama", IndAciklama, T}, {"tutari", IndTutari, A}});
    // The total lies outside the repeated `indirim`, so the item's own condition does not cover
    // it; `onlyWith` ties it to the same grid.
    rows.Add({.path = matrah + "indirimToplami", .source = IndirimToplami, .format = A, .onlyWith = Indirimler});

    const QString vergi = "ozel/vergiBildirimi/";
    // The same pairing of element and field as for the tax base, now under `vergiBildirimi`.
    for (const auto& [element, field] :
         std::initializer_list<std::pair<const char*, const char*>>{{"hasilatEsasliKazanc", HasilatEsasliKazanc},
                                                                    {"hasilatEsasliMatrah", HasilatEsasliMatrah},
                                                                    {"matrah", VergiMatrahi},
                                                                    {"hesaplanan", HesaplananVergi},
                                                                    {"oncekiDonemdeHesaplanan", OncekiDonemVergisi},
                                                                    {"odenmesiGereken", OdenmesiGereken},
                                                                    {"mahsupTevkifatTutari", MahsupTevkifat},
                                                                    {"mahsupTevkifatToplami", MahsupTevkifatToplami},
                                                                    {"odenecek", Odenecek},
                                                                    {"devreden", DevredenTevkifat},
                                                                    {"devredenHesaplanGV", DevredenVergi},
                                                                    {"damgaVergisi", DamgaVergisi}})
        amount(vergi + element, field);
    // The book type is written as a place in its list while the other cells go out as they are.
    // Starting with a QString is what lets the prefix and the column name be joined with `+`.
    AddList(rows, vergi + "tutulanDefterTurleri/tutulanDefterTuru", Firmalar,
            {{"ortakVkn", FirmaVkn, T},
             {"unvan", FirmaUnvan, T},
             {"defterTuru", QString("$kod:") + TespitSekli, T},
             {"payOrani", PayOrani, A}});
    // `unvan` and `vkn` both come from the one cell BrutFirma, which GetRowFact splits.
    AddList(rows, vergi + "brutKazancDagilimlari/brutKazancDagilimi", BrutKazanc,
            {{"unvan", "$firmaUnvani", T},
             {"vkn", "$firmaVkn", T},
             {"faaliyetKod", FaaliyetKodu, T},
             {"brutSatisTutari", BrutSatis, A}});

    const QString ekler = "ozel/ekler/";
    // Here `harcamaTuru` and `belgeTuru` are the text of the cell; version 24 turns both into
    // places in their lists.
    AddList(rows, ekler + "egitimSagliklar/egitimSaglik", EgitimSaglik,
            {{"harcamaTuru", "clEgiSagHarEki_1", T},
             {"tesebbusVknTckn", "clEgiSagHarEki_2", T},
             {"tesebbusUnvan", "clEgiSagHarEki_3", T},
             {"belgeTuru", "clEgiSagHarEki_4", T},
             {"belgeTarihi", "clEgiSagHarEki_5", D},
             {"belgeSeriNo", "clEgiSagHarEki_6", T},
             {"belgeTutar", "clEgiSagHarEki_7", A}});
    // The two rows below read form fields and carry no condition, so they do not depend on the
    // grid of the list that follows them.
    const QString sinai = ekler + "sinaiMulkiyetHakIstBilgileri/";
    rows.Add({.path = sinai + "istYararIsteyen", .source = IstYararIsteyen, .format = T});
    rows.Add({.path = sinai + "devirTcknVkn", .source = DevirTcknVkn, .format = T});
    // `kazancTutar` reads column 4 in this version and column 8 in version 24.
    AddList(rows, sinai + "sinaiMulkiyetHakIstisnalar/sinaiMulkiyetHakIstisna", SinaiMulkiyet,
            {{"patentBelge", "$kod:clSinMulHakIst_1", T},
             {"patentNo", "clSinMulHakIst_2", T},
             {"korumaSonTarih", "clSinMulHakIst_3", D},
             {"kazancTutar", "clSinMulHakIst_4", A},
             {"kazancTur", "$kod:clSinMulHakIst_5", T}});
    // The birth date is asked for as a computed text, because GetRowFact formats it itself and
    // gives an empty text for a cell without a date.
    AddList(rows, ekler + "yurtDisiEgitimHizmetleri/yurtDisiEgitimHizmeti", YurtDisiEgitim,
            {{"ad", "clYurDisMukKis_1", T},
             {"dogumTarihi", "$dogumTarihi", T},
             {"uyruk", "clYurDisMukKis_3", T},
             {"pasaportNo", "clYurDisMukKis_4", T},
             {"ilIlce", "clYurDisMukKis_5", T},
             {"isletmeTuru", "clYurDisMukKis_6", T},
             {"faturaDuzenlenenKurumAdi", "clYurDisMukKis_7", T},
             {"faturaTarihi", "clYurDisMukKis_8", D},
             {"faturaSayisi", "clYurDisMukKis_9", N},
             {"faturaTutari", "clYurDisMukKis_10", A}});
    // This table has `klinikAdi` at column 7, which the education table lacks, so the invoice
    // columns after it stand one higher: the amount is column 11 here and column 10 there. The
    // invoice number is text here but an integer there.
    AddList(rows, ekler + "yurtDisiSaglikHizmetleri/yurtDisiSaglikHizmeti", YurtDisiSaglik,
            {{"ad", "clYurDisMukKis_1_1", T},
             {"dogumTarihi", "$dogumTarihi", T},
             {"uyruk", "clYurDisMukKis_1_3", T},
             {"pasaportNo", "clYurDisMukKis_1_4", T},
             {"ilIlce", "clYurDisMukKis_1_5", T},
             {"isletmeTuru", "clYurDisMukKis_1_6", T},
             {"klinikAdi", "clYurDisMukKis_1_7", T},
             {"faturaDuzenlenenKurumAdi", "clYurDisMukKis_1_8", T},
             {"faturaTarihi", "clYurDisMukKis_1_9", D},
             {"faturaSayisi", "clYurDisMukKis_1_10", T},
             {"faturaTutari", "clYurDisMukKis_1_11", A}});
    AddList(rows, ekler + "istisnalar/istisna", IstisnaTablosu,
            {{"istisnaTuru", "clIst_1", T}, {"kar", "clIst_2", A}, {"zarar", "clIst_3", A}});
    // Column 1 is not listed because it holds the firm's entry, from which `unvan` and `vkn` are
    // both worked out.
    AddList(rows, ekler + "serbestMeslekKazanclari/serbestMeslekKazanci", SerbestMeslek,
            {{"unvan", "$firmaUnvani", T},
             {"vkn", "$firmaVkn", T},
             {"faaliyetTuru", "clSerMesKazIli_2", N},
             {"gayriSafiHasilat", "clSerMesKazIli_3", A},
             {"indirilecekGider", "clSerMesKazIli_4", A},
             {"kar", "clSerMesKazIli_5", A},
             {"zarar", "clSerMesKazIli_6", A},
             {"kesilen", "clSerMesKazIli_7", A}});
    // The title's element is `unvani` here, not `unvan` as in the earnings lists, though both use
    // the same computed value.
    AddList(rows, ekler + "isletmeHesapOzetleri/isletmeHesapOzeti", IsletmeHesabi,
            {{"unvani", "$firmaUnvani", T},
             {"vkn", "$firmaVkn", T},
             {"donemBasiEM", "clIslHesOze_2", A},
             {"donemIciSE", "clIslHesOze_3", A},
             {"gider", "clIslHesOze_4", A},
             {"donemIciEEH", "clIslHesOze_5", A},
             {"digerGelir", "clIslHesOze_6", A},
             {"donemSonuE", "clIslHesOze_7", A},
             {"zarar", "clIslHesOze_8", A},
             {"kar", "clIslHesOze_9", A}});
    AddNote(rows, "dipnot1", Dipnot1, {{"aciklama", "clDipnot1Aciklama", T}, {"deger", "clDipnot1Deger", T}});
    // The columns of this note start with clDipnot1_789, not with the note's own number, so they
    // cannot be derived from the element's name.
    AddNote(rows, "dipnot2", Dipnot2,
            {{"aciklama", "clDipnot1_789Aciklama", T},
             {"dovizCinsi", "clDipnot1_789Doviz", T},
             {"miktar", "clDipnot1_789Miktar", T},
             {"tlKuru", "clDipnot1_789TLKur", A},
             {"toplamTutar", "clDipnot1_789Tutar", A}});
    // The notes from here on use column names with other prefixes, cl13Ser, cl15Isletme and
    // cl16Ser, so each is spelled out in full.
    AddNote(rows, "dipnot3", Dipnot3,
            {{"turu", "cl13SerTuru", T},
             {"tertibi", "cl13SerTertibi", T},
             {"adedi", "cl13SerAdedi", T},
             {"usleri", "cl13SerUsleri", N},
             {"toplamTutar", "cl13SerToplamTutar", A}});
    AddNote(
        rows, "dipnot4", Dipnot4,
        {{"adi", "cl15IsletmeAdi", T}, {"payOrani", "cl15IsletmePayOrani", A}, {"payTutari", "cl15IsletmeTutari", A}});
    AddNote(rows, "dipnot5", Dipnot5,
            {{"adi", "cl16SerAdi", T},
             {"payOrani", "cl16SerPayOrani", A},
             {"toplamSermayesi", "cl16SerTopSer", A},
             {"sonDonemKari", "cl16SerSonDonKar", A}});
    return rows;
}

// Starts from a fresh copy of version 23's rows, so a change made there reaches this version too
// unless it is overridden below.
RowList<XmlRow> GeciciVergiXmlRows_24()
{
    RowList<XmlRow> rows = GeciciVergiXmlRows_23();
    const QString harcama = "ozel/ekler/egitimSagliklar/egitimSaglik[]/";
    // Only the source changes; path and format stay. A cell that holds the third item of its list
    // is now written as "3".
    rows[harcama + "harcamaTuru"].source = "$kod:clEgiSagHarEki_1";
    rows[harcama + "belgeTuru"].source = "$kod:clEgiSagHarEki_4";
    // The second argument is the path of the row that the new one follows. Each call anchors on a
    // row that already exists, at times the one just added, so the calls cannot be reordered
    // freely. The result is `tesebbusUnvan`, `adinaKisiTuru`, `adinaVknTckn`, `adinaUnvan`, then
    // `belgeTuru`, with `beyanTutar` last after `belgeTutar`.
    rows.Add({.path = harcama + "adinaKisiTuru", .source = "$kod:clEgiSagHarEki_8"}, harcama + "tesebbusUnvan")
        .Add({.path = harcama + "adinaVknTckn", .source = "clEgiSagHarEki_9"}, harcama + "adinaKisiTuru")
        .Add({.path = harcama + "adinaUnvan", .source = "clEgiSagHarEki_10"}, harcama + "adinaVknTckn")
        .Add({.path = harcama + "beyanTutar", .source = "clEgiSagHarEki_11", .format = A}, harcama + "belgeTutar");
    const QString hak = "ozel/ekler/sinaiMulkiyetHakIstBilgileri/sinaiMulkiyetHakIstisnalar/sinaiMulkiyetHakIstisna[]/";
    // Profit and loss come between `korumaSonTarih` and `kazancTutar`, the loss anchored on the
    // profit row added just before it.
    rows.Add({.path = hak + "sinaiKar", .source = "clSinMulHakIst_6", .format = A}, hak + "korumaSonTarih")
        .Add({.path = hak + "sinaiZarar", .source = "clSinMulHakIst_7", .format = A}, hak + "sinaiKar");
    // The element keeps its name and place but reads another column; column 4 is no longer written
    // in this version.
    rows[hak + "kazancTutar"].source = "clSinMulHakIst_8";
    // The totals of each service table stand after its rows, also when it has none.
    const auto hizmet = [&](const QString& list, const char* item, const char* faturaTuru, const char* prefix,
                            std::initializer_list<const char*> totals) {
        const QString row = "ozel/ekler/" + list + "/" + item + "[]/";
        // The invoice type is placed before `faturaTarihi`, and its text becomes a place in the
        // list that kKodluSutunlar gives for the column.
        rows.Add({.path = row + "faturaTuru", .source = QString("$kod:") + faturaTuru},
                 row + "faturaDuzenlenenKurumAdi");
        // This matters for the education table, whose invoice number was an integer in version 23;
        // the health table already had text.
        rows[row + "faturaSayisi"].format = T;
        // The first total is anchored on the last child of the repeated element, which puts it
        // behind the whole list.
        QString after = row + "faturaTutari";
        // The names run in step with `totals`, so a call may pass at most three fields, in the
        // order cost, profit, deduction.
        const char* const names[] = {"MaliyetToplam", "KarToplam", "IndirimToplam"};
        int index = 0;
        for (const char* total : totals) {
            // The path lies directly under `ekler` and not inside the list's element: prefix
            // "YDME" gives "ozel/ekler/YDMEMaliyetToplam".
            const QString path = QString("ozel/ekler/") + prefix + names[index++];
            rows.Add({.path = path, .source = total, .format = A}, after);
            // Moving the anchor on keeps the totals in the order given; with a fixed anchor each
            // new one would go in ahead of the one before.
            after = path;
        }
    };
    hizmet("yurtDisiEgitimHizmetleri", "yurtDisiEgitimHizmeti", "clYurDisMukKis_11", "YDME",
           {"txtYurDisEgHizMalGid", "txtYurDisEgHizVudKar", "txtYurDisEgHizIndTutE"});
    hizmet("yurtDisiSaglikHizmetleri", "yurtDisiSaglikHizmeti", "clYurDisMukKis_1_12", "YDMS",
           {"txtYurDisMukKisMalGid", "txtYurDisMukKisVudKar", "txtYurDisMukKisIndTutS"});
    return rows;
}

TGeciciBeyannamesiXmlHazirla::TGeciciBeyannamesiXmlHazirla(DeclarationSource& form, const VersionDescriptor& descriptor)
    : TBeyannameXmlHazirla(form, &descriptor)
{
}

// The common checks come first, and when they fail the declaration's own rules are not run.
bool TGeciciBeyannamesiXmlHazirla::ValidateFormData()
{
    if (!TBeyannameXmlHazirla::ValidateFormData())
        return false;
    // Nothing is read back from this call, so a broken rule can stop the writing only by raising.
    GeciciVergiKurallariniUygula(Form(), *Descriptor());
    return true;
}

// Does more than set the encoding: it also writes the whole document and settles the file's name.
void TGeciciBeyannamesiXmlHazirla::SetEncoding()
{
    FTarget->SetEncoding("ISO-8859-9");
    // The rows must be written before the name is made, since the numbers are read from the
    // written tree and not from the form.
    WriteRows(Descriptor()->xml);
    // The name reads both numbers of the taxpayer back, which leaves the one not given as an empty element.
    XmlNode& mukellef = FTarget->Root().Child("genel").Child("mukellef");
    // The tax number is read first, so when neither was written the empty elements stand as
    // `vergiNo`, then `tcKimlikNo`, and the name is built with an empty number.
    const QString vergiNo = mukellef.Child("vergiNo").Text();
    const QString tcKimlikNo = mukellef.Child("tcKimlikNo").Text();
    FXmlName = GetDosyaAdi(Descriptor()->FileCode(), tcKimlikNo.isEmpty() ? vergiNo : tcKimlikNo);
}

QString TGeciciBeyannamesiXmlHazirla::GetHsvSifat()
{
    // Only the first choice, 0, means the taxpayer in person; every other value gives "diger".
    return Form().FieldValue(HsvSecimi).AsInteger() == 0 ? "kendisi" : "diger";
}

// Answers the two values that are the same for the whole form, both taken from the firm chosen for
// the detailed balance sheet.
std::optional<Variant> TGeciciBeyannamesiXmlHazirla::GetFact(QStringView fact)
{
    if (fact == u"bilancoUnvani" || fact == u"bilancoVkn") {
        // Both names read the same field and use one half of it; an entry without a dash leaves
        // both halves empty.
        const auto [vkn, unvan] = FirmaParcalari(Form().FieldValue(AyrintiliBilancoFirmasi).AsString());
        return fact == u"bilancoVkn" ? vkn : unvan;
    }
    // No value means that the name is not known here, which differs from an empty text, a valid
    // answer.
    return std::nullopt;
}

// Tells three families of names apart: a `kod:` prefix followed by a column, the two halves of a
// firm's entry, and the birth date.
std::optional<Variant> TGeciciBeyannamesiXmlHazirla::GetRowFact(QStringView fact, const QString& grid, int row)
{
    if (fact.startsWith(u"kod:")) {
        // Cuts the four characters of "kod:", so "kod:clSinMulHakIst_5" leaves "clSinMulHakIst_5".
        const QString column = fact.mid(4).toString();
        for (const KodluSutun& kodlu : kKodluSutunlar) {
            if (column != kodlu.column)
                continue;
            const QString text = Form().CellValue(grid, row, column).AsString();
            const QStringList items = GeciciVergiListesi(kodlu.list);
            for (qsizetype index = 0; index < items.size(); ++index) {
                // Letter case is ignored but spaces are not, and the first match wins. Places
                // count from 1, so a match at index 0 gives "1".
                if (items[index].compare(text, Qt::CaseInsensitive) == 0)
                    return QString::number(index + 1);
            }
            // A text that is not in the list is written as "0", a value no real item can have.
            return QString("0");
        }
        return std::nullopt;
    }
    if (fact == u"firmaUnvani" || fact == u"firmaVkn") {
        // The grid alone decides which column holds the firm, so the same two names serve all
        // three lists.
        for (const FirmaSutunu& firma : kFirmaSutunlari) {
            if (grid != firma.grid)
                continue;
            const QString entry = Form().CellValue(grid, row, firma.column).AsString();
            auto [vkn, unvan] = FirmaParcalari(entry);
            // A self-employment row names its client by hand: a title without a number is the title itself.
            if (grid == SerbestMeslek && !entry.contains(u'-'))
                unvan = entry.trimmed();
            return fact == u"firmaVkn" ? vkn : unvan;
        }
        return std::nullopt;
    }
    if (fact == u"dogumTarihi") {
        // Any grid other than the education one is taken to be the health table, so a third table
        // with this value would need its own case.
        const char* column = grid == YurtDisiEgitim ? "clYurDisMukKis_2" : "clYurDisMukKis_1_2";
        const Variant value = Form().CellValue(grid, row, column);
        // The date is formatted here because its row is written as text; a null cell gives an
        // empty text instead of going through AsDate.
        return value.IsNull() ? QString() : FormatDate(value.AsDate());
    }
    return std::nullopt;
}

} // namespace tavelmor
