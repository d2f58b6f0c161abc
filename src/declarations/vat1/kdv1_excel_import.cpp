/*
 * Maps spreadsheets onto the return's grids. One table ties a grid to the class name of its rows,
 * the check a row has to pass, the pairs of sheet column and grid column, and any starting values.
 * An entry is found from the grid's name or from a row's class. Together with the grid it gives
 * the layout of the sheet, and the same pair then serves to validate a row and to write it into
 * the grid. The work itself is done by functions shared with other declarations; what belongs to
 * this return is the table and the row type.
 */
#include "declarations/vat1/kdv1_excel_import.h"

namespace tavelmor {
namespace {

/// The share of each ticket sold that goes to the air force, which a new row of its table starts with.
constexpr Decimal kBiletBasinaPay = 0.05_d;

/// The grids' column sums leave a cell below zero out, while the file lists every row beside them: a sheet's amount,
/// rate or count below zero is refused where typing it is.
std::vector<Kdv1ExcelGrid> BelowZeroAsTyped(std::vector<Kdv1ExcelGrid> grids)
{
    // Taken by reference, so that the flag lands on the entries themselves; set on a copy it would
    // be lost. One loop covers the whole table, so an entry added later needs no mention of the
    // flag. As an example, amounts of 100 and -30 would show a column sum of 100, because the cell
    // below zero is left out, while the file would list both rows, which come to 70.
    for (Kdv1ExcelGrid& grid : grids)
        grid.belowZeroAsTyped = true;
    // The list came in by value, so returning it moves it out and the table is not copied once
    // more. The caller stores the result as const, which makes the loop above the last place where
    // an entry can still be changed.
    return grids;
}

} // namespace

// The list is built at the first call and not at program start. Both lookups below search it, one
// by grid name and one by row class, so each of these has to stay unique. Some names differ by a
// few letters only: cxgrdtblvwIstBagTamTevUygIslmlr, cxgrdtblvwIstBagTamTev and
// cxgrdtblvwIstBagliTamTev are three grids with different columns. Not every grid has an entry:
// cxgrdtblvwOncDonDevKDVCikFatIliBil, which version 44 adds, has none.
const std::vector<Kdv1ExcelGrid>& Kdv1ExcelGrids()
{
    static const std::vector<Kdv1ExcelGrid> grids = BelowZeroAsTyped({
        {"cxgrdtblvwTevUyglnmynIslmlr",
         "TTevUyglnmynIslmlrExcelData",
         {},
         {
             {"ExMatrah", "clTevUyglnmynIslmlrMatrah"},
             {"ExKdvOrani", "clTevUyglnmynIslmlrKDVOrani"},
             {"ExIslemTuru", "clTevUyglnmynIslmlrIslemTuru", OptionalColumn},
         }},
        {"cxgrdtblvwDigerIslemler",
         "TDigerIslemlerExcelData",
         {.kind = ExcelCheck::Code, .list = "digerIslemler", .first = "ExIslemTuru"},
         {
             {"ExIslemTuru", "clDigIslslemTuru"},
             {"ExMatrah", "clDigIslMatrah"},
         }},
        {"cxgrdtblvwKismiTevUygIslmlr",
         "TKismiTevUygulananIslmlrExcelData",
         {.kind = ExcelCheck::Code, .list = "kismiTevkifatUygulananIslemTurleri", .first = "ExIslemTuru"},
         {
             {"ExIslemTuru", "clKisTevUyIslemTuru"},
             {"ExMatrah", "clKisTevUyMatrah"},
             {"ExKdvOrani", "clKisTevUyKdvOrani"},
         }},
        {"cxgrdtblvw7440SayKanIslmlr",
         "T7440SayiliKanunIslmlrExcelData",
         {},
         {
             {"ExMatrah", "cl7440SayKanMatrah"},
             {"ExKdvOrani", "cl7440SayKanKdvOrani"},
         }},
        {"cxgrdtblvwIstBagTamTevUygIslmlr",
         "TIstBagTamTevUygIslmlrExcelData",
         {.kind = ExcelCheck::Code, .list = "istegeBagliTevkifatUygulananIslemTurleri", .first = "ExIslemTuru"},
         {
             {"ExIslemTuru", "clIstBagTamTevUygIslemTuru"},
             {"ExMatrah", "clIstBagTamTevUygMatrah"},
             {"ExKdvOrani", "clIstBagTamTevUygKdvOrani"},
         }},
        {"cxgrdtblvwOncDonDevKDVDeg",
         "TOncekiDonDevKDVDegExcelData",
         {},
         {
             {"ExlOncekiDonDevKDVDegDegisiklikNedeni", "clOncDonDevKDVDegNedeni"},
             {"ExlOncekiDonDevKDVDegAciklama", "clOncDonDevKDVDegAcik"},
             {"ExlOncekiDonDevKDVDegKDVTutari", "clOncDonDevKDVDegKDVTut"},
         }},
        {"cxgrdtblvwIndirimler",
         "TIndirimlerExcelData",
         {},
         {
             {"ExlIndrmlrIndirimTuru", "clIndrmlrIndirimTuru"},
             {"ExlIndrmlrVergi", "clIndrmlrVergi"},
         }},
        {"cxgrdtblvwBuDonIndKDVDag",
         "TBuDonemIndirKDVDagExcelData",
         {},
         {
             {"ExlBuDonemIndirKDVDagKDVOrani", "clBuDonIndKDVDagKDVOrani"},
             {"ExlBuDonemIndirKDVDagAlMalHizBedel", "clBuDonIndKDVDagAlMalHizBedel"},
             {"ExlBuDonemIndirKDVDagKDVTutari", "clBuDonemIndirKDVDagKDVTutari"},
             {"ExlBuDonemIndirKDVDagIndirimTuru", "clBuDonIndirKDVDagIndTur", OptionalColumn},
         }},
        {"cxgrdtblvwIhrKayTes",
         "TIhracKaydiylaTeslimlerExcelData",
         {},
         {
             {"ExlIhrKayTesIslemTuru", "clIhrKayTesIslemTuru"},
             {"ExlIhrKayTesTeslimBedeli", "clIhrKayTesTeslimBedeli"},
             {"ExlIhrKayTesKDVOrani", "clIhrKayTesKDVOrani"},
             {"ExlIhrKayTesHesaplananKDV", "clIhrKayTesHesaplananKDV"},
         }},
        {"cxgrdtblvwDigerIadeHakki",
         "TDigerIadeHakkiExcelData",
         {},
         {
             {"ExlDigerIadeIslemTuru", "clDigerIadeIslemTuru"},
             {"ExlDigerIadeTeslimVeHizmetTut", "clDigerIadeTeslimVeHizmetTut"},
             {"ExlDigerIadeYuklenilenKDV", "clDigerIadeYuklenilenKDV"},
         }},
        {"cxgrdtblvwIstBagTamTev",
         "TIstegeBagliTamTevkifatExcelData",
         {},
         {
             {"ExlIstBagTamTevIslemTuru", "clIstBagTamTevIslemTuru"},
             {"ExlIstBagTamTevTeslimVeHizmetTut", "clIstBagTamTevTesVeHizTut"},
             {"ExlIstBagTamTevYuklenilenKDV", "clIstBagTamTevYukKDV"},
         }},
        {"cxgrdtblvwTamIstisna",
         "TTamIstisnaExcelData",
         {},
         {
             {"ExlTamIstIstisnaTuru", "clTamIstIstisnaTuru"},
             {"ExlTamIstTeslimVeHizmetTut", "clTamIstTeslimVeHizmetTut"},
             {"ExlTamIstKDVsizMalBedeli", "clTamIstKDVsizMalBedeli"},
             {"ExlTamIstYuklenilenKDV", "clTamIstYuklenilenKDV"},
         }},
        {"cxgrdtblvwKismiIstisna",
         "TKismiIstisnaExcelData",
         {},
         {
             {"ExlKisIstIstisnaTuru", "clKisIstIstisnaTuru"},
             {"ExlKisIstTeslimVeHizmetTut", "clKisIstTeslimVeHizmetTut"},
             {"ExlKisIstYuklenilenKDV", "clKisIstYuklenilenKDV"},
         }},
        {"cxgrdtblvwDegHaleGelenAla",
         "TDegHaleGelenAlaExcelData",
         {},
         {
             {"ExlDegHaleGelenAladegersizTcvkn", "clDegHaleGelAlaDegTcvkn"},
             {"ExlDegHaleGelenAladegersizUnvan", "clDegHaleGelAlaDegzUnvan"},
             {"ExlDegHaleGelenAladegersizFaturaTarih", "clDegHaleGelAlaDegFatTar"},
             {"ExlDegHaleGelenAladegersizFaturaSeri", "clDegHaleGelAlaDegFatSeri"},
             {"ExlDegHaleGelenAladegersizFaturaSira", "clDegHaleGelAlaDegFatSira"},
             {"ExlDegHaleGelenAladegersizTutar", "clDegHaleGelAlaDegTutar"},
             {"ExlDegHaleGelenAladegersizKdv", "clDegHaleGelAlaDegKdv"},
             {"ExlDegHaleGelenAladegersizDegersizTarih", "clDegHaleGelAlaDegTarih"},
             {"ExlDegHaleGelenAladegersizFaturaTuru", "clDegHaleGelAlaDegFatTur", OptionalColumn},
             {"ExlDegHaleGelenAladegersizFaturaSeriSira", "clDegHaleGelAlaDegFatSeriS\u0131ra", OptionalColumn},
         }},
        {"cxgrdtblvw107KodNumSatir",
         "T107KodNumSatirExcelData",
         {},
         {
             {"Exl107KodNumSatirkod107FatDuzenAy", "cl107KodNumSatFatDuzAy"},
             {"Exl107KodNumSatirkod107FatDuzenYil", "cl107KodNumSatFatDuzenYil"},
             {"Exl107KodNumSatirkod107FatKDV", "cl107KodNumSatFatKDV"},
             {"Exl107KodNumSatirkod107FatIndKDV", "cl107KodNumSatFatIndKDV"},
         }},
        {"cxgrdtblvwTamVeKismiIst",
         "TTamVeKismiIstExcelData",
         {},
         {
             {"ExlTamVeKismiIsttvkiIstisnaTuru", "clTamVeKismiIsttvkiIstTuru"},
             {"ExlTamVeKismiIsttvkiBolge", "clTamVeKismiIsttvkiBolge"},
             {"ExlTamVeKismiIsttvkiBelgeNo", "clTamVeKismiIsttvkiBelgeNo"},
             {"ExlTamVeKismiIsttvkiTeslimBedel", "clTamVeKismiIsttvkiTesBed"},
             {"ExlTamVeKismiIsttvkiTabiOlduguOran", "clTamVeKisIsttvkiTabOldOrn"},
             {"ExlTamVeKismiIsttvkiVergiKimlikNo", "clTamVeKisIsttvkiVerKimNo"},
             {"ExlTamVeKismiIstYuklenilenKdv", "clTamVeKismiIsttvkiYukKdv", OptionalColumn},
         }},
        {"cxgrdtblvwYenCepTelSat",
         "TYenCepTelSatExcelData",
         {},
         {
             {"ExlYenCepTelSatyctsibAlisBelgeTur", "clYenCepTelSatAlisBelgeTur"},
             {"ExlYenCepTelSatyctsibAlisBelgeTarihi", "clYenCepTelSatAlBelTar"},
             {"ExlYenCepTelSatyctsibAlisBelgeSeriSiraNo", "clYenCepTelSatAlBelSerSirNo"},
             {"ExlYenCepTelSatyctsibSaticiKimlikTuru", "clYenCepTelSatSatKimTur"},
             {"ExlYenCepTelSatyctsibSaticiKimlikNo", "clYenCepTelSatSatKimNo"},
             {"ExlYenCepTelSatyctsibSaticiAdSoyadUnvan", "clYenCepTelSatSatAdSoyUn"},
             {"ExlYenCepTelSatyctsibAlisBedeli", "clYenCepTelSatAlisBedeli"},
             {"ExlYenCepTelSatyctsibAlisBilgOdenenKdv", "clYenCepTelSatAlBilgOdKdv"},
             {"ExlYenCepTelSatyctsibMarka", "clYenCepTelSatyctsibMarka"},
             {"ExlYenCepTelSatyctsibModel", "clYenCepTelSatyctsibModel"},
             {"ExlYenCepTelSatyctsibImeiNo", "clYenCepTelSatyctsibImeiNo"},
             {"ExlYenCepTelSatyctsibSatisBelgeTur", "clYenCepTelSatSatBelgeTur"},
             {"ExlYenCepTelSatyctsibSatisBelgeTarihi", "clYenCepTelSatSatBelTar"},
             {"ExlYenCepTelSatyctsibSatisBelgeSeriSiraNo", "clYenCepTelSatSatBelSerSirNo"},
             {"ExlYenCepTelSatyctsibAliciKimlikTuru", "clYenCepTelSatAlKimTur"},
             {"ExlYenCepTelSatyctsibAliciKimlikNo", "clYenCepTelSatAlKimNo"},
             {"ExlYenCepTelSatyctsibAliciAdSoyadUnvan", "clYenCepTelSatAlAdSoyUn"},
             {"ExlYenCepTelSatyctsibSatisBedeli", "clYenCepTelSatSatBed"},
             {"ExlYenCepTelSatyctsibSatisBilgHesKdv", "clYenCepTelSatSatBilgHesKdv"},
         }},
        {"cxgrdtblvw3065SayKan13i",
         "T3065SayKan13iExcelData",
         {},
         {
             {"Exl3065SayKan13iAliciUnvan", "cl3065SayKan13iAliciUnvan"},
             {"Exl3065SayKan13iAliciVKNTCKN", "cl3065SayKan13iAliciVKNTCKN"},
             {"Exl3065SayKan13iAliciUyruk", "cl3065SayKan13iAliciUyruk"},
             {"Exl3065SayKan13iAliciIzinUlke", "cl3065SayKan13iAlIzinUlk"},
             {"Exl3065SayKan13iAliciMerkezUlke", "cl3065SayKan13iAlMerUlk"},
             {"Exl3065SayKan13iTasinmazIlIlce", "cl3065SayKan13iTasIlIlce"},
             {"Exl3065SayKan13iTasinmazNitelik", "cl3065SayKan13iTasNitelik"},
             {"Exl3065SayKan13iTasinmazAda", "cl3065SayKan13iTasinmazAda"},
             {"Exl3065SayKan13iTasinmazParsel", "cl3065SayKan13iTasParsel"},
             {"Exl3065SayKan13iTasinmazUAVT", "cl3065SayKan13iTasUAVT"},
             {"Exl3065SayKan13iTasinmazZemin", "cl3065SayKan13iTasZemin"},
             {"Exl3065SayKan13iSatisTarih", "cl3065SayKan13iSatisTarih"},
             {"Exl3065SayKan13iSatisSayi", "cl3065SayKan13iSatisSayi"},
             {"Exl3065SayKan13iSatisTutar", "cl3065SayKan13iSatisTutar"},
             {"Exl3065SayKan13iFaturaTuru", "cl3065SayKan13iFatTur", OptionalColumn},
             {"Exl3065SayKan13iFaturaSeriSiraNo", "cl3065SayKan13iFatSeriSiraNo", OptionalColumn},
             {"Exl3065SayKan13iYuklenilenKdv", "cl3065SayKan13iYukKdv", OptionalColumn},
         }},
        {"cxgrdtblvwTekGelBol",
         "TTekGelBolExcelData",
         {},
         {
             {"ExlTekGelBolIlIlce", "clTekGelBolIlIlce"},
             {"ExlTekGelBolRuhsatTarih", "clTekGelBolRuhsatTarih"},
             {"ExlTekGelBolRuhsatNumara", "clTekGelBolRuhsatNumara"},
             {"ExlTekGelBolTeslimHizmetBedeli", "clTekGelBolTesHizBedeli"},
             {"ExlTekGelBolYuklenilenKDV", "clTekGelBolYuklenilenKDV"},
         }},
        {"cxgrdtblvwYatTesBelKap",
         "TYatTesBelKapExcelData",
         {},
         {
             {"ExlYatTesBelKapSatVergiKNo", "clYatTesBelKapSatVergiKNo"},
             {"ExlYatTesBelKapSatVerD", "clYatTesBelKapSatVerD"},
             {"ExlYatTesBelKapSatAdSoy", "clYatTesBelKapSatAdSoy"},
             {"ExlYatTesBelKapAlMalCins", "clYatTesBelKapAlMalCins"},
             {"ExlYatTesBelKapAlMalMik", "clYatTesBelKapAlMalMik"},
             {"ExlYatTesBelKapAlMalTut", "clYatTesBelKapAlMalTut"},
             {"ExlYatTesBelKapAlFatTarih", "clYatTesBelKapAlFatTarih"},
             {"ExlYatTesBelKapAlFatSay", "clYatTesBelKapAlFatSay"},
             {"ExlYatTesBelKapYatTesTarih", "clYatTesBelKapYatTesTarih"},
             {"ExlYatTesBelKapYatTesSay", "clYatTesBelKapYatTesSay"},
             {"ExlYatTesBelKapSatilanMalSiraNo", "clYatTesBelKapSatMalSiraNo", OptionalColumn},
             {"ExlYatTesBelKapOlcuBirimKodu", "clYatTesBelKapSatOlcuBrmKod", OptionalColumn},
             {"ExlYatTesBelKapFaturaTuru", "clYatTesBelKapFatTur", OptionalColumn},
             {"ExlYatTesBelKapYatTesSeriNo", "clYatTesBelKapYatTesSeriNo", OptionalColumn},
             {"ExlYatTesBelKapFinKirSirVkn", "clYatTesBelKapAlFinKirSirVkn", OptionalColumn},
         }},
        {"cxgrdtblvwTurkHavaKuvGuc",
         "TTurkHavaKuvGucExcelData",
         {},
         {
             {"ExlTurkHavaKuvGuctxtSatilanBilet", "clTurkHavaKuvGucSatBilet"},
         },
         {{"clTurkHavaKuvGucBilBasPay", kBiletBasinaPay}}},
        {"cxgrdtblvwKismiTevUygKap",
         "TKismiTevUygKapExcelData",
         {.kind = ExcelCheck::Identity, .first = "ExlKismiTevUygKaptcKimlikNo", .second = "ExlKismiTevUygKapvergiNo"},
         {
             {"ExlKismiTevUygKaptcKimlikNo", "clKismiTevUygKaptcKimlikNo", OptionalColumn},
             {"ExlKismiTevUygKapvergiNo", "clKismiTevUygKapvergiNo", OptionalColumn},
             {"ExlKismiTevUygKapsoyadi", "clKismiTevUygKapsoyadi"},
             {"ExlKismiTevUygKapBelgeTarih", "clKismiTevUygKapBelgeTarih"},
             {"ExlKismiTevUygKapBelgeSeri", "clKismiTevUygKapBelgeSeri"},
             {"ExlKismiTevUygKapBelgeSira", "clKismiTevUygKapBelgeSira"},
             {"ExlKismiTevUygKapIslemtur", "clKismiTevUygKapIslemtur"},
             {"ExlKismiTevUygKapKDVHaricTutar", "clKismiTevUygKapKDVHarTut"},
             {"ExlKismiTevUygKapkdvOran", "clKismiTevUygKapkdvOran"},
             {"ExlKismiTevUygKapTevOran", "clKismiTevUygKapTevOran"},
             {"ExlKismiTevUygKapFaturaTuru", "clKismiTevUygKapTevFatTur", OptionalColumn},
         }},
        {"cxgrdtblvwIstBagliTamTev",
         "TIstBagliTamTevExcelData",
         {.kind = ExcelCheck::Identity,
          .first = "ExlIstBagliTamTevtxtIBTTK_Ek_TcKn",
          .second = "ExlIstBagliTamTevtxtIBTTK_Ek_VKN"},
         {
             {"ExlIstBagliTamTevtxtIBTTK_Ek_TcKn", "clIstBagTamTevIBTTKTcKn", OptionalColumn},
             {"ExlIstBagliTamTevtxtIBTTK_Ek_VKN", "clIstBagTamTevIBTTKVKN", OptionalColumn},
             {"ExlIstBagliTamTevtxtIBTTK_Ek_Unvan", "clIstBagTamTevIBTTKUnvan"},
             {"ExlIstBagliTamTevtxtIBTTK_Ek_FaturaBelgeTarihi", "clIstBagTamTevIBTTKFatTar"},
             {"ExlIstBagliTamTevtxtIBTTK_Ek_SeriNo", "clIstBagTamTevIBTTKSeriNo"},
             {"ExlIstBagliTamTevtxtIBTTK_Ek_SiraNo", "clIstBagTamTevIBTTKSiraNo"},
             {"ExlIstBagliTamTevtxtIBTTK_Ek_IslemTuru", "clIstBagTamTevIBTTKIslTuru"},
             {"ExlIstBagliTamTevtxtIBTTK_Ek_IslemTutari", "clIstBagTamTevIBTTKIslTut"},
             {"ExlIstBagliTamTevtxtIBTTK_Ek_KdvOran", "clIstBagTamTevIBTTKKdvOran"},
             {"ExlIstBagliTamTevFaturaTuru", "clIstBagTamTevIBTTKFatTur", OptionalColumn},
         }},
        {"cxgrdtblvwKdvKan13fMad",
         "TKdvKan13fMadExcelData",
         {},
         {
             {"ExlKdvKan13fMadDuzenleyenVergiNo", "clKdvKan13fMadDuzVergiNo"},
             {"ExlKdvKan13fMadVerilenTarih", "clKdvKan13fMadVerilenTarih"},
             {"ExlKdvKan13fMadVerilenSayisi", "clKdvKan13fMadVerilenSayisi"},
             {"ExlKdvKan13fMadOnaylananTarihi", "clKdvKan13fMadOnaylananTar"},
             {"ExlKdvKan13fMadOnaylananSayisi", "clKdvKan13fMadOnaylananSay"},
             {"ExlKdvKan13fMadAliciUnvani", "clKdvKan13fMadAliciUnvani"},
             {"ExlKdvKan13fMadAliciVergiNo", "clKdvKan13fMadAliciVergiNo"},
             {"ExlKdvKan13fMadHizmetSiraNo", "clKdvKan13fMadHizmetSiraNo"},
             {"ExlKdvKan13fMadHizmetCinsi", "clKdvKan13fMadHizmetCinsi"},
             {"ExlKdvKan13fMadHizmetOlcuBirimi", "clKdvKan13fMadHizmetOlcBir"},
             {"ExlKdvKan13fMadHizmetMiktari", "clKdvKan13fMadHizmetMiktari"},
             {"ExlKdvKan13fMadFaturaTarihi", "clKdvKan13fMadFaturaTarihi"},
             {"ExlKdvKan13fMadFaturaNo", "clKdvKan13fMadFaturaNo"},
             {"ExlKdvKan13fMadFaturaBedeli", "clKdvKan13fMadFaturaBedeli"},
             {"ExlKdvKan13fMadFaturaTuru", "clKdvKan13fMadFatTur", OptionalColumn},
         }},
        // The grids of version 40 on.
        {"cxgrdtblvwOzelMatTesEdIslmlr",
         "TOzelMatTesEdIslmlrExcelData",
         {},
         {
             {"ExlOzelMatIslemTuru", "clOzelIslemTuru"},
             {"ExlOzelMatIslemBedeli", "clOzelIslemBedeli"},
             {"ExlOzelMatDusulecekTutar", "clOzelMatDusTut", OptionalColumn},
             {"ExlOzelMatKdvOrani", "clOzelKdvOran"},
             {"ExlOzelMatDahilOlmayanBedel", "clOzelMatDahOlmynBed", OptionalColumn},
             {"ExlOzelMatBildirimTuru", "clOzelBildirimTuru", OptionalColumn},
         }},
        {"cxgrdtblvwOncDonIndKDV",
         "TOncDonIndKDVExcelData",
         {},
         {
             {"ExlOncDonIndKDVIslemTuru", "clOncDonIndKDVIslemTuru"},
             {"ExlOncDonIndKDVSirketVkn", "clOncDonIndKDVSirVkn", OptionalColumn},
             {"ExlOncDonIndKDVAciklama", "clOncDonIndKDVAciklama", OptionalColumn},
             {"ExlOncDonIndKDVTutar", "clOncDonIndKDVTut"},
         }},
        {"cxgrdtblvwDigIndmlr",
         "TDigIndmlrExcelData",
         {},
         {
             {"ExlDigIndmlrIndirimTuru", "clDigIndmlrIndrmTuru"},
             {"ExlDigIndmlrIndKdvTutari", "clDigIndmlrIndKdvTut"},
         }},
        {"cxgrdtblvwKismiTevGirIslmlr",
         "TKismiTevGirIslmlrExcelData",
         {},
         {
             {"ExlKismiTevGirIslemTuru", "clKismiTevIslemTuru"},
             {"ExlKismiTevGirTesHizTutari", "clKismiTevTesHizTut"},
             {"ExlKismiTevGirYuklenilenKdv", "clKismiTevYukKdv"},
         }},
    });
    // Handed out by reference because the lookups below return pointers to entries. These stay
    // valid until the process ends, as the const vector can neither grow nor be assigned to. If
    // the list were returned by value, the temporary would be destroyed at the end of the lookup's
    // statement and the pointer would dangle.
    return grids;
}

// Goes from a grid to its entry by the same control name that the version descriptors use, for
// example cxgrdtblvwYatTesBelKap. The table is not filtered by version:
// cxgrdtblvwOzelMatTesEdIslmlr is in it whichever return is open, although that grid belongs to
// version 40 and later. Finding an entry therefore does not prove that the open return has the
// grid.
const Kdv1ExcelGrid* FindKdv1ExcelGrid(const QString& grid)
{
    // The entry stays the property of the table; a caller only borrows it and must not delete it.
    return FindExcelGrid(Kdv1ExcelGrids(), grid);
}

// Goes the other way, from a row back to its entry. The sheets of all grids are read into one C++
// type, Kdv1ExcelRow, so the type cannot tell which grid a row is meant for; the class name the
// row carries does. A row of class TYatTesBelKapExcelData leads to the entry of
// cxgrdtblvwYatTesBelKap.
const Kdv1ExcelGrid* Kdv1ExcelRow::Grid() const
{
    // The class name is looked up among the second values of the entries. Renaming one in the
    // table alone would cut off the rows that still carry the old name, and a name shared by two
    // entries would no longer tell their grids apart.
    return FindExcelGridOfRowClass(Kdv1ExcelGrids(), RowClass());
}

// Needs both the entry and the grid, because neither is enough alone: the entry names the sheet's
// columns for all versions, while the grid has the columns of its own version. In a return of
// version 42 the entry of cxgrdtblvwYatTesBelKap still lists clYatTesBelKapAlFinKirSirVkn, which
// its grid does not have before Kdv1_43 adds it. Pass the entry that belongs to this very grid.
std::shared_ptr<ImportLayout> Kdv1ExcelLayout(const Kdv1ExcelGrid& entry, const DeclarationGrid& grid)
{
    // Starting from the layout of Kdv1ExcelRow ties the sheet to the row type that the validating
    // and writing functions below accept.
    return DeclarationExcelLayout(ImportLayout::Of<Kdv1ExcelRow>(), entry, grid);
}

// Checks one row against its entry before it is written. The check differs by entry:
// cxgrdtblvwDigerIslemler has the code in ExIslemTuru checked against the list digerIslemler,
// cxgrdtblvwKismiTevUygKap names its two identity columns, and an entry with empty braces asks for
// neither. The grid is const here, so validating a row puts nothing into it.
void ValidateKdv1ExcelRow(const Kdv1ExcelGrid& entry, const DeclarationGrid& grid, Kdv1ExcelRow& row)
{
    // The row is passed as non-const, so the check is able to change it. Write the same object
    // afterwards, not a copy made before this call.
    ValidateDeclarationExcelRow(entry, grid, row);
}

// Puts one row into the grid. Nothing is validated at this level, so a row should have gone
// through ValidateKdv1ExcelRow with the same entry and grid first. Here the grid is what changes
// and the row is const, the reverse of the validating step.
void WriteKdv1ExcelRow(const Kdv1ExcelGrid& entry, DeclarationGrid& grid, const Kdv1ExcelRow& row)
{
    // What is written feeds the column sums that Kdv1Tutarlar works from, so amounts go in without
    // a minus sign even where they lessen a total. In cxgrdtblvwOncDonIndKDV, rows of 800 and, for
    // kind 5, of 200 give a sum of 1000; IndirimleriHesapla takes the 200 off twice and arrives at
    // 600. A sheet that gave the second row as -200 would be refused.
    WriteDeclarationExcelRow(entry, grid, row);
}

} // namespace tavelmor
