#include "declarations/vat1/vat1_xml_writer.h"

#include "core/lib/conversions.h"
#include "declarations/framework/declaration_source.h"
#include "declarations/framework/xml/declaration_head_rows.h"

#include <utility>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message KrediKartiBos{10400};
} // namespace msg

constexpr char kOdemeSekli7440[] = "rg7440SayKanunKapOdemelerim";
constexpr char kHsvSecimi[] = "rgDuzenlemeHSV";
constexpr char kKrediKarti[] = "txtSonHesKreKartTahBed";
constexpr char kOzel[] = "ozel";
constexpr char kOzelMatrahGrid[] = "cxgrdtblvwOzelMatTesEdIslmlr";
constexpr char kOzelMatrahListesi41[] = "ozel/OzelMatrahSekliTespitEdilenler/ozelMatrahSekliTespitEdilen[]";
constexpr char kOzelMatrahListesi[] = "ozel/ozelMatrahSekliTespitEdilenler/ozelMatrahSekliTespitEdilen[]";
/// From this version on the VAT borne on exports is declared only for rows whose VAT is worked out.
constexpr int kHesaplananKdvliSurum = 40;
/// From this version on the root names no schema.
constexpr int kSemasizSurum = 42;
/// From this version on reading the taxpayer's numbers back for the file's name leaves nothing in the file.
constexpr int kOkunanKimlikBirakmayanSurum = 45;
/// Version 41's document is version 40's with one list more, and names version 40's schema.
constexpr char kSemasi41[] = "KDV1_40.xsd";

/// One child of a list's item: its element, the column it comes from and how it is written.
struct Item {
    const char* element;
    const char* column;
    ValueFormat format = ValueFormat::Text;
};

/// Builds the rows in file order.
class Rows {
public:
    explicit Rows(RowList<XmlRow> head) : rows_(std::move(head)) {}
    Rows& Value(const QString& path, const QString& source, ValueFormat format = ValueFormat::Amount,
                Presence presence = Presence::Always, const QString& onlyWith = {})
    {
        rows_.Add({.path = path, .source = source, .format = format, .presence = presence, .onlyWith = onlyWith});
        return *this;
    }
    /// A list of a grid's rows, one item each, left out for a grid without rows. A date is left out where it is empty.
    Rows& List(const QString& item, const QString& grid, std::initializer_list<Item> children, bool single = false)
    {
        const QString repeated = item + (single ? "[1]" : "[]");
        Value(repeated, grid, ValueFormat::Text, Presence::IfFilled);
        for (const Item& child : children)
            Value(repeated + "/" + child.element, child.column, child.format,
                  child.format == ValueFormat::Date ? Presence::IfFilled : Presence::Always);
        return *this;
    }
    /// A total of a list's grid, written only when the grid has a row.
    Rows& Total(const QString& path, const QString& edit, const QString& grid)
    {
        return Value(path, edit, ValueFormat::Amount, Presence::Always, grid);
    }
    RowList<XmlRow> Take() { return std::move(rows_); }

private:
    RowList<XmlRow> rows_;
};

/// The rows in their order, before the row of `before`, or at the end.
void Splice(RowList<XmlRow>& into, const RowList<XmlRow>& rows, const QString& before = {})
{
    for (const XmlRow& row : rows) {
        if (before.isEmpty())
            into.Add(row);
        else
            into.Insert(row, before);
    }
}

/// A list's item row and every row below it.
void DropList(RowList<XmlRow>& rows, const QString& item)
{
    QStringList below;
    for (const XmlRow& row : rows) {
        if (row.path.startsWith(item + '/'))
            below << row.path;
    }
    for (const QString& path : below)
        rows.Drop(path);
    rows.Drop(item);
}

/// A leaf of a list's item, after another.
void AddLeaf(RowList<XmlRow>& rows, const QString& item, const QString& after, const char* element, const char* column,
             ValueFormat format = ValueFormat::Text)
{
    rows.Add({.path = item + '/' + element,
              .source = column,
              .format = format,
              .presence = format == ValueFormat::Date ? Presence::IfFilled : Presence::Always},
             item + '/' + after);
}

constexpr ValueFormat A = ValueFormat::Amount;
constexpr ValueFormat N = ValueFormat::Integer;
constexpr ValueFormat D = ValueFormat::Date;
constexpr ValueFormat Num = ValueFormat::Number;
/// A code of a column of numbers: an empty cell is written as the 0 it reads as.
constexpr ValueFormat C = ValueFormat::Code;

/// The special base's transactions, each with its kind of notification: the list's item (its path ending in "[]"),
/// the leaf of the amount deducted and how the amounts are written.
RowList<XmlRow> OzelMatrahRows(QString item, const char* dusulecek, ValueFormat amounts)
{
    item.chop(2);
    Rows ozel({});
    ozel.List(item, kOzelMatrahGrid,
              {{"ozelMatrahSekliTespitBildirimTuru", "clOzelBildirimTuru"},
               {"ozelMatrahSekliTespitIslemTuru", "clOzelIslemTuru", C},
               {"islemBedeli", "clOzelIslemBedeli", amounts},
               {dusulecek, "clOzelMatDusTut", amounts},
               {"matrah", "clOzelMatrah", amounts},
               {"kdvOran", "clOzelKdvOran", N},
               {"vergi", "clOzelVergi", amounts},
               {"ozelMatrahaDahilOlmayan", "clOzelMatDahOlmynBed", amounts}});
    return ozel.Take();
}

} // namespace

