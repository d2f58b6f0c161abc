// Versions 40 and 41 of the return. Version 40 is version 39 with the special base on the Matrah page, the deductions
// carried from the previous period and the other deductions in place of the deductions grid and of the changes of
// the VAT carried forward, the partial withholding's refunds on the exemptions page, an invoice's kind and its series
// and number in one cell in the annexes, and the sellers' investment annex. Version 41 gives each special-base row
// its kind of notification and writes the rows last in the file.

#include "declarations/framework/declaration_factory.h"
#include "declarations/framework/grids/grid_column_kinds.h"
#include "declarations/vat1/kdv1_captions.h"
#include "declarations/vat1/kdv1_versions.h"
#include "declarations/vat1/vat1_xml_writer.h"

namespace tavelmor {
namespace {

using namespace kdv1;

constexpr char kOzelMatrah[] = "cxgrdtblvwOzelMatTesEdIslmlr";
constexpr char kOncekiDonem[] = "cxgrdtblvwOncDonIndKDV";
constexpr char kDigerIndirimler[] = "cxgrdtblvwDigIndmlr";
constexpr char kKismiTevkifatIade[] = "cxgrdtblvwKismiTevGirIslmlr";
constexpr char kDegersizSeriSira[] = "clDegHaleGelAlaDegFatSeriS\u0131ra";

ColumnRow Code(const char* name, Message caption, const char* lookup)
{
    return {.name = name,
            .kind = ValueKind::Text,
            .caption = caption,
            .mask = NumericMask(),
            .lookup = lookup,
            .parameters = kTumParametreler};
}

ColumnRow Text(const char* name, Message caption, int maxLength)
{
    return {.name = name,
            .kind = ValueKind::Text,
            .caption = caption,
            .maxLength = maxLength,
            .parameters = kTumParametreler};
}

/// The kind of an invoice or a like document, one of the list's names.
ColumnRow FaturaTuru(const char* name, Message caption = msg::FaturaTuru)
{
    return {.name = name,
            .kind = ValueKind::Choice,
            .caption = caption,
            .lookup = "faturaTurleri",
            .parameters = kTumParametreler};
}

GridRow OzelMatrahGrid()
{
    // The base and the tax follow from the row's code (kdv1_special_base.h): read only, and no parameter fills them.
    ColumnRow matrah = AmountColumn("clOzelMatrah", msg::Matrah, "clOzelMatrah");
    matrah.editable = false;
    matrah.parameters = {};
    ColumnRow vergi = AmountColumn("clOzelVergi", msg::Vergi, "txtOzelMatTesEdIslmlrVergiTop");
    vergi.editable = false;
    vergi.parameters = {};
    return {.name = kOzelMatrah,
            .columns = {Code("clOzelIslemTuru", msg::IslemTuru, "ozelMatrahSekliTespitIslemTurleri"),
                        AmountColumn("clOzelIslemBedeli", msg::IslemBedeli),
                        AmountColumn("clOzelMatDusTut", msg::MatrahtanDusulecekTutar),
                        matrah,
                        {.name = "clOzelKdvOran",
                         .kind = ValueKind::Choice,
                         .caption = msg::KdvOrani,
                         .lookup = "oranlar",
                         .parameters = kTumParametreler},
                        vergi,
                        AmountColumn("clOzelMatDahOlmynBed", msg::OzelMatrahSeklineDahilOlmayanBedel)},
            .parameters = kTumParametreler,
            .caption = msg::OzelMatrahSekliTespitEdilenIslemler,
            .page = "tsMatrah"};
}

GridRow OncekiDonemGrid()
{
    return {.name = kOncekiDonem,
            .columns = {Code("clOncDonIndKDVIslemTuru", msg::IndirimTuru, "indirimNedenleri"),
                        {.name = "clOncDonIndKDVSirVkn",
                         .kind = ValueKind::Text,
                         .caption = msg::DevrolunanSirketVkn,
                         .mask = DigitsMask(10),
                         .maxLength = 10,
                         .parameters = kTumParametreler},
                        Text("clOncDonIndKDVAciklama", msg::Aciklama, 256),
                        AmountColumn("clOncDonIndKDVTut", msg::KdvTutari, "clOncDonIndKDVTut")},
            .parameters = kTumParametreler,
            .caption = msg::OncekiDonemdenDevredenIndirilecekKdv,
            .page = "tsIndirimler"};
}

GridRow DigerIndirimlerGrid()
{
    return {.name = kDigerIndirimler,
            .columns = {Code("clDigIndmlrIndrmTuru", msg::IndirimTuru, "indirimler"),
                        AmountColumn("clDigIndmlrIndKdvTut", msg::IndirilecekKdvTutari, "txtDigIndmlrToplam")},
            .parameters = kTumParametreler,
            .caption = msg::DigerIndirimler,
            .page = "tsIndirimler"};
}

GridRow KismiTevkifatIadeGrid()
{
    return {.name = kKismiTevkifatIade,
            .columns = {Code("clKismiTevIslemTuru", msg::IslemTuru, "kismiTevkifatIslemler"),
                        AmountColumn("clKismiTevTesHizTut", msg::TeslimVeHizmetTutari, "txtKisTevTesVeHizTut"),
                        AmountColumn("clKismiTevYukKdv", msg::IadeyeKonuOlanKdv, "txtKisTevYukKdvTop")},
            .parameters = kTumParametreler,
            .caption = msg::KismiTevkifatKapsaminaGirenIslemler,
            .page = "tsIstisnalar"};
}

/// The annexes: an invoice's kind, its series and number in one cell of 16, and the sellers' investment annex.
void AnnexColumns(RowList<GridRow>& grids)
{
    auto& degersiz = grids["cxgrdtblvwDegHaleGelenAla"].columns;
    degersiz.Drop("clDegHaleGelAlaDegFatSeri").Drop("clDegHaleGelAlaDegFatSira");
    degersiz.Add(FaturaTuru("clDegHaleGelAlaDegFatTur"), "clDegHaleGelAlaDegzUnvan");
    degersiz.Add(Text(kDegersizSeriSira, msg::FaturaVeBenzeriBelgeninSeriSiraNo, 16), "clDegHaleGelAlaDegFatTar");

    grids["cxgrdtblvwTamVeKismiIst"].columns.Add(AmountColumn("clTamVeKismiIsttvkiYukKdv", msg::YuklenilenKdv));

    auto& k3065 = grids["cxgrdtblvw3065SayKan13i"].columns;
    k3065.Drop("cl3065SayKan13iSatisSayi");
    k3065.Add(FaturaTuru("cl3065SayKan13iFatTur"))
        .Add(Text("cl3065SayKan13iFatSeriSiraNo", msg::SatisFaturasininSeriSiraNo, 16))
        .Add(AmountColumn("cl3065SayKan13iYukKdv", msg::YuklenilenKdv));

    GridRow& yatirim = grids["cxgrdtblvwYatTesBelKap"];
    yatirim.caption = msg::YatirimTesvikBelgesiKapsamindakiIstisnaSaticilar;
    auto& y = yatirim.columns;
    y["clYatTesBelKapSatVergiKNo"].caption = msg::AlicininVergiKimlikNoTcKimlikNo;
    y["clYatTesBelKapSatVerD"].caption = msg::AlicininVergiDairesi;
    y["clYatTesBelKapSatVerD"].lookup = "vergiDaireleriYeni";
    y["clYatTesBelKapSatAdSoy"].caption = msg::AlicininAdiSoyadiUnvani3;
    y["clYatTesBelKapAlMalCins"].caption = msg::SatilanMalinCinsi;
    y["clYatTesBelKapAlMalMik"].caption = msg::SatilanMalinMiktari;
    y["clYatTesBelKapAlMalTut"].caption = msg::SatilanMalinTutariTl;
    y["clYatTesBelKapAlFatTarih"].caption = msg::FaturaVeBenzeriBelgeninTarih;
    y["clYatTesBelKapAlFatSay"].caption = msg::FaturaVeBenzeriBelgeninSeriSiraNo2;
    y["clYatTesBelKapAlFatSay"].maxLength = 16;
    y.Add(Text("clYatTesBelKapSatMalSiraNo", msg::SatilanMalinMakTecListesiSiraNo, 30), "clYatTesBelKapAlMalCins")
        .Add(Text("clYatTesBelKapSatOlcuBrmKod", msg::SatilanMalinOlcuBirimKodu, 10), "clYatTesBelKapSatMalSiraNo")
        .Add(FaturaTuru("clYatTesBelKapFatTur", msg::FaturaVeBenzeriBelgeninTuru), "clYatTesBelKapAlMalTut")
        .Add(Text("clYatTesBelKapYatTesSeriNo", msg::YatirimTesvikBelgesininSeriNo, 16));

    auto& kismi = grids["cxgrdtblvwKismiTevUygKap"].columns;
    kismi["clKismiTevUygKapBelgeTarih"].caption = msg::FaturaVeBenzeriBelgeninTarihi;
    kismi["clKismiTevUygKapBelgeSeri"].caption = msg::FaturaVeBenzeriBelgeninSeriSiraNo2;
    kismi["clKismiTevUygKapBelgeSeri"].maxLength = 16;
    kismi.Drop("clKismiTevUygKapBelgeSira");
    kismi.Add(FaturaTuru("clKismiTevUygKapTevFatTur"), "clKismiTevUygKapBelgeSeri");

    auto& istegeBagli = grids["cxgrdtblvwIstBagliTamTev"].columns;
    istegeBagli["clIstBagTamTevIBTTKSeriNo"].caption = msg::FaturaVeBenzeriBelgeninSeriSiraNo2;
    istegeBagli["clIstBagTamTevIBTTKSeriNo"].maxLength = 16;
    istegeBagli.Drop("clIstBagTamTevIBTTKSiraNo");
    istegeBagli.Add(FaturaTuru("clIstBagTamTevIBTTKFatTur"), "clIstBagTamTevIBTTKSeriNo");

    auto& k13f = grids["cxgrdtblvwKdvKan13fMad"].columns;
    k13f["clKdvKan13fMadFaturaNo"].caption = msg::FaturaSeriSiraNo;
    k13f["clKdvKan13fMadFaturaNo"].maxLength = 16;
    k13f.Add(FaturaTuru("clKdvKan13fMadFatTur"), "clKdvKan13fMadFaturaBedeli");
}

const DeclarationVersion kVersion40{TBeyannameTipi::btKDV1, "40", &Kdv1_40, &OpenKdv1};
const DeclarationVersion kVersion41{TBeyannameTipi::btKDV1, "41", &Kdv1_41, &OpenKdv1};

} // namespace

VersionDescriptor Kdv1_40()
{
    VersionDescriptor descriptor = DeclarationVersion::Find(TBeyannameTipi::btKDV1, "39")->Descriptor().Next("40");
    RowList<GridRow>& grids = descriptor.grids;
    grids["cxgrdtblvwTevUyglnmynIslmlr"].columns.Insert(
        Code("clTevUyglnmynIslmlrIslemTuru", msg::IslemTuru, "tevkifatUygulanmayanIslemTuru"),
        "clTevUyglnmynIslmlrMatrah");
    grids.Insert(OzelMatrahGrid(), "cxgrdtblvw7440SayKanIslmlr");
    grids.Drop("cxgrdtblvwIndirimler").Drop("cxgrdtblvwOncDonDevKDVDeg");
    grids.Insert(OncekiDonemGrid(), "cxgrdtblvwBuDonIndKDVDag")
        .Insert(DigerIndirimlerGrid(), "cxgrdtblvwBuDonIndKDVDag");
    grids.Insert(KismiTevkifatIadeGrid(), "cxgrdtblvwIstBagTamTev");
    AnnexColumns(grids);

    RowList<FieldRow>& fields = descriptor.fields;
    fields.Drop("txtIndirimlerToplami").Drop("txtOncDonDevKDVDegToplam");
    // The amount outside the special base is no longer shown, the special base's own grid holding it by row; the edit
    // is kept, cleared to 0,00 and written to the file.
    fields["txtSonHesOzelMatDahOlmBed"].hidden = true;
    fields.Add(AmountField("txtOzelMatTesEdIslmlrVergiTop", msg::VergiToplami, "tsMatrah", kOzelMatrah))
        .Add(AmountField("txtOncDonIndKDV", msg::Toplam, "tsIndirimler", kOncekiDonem))
        .Add(AmountField("txtDigIndmlrToplam", msg::Toplam, "tsIndirimler", kDigerIndirimler))
        .Add(AmountField("txtDigIndmlrIndTop", msg::IndirimlerToplami, "tsIndirimler", kDigerIndirimler))
        .Add(AmountField("txtKisTevTesVeHizTut", msg::Toplam, "tsIstisnalar", kKismiTevkifatIade))
        .Add(AmountField("txtKisTevYukKdvTop", msg::Toplam, "tsIstisnalar", kKismiTevkifatIade));

    descriptor.xml = Kdv1_40XmlRows(std::move(descriptor.xml));
    // A row of the main table names its kind of transaction.
    descriptor.required["cxgrdtblvwTevUyglnmynIslmlr"].cells.prepend({"clTevUyglnmynIslmlrIslemTuru", "1100"});
    // The VAT carried from the previous period stands in its own row, of its own kind.
    descriptor.required.Add(
        {.target = kOncekiDonem, .cells = {{"clOncDonIndKDVIslemTuru", "9"}, {"clOncDonIndKDVTut", "0"}}});
    return descriptor;
}

VersionDescriptor Kdv1_41()
{
    VersionDescriptor descriptor = DeclarationVersion::Find(TBeyannameTipi::btKDV1, "40")->Descriptor().Next("41");
    descriptor.grids[kOzelMatrah].columns.Insert({.name = "clOzelBildirimTuru",
                                                  .kind = ValueKind::Choice,
                                                  .caption = msg::BildirimTuru,
                                                  .lookup = "ozelMatrahBildirimTurleri",
                                                  .parameters = kTumParametreler,
                                                  .wholeTexts = true},
                                                 "clOzelIslemTuru");
    descriptor.xml = Kdv1_41XmlRows(std::move(descriptor.xml));
    // The authority's name of this version's file drops the "1" that its kodVer keeps.
    descriptor.fileCode = "KDV_41";
    return descriptor;
}

} // namespace tavelmor
