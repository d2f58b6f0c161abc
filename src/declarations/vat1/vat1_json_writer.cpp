/*
 * Builds the JSON body of a VAT return from the grids and fields of its form. Tables of lists, one
 * set for each version, say which grid columns go to which JSON members and in what format. The
 * constructor picks the set by the descriptor's version text. BuildFamilyJson then walks it in
 * order, and WriteList turns each grid's rows into items, with MemberValue converting the cells.
 * The export deliveries, the payment method of the restructuring law and the closing figures do
 * not fit the tables and are written by hand around that walk.
 */
#include "declarations/vat1/vat1_json_writer.h"

#include "core/lib/conversions.h"
#include "declarations/framework/declaration_data.h"
#include "declarations/framework/declaration_source.h"
#include "declarations/vat1/kdv1_engine.h"

#include <map>
#include <utility>

namespace tavelmor {
namespace {

// Stands before the codes of the return's lists, so a cell holding "1" goes out as "KDV1_1".
// Conditions and exclusions compare the cell's own text, so their codes are given without it.
constexpr char kOnEk[] = "KDV1_";
// Has no entry in the lists: its section also carries two amounts from outside the grid, which a
// list cannot describe.
constexpr char kIhracKaydiyla[] = "cxgrdtblvwIhrKayTes";
// Serves both as a member and as the condition of the other members of the special base, so both
// must name the same column.
constexpr char kOzelBildirim[] = "clOzelBildirimTuru";
// The payment kind of the 109 annex, sent as a code and also read to decide whether the refund
// file number is written.
constexpr char kOdemeTuru109[] = "cl109_OdemeTuru";
/// The kinds of an invoice, in the order of their list, in which the gateway numbers them from 1.
const QStringList& FaturaTurleri()
{
    // Read on the first call and kept for the life of the process, so later calls for each invoice
    // row cost no lookup. The order matters, since the number sent is derived from the place.
    static const QStringList kinds = Kdv1RehberKodlari("faturaTurleri");
    return kinds;
}

using B = Kdv1JsonBicim;

// Amounts leave as JSON strings, unlike rates and quantities, which leave as JSON numbers. Zero is
// the default handed to the conversion.
QString Amount(const Variant& value)
{
    return TBeyannameJsonHazirla::VarToJsonFloatStr(value, Decimal());
}

/// An amount typed into an edit: "0" for one that holds none.
QString EditAmount(const QString& text)
{
    // Goes through a number first, so that an amount typed by the user gets the same format as one
    // from a grid cell.
    return Amount(Variant(SafeStrToFloat(text)));
}

// Builds the identity object from the number alone, its kind being derived from the number. Where
// the grid has a column of its own for the kind, KimlikTuru is used instead.
QJsonObject Kimlik(const QString& number)
{
    QJsonObject kimlik;
    // A number whose kind cannot be told is still sent, just without "kimlikTuru".
    if (const QString kind = TBeyannameJsonHazirla::KimlikNoAlani(number); !kind.isEmpty())
        kimlik["kimlikTuru"] = kind;
    if (!number.isEmpty())
        kimlik["kimlikNo"] = number;
    return kimlik;
}

// Turns the code of an identity kind column into the gateway's name for it, such as "2" into
// "VERGI_KIMLIK_NO".
QString KimlikTuru(const QString& code)
{
    bool ok = false;
    // Text that is no number converts to 0, which is no kind, so it ends in the default with the
    // unknown codes and gives an empty text.
    switch (code.toInt(&ok)) {
    case 1: return "TC_KIMLIK_NO";
    case 2: return "VERGI_KIMLIK_NO";
    case 3: return "PASAPORT_NO";
    default: return {};
    }
}

// Writes a period as an object of its type, year and month. The type is there in any case, while
// the year and the month are left out when the range gives none.
QJsonObject DonemNesnesi(const QString& range)
{
    const TBeyannameJsonHazirla::Donem donem = TBeyannameJsonHazirla::DonemCoz(range);
    QJsonObject object{{"tip", donem.tip}};
    // A year of 0 means that none was read from the range.
    if (donem.yil != 0)
        object["yil"] = donem.yil;
    // A month that is given is named, "" for one that is no month.
    if (!donem.ay.isEmpty())
        object["ay"] = TBeyannameJsonHazirla::AyAdi(donem.ay);
    return object;
}

/// "MUKELLEF", "MIRASCI" or "KANUNI_TEMSILCI" for the choice of `rgDuzenlemeHSV`; empty for none.
QString SifatTipi(const Variant& choice)
{
    // 0 is a real choice here, the taxpayer, so an unset choice has to be told apart before the
    // conversion to a number.
    if (choice.IsNull() || choice.AsString().trimmed().isEmpty())
        return {};
    switch (choice.AsInteger()) {
    case 0: return "MUKELLEF";
    case 1: return "MIRASCI";
    case 2: return "KANUNI_TEMSILCI";
    default: return {};
    }
}

// The payment choice of the restructuring law: 0 is a single payment and 1 is three equal
// instalments. Unset and unknown choices both give an empty text.
QString OdemeYontemi(const Variant& choice)
{
    // As 0 stands for a single payment, an unset choice must be caught before it is read as a
    // number.
    if (choice.IsNull() || choice.AsString().trimmed().isEmpty())
        return {};
    switch (choice.AsInteger()) {
    case 0: return "DEFATEN";
    case 1: return "UC_ESIT_TAKSIT";
    default: return {};
    }
}

// Shorthand for one member of a list: the JSON path, the column it is read from and the format,
// plain text unless told otherwise. With `doluIse` an empty cell leaves the member out instead of
// writing an empty value. The condition stays unset, so the member is written for every row until
// Kosullu adds one.
Kdv1JsonUye U(const char* path, const char* column, B bicim = B::Metin, bool doluIse = false)
{
    return {.path = path, .column = column, .bicim = bicim, .doluIse = doluIse};
}

/// A member written only when the row's column holds one of the values, or with `degil` none of them.
Kdv1JsonUye Kosullu(Kdv1JsonUye uye, const char* column, QStringList values, bool degil = false)
{
    // The condition may look at a column other than the member's own, and it is tested row by row
    // in WriteList.
    uye.kosulSutun = column;
    uye.kosulDegerleri = std::move(values);
    uye.kosulDegil = degil;
    return uye;
}

// Shorthand for one list: its section in the body, its name there, its grid and its members.
// `turSutun` and `disarida` belong together: rows whose `turSutun` cell holds one of the
// `disarida` codes are not sent. With no `turSutun` the codes are never looked at.
Kdv1JsonListe L(const char* bolum, const char* anahtar, const char* grid, std::initializer_list<Kdv1JsonUye> uyeler,
                const char* turSutun = "", QStringList disarida = {})
{
    return {.bolum = bolum,
            .anahtar = anahtar,
            .grid = grid,
            .uyeler = RowList<Kdv1JsonUye>(uyeler),
            .turSutun = turSutun,
            .disarida = std::move(disarida)};
}

} // namespace

// The lists of version 44. Their order counts: the first "matrah" list triggers the export
// deliveries in BuildFamilyJson, so without one they would not be written at all. The list
// "matrah.kdvYapilandirmaKanunuKapsami" likewise brings the payment method with it, so renaming it
// would drop that member.
Kdv1JsonListeleri Kdv1_44JsonListeleri()
{
    // Shared by the four special-base members that go only with a calculated VAT. A row of
    // "KDV_HESAPLAYARAK" gets those four and its kind, a row of "KDV_HESAPLAMAKSIZIN" gets its
    // kind and "matrahaDahilOlmayanBedel", and a row of another kind gets only an empty
    // "bildirimTuru".
    const QStringList hesaplayarak{"KDV_HESAPLAYARAK"};
    // Some codes are kept out of their main list by `disarida`. The other deductions skip 107, 109
    // and 111, for example, while the annexes "kdv107", "sorumluSifatiylaOdenenKdv" and "kdv111"
    // are sent from grids of their own.
    return {
        L("ekler", "kismiTevkifat", "cxgrdtblvwKismiTevUygKap",
          {U("islemTuru", "clKismiTevUygKapIslemtur", B::Kod),
           U("alici.tcKimlikNo", "clKismiTevUygKaptcKimlikNo", B::Metin, true),
           U("alici.vergiKimlikNo", "clKismiTevUygKapvergiNo", B::Metin, true),
           U("alici.adiSoyadi", "clKismiTevUygKapsoyadi"),
           U("faturaVeBenzeriBelge.tur", "clKismiTevUygKapTevFatTur", B::FaturaTuru),
           U("faturaVeBenzeriBelge.tarih", "clKismiTevUygKapBelgeTarih", B::Tarih),
           U("faturaVeBenzeriBelge.seriSiraNo", "clKismiTevUygKapBelgeSeri"),
           U("kdvHaricIslemTutari", "clKismiTevUygKapKDVHarTut", B::Tutar),
           U("kdvOrani", "clKismiTevUygKapkdvOran", B::Oran), U("tevkifatOrani", "clKismiTevUygKapTevOran", B::Kesir),
           U("hesaplananKdv", "clKismiTevUygKapHesKdvTut", B::Tutar),
           U("tevkifatTutari", "clKismiTevUygKapTevtutar", B::Tutar)}),
        // The buyer stands on the row itself, and the kind of transaction goes without the prefix.
        L("ekler", "istegeBagliTamTevkifatUygulananlar", "cxgrdtblvwIstBagliTamTev",
          {U("tckn", "clIstBagTamTevIBTTKTcKn", B::Metin, true), U("vkn", "clIstBagTamTevIBTTKVKN", B::Metin, true),
           U("unvan", "clIstBagTamTevIBTTKUnvan"),
           U("faturaVeBenzeriBelge.tarih", "clIstBagTamTevIBTTKFatTar", B::Tarih),
           U("faturaVeBenzeriBelge.seriSiraNo", "clIstBagTamTevIBTTKSeriNo"),
           U("islemTuru", "clIstBagTamTevIBTTKIslTuru"), U("islemTutari", "clIstBagTamTevIBTTKIslTut", B::Tutar),
           U("kdvOrani", "clIstBagTamTevIBTTKKdvOran", B::Oran), U("vergi", "clIstBagTamTevIBTTKVergi", B::Tutar)}),
        L("ekler", "kdv107", "cxgrdtblvw107KodNumSatir",
          {U("duzenlenmeTarihi.duzenlenenAy", "cl107KodNumSatFatDuzAy", B::AyAdi),
           U("duzenlenmeTarihi.duzenlenenYil", "cl107KodNumSatFatDuzenYil", B::TamSayi),
           U("faturalarinToplamKdvTutari", "cl107KodNumSatFatKDV", B::Tutar),
           U("indirimKonusuYapilanKdvTutari", "cl107KodNumSatFatIndKDV", B::Tutar)}),
        L("ekler", "kdv111", "cxgrdtblvwDegHaleGelenAla",
          {U("borclu.kimlik", "clDegHaleGelAlaDegTcvkn", B::Kimlik),
           U("borclu.adSoyadUnvan", "clDegHaleGelAlaDegzUnvan"),
           U("faturaVeBenzeriBelge.tur", "clDegHaleGelAlaDegFatTur", B::FaturaTuru),
           U("faturaVeBenzeriBelge.tarih", "clDegHaleGelAlaDegFatTar", B::Tarih, true),
           U("faturaVeBenzeriBelge.seriSiraNo", "clDegHaleGelAlaDegFatSeriS\u0131ra"),
           U("degersizHaleGelenAlacak.tutar", "clDegHaleGelAlaDegTutar", B::Tutar),
           U("degersizHaleGelenAlacak.kdv", "clDegHaleGelAlaDegKdv", B::Tutar),
           U("degersizHaleGelenAlacak.tarih", "clDegHaleGelAlaDegTarih", B::Tarih, true)}),
        L("ekler", "tamVeKismiIstisna", "cxgrdtblvwTamVeKismiIst",
          {U("istisnaTuru", "clTamVeKismiIsttvkiIstTuru", B::Kod), U("bolge", "clTamVeKismiIsttvkiBolge", B::Kod),
           U("belgeNo", "clTamVeKismiIsttvkiBelgeNo"), U("teslimBedeli", "clTamVeKismiIsttvkiTesBed", B::Tutar),
           U("tabiOlduguOran", "clTamVeKisIsttvkiTabOldOrn", B::Oran),
           U("belgeSahibiVergiKimlikNo", "clTamVeKisIsttvkiVerKimNo"),
           U("yuklenilenKdv", "clTamVeKismiIsttvkiYukKdv", B::Tutar)}),
        L("ekler", "kdv13f", "cxgrdtblvwKdvKan13fMad",
          {U("istisnaBelgesi.ulusalGuvenlikKurulusu", "clKdvKan13fMadDuzVergiNo", B::Kod),
           U("istisnaBelgesi.verilisTarihi", "clKdvKan13fMadVerilenTarih", B::Tarih),
           U("istisnaBelgesi.verilisSayisi", "clKdvKan13fMadVerilenSayisi"),
           U("istisnaBelgesi.onayTarihi", "clKdvKan13fMadOnaylananTar", B::Tarih),
           U("istisnaBelgesi.onaySayisi", "clKdvKan13fMadOnaylananSay"),
           U("aliciFirma.unvan", "clKdvKan13fMadAliciUnvani"),
           U("aliciFirma.vergiKimlikNo", "clKdvKan13fMadAliciVergiNo"),
           U("malVeHizmet.siraNo", "clKdvKan13fMadHizmetSiraNo"), U("malVeHizmet.cins", "clKdvKan13fMadHizmetCinsi"),
           U("malVeHizmet.olcuBirimi", "clKdvKan13fMadHizmetOlcBir", B::Kod),
           U("malVeHizmet.miktar", "clKdvKan13fMadHizmetMiktari", B::Miktar),
           U("fatura.tur", "clKdvKan13fMadFatTur", B::FaturaTuru),
           U("fatura.tarih", "clKdvKan13fMadFaturaTarihi", B::Tarih), U("fatura.seriSiraNo", "clKdvKan13fMadFaturaNo"),
           U("fatura.bedel", "clKdvKan13fMadFaturaBedeli", B::Tutar)}),
        L("ekler", "kdv13i", "cxgrdtblvw3065SayKan13i",
          {U("alici.kimlik", "cl3065SayKan13iAliciVKNTCKN", B::Kimlik),
           U("alici.adSoyadUnvan", "cl3065SayKan13iAliciUnvan"), U("alici.uyrukKodu", "cl3065SayKan13iAliciUyruk"),
           U("alici.calismaOturmaIzinBulunanUlkeKodu", "cl3065SayKan13iAlIzinUlk"),
           U("alici.kanuniIsMerkeziIzinBulunanUlkeKodu", "cl3065SayKan13iAlMerUlk"),
           U("tasinmaz.ilIlceKodu", "cl3065SayKan13iTasIlIlce"),
           U("tasinmaz.nitelik", "cl3065SayKan13iTasNitelik", B::Kod), U("tasinmaz.ada", "cl3065SayKan13iTasinmazAda"),
           U("tasinmaz.parsel", "cl3065SayKan13iTasParsel"),
           U("tasinmaz.ulusalAdresVeritabaniNo", "cl3065SayKan13iTasUAVT"),
           U("tasinmaz.zeminSistemNo", "cl3065SayKan13iTasZemin"),
           U("satisFaturasi.tur", "cl3065SayKan13iFatTur", B::FaturaTuru),
           U("satisFaturasi.tarih", "cl3065SayKan13iSatisTarih", B::Tarih, true),
           U("satisFaturasi.seriSiraNo", "cl3065SayKan13iFatSeriSiraNo"),
           U("satisFaturasi.tutar", "cl3065SayKan13iSatisTutar", B::Tutar),
           U("yuklenilenKdv", "cl3065SayKan13iYukKdv", B::Tutar)}),
        // The buyer's columns go with the purchase and the seller's with the sale.
        L("ekler", "yenilenmisCepTelefonu", "cxgrdtblvwYenCepTelSat",
          {U("marka", "clYenCepTelSatyctsibMarka"), U("model", "clYenCepTelSatyctsibModel"),
           U("imei", "clYenCepTelSatyctsibImeiNo"), U("satisBedeli", "clYenCepTelSatSatBed", B::Tutar),
           U("alisBelgesi.tur", "clYenCepTelSatAlisBelgeTur", B::Kod),
           U("alisBelgesi.tarih", "clYenCepTelSatAlBelTar", B::Tarih),
           U("alisBelgesi.sira", "clYenCepTelSatAlBelSerSirNo"),
           U("alisBelgesi.alisBedeli", "clYenCepTelSatAlisBedeli", B::Tutar),
           U("alisBelgesi.odenenKdv", "clYenCepTelSatAlBilgOdKdv", B::Tutar),
           U("alisBelgesi.alici.adSoyadUnvan", "clYenCepTelSatAlAdSoyUn"),
           U("alisBelgesi.alici.kimlik.kimlikTuru", "clYenCepTelSatAlKimTur", B::KimlikTuru),
           U("alisBelgesi.alici.kimlik.kimlikNo", "clYenCepTelSatAlKimNo"),
           U("satisBelgesi.tur", "clYenCepTelSatSatBelgeTur", B::Kod),
           U("satisBelgesi.tarih", "clYenCepTelSatSatBelTar", B::Tarih),
           U("satisBelgesi.sira", "clYenCepTelSatSatBelSerSirNo"),
           U("satisBelgesi.satici.adSoyadUnvan", "clYenCepTelSatSatAdSoyUn"),
           U("satisBelgesi.satici.kimlik.kimlikTuru", "clYenCepTelSatSatKimTur", B::KimlikTuru),
           U("satisBelgesi.satici.kimlik.kimlikNo", "clYenCepTelSatSatKimNo")}),
        L("ekler", "teknolojiGelistirmeBolgeleri", "cxgrdtblvwTekGelBol",
          {U("baslangicTarihi", "clTekGelBolRuhsatTarih", B::Tarih), U("belgeNo", "clTekGelBolRuhsatNumara"),
           U("teslimHizmetBedeli", "clTekGelBolTesHizBedeli", B::Tutar),
           U("yuklenilenKdv", "clTekGelBolYuklenilenKDV", B::Tutar), U("ilIlceKodu", "clTekGelBolIlIlce")}),
        L("ekler", "thkKatilmaPayi", "cxgrdtblvwTurkHavaKuvGuc",
          {U("satilanBiletAdedi", "clTurkHavaKuvGucSatBilet", B::TamSayi)}),
        // The invoice's kind goes as its own text here, not by its place.
        L("ekler", "yatirimTesvikBelgesiKapsamindakiKdv", "cxgrdtblvwYatTesBelKap",
          {U("alici.kimlik", "clYatTesBelKapSatVergiKNo", B::Kimlik), U("alici.adSoyadUnvan", "clYatTesBelKapSatAdSoy"),
           U("alici.vergiDairesi.kod", "clYatTesBelKapSatVerD"),
           U("yatirimTesvikBelgesi.tarih", "clYatTesBelKapYatTesTarih", B::Tarih),
           U("yatirimTesvikBelgesi.seriNo", "clYatTesBelKapYatTesSeriNo"),
           U("yatirimTesvikBelgesi.sayi", "clYatTesBelKapYatTesSay", B::TamSayi),
           U("satilanMal.cins", "clYatTesBelKapAlMalCins"),
           U("satilanMal.olcuBirimKodu", "clYatTesBelKapSatOlcuBrmKod", B::Kod),
           U("satilanMal.siraNo", "clYatTesBelKapSatMalSiraNo", B::TamSayi),
           U("satilanMal.miktar", "clYatTesBelKapAlMalMik", B::Miktar),
           U("satilanMal.tutar", "clYatTesBelKapAlMalTut", B::Tutar),
           U("satisFaturasi.tur", "clYatTesBelKapFatTur", B::Kod),
           U("satisFaturasi.tarih", "clYatTesBelKapAlFatTarih", B::Tarih),
           U("satisFaturasi.seriSiraNo", "clYatTesBelKapAlFatSay")}),
        L("ekler", "sorumluSifatiylaOdenenKdv", "cxgrdtblvw109SifOdeKdv",
          {U("odemeTuru", kOdemeTuru109, B::Kod), U("kdvTutari", "cl109_KdvTutari", B::Tutar),
           U("donem", "cl109_VergiDonemi", B::Donem), U("odemeTarihi", "cl109_BelgeTarihi", B::Tarih),
           U("belgeNo", "cl109_BelgeNo"), Kosullu(U("iadeDosyaNo", "cl109_TalepDosyaNo"), kOdemeTuru109, {"1"}, true)}),
        L("ekler", "devredenKdvdenCikarilanFatura", "cxgrdtblvwOncDonDevKDVCikFatIliBil",
          {U("kimlik", "clOncDonDevKdvFatIliBilVknTckn", B::Kimlik),
           U("donem", "clOncDonDevKdvFatIliBilVerDon", B::DonemNesnesi),
           U("kdvHaricTutar", "clOncDonDevKdvFatIliBilKdvHarTut", B::Tutar),
           U("kdvTutari", "clOncDonDevKdvFatIliBilKdvTut", B::Tutar)}),
        L("indirimler", "indirilecekKdv", "cxgrdtblvwOncDonIndKDV",
          {U("degisiklikNedeni", "clOncDonIndKDVIslemTuru", B::Kod), U("devrolunanSirketVkn", "clOncDonIndKDVSirVkn"),
           U("aciklama", "clOncDonIndKDVAciklama"), U("kdvTutari", "clOncDonIndKDVTut", B::Tutar)},
          "clOncDonIndKDVIslemTuru", {"9"}),
        L("indirimler", "digerIndirimler", "cxgrdtblvwDigIndmlr",
          {U("indirimTuru", "clDigIndmlrIndrmTuru", B::Kod),
           U("indirilecekKdvTutari", "clDigIndmlrIndKdvTut", B::Tutar)},
          "clDigIndmlrIndrmTuru", {"107", "109", "111"}),
        L("indirimler", "indirilecekKdvDagilimi", "cxgrdtblvwBuDonIndKDVDag",
          {U("kdvOrani", "clBuDonIndKDVDagKDVOrani", B::Oran),
           U("kdvTutari", "clBuDonemIndirKDVDagKDVTutari", B::Tutar)}),
        L("istisnalar", "kismiIstisna", "cxgrdtblvwKismiIstisna",
          {U("istisnaTuru", "clKisIstIstisnaTuru", B::Kod),
           U("teslimVeHizmetTutari", "clKisIstTeslimVeHizmetTut", B::Tutar),
           U("yuklenilenKdv", "clKisIstYuklenilenKDV", B::Tutar)},
          "clKisIstIstisnaTuru", {"212", "223"}),
        L("istisnalar", "tamIstisna", "cxgrdtblvwTamIstisna",
          {U("istisnaTuru", "clTamIstIstisnaTuru", B::Kod),
           U("teslimVeHizmetTutari", "clTamIstTeslimVeHizmetTut", B::Tutar),
           U("malBedeli", "clTamIstKDVsizMalBedeli", B::Tutar), U("yuklenilenKdv", "clTamIstYuklenilenKDV", B::Tutar)},
          "clTamIstIstisnaTuru", {"316", "328"}),
        L("istisnalar", "kismiTevkifat", "cxgrdtblvwKismiTevGirIslmlr",
          {U("islemTuru", "clKismiTevIslemTuru", B::Kod), U("iadeyeKonuOlanKdv", "clKismiTevYukKdv", B::Tutar)}),
        L("istisnalar", "istegeBagliTamTevkifat", "cxgrdtblvwIstBagTamTev",
          {U("islemTuru", "clIstBagTamTevIslemTuru", B::Kod),
           U("teslimVeHizmetTutari", "clIstBagTamTevTesVeHizTut", B::Tutar),
           U("iadeyeKonuOlanKdv", "clIstBagTamTevYukKDV", B::Tutar)}),
        L("istisnalar", "digerIadeHakki", "cxgrdtblvwDigerIadeHakki",
          {U("islemTuru", "clDigerIadeIslemTuru", B::Kod),
           U("teslimVeHizmetTutari", "clDigerIadeTeslimVeHizmetTut", B::Tutar),
           U("iadeyeKonuOlanKdv", "clDigerIadeYuklenilenKDV", B::Tutar)}),
        // Domestic sales (1100) are no part of the body.
        L("matrah", "tevkifatUygulanmayan", "cxgrdtblvwTevUyglnmynIslmlr",
          {U("islemTuru", "clTevUyglnmynIslmlrIslemTuru", B::Kod), U("matrah", "clTevUyglnmynIslmlrMatrah", B::Tutar),
           U("kdvOrani", "clTevUyglnmynIslmlrKDVOrani", B::Oran)},
          "clTevUyglnmynIslmlrIslemTuru", {"1100"}),
        // A special base declared with its VAT names its transaction, one declared without it the amount outside it.
        L("matrah", "ozelMatrah", "cxgrdtblvwOzelMatTesEdIslmlr",
          {U("bildirimTuru", kOzelBildirim, B::BildirimTuru),
           Kosullu(U("islemTuru", "clOzelIslemTuru", B::Kod), kOzelBildirim, hesaplayarak),
           Kosullu(U("islemBedeli", "clOzelIslemBedeli", B::Tutar), kOzelBildirim, hesaplayarak),
           Kosullu(U("islemBedelindenDusulecekTutar", "clOzelMatDusTut", B::Tutar), kOzelBildirim, hesaplayarak),
           Kosullu(U("kdvOrani", "clOzelKdvOran", B::Oran), kOzelBildirim, hesaplayarak),
           Kosullu(U("matrahaDahilOlmayanBedel", "clOzelMatDahOlmynBed", B::Tutar), kOzelBildirim,
                   {"KDV_HESAPLAMAKSIZIN"})}),
        L("matrah", "kdvYapilandirmaKanunuKapsami", "cxgrdtblvw7440SayKanIslmlr",
          {U("matrah", "cl7440SayKanMatrah", B::Tutar), U("kdvOrani", "cl7440SayKanKdvOrani", B::Oran)}),
        L("matrah", "digerIslemler", "cxgrdtblvwDigerIslemler",
          {U("islemTuru", "clDigIslslemTuru", B::Kod), U("matrah", "clDigIslMatrah", B::Tutar),
           U("vergi", "clDigIslVergi", B::Tutar), U("aciklama", "clDigIslAciklama", B::Metin, true)}),
    };
}

// Version 45 is version 44 with one more member, so a change made to the lists of 44 reaches 45 as
// well.
Kdv1JsonListeleri Kdv1_45JsonListeleri()
{
    // A fresh copy, so the member added below does not show up in version 44.
    Kdv1JsonListeleri listeler = Kdv1_44JsonListeleri();
    // The lookup key is the section and the list's name joined by a dot, and must follow any
    // renaming in version 44. The added member names the kind of deduction beside each rate.
    listeler["indirimler.indirilecekKdvDagilimi"].uyeler.Add(U("indirimTuru", "clBuDonIndirKDVDagIndTur", B::Kod));
    return listeler;
}

// Gives the lists of a version by its exact text. The map holds functions rather than lists, so
// only the version asked for is built. A new version needs its entry here before a writer can be
// made for it.
Kdv1JsonListeleri Kdv1SurumJsonListeleri(const QString& surum)
{
    // Each sent version's lists, by its text.
    static const std::map<QString, Kdv1JsonListeleri (*)()> versions{{"44", &Kdv1_44JsonListeleri},
                                                                     {"45", &Kdv1_45JsonListeleri}};
    const auto found = versions.find(surum);
    // A version that is not in the map raises, so no return is written with the lists of another
    // version.
    if (found == versions.end())
        RaiseDescriptorKey(surum);
    return found->second();
}

// Chooses the lists by the descriptor's version and hands over to the constructor below. A version
// without lists raises here, before any JSON is begun.
TKDV1_BeyannamesiJsonHazirla::TKDV1_BeyannamesiJsonHazirla(DeclarationSource& form, const VersionDescriptor& descriptor)
    : TKDV1_BeyannamesiJsonHazirla(form, descriptor, Kdv1SurumJsonListeleri(descriptor.surum))
{
}

// Takes the lists from the caller, whatever the descriptor's version says. The form and the
// descriptor are passed on by address and read again while the body is built, so both must outlive
// the writer.
TKDV1_BeyannamesiJsonHazirla::TKDV1_BeyannamesiJsonHazirla(DeclarationSource& form, const VersionDescriptor& descriptor,
                                                           Kdv1JsonListeleri listeler)
    : TBeyannameJsonHazirla(&form, &descriptor), listeler_(std::move(listeler))
{
}

// Reads a control outside the grids as text, with a null value turned into an empty one so that
// callers need no null check.
QString TKDV1_BeyannamesiJsonHazirla::Field(const char* control) const
{
    const Variant value = fBynForm->FieldValue(control);
    return value.IsNull() ? QString() : value.AsString();
}

Variant TKDV1_BeyannamesiJsonHazirla::Cell(const QString& grid, int row, const QString& column) const
{
    return fBynForm->CellValue(grid, row, column);
}

// Tells whether a row has no text in any of its columns. The columns are the descriptor's, not
// those of the list being written, so a value in a column that no member uses still keeps the row.
bool TKDV1_BeyannamesiJsonHazirla::IsBlankRow(const QString& grid, int row) const
{
    const GridRow* columns = fDescriptor->grids.Find(grid);
    // Without its columns a grid cannot be judged, so its rows count as filled and are written.
    if (!columns)
        return false;
    for (const ColumnRow& column : columns->columns) {
        // One filled cell is enough, and a "0" counts as filled.
        if (!VarToStrDef(Cell(grid, row, column.name), {}).isEmpty())
            return false;
    }
    return true;
}

// Converts one cell by the format of its member. The result is a string, a number or, for an
// identity or a period, a whole object, which is why it is returned as a QJsonValue.
QJsonValue TKDV1_BeyannamesiJsonHazirla::MemberValue(const QString& grid, int row, const Kdv1JsonUye& uye) const
{
    const Variant value = Cell(grid, row, uye.column);
    const QString text = VarToStrDef(value, {});
    switch (uye.bicim) {
    case B::Tutar: return Amount(value);
    case B::Oran: return VarToOranDef(value, Decimal()).ToDouble();
    // An empty cell still gives the bare prefix "KDV1_". A code that should be missing when empty
    // needs `doluIse` or a condition on its member.
    case B::Kod: return kOnEk + text;
    case B::Metin: return text;
    case B::Tarih: return VarToJsonDate(value);
    case B::TamSayi: return VarToIntDef(value, 0);
    case B::Miktar: return VarToFloatDef(value, Decimal()).ToDouble();
    case B::Kesir: return JsonStrToFloat(value, Decimal()).ToDouble();
    case B::AyAdi: return AyAdi(text);
    // The kind goes as its place in FaturaTurleri, counted from 1 and compared without regard to
    // case. The third kind of the list becomes "KDV1_3".
    case B::FaturaTuru: {
        qsizetype place = -1;
        // The search ends at the first match, since `place` is then no longer negative.
        for (qsizetype index = 0; index < FaturaTurleri().size() && place < 0; ++index) {
            if (value.AsString().compare(FaturaTurleri()[index], Qt::CaseInsensitive) == 0 && !value.IsNull())
                place = index;
        }
        // A kind that is not in the list leaves `place` at -1 and goes out as "KDV1_0".
        return kOnEk + QString::number(place + 1);
    }
    case B::Kimlik: return Kimlik(text);
    case B::KimlikTuru: return KimlikTuru(text);
    // An empty period stays an empty text and is not given to the parser.
    case B::Donem: return text.isEmpty() ? QString() : ParseDonemFormat(*fBynForm, text, DonemParcasi::Hepsi, true);
    case B::DonemNesnesi: return DonemNesnesi(text);
    // Only the two known kinds pass. Other text is sent as an empty string, not as it stands in
    // the cell.
    case B::BildirimTuru: return text == u"KDV_HESAPLAYARAK" || text == u"KDV_HESAPLAMAKSIZIN" ? text : QString();
    }
    return text;
}

// Writes the rows of one grid as an array under the list's section. A row passes three stages:
// blank rows drop out, then rows of excluded codes, and then each member is tested for its
// condition and for an empty cell.
void TKDV1_BeyannamesiJsonHazirla::WriteList(QJsonObject& body, const Kdv1JsonListe& liste) const
{
    const int rows = fBynForm->GridRowCount(liste.grid);
    // A grid with no rows leaves no trace in the body. One whose rows are all blank or excluded
    // does get its name, with an empty array.
    if (rows == 0)
        return;
    QJsonArray items;
    for (int row = 0; row < rows; ++row) {
        if (IsBlankRow(liste.grid, row))
            continue;
        // The match is on the whole text of the cell, so "109" is excluded only by "109".
        if (!liste.turSutun.isEmpty() &&
            liste.disarida.contains(VarToStrDef(Cell(liste.grid, row, liste.turSutun), {})))
            continue;
        QJsonObject item;
        for (const Kdv1JsonUye& uye : liste.uyeler) {
            // Leaves the member out when the match equals `kosulDegil`. For "iadeDosyaNo", with
            // the value "1" and `kosulDegil` true, a row of payment kind "1" matches and the
            // member is skipped, while kind "2" does not match and it is written. Without
            // `kosulDegil` the outcome is reversed.
            if (!uye.kosulSutun.isEmpty() &&
                uye.kosulDegerleri.contains(VarToStrDef(Cell(liste.grid, row, uye.kosulSutun), {})) == uye.kosulDegil)
                continue;
            // Tested before the conversion, as some formats turn an empty cell into a value. Of
            // the buyer's "tcKimlikNo" and "vergiKimlikNo", for example, only the filled one is
            // sent.
            if (uye.doluIse && VarToStrDef(Cell(liste.grid, row, uye.column), {}).isEmpty())
                continue;
            SetJsonMember(item, uye.path, MemberValue(liste.grid, row, uye));
        }
        items.append(item);
    }
    // Several lists share a section, so the object built so far is taken out, extended and put
    // back. `toObject` gives a copy, and without the last assignment the array would be lost. A
    // section not yet there starts as an empty object.
    QJsonObject section = body[liste.bolum].toObject();
    section[liste.anahtar] = items;
    body[liste.bolum] = section;
}

// Writes the export deliveries, whose section joins the rows of a grid with two amounts from
// edits. It does not go through WriteList, so neither its blank-row test nor its exclusions apply.
void TKDV1_BeyannamesiJsonHazirla::BuildIhracKaydiylaTeslimler(QJsonObject& body) const
{
    // Every row, a blank one too, and the two amounts beside the grid.
    const int rows = fBynForm->GridRowCount(kIhracKaydiyla);
    // With no row in the grid the two amounts are not sent either, even if their edits are filled.
    if (rows == 0)
        return;
    QJsonArray items;
    for (int row = 0; row < rows; ++row)
        items.append(QJsonObject{
            {"islemTuru", kOnEk + VarToStrDef(Cell(kIhracKaydiyla, row, "clIhrKayTesIslemTuru"), {})},
            {"teslimBedeli", Amount(Cell(kIhracKaydiyla, row, "clIhrKayTesTeslimBedeli"))},
            {"kdvOrani", VarToOranDef(Cell(kIhracKaydiyla, row, "clIhrKayTesKDVOrani"), Decimal()).ToDouble()}});
    // The whole section is set at once, which is fine as no list of the tables writes under this
    // name.
    body["ihracKaydiylaTeslimler"] =
        QJsonObject{{"ihracKaydiylaTeslimlereAitBildirim", items},
                    {"yuklenilenKdv", EditAmount(Field("txtIhrKayTesYuklenilenKDV"))},
                    {"kdvOdenmeksizinTeminEdilenMalBedeli", EditAmount(Field("txtIhrKayTesKDVOdeTemEdiMal"))}};
}

// Fills the body in the order of the return: the administrative data, the declarant and the
// preparer, then the lists with the export deliveries among them, and last the results and the
// correction flag.
void TKDV1_BeyannamesiJsonHazirla::BuildFamilyJson(QJsonObject& body)
{
    const TBeyannameBaseData& data = fBynForm->BeyannameBaseData();
    body["idariBilgiler"] = IdariBilgiler();
    body["sifat"] = Sifat(SifatTipi(fBynForm->FieldValue("rgDuzenlemeHSV")));
    body["duzenleyen"] = Duzenleyen();

    // Turns true at the first "matrah" list, so that the export deliveries are built once although
    // four lists share that section. `std::exchange` returns the old value while setting the new
    // one, and it is not reached for the sections before.
    bool ihracKaydiyla = false;
    for (const Kdv1JsonListe& liste : listeler_) {
        // The export deliveries stand between the exemptions and the tax bases.
        if (liste.bolum == u"matrah" && !std::exchange(ihracKaydiyla, true))
            BuildIhracKaydiylaTeslimler(body);
        WriteList(body, liste);
        // Stands outside WriteList, so the payment method is written even when the law's grid has
        // no rows, as an empty text when nothing is chosen.
        if (liste.Key() == u"matrah.kdvYapilandirmaKanunuKapsami") {
            // Read back after WriteList, so the member joins the tax bases already written instead
            // of replacing them.
            QJsonObject matrah = body["matrah"].toObject();
            matrah["kdvYapilandirmaKanunuKapsamiOdemeYontemi"] =
                OdemeYontemi(fBynForm->FieldValue("rg7440SayKanunKapOdemelerim"));
            body["matrah"] = matrah;
        }
    }

    // The amount collected by credit card is sent in every return, "0" when its edit is empty. The
    // two explanations that follow are added only when they hold text.
    QJsonObject sonuc{{"krediKartiIleTahsilEdilenBedel", EditAmount(Field("txtSonHesKreKartTahBed"))}};
    if (!data.Gerekce.isEmpty())
        sonuc["ihtiraziKayitAciklama"] = data.Gerekce;
    if (!data.DuzeltmeBeyanAcik.isEmpty())
        sonuc["duzeltmeAciklama"] = data.DuzeltmeBeyanAcik;
    body["sonucHesaplari"] = sonuc;
    // Written for every return, true or false, whether or not an explanation of the correction was
    // given.
    body["duzeltmeMi"] = data.DuzeltmeBeyan;
}

} // namespace tavelmor