RowList<XmlRow> Kdv1_37XmlRows()
{
    Rows rows(DeclarationHeadRows({}));

    // The main tables of the Matrah page.
    rows.List("ozel/tevkifatUygulanmayanlar/tevkifatUygulanmayan", "cxgrdtblvwTevUyglnmynIslmlr",
              {{"matrah", "clTevUyglnmynIslmlrMatrah", A},
               {"vergi", "clTevUyglnmynIslmlrVergi", A},
               {"oran", "clTevUyglnmynIslmlrKDVOrani", N}})
        .Total("ozel/vergiToplami", "txtTevUyglnmynIslmlrVergiTop", "cxgrdtblvwTevUyglnmynIslmlr")
        .List("ozel/kismiTevkifatUygulananlar/kismiTevkifatUygulanan", "cxgrdtblvwKismiTevUygIslmlr",
              {{"kismiTevkifatUygulananIslemTuru", "clKisTevUyIslemTuru", C},
               {"matrah", "clKisTevUyMatrah", A},
               {"vergi", "clKisTevUyVergi", A},
               {"oran", "clKisTevUyKdvOrani", N},
               {"tevkifatOrani", "clKisTevUyTevkifatOrani"}})
        .Total("ozel/kismiVergiToplami", "txtKisTevUygIslmlrVergiTop", "cxgrdtblvwKismiTevUygIslmlr")
        .List("ozel/digerIslemler/digerIslem", "cxgrdtblvwDigerIslemler",
              {{"islemTuru", "clDigIslslemTuru", C}, {"matrah", "clDigIslMatrah", A}, {"vergi", "clDigIslVergi", A}})
        .Total("ozel/digerVergiToplami", "txtDigIslVergiToplami", "cxgrdtblvwDigerIslemler");

    // The totals and results. An amount "if given" is written as its edit shows it, 0,00 as 0.0; only an edit that
    // is empty or holds the bare text 0 leaves it out. The Law 7440 payment is written whenever its choice is made.
    constexpr Presence G = Presence::IfShown;
    constexpr Presence P = Presence::IfFilled;
    rows.Value("ozel/toplamMatrah", "txtToplamMatrah")
        .Value("ozel/hesaplananKDV", "txtHesaplananKVD")
        .Value("ozel/toplamKDV", "txtToplamKDV")
        .Value("ozel/ihracGerceklesmeyenTecilEdilemeyenKDV", "txtIhrKayTesTecEdilmyckKDV")
        .Value("ozel/istisnaKapsamiTeslimVeHizmet", "txtIstisnaTopTesVeHizTut")
        .Value("ozel/tecilEdilecekKDV", "txtSonHesTecilEdilecekKDV")
        .Value("ozel/odenmesiGerekenKDV", "txtSonHesOdenmesiGerekKDV")
        .Value("ozel/kanun7440KapsamindakiVergiToplami", "txt7440SayKanIslmlrVergiTop")
        .Value("ozel/kanun7440OdenmesiGerekenKDV", "txt7440SayKanIslmlrVergiTop")
        .Value("ozel/buDonemdeOdenmesiGerekenKDV", "txtSonHesBuDonOdeGerKDV")
        .Value("ozel/tahakkukEdecek7440", "$tahakkukEdecek7440", ValueFormat::Text, P)
        .Value("ozel/mahsupEdecek7440", "$mahsupEdecek7440", ValueFormat::Text, P)
        .Value("ozel/iadeEdilmesiGerekenKDV", "txtSonHesIadeEdiGerKDV")
        .Value("ozel/sonrakiDonemeDevredenKDV", "txtSonHesSonDonDevKDV")
        .Value("ozel/teslimVeHizmetleriTeskilEdenBedelAylik", "txtSonHesTesHizKarBedAy")
        .Value("ozel/teslimVeHizmetleriTeskilEdenBedelKumulatif", "txtSonHesTesHizKarBedYil", A, G)
        .Value("ozel/ihracVergiFark", "txtIhrKayTesYukVerFar", A, G)
        .Value("ozel/toplamIadeEdilebilirKDV", "txtIadeEdilebilirKDVToplami", A, G)
        .Value("ozel/matrahaDahilOlmayanBedel", "txtSonHesOzelMatDahOlmBed", A, G)
        .Value("ozel/tecilEdilebilirKDV", "txtIhrKayTesTecEdiKDV", A, G)
        .Value("ozel/ilaveEdilecekKDV", "txtIndirimKDV", A, G)
        .Value("ozel/krediKarti", kKrediKarti)
        .Value("ozel/kdvsizTeminEdilenlerIcinOdenmeyenKDV", "txtIhrKayTesKDVOdeTemEdiMal", A, G)
        .Value("ozel/ihracatDonemindeIadeEdilecekKDV", "txtIhrKayTesIadeEdilecekKDV", A, G);

    // Deductions, exports, exemptions, refunds and the Law 7440 table.
    rows.List("ozel/indirimler/indirim", "cxgrdtblvwIndirimler",
              {{"indirimTuru", "clIndrmlrIndirimTuru", C}, {"vergi", "clIndrmlrVergi", A}})
        .Total("ozel/indirimlerToplami", "txtIndirimlerToplami", "cxgrdtblvwIndirimler")
        .List("ozel/indirilecekKDVODler/indirilecekKDVOD", "cxgrdtblvwBuDonIndKDVDag",
              {{"oran", "clBuDonIndKDVDagKDVOrani", N},
               {"bedel", "clBuDonIndKDVDagAlMalHizBedel", A},
               {"KDVTutari", "clBuDonemIndirKDVDagKDVTutari", A}})
        .Total("ozel/indirilecekKDVODToplamKDV", "txtBuDonIndKDVDagToplam", "cxgrdtblvwBuDonIndKDVDag")
        .Value("ozel/yuklenilenKDV", "$yuklenilenKDV", ValueFormat::Text)
        .List("ozel/ihracKaydiylaTeslimler/ihracKaydiylaTeslim", "cxgrdtblvwIhrKayTes",
              {{"oran", "clIhrKayTesKDVOrani", N},
               {"teslimBedeli", "clIhrKayTesTeslimBedeli", A},
               {"hesaplananKDV", "clIhrKayTesHesaplananKDV", A},
               {"ihracKayitliTeslimlerIslemTuru", "clIhrKayTesIslemTuru", C}})
        .List("ozel/kismiIstisnalar/kismiIstisna", "cxgrdtblvwKismiIstisna",
              {{"kod", "clKisIstIstisnaTuru", C},
               {"teslimVeHizmetTutari", "clKisIstTeslimVeHizmetTut", A},
               {"yuklenilenKDV", "clKisIstYuklenilenKDV", A}})
        .Total("ozel/toplamKismiTeslimVeHizmetTutari", "txtKisIstTesVeHizTutTop", "cxgrdtblvwKismiIstisna")
        .Total("ozel/toplamKismiYuklenilenKDV", "txtKisIstYukKDVToplami", "cxgrdtblvwKismiIstisna")
        .List("ozel/tamIstisnalar/tamIstisna", "cxgrdtblvwTamIstisna",
              {{"islemTuru", "clTamIstIstisnaTuru", C},
               {"teslimVeHizmetTutari", "clTamIstTeslimVeHizmetTut", A},
               {"kdvOdemeksizinMalBedeli", "clTamIstKDVsizMalBedeli", A},
               {"yuklenilenKDV", "clTamIstYuklenilenKDV", A}})
        .Total("ozel/toplamTamTeslimVeHizmetTutari", "txtTamIstTesVeHizTutTop", "cxgrdtblvwTamIstisna")
        .Total("ozel/toplamTamYuklenilenKDV", "txtTamIstYukKDVToplami", "cxgrdtblvwTamIstisna")
        .List("ozel/digerIadeler/digerIade", "cxgrdtblvwDigerIadeHakki",
              {{"islemTuru", "clDigerIadeIslemTuru", C},
               {"teslimVeHizmetTutari", "clDigerIadeTeslimVeHizmetTut", A},
               {"iadeyeKonuOlanKDV", "clDigerIadeYuklenilenKDV", A}})
        .Total("ozel/toplamDigerTeslimVeHizmetTutari", "txtDigIadeTesVeHizTutTop", "cxgrdtblvwDigerIadeHakki")
        .Total("ozel/toplamDigerYuklenilenKDV", "txtDigerIadeYukKDVToplami", "cxgrdtblvwDigerIadeHakki")
        .List("ozel/kanun7440KapsamindakiIslemler/kanun7440KapsamindakiIslem", "cxgrdtblvw7440SayKanIslmlr",
              {{"matrah", "cl7440SayKanMatrah", A},
               {"oran", "cl7440SayKanKdvOrani", N},
               {"vergi", "cl7440SayKanVergi", A}})
        .Value("ozel/odemeSekli7440", "$odemeSekli7440", ValueFormat::Text);

    // The annexes, each under `ekler` once its grid has a row, and the reasons of a changed carried-forward VAT.
    rows.List("ozel/ekler/makinaTechizatAlimlariEk/makinaTechizatAlimiEk", "cxgrdtblvwYatTesBelKap",
              {{"saticiVKN", "clYatTesBelKapSatVergiKNo"},
               {"saticiVD", "clYatTesBelKapSatVerD"},
               {"saticiUnvan", "clYatTesBelKapSatAdSoy"},
               {"alinanMalCins", "clYatTesBelKapAlMalCins"},
               {"alinanMalMiktar", "clYatTesBelKapAlMalMik"},
               {"alinanMalTutar", "clYatTesBelKapAlMalTut", A},
               {"alisFaturaTarih", "clYatTesBelKapAlFatTarih", D},
               {"alisFaturaSayi", "clYatTesBelKapAlFatSay"},
               {"tesvikBelgeTarih", "clYatTesBelKapYatTesTarih", D},
               {"tesvikBelgeSayi", "clYatTesBelKapYatTesSay"}})
        .List("ozel/ekler/kismiTevkifatUygulananlarEk/kismiTevkifatUygulananEk", "cxgrdtblvwKismiTevUygKap",
              {{"tckn", "clKismiTevUygKaptcKimlikNo"},
               {"vkn", "clKismiTevUygKapvergiNo"},
               {"unvan", "clKismiTevUygKapsoyadi"},
               {"faturaBelgeTarihi", "clKismiTevUygKapBelgeTarih", D},
               {"seriNo", "clKismiTevUygKapBelgeSeri"},
               {"siraNo", "clKismiTevUygKapBelgeSira"},
               {"kismiTevkifatUygulananIslemTuru", "clKismiTevUygKapIslemtur", C},
               {"matrah", "clKismiTevUygKapKDVHarTut", A},
               {"oran", "clKismiTevUygKapkdvOran", N},
               {"hesaplananKDV", "clKismiTevUygKapHesKdvTut", A},
               {"tevkifatOrani", "clKismiTevUygKapTevOran"},
               {"vergi", "clKismiTevUygKapTevtutar", A}})
        .List("ozel/indirimNedenleri/indirimNeden", "cxgrdtblvwOncDonDevKDVDeg",
              {{"indirimNedenTur", "clOncDonDevKDVDegNedeni", C},
               {"indirimAciklama", "clOncDonDevKDVDegAcik"},
               {"indirimMiktar", "clOncDonDevKDVDegKDVTut", A}})
        // The share is one record, not a list: with several rows the last one's values stand.
        .List("ozel/ekler/turkHavaKuvvetleriBildirimi/turkHavaKuvvetleri", "cxgrdtblvwTurkHavaKuvGuc",
              {{"biletAdedi", "clTurkHavaKuvGucSatBilet", N},
               {"payTutari", "clTurkHavaKuvGucBilBasPay", A},
               {"toplamPayTutari", "clTurkHavaKuvGucTopPay", A}},
              true)
        .List("ozel/ekler/teknolojiGelistirmeBolgeleriEk/teknolojiGelistirmeBolgesiEk", "cxgrdtblvwTekGelBol",
              {{"ilIlce", "clTekGelBolIlIlce"},
               {"ruhsatTarih", "clTekGelBolRuhsatTarih", D},
               {"ruhsatNumara", "clTekGelBolRuhsatNumara"},
               {"teslimHizmetBedeli", "clTekGelBolTesHizBedeli", A},
               {"yuklenilenKDV", "clTekGelBolYuklenilenKDV", A}})
        .List("ozel/ekler/yukleniciFirmayaYapilanHizmetler/yukleniciFirmayaYapilanHizmet", "cxgrdtblvwKdvKan13fMad",
              {{"duzenleyenVergiNo", "clKdvKan13fMadDuzVergiNo"},
               {"verilenTarih", "clKdvKan13fMadVerilenTarih", D},
               {"verilenSayisi", "clKdvKan13fMadVerilenSayisi"},
               {"onaylananTarihi", "clKdvKan13fMadOnaylananTar", D},
               {"onaylananSayisi", "clKdvKan13fMadOnaylananSay"},
               {"aliciUnvani", "clKdvKan13fMadAliciUnvani"},
               {"aliciVergiNo", "clKdvKan13fMadAliciVergiNo"},
               {"hizmetSiraNo", "clKdvKan13fMadHizmetSiraNo"},
               {"hizmetCinsi", "clKdvKan13fMadHizmetCinsi"},
               {"hizmetOlcuBirimi", "clKdvKan13fMadHizmetOlcBir", C},
               // A quantity, with "." for its fraction whatever the window's decimal comma, without an amount's 0.
               {"hizmetMiktari", "clKdvKan13fMadHizmetMiktari", Num},
               {"faturaTarihi", "clKdvKan13fMadFaturaTarihi", D},
               {"faturaNo", "clKdvKan13fMadFaturaNo"},
               {"faturaBedeli", "clKdvKan13fMadFaturaBedeli", A}})
        .List("ozel/ekler/istisna3065/istisna3065Satir", "cxgrdtblvw3065SayKan13i",
              {{"aliciUnvan", "cl3065SayKan13iAliciUnvan"},
               {"aliciVKNTCKN", "cl3065SayKan13iAliciVKNTCKN"},
               {"aliciUyruk", "cl3065SayKan13iAliciUyruk", C},
               {"aliciIzinUlke", "cl3065SayKan13iAlIzinUlk", C},
               {"aliciMerkezUlke", "cl3065SayKan13iAlMerUlk", C},
               {"tasinmazIlIlce", "cl3065SayKan13iTasIlIlce"},
               {"tasinmazNitelik", "cl3065SayKan13iTasNitelik", C},
               {"tasinmazAda", "cl3065SayKan13iTasinmazAda"},
               {"tasinmazParsel", "cl3065SayKan13iTasParsel"},
               {"tasinmazUAVT", "cl3065SayKan13iTasUAVT"},
               {"tasinmazZemin", "cl3065SayKan13iTasZemin"},
               {"satisTarih", "cl3065SayKan13iSatisTarih", D},
               {"satisSayi", "cl3065SayKan13iSatisSayi"},
               {"satisTutar", "cl3065SayKan13iSatisTutar", A}})
        .List("ozel/ekler/indirim107DonemBilgileri/indirim107Bilgi", "cxgrdtblvw107KodNumSatir",
              {{"fatDuzenAy", "cl107KodNumSatFatDuzAy", N},
               {"fatDuzenYil", "cl107KodNumSatFatDuzenYil", N},
               {"fatKDV", "cl107KodNumSatFatKDV", A},
               {"kdv107Indirim", "cl107KodNumSatFatIndKDV", A}})
        .List("ozel/ekler/degersizAlacakBildirimleri/degersizBildirim", "cxgrdtblvwDegHaleGelenAla",
              {{"tcvkn", "clDegHaleGelAlaDegTcvkn"},
               {"unvan", "clDegHaleGelAlaDegzUnvan"},
               {"faturaTarih", "clDegHaleGelAlaDegFatTar", D},
               {"faturaSeri", "clDegHaleGelAlaDegFatSeri"},
               {"faturaSira", "clDegHaleGelAlaDegFatSira"},
               {"tutar", "clDegHaleGelAlaDegTutar", A},
               {"kdv", "clDegHaleGelAlaDegKdv", A},
               {"degersizTarih", "clDegHaleGelAlaDegTarih", D}})
        .List("ozel/ekler/tamVeKismiIstisnalar/tamVeKismiIstisna", "cxgrdtblvwTamVeKismiIst",
              {{"istisnaTuru", "clTamVeKismiIsttvkiIstTuru", C},
               {"bolge", "clTamVeKismiIsttvkiBolge", C},
               {"belgeNo", "clTamVeKismiIsttvkiBelgeNo"},
               {"teslimBedel", "clTamVeKismiIsttvkiTesBed", A},
               {"tabiOran", "clTamVeKisIsttvkiTabOldOrn", C},
               {"vkn", "clTamVeKisIsttvkiVerKimNo"}})
        .List("ozel/ekler/yenilenmisCepTelefon/yenilenmisCepTel", "cxgrdtblvwYenCepTelSat",
              {{"alisBelgeTur", "clYenCepTelSatAlisBelgeTur", C},
               {"alisBelgeTarih", "clYenCepTelSatAlBelTar", D},
               {"alisBelgeSeriNo", "clYenCepTelSatAlBelSerSirNo"},
               {"satisKimlikTur", "clYenCepTelSatSatKimTur", C},
               {"satisKimlikNo", "clYenCepTelSatSatKimNo"},
               {"saticiAdSoyad", "clYenCepTelSatSatAdSoyUn"},
               {"alisBedel", "clYenCepTelSatAlisBedeli", A},
               {"odenenKdv", "clYenCepTelSatAlBilgOdKdv", A},
               {"marka", "clYenCepTelSatyctsibMarka"},
               {"model", "clYenCepTelSatyctsibModel"},
               {"imei", "clYenCepTelSatyctsibImeiNo"},
               {"satisBelgeTur", "clYenCepTelSatSatBelgeTur", C},
               {"satisBelgeTarih", "clYenCepTelSatSatBelTar", D},
               {"satisBelgeSeriNo", "clYenCepTelSatSatBelSerSirNo"},
               {"alisKimlikTur", "clYenCepTelSatAlKimTur", C},
               {"alisKimlikNo", "clYenCepTelSatAlKimNo"},
               {"aliciAdSoyad", "clYenCepTelSatAlAdSoyUn"},
               {"satisBedel", "clYenCepTelSatSatBed", A},
               {"hesaplananKDV", "clYenCepTelSatSatBilgHesKdv", A}})
        .List("ozel/ekler/istegeBagliTamTevkifatUygulananlarEk/istegeBagliTamTevkifatUygulananEk",
              "cxgrdtblvwIstBagliTamTev",
              {{"tckn", "clIstBagTamTevIBTTKTcKn"},
               {"vkn", "clIstBagTamTevIBTTKVKN"},
               {"unvan", "clIstBagTamTevIBTTKUnvan"},
               {"faturaBelgeTarihi", "clIstBagTamTevIBTTKFatTar", D},
               {"seriNo", "clIstBagTamTevIBTTKSeriNo"},
               {"siraNo", "clIstBagTamTevIBTTKSiraNo"},
               {"islemTuru", "clIstBagTamTevIBTTKIslTuru", C},
               {"islemTutari", "clIstBagTamTevIBTTKIslTut", A},
               {"kdvOran", "clIstBagTamTevIBTTKKdvOran", N},
               {"vergi", "clIstBagTamTevIBTTKVergi", A}})
        .List("ozel/istegeBagliTamTevkifatUygulananlar/istegeBagliTamTevkifatUygulanan",
              "cxgrdtblvwIstBagTamTevUygIslmlr",
              {{"islemTuru", "clIstBagTamTevUygIslemTuru", C},
               {"matrah", "clIstBagTamTevUygMatrah", A},
               {"kdvOran", "clIstBagTamTevUygKdvOrani", N},
               {"vergi", "clIstBagTamTevUygVergi", A}})
        .List("ozel/istegeBagliTamIstisnalar/istegeBagliTamIstisna", "cxgrdtblvwIstBagTamTev",
              {{"islemTuru", "clIstBagTamTevIslemTuru"},
               {"teslimVeHizmetTutari", "clIstBagTamTevTesVeHizTut", A},
               {"iadeyeKonuOlanKDV", "clIstBagTamTevYukKDV", A}})
        .Total("ozel/toplamIstegeBagliTeslimVeHizmetTutari", "txtIstBagTamTevTesVeHizTutTop", "cxgrdtblvwIstBagTamTev")
        .Total("ozel/toplamIstegeBagliYuklenilenKDV", "txtIstBagTamTevYukKDVToplami", "cxgrdtblvwIstBagTamTev");
    RowList<XmlRow> list = rows.Take();
    // The month is a code of text, not a number: one left empty is no month, and the file must not call it 0.
    list["ozel/ekler/indirim107DonemBilgileri/indirim107Bilgi[]/fatDuzenAy"].presence = Presence::Required;
    return list;
}

RowList<XmlRow> Kdv1_40XmlRows(RowList<XmlRow> rows)
{
    const QString tevkifatsiz = "ozel/tevkifatUygulanmayanlar/tevkifatUygulanmayan[]";
    AddLeaf(rows, tevkifatsiz, "oran", "tevkifatUygulanmayanIslemTuru", "clTevUyglnmynIslmlrIslemTuru");
    // The deductions come from the "Diğer İndirimler" grid, near the end, without a total.
    DropList(rows, "ozel/indirimler/indirim[]");
    rows.Drop("ozel/indirimlerToplami");
    rows.Drop("ozel/odemeSekli7440");

    // The investment annex is the sellers' one.
    const QString alimlar = "ozel/ekler/makinaTechizatAlimlariEk/makinaTechizatAlimiEk[]";
    Rows saticilar({});
    saticilar.List("ozel/ekler/makinaTechizatSaticilarEk/makinaTechizatSaticiEk", "cxgrdtblvwYatTesBelKap",
                   {{"aliciVKN", "clYatTesBelKapSatVergiKNo"},
                    {"aliciVD", "clYatTesBelKapSatVerD"},
                    {"aliciUnvan", "clYatTesBelKapSatAdSoy"},
                    {"satilanMalCins", "clYatTesBelKapAlMalCins"},
                    {"satilanMalMiktar", "clYatTesBelKapAlMalMik", Num},
                    {"satilanMalTutar", "clYatTesBelKapAlMalTut", Num},
                    {"faturaBlgTarih", "clYatTesBelKapAlFatTarih", D},
                    {"ytbTarih", "clYatTesBelKapYatTesTarih", D},
                    {"ytbSayi", "clYatTesBelKapYatTesSay"},
                    {"ytbSeriNo", "clYatTesBelKapYatTesSeriNo"},
                    {"satilanOlcuKod", "clYatTesBelKapSatOlcuBrmKod"},
                    {"satilanSiraNo", "clYatTesBelKapSatMalSiraNo"},
                    // The invoice's series and number is the schema's but no leaf of the file: the checks read
                    // its column, and the file's items end with the invoice's kind.
                    {"faturaTuru", "clYatTesBelKapFatTur"}});
    Splice(rows, saticilar.Take(), alimlar);
    DropList(rows, alimlar);

    // One column holds an invoice's series and number. The invoice's kind of these two annexes is checked and sent
    // in the body, but is no leaf of their items in the file.
    const QString kismiEk = "ozel/ekler/kismiTevkifatUygulananlarEk/kismiTevkifatUygulananEk[]";
    rows.Rename(kismiEk + "/seriNo", kismiEk + "/seriSiraNo").Drop(kismiEk + "/siraNo");
    const QString istegeBagliEk = "ozel/ekler/istegeBagliTamTevkifatUygulananlarEk/istegeBagliTamTevkifatUygulananEk[]";
    rows.Rename(istegeBagliEk + "/seriNo", istegeBagliEk + "/seriSiraNo").Drop(istegeBagliEk + "/siraNo");

    // The reasons are the deductions carried from the previous period.
    const QString nedenler = "ozel/indirimNedenleri/indirimNeden[]";
    rows[nedenler].source = "cxgrdtblvwOncDonIndKDV";
    // Their kind is a column of text: an empty one is written empty.
    rows[nedenler + "/indirimNedenTur"].source = "clOncDonIndKDVIslemTuru";
    rows[nedenler + "/indirimNedenTur"].format = ValueFormat::Text;
    AddLeaf(rows, nedenler, "indirimNedenTur", "indirimVKN", "clOncDonIndKDVSirVkn");
    rows[nedenler + "/indirimAciklama"].source = "clOncDonIndKDVAciklama";
    rows[nedenler + "/indirimMiktar"].source = "clOncDonIndKDVTut";

    rows.Drop("ozel/ekler/teknolojiGelistirmeBolgeleriEk/teknolojiGelistirmeBolgesiEk[]/ilIlce");
    const QString yuklenici = "ozel/ekler/yukleniciFirmayaYapilanHizmetler/yukleniciFirmayaYapilanHizmet[]";
    rows.Drop(yuklenici + "/faturaNo");
    AddLeaf(rows, yuklenici, "faturaBedeli", "faturaTuru", "clKdvKan13fMadFatTur");
    AddLeaf(rows, yuklenici, "faturaTuru", "seriSiraNo", "clKdvKan13fMadFaturaNo");
    const QString istisna3065 = "ozel/ekler/istisna3065/istisna3065Satir[]";
    rows.Drop(istisna3065 + "/satisSayi");
    AddLeaf(rows, istisna3065, "satisTutar", "faturaTuru", "cl3065SayKan13iFatTur");
    AddLeaf(rows, istisna3065, "faturaTuru", "seriSiraNo", "cl3065SayKan13iFatSeriSiraNo");
    // The number as it stands ("1200", "12.5"), not as an amount, though with "." whatever the window's decimal comma.
    AddLeaf(rows, istisna3065, "seriSiraNo", "yuklenilenKdv", "cl3065SayKan13iYukKdv", Num);
    const QString degersiz = "ozel/ekler/degersizAlacakBildirimleri/degersizBildirim[]";
    rows.Drop(degersiz + "/faturaSeri").Drop(degersiz + "/faturaSira");
    AddLeaf(rows, degersiz, "unvan", "faturaTuru", "clDegHaleGelAlaDegFatTur");
    AddLeaf(rows, degersiz, "faturaTarih", "faturaSeriSira", "clDegHaleGelAlaDegFatSeriS\u0131ra");
    const QString tamVeKismi = "ozel/ekler/tamVeKismiIstisnalar/tamVeKismiIstisna[]";
    AddLeaf(rows, tamVeKismi, "vkn", "yuklenilenKDV", "clTamVeKismiIsttvkiYukKdv", A);

    Rows sonra({});
    sonra
        .List("ozel/indirimler/indirim", "cxgrdtblvwDigIndmlr",
              {{"indirimTuru", "clDigIndmlrIndrmTuru"}, {"vergi", "clDigIndmlrIndKdvTut", A}})
        .List("ozel/kismiTevkifatIslemler/kismiTevkifatIslem", "cxgrdtblvwKismiTevGirIslmlr",
              {{"islemTuru", "clKismiTevIslemTuru"},
               {"teslimVeHizmetTutari", "clKismiTevTesHizTut", A},
               {"iadeyeKonuOlanKDV", "clKismiTevYukKdv", A}});
    Splice(rows, sonra.Take());
    return rows;
}

RowList<XmlRow> Kdv1_41XmlRows(RowList<XmlRow> rows)
{
    // The special base's transactions, last in `ozel`, each with its kind of notification.
    Splice(rows, OzelMatrahRows(kOzelMatrahListesi41, "matrahDusulecekTutar", Num));
    return rows;
}

RowList<XmlRow> Kdv1_42XmlRows(RowList<XmlRow> rows)
{
    DropList(rows, kOzelMatrahListesi41);
    Splice(rows, OzelMatrahRows(kOzelMatrahListesi, "islemBedDusulecekTutar", A), "ozel/indirimler/indirim[]");
    AddLeaf(rows, "ozel/digerIslemler/digerIslem[]", "vergi", "aciklama", "clDigIslAciklama");
    return rows;
}

RowList<XmlRow> Kdv1_43XmlRows(RowList<XmlRow> rows)
{
    AddLeaf(rows, "ozel/ekler/makinaTechizatSaticilarEk/makinaTechizatSaticiEk[]", "faturaTuru", "sirketVergiNo",
            "clYatTesBelKapAlFinKirSirVkn");
    return rows;
}

RowList<XmlRow> Kdv1_44XmlRows(RowList<XmlRow> rows)
{
    // The period as typed, with its "/" and "-".
    Rows cikarilan({});
    cikarilan.List("ozel/ekler/devredenKDVBilgileri/devredenKDVBilgi", "cxgrdtblvwOncDonDevKDVCikFatIliBil",
                   {{"tcvkn", "clOncDonDevKdvFatIliBilVknTckn"},
                    {"vergilendirmeDonemi", "clOncDonDevKdvFatIliBilVerDon"},
                    {"kdvHaricTutar", "clOncDonDevKdvFatIliBilKdvHarTut", A},
                    {"kdvTutar", "clOncDonDevKdvFatIliBilKdvTut", A}});
    Splice(rows, cikarilan.Take());
    return rows;
}

RowList<XmlRow> Kdv1_45XmlRows(RowList<XmlRow> rows)
{
    const QString item = "ozel/indirilecekKDVODler/indirilecekKDVOD[]";
    rows.Insert({.path = item + "/indirimTuru", .source = "clBuDonIndirKDVDagIndTur"}, item + "/oran");
    // A contractor's unit of measure is written as typed, an empty one as an empty element.
    rows["ozel/ekler/yukleniciFirmayaYapilanHizmetler/yukleniciFirmayaYapilanHizmet[]/hizmetOlcuBirimi"].format =
        ValueFormat::Text;
    return rows;
}

TKDV1BeyannamesiXmlHazirla::TKDV1BeyannamesiXmlHazirla(DeclarationSource& form, const VersionDescriptor& descriptor,
                                                       QString kodVer, Kdv1Kurallar rules)
    : TBeyannameXmlHazirla(form, &descriptor), kodVer_(std::move(kodVer)), rules_(std::move(rules))
{
}

TKDV1BeyannamesiXmlHazirla::TKDV1BeyannamesiXmlHazirla(DeclarationSource& form, const VersionDescriptor& descriptor,
                                                       QString kodVer)
    : TKDV1BeyannamesiXmlHazirla(form, descriptor, std::move(kodVer), Kdv1Kurallari(descriptor.surum))
{
}

void TKDV1BeyannamesiXmlHazirla::CreateXmlDocument()
{
    TBeyannameXmlHazirla::CreateXmlDocument();
    const int surum = Descriptor()->surum.toInt();
    if (surum < kSemasizSurum)
        SetSchemaLocation(*FTarget, surum == 41 ? QString(kSemasi41) : kodVer_ + ".xsd");
}

bool TKDV1BeyannamesiXmlHazirla::ValidateFormData()
{
    if (!TBeyannameXmlHazirla::ValidateFormData())
        return false;
    Kdv1KurallariniUygula(*this, rules_);
    return true;
}

void TKDV1BeyannamesiXmlHazirla::SetEncoding()
{
    FTarget->SetEncoding("ISO-8859-9");
    const bool beyanimYok = GetFormComboIndex();
    if (beyanimYok) {
        // Nothing of `ozel` is written, whatever the grids hold.
        RowList<XmlRow> head;
        for (const XmlRow& row : Descriptor()->xml) {
            if (!row.path.startsWith(QString(kOzel) + '/'))
                head.Add(row);
        }
        WriteRows(head);
    } else {
        if (Form().FieldValue(kKrediKarti).AsString().trimmed().isEmpty())
            Form().RaiseBeyanErr(msg::KrediKartiBos);
        WriteRows(Descriptor()->xml);
        // With special-base rows the tax total of `ozel` is theirs, in place of the one of the rows without
        // withholding, or right after their list when there are none.
        const bool ozelMatrah =
            Descriptor()->xml.Find(kOzelMatrahListesi41) || Descriptor()->xml.Find(kOzelMatrahListesi);
        if (ozelMatrah && Form().GridRowCount(kOzelMatrahGrid) > 0) {
            XmlNode& ozel = FTarget->Root().Child(kOzel);
            if (!ozel.FindChild("vergiToplami")) {
                int after = ozel.ChildCount() - 1;
                while (after >= 0 && !ozel.ChildAt(after).Name().endsWith("MatrahSekliTespitEdilenler"))
                    --after;
                ozel.InsertChild("vergiToplami", after < 0 ? -1 : after + 1);
            }
            ozel.Child("vergiToplami")
                .SetText(TextToXmlTutar(Form().FieldValue("txtOzelMatTesEdIslmlrVergiTop").AsString()));
        }
    }
    // The taxpayer's identity names the file, as the file holds it: the citizen's number, else the tax number. Up
    // to version 44 both are read back from the taxpayer's block, the tax number first, and a number that the
    // taxpayer has not is left there as an empty element, after the others; version 45 reads what was written.
    const QString code = Descriptor()->fileCode.isEmpty() ? kodVer_ : Descriptor()->fileCode;
    QString vergiNo;
    QString tcKimlikNo;
    if (Descriptor()->surum.toInt() < kOkunanKimlikBirakmayanSurum) {
        XmlNode& mukellef = FTarget->Root().Child("genel").Child("mukellef");
        vergiNo = mukellef.Child("vergiNo").Text();
        tcKimlikNo = mukellef.Child("tcKimlikNo").Text();
    } else {
        vergiNo = WrittenMukellef("vergiNo");
        tcKimlikNo = WrittenMukellef("tcKimlikNo");
    }
    FXmlName = GetDosyaAdi(code, tcKimlikNo.isEmpty() ? vergiNo : tcKimlikNo);
}

QString TKDV1BeyannamesiXmlHazirla::GetHsvSifat()
{
    const Variant choice = Form().FieldValue(kHsvSecimi);
    return !choice.IsNull() && !choice.AsString().isEmpty() && choice.AsInteger() == 0 ? "kendisi" : "diger";
}

int TKDV1BeyannamesiXmlHazirla::OdemeSekli7440() const
{
    const Variant choice = Form().FieldValue(kOdemeSekli7440);
    if (choice.IsNull() || choice.AsString().trimmed().isEmpty())
        return -1;
    return choice.AsInteger();
}

std::optional<Variant> TKDV1BeyannamesiXmlHazirla::GetFact(QStringView fact)
{
    if (fact == u"yuklenilenKDV") {
        // 0 unless some export-registered delivery is taxed at a rate other than 18 (and, from version 40 on,
        // its VAT is worked out).
        const QString grid = "cxgrdtblvwIhrKayTes";
        const bool hesaplanan = Descriptor()->surum.toInt() >= kHesaplananKdvliSurum;
        for (int row = 0; row < Form().GridRowCount(grid); ++row) {
            if (SafeStrToInt(Form().CellValue(grid, row, "clIhrKayTesKDVOrani").AsString()) != 18 &&
                (!hesaplanan || VariantToXmlTutar(Form().CellValue(grid, row, "clIhrKayTesHesaplananKDV")) !=
                                    FloatToXmlStr(Decimal())))
                return TextToXmlTutar(Form().FieldValue("txtIhrKayTesYuklenilenKDV").AsString());
        }
        return QString("0");
    }
    if (fact == u"tahakkukEdecek7440") {
        if (OdemeSekli7440() != 0)
            return Variant();
        return TextToXmlTutar(Form().FieldValue("txtSonHesOdenmesiGerekKDV").AsString());
    }
    if (fact == u"mahsupEdecek7440") {
        if (OdemeSekli7440() != 1)
            return Variant();
        return TextToXmlTutar(Form().FieldValue("txt7440SayKanIslmlrVergiTop").AsString());
    }
    if (fact == u"odemeSekli7440")
        return QString::number(OdemeSekli7440() + 1);
    return std::nullopt;
}

} // namespace tavelmor
