#include "declarations/framework/grids/declaration_grid.h"
#include "declarations/framework/grids/grid_excel_import.h"
#include "declarations/withholding/muhsgk_form.h"
#include "platform/errors.h"
#include "platform/table/table_view.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message ExceldenAktarim{-1761};
// The headings of the share-benefit list's sheet, where they are not its columns' captions.
constexpr Message HizmetErbabininAdiSoyadi{12760};
constexpr Message TCKimlikNumarasi{12761};
constexpr Message BirYillikUcretTutari{12762};
constexpr Message HizmetErbabinaSaglananMenfaat{12763};
// The insured employees' sheet: the leaving and the missing days, which a sheet may lack, and the tax base of the
// period.
constexpr Message IstenCikisGun{3310};
constexpr Message IstenCikisAy{3311};
constexpr Message IstenCikisNedeni{3312};
constexpr Message EksikGunSayisi{3313};
constexpr Message EksikGunNedeni{3314};
constexpr Message IlgiliDonemeAitGvMatrahi{12701};
} // namespace msg

/// A row of any of the declaration's grids.
struct MuhSgkExcelRow : DeclarationExcelRow {};

/// The grid's entry as the window's version has its columns: a column that the version hides, as version 20 hides
/// the employees' amounts that its own take the place of, takes no field of the sheet, nor does one it lacks.
DeclarationExcelGrid VersionEntry(const DeclarationExcelGrid& entry, const DeclarationGrid& grid)
{
    DeclarationExcelGrid version = entry;
    // The totals leave an amount below zero out while the file lists its row: a sheet's is refused where typing is.
    version.belowZeroAsTyped = true;
    std::erase_if(version.fields, [&](const ExcelField& field) {
        const ColumnRow* column = grid.Row().columns.Find(field.column);
        return column && column->hidden;
    });
    return version;
}

} // namespace

// The grids in the order of the window: each field is its column's name with "Exl" in place of "cl", a version's
// columns among those of the versions before in the order of its window. Only the payments are checked, for exactly
// one of the payee's identity numbers. A text, a date or a count that a row of the window may leave empty, as a payee's
// first name, address and document, an employee's entry day or a workplace's trade registry, may be empty in the sheet
// too: the file's checks say what its row lacks. A few names hold a dotted capital I, written by its code point: a
// name is no text for people.
const std::vector<DeclarationExcelGrid>& MuhSgkExcelGrids()
{
    static const std::vector<DeclarationExcelGrid> grids = {
        {"cxgrdtblvwVergiyeTabiIslemler",
         "TVergiyeTabiIslemlerExcelData",
         {},
         {
             {"ExlVTIOdemeTurKodu", "clVTIOdemeTurKodu"},
             {"ExlVTIGayrisafiTut", "clVTIGayrisafiTut"},
             {"ExlVTIVergiKesTut", "clVTIVergiKesTut"},
         }},
        {"cxgrdtblvwOdemeler",
         "TOdemelerExcelData",
         {.kind = ExcelCheck::Identity, .first = "ExlOdemeTCKN", .second = "ExlOdemeVKN"},
         {
             {"ExlOdemeSoyad", "clOdemeSoyad"},
             {"ExlOdemeAd", "clOdemeAd", OptionalColumn},
             {"ExlOdemeAdresi", "clOdemeAdresi", OptionalColumn},
             {"ExlOdemeTCKN", "clOdemeTCKN", OptionalColumn},
             {"ExlOdemeVKN", "clOdemeVKN", OptionalColumn},
             {"ExlOdemeTurKodu", "clOdemeTurKodu"},
             {"ExlOdemeGayrisafiTutar", "clOdemeGayrisafiTutar"},
             {"ExlOdemeBelgeTuru", "clOdemeBelgeTuru"},
             {"ExlOdemeBelgeTarihi", "clOdemeBelgeTarihi", OptionalColumn},
             {"ExlOdemelerBelgeSeriSiraNo", "clOdemelerBelgeSeriSiraNo", OptionalColumn},
             {"ExlOdemelerKesVergiTut", "clOdemelerKesVergiTut"},
             {"ExlOdemelerKdvTevkifati", "clOdemelerKdvTevkifati", OptionalColumn},
             {"ExlOdemelerAdresiNo", "clOdemelerAdresiNo", OptionalColumn},
             {"ExlOdemelerUlkeKodu", "clOdemelerUlkeKodu", OptionalColumn},
         },
         {},
         {},
         // No check of the file looks at the length of a payee's name, address or document number again.
         true},
        {"cxgrdtblvwVergiBildirimi",
         "TVergiBildirimiExcelData",
         {},
         {
             {"ExlVBCalisanBilgisi", "clVBCalisanBilgisi"},
             {"ExlVBToplamCalisanSay", "clVBToplamCalisanSay"},
             {"ExlVBGvMuaf\u0130stisnaSay", "clVBGvMuaf\u0130stisnaSay"},
             {"ExlVBSgkMuaf\u0130stisnaSay", "clVBSgkMuaf\u0130stisnaSay"},
             {"ExlVBGvMatrahTop", "clVBGvMatrahTop"},
             {"ExlVBAUIGvTutar", "clVBAUIGvTutar"},
             {"ExlVBGelirVKesToplam", "clVBGelirVKesToplam"},
             {"ExlVBAUIDVTutariTop", "clVBAUIDVTutariTop"},
             {"ExlVBDVKesintisiTop", "clVBDVKesintisiTop"},
         }},
        {"cxtblvwSgkBildirimleri",
         "TcxtblvwSgkBildirimleriExcelData",
         {},
         {
             {"ExlSgkBilBelgeMahiyeti", "clSgkBilBelgeMahiyeti"},
             {"ExlSgkBilBelTuru", "clSgkBilBelTuru"},
             {"ExlSqkBilKanunNo", "clSqkBilKanunNo"},
             {"ExlSgkBilYeniUniteK", "clSgkBilYeniUniteK"},
             {"ExlSgkBilEskiUniteK", "clSgkBilEskiUniteK"},
             {"ExlSgkBil\u0130sYeriSiraNo", "clSgkBilIsYeriSiraNo"},
             {"ExlSgkBililKodu", "clSgkBililKodu"},
             {"ExlSgkBilAltIsverenNo", "clSgkBilAltIsverenNo"},
             {"ExlSgkBilSskSicil", "clSgkBilSskSicil", OptionalColumn},
             {"ExlSgkBilSGNo", "clSgkBilSGNo"},
             // Nor of an employee's name: one longer than its column is refused as typing it is.
             {"ExlSgkBilAd", "clSgkBilAd", RequiredColumn, {}, {}, true},
             {"ExlSgkBilSoyad", "clSgkBilSoyad", RequiredColumn, {}, {}, true},
             {"ExlSgkBilPrimOdGunu", "clSgkBilPrimOdGunu"},
             {"ExlSgkBilUzaktanCalGun", "clSgkBilUzaktanCalGun", OptionalColumn},
             {"ExlSgkBilHakEdilenUcret", "clSgkBilHakEdilenUcret"},
             {"ExlSgkBilPrimistihkak", "clSgkBilPrimistihkak"},
             {"ExlSgkBiliseGirisGun", "clSgkBiliseGirisGun", OptionalColumn},
             {"ExlSgkBiliseGirisAy", "clSgkBiliseGirisAy", OptionalColumn},
             {"ExlSgkBilistenCikisGun", "clSgkBilistenCikisGun", OptionalColumn, msg::IstenCikisGun},
             {"ExlSgkBilistenCikisAy", "clSgkBilistenCikisAy", OptionalColumn, msg::IstenCikisAy},
             {"ExlSgkBilistenCikisNedeni", "clSgkBilistenCikisNedeni", OptionalColumn, msg::IstenCikisNedeni},
             {"ExlSgkBilEksikGunSay", "clSgkBilEksikGunSay", OptionalColumn, msg::EksikGunSayisi},
             {"ExlSgkBilEksikGunNedeni", "clSgkBilEksikGunNedeni", OptionalColumn, msg::EksikGunNedeni},
             {"ExlSgkBilMeslekKodu", "clSgkBilMeslekKodu", OptionalColumn},
             {"ExkSgkBilistSureCalisma", "ckSgkBilistSureCalisma"},
             {"ExlSgkBilTahakkukNedeni", "clSgkBilTahakkukNedeni"},
             {"ExlSgkBilHizmetAy", "clSgkBilHizmetAy"},
             {"ExlSgkBilHizmetYil", "clSgkBilHizmetYil"},
             {"ExlSgkBilGVdenMuafMi", "clSgkBilGVdenMuafMi"},
             {"ExlSgkBilGVMatrah", "clSgkBilGVMatrah", RequiredColumn, msg::IlgiliDonemeAitGvMatrahi},
             {"ExlSgkBilGvEngelOran", "clSgkBilGvEngelOran", OptionalColumn},
             {"ExlSgkBilHesapGV", "clSgkBilHesapGV"},
             {"ExlSgkBilAUIGvTutari", "clSgkBilAUIGvTutari"},
             {"ExlSgkBilGvKesintisi", "clSgkBilGvKesintisi"},
             {"ExlSgkBilAUUDVTutari", "clSgkBilAUUDVTutari"},
             {"ExlSgkBilDVKesintisi", "clSgkBilDVKesintisi"},
         }},
        {"cxgrdtblvwIB",
         "TIBExcelData",
         {},
         {
             {"ExlIBtxisr", "clIBtxisr"},
             // The file's checks look at the activity code and the address number, not at the workplace's code,
             // trade registry number or name.
             {"ExlIBtxisd", "clIBtxisd", RequiredColumn, {}, {}, true},
             {"ExlIBtxiscio", "clIBtxiscio", OptionalColumn, {}, {}, true},
             {"ExlIBtxisciudlu", "clIBtxisciudlu", OptionalColumn},
             {"ExlIBtxisCE", "clIBtxisCE"},
             {"ExlIBtxisi", "clIBtxisi", RequiredColumn, {}, {}, true},
             {"ExlIBtxisreNo", "clIBtxisreNo"},
             {"ExlIBtxislketru", "clIBtxislketru"},
         }},
        {"cxgrdtblvwYMIB",
         "TYMIBExcelData",
         {},
         {
             {"ExlYMIBymalmari", "clYMIBymalmari"},
             {"ExlYMIBymulduIl", "clYMIBymulduIl"},
             {"ExlYMIBymadCii", "clYMIBymadCii"},
             {"ExlYMIBymscayi", "clYMIBymscayi"},
             {"ExlYMIBymSK", "clYMIBymSK"},
             {"ExlYMIBymasng", "clYMIBymasng"},
             {"ExlYMIBymit", "clYMIBymit"},
             {"ExlYMIBymdr", "clYMIBymdr"},
         }},
        {"cxgrdtblvwGG7M",
         "TGG7MExcelData",
         {},
         {
             {"ExlGG7MgvGeciKiik", "clGG7MgvGeciKiik"},
             {"ExlGG7MgvGeciAdya", "clGG7MgvGeciAdya"},
             {"ExlGG7MgvGeciSpDa", "clGG7MgvGeciSpDa"},
             {"ExlGG7MgvGeciAmoro", "clGG7MgvGeciAmoro"},
             {"ExlGG7MgvGeciGvtr", "clGG7MgvGeciGvtr"},
             {"ExlGG7MgvGeciTeifOr", "clGG7MgvGeciTeifOr"},
             {"ExlGvk72AUIstAyVergisi", "clGvk72AUIstAyVergisi"},
         }},
        {"cxgrdtblvwG4KB2",
         "TG4KB2ExcelData",
         {},
         {
             {"ExlG4KBgv46isriil", "clG4KBgv46isriil"},
             {"ExlG4KBgv46isri", "clG4KBgv46isri"},
             {"ExlG4KBgv46isriciyi", "clG4KBgv46isriciyi"},
             {"ExlG4KBgv46isriniit", "clG4KBgv46isriniit"},
             {"ExlG4KBgv46isrikiit", "clG4KBgv46isrikiit"},
             {"ExlG4KBgv46isriyeSiNo", "clG4KBgv46isriyeSiNo"},
             {"ExlG4KBgv46isriko", "clG4KBgv46isriko"},
             {"ExlG4KBgv46isritIerNo", "clG4KBgv46isritIerNo"},
             {"ExlG4KBgv46isrire", "clG4KBgv46isrire"},
             {"ExlG4KBgv46isriojod", "clG4KBgv46isriojod"},
             {"ExlG4KBgv46isrilg", "clG4KBgv46isrilg"},
         }},
        {"cxgrdtblvwG4KB",
         "TG4KBExcelData",
         {},
         {
             {"ExlG4KBgv46Casascur", "clG4KBgv46Casascur"},
             {"ExlG4KBgv46IsrilgePjedu", "clG4KBgv46IsrilgePjedu"},
             {"ExlG4KBgv46CasadSad", "clG4KBgv46CasadSad"},
             {"ExlG4KBgv46Casack", "clG4KBgv46Casack"},
             {"ExlG4KBgv46CasaseslaTih", "clG4KBgv46CasaseslaTih"},
             {"ExlG4KBgv46CasaalmaplUct", "clG4KBgv46CasaalmaplUct"},
             {"ExlG4KBgv46CasargcrMaah", "clG4KBgv46CasargcrMaah"},
             {"ExlG4KBgv46CasargerTur", "clG4KBgv46CasargerTur"},
             // From version 20, which hides the three amounts before.
             {"ExlG4KBgv46CaIlBrUcTut", "clG4KBgv46CaIlBrUcTut"},
             {"ExlG4KBgv46ArgeUcrMat", "clG4KBgv46ArgeUcrMat"},
             {"ExlG4KBgv46ArgeAzUcrMat", "clG4KBgv46ArgeAzUcrMat"},
             {"ExlG4KBgv46ArgeVergiTut", "clG4KBgv46ArgeVergiTut"},
             {"ExlG4KBgv46ArgeVergiTut2", "clG4KBgv46ArgeVergiTut2"},
             {"ExlG4KBgv46MahEdVerTut", "clG4KBgv46MahEdVerTut"},
         }},
        {"cxgrdtblvwIKBH",
         "TIKBHExcelData",
         {},
         {
             {"ExlIGvk33FaalKonu", "clIGvk33FaalKonu"},
             {"ExlIKBHGV33plIs", "clIKBHGV33plIs"},
             {"ExlIKBHGV33Neasat", "clIKBHGV33Neasat"},
             {"ExlIKBHGV33rtsisit", "clIKBHGV33rtsisit"},
             {"ExlIKBHGV33sitTla", "clIKBHGV33sitTla"},
         }},
        {"cxgrdtblvwIEHE",
         "TIEHEExcelData",
         {},
         {
             {"ExlIEHEGV33tiamaletnu", "clIEHEGV33tiamaletnu"},
             {"ExlIEHEGV33tiaml", "clIEHEGV33tiaml"},
             {"ExlIEHEGV33tiam", "clIEHEGV33tiam"},
             {"ExlIEHEGV33tiamKN", "clIEHEGV33tiamKN"},
             {"ExlIEHEGV33tiamSod", "clIEHEGV33tiamSod"},
             {"ExlIEHEGV33tiamutre", "clIEHEGV33tiamutre"},
             {"ExlIEHEGV33tiamMaah", "clIEHEGV33tiamMaah"},
             {"ExlIEHEGV33tiamsaanGV", "clIEHEGV33tiamsaanGV"},
             {"ExlIEHEGV33tiamdilelekAmi", "clIEHEGV33tiamdilelekAmi"},
         }},
        {"cxgrdtblvwGVSE",
         "TGVSEExcelData",
         {},
         {
             {"ExlGVSEGVtojIiTu", "clGVSEGVtojIiTu"},
             // Nor of a research employee's name, nor below of his workplace's registry number and address.
             {"ExlGVSEGVtojCisAdya", "clGVSEGVtojCisAdya", RequiredColumn, {}, {}, true},
             {"ExlGVSEGVtojCisTC", "clGVSEGVtojCisTC"},
             {"ExlGVSEGVtojIasmari", "clGVSEGVtojIasmari"},
             {"ExlGVSEGVtojButreopm", "clGVSEGVtojButreopm"},
             {"ExlGVSEGVtojAeUettri", "clGVSEGVtojAeUettri"},
             // From version 20, which hides the withheld tax after them.
             {"ExlGVSEGVAzUcMat", "clGVSEGVAzUcMat"},
             {"ExlGVSEGVTesUcMatUzHesVerTut", "clGVSEGVTesUcMatUzHesVerTut"},
             {"ExlGVSEGVUcMatUzHesVerTut", "clGVSEGVUcMatUzHesVerTut"},
             {"ExlGVSEGVMahEdVerTut", "clGVSEGVMahEdVerTut"},
             {"ExlGVSEGVtojAeH", "clGVSEGVtojAeH"},
             {"ExlGVSEGVtojTkira", "clGVSEGVtojTkira"},
         }},
        {"cxgrdtblvwGVSK",
         "TGVSKExcelData",
         {},
         {
             {"ExlGVSKGVtojIlc", "clGVSKGVtojIlc"},
             {"ExlGVSKGVtojVod", "clGVSKGVtojVod"},
             {"ExlGVSKGVtojPsolSis", "clGVSKGVtojPsolSis"},
             {"ExlGVSKGVtojSil", "clGVSKGVtojSil", RequiredColumn, {}, {}, true},
             {"ExlGVSKGVtojAes", "clGVSKGVtojAes", RequiredColumn, {}, {}, true},
         }},
        {"cxgrdtblvwGVTT3",
         "TGVTT3ExcelData",
         {},
         {
             {"ExlGVTTGVSeesol", "clGVTTGVSeesol"},
             {"ExlGVTTGVVeiDre", "clGVTTGVVeiDre"},
             {"ExlGVTTGVSsicNo", "clGVTTGVSsicNo"},
             {"ExlGVTTGVAds", "clGVTTGVAds"},
         }},
        {"cxgrdtblvwGVTT4",
         "TGVTT4ExcelData",
         {},
         {
             {"ExlGVTTGVveildieDem", "clGVTTGVveildieDem"},
             {"ExlGVTTGVisSasi", "clGVTTGVisSasi"},
             {"ExlGVTTGVuctTar", "clGVTTGVuctTar"},
             {"ExlGVTTGVmaah", "clGVTTGVmaah"},
             {"ExlGVTTGVhg", "clGVTTGVhg"},
             {"ExlGVTTGVread", "clGVTTGVread"},
         }},
        {"cxgrdtblvwGVTT",
         "TGVTTExcelData",
         {},
         {
             {"ExlGVTTSBSeesol", "clGVTTSBSeesol"},
             {"ExlGVTTSBRuat", "clGVTTSBRuat"},
             {"ExlGVTTSBVeiDre", "clGVTTSBVeiDre"},
             {"ExlGVTTSBSsicNo", "clGVTTSBSsicNo"},
             {"ExlGVTTSBAds", "clGVTTSBAds"},
         }},
        {"cxgrdtblvwGVTT2",
         "TGVTT2ExcelData",
         {},
         {
             {"ExlGVTTSBSeesolVehsNo", "clGVTTSBSeesolVehsNo"},
             {"ExlGVTTSBveildieDem", "clGVTTSBveildieDem"},
             {"ExlGVTTSBisSasi", "clGVTTSBisSasi"},
             {"ExlGVTTSBuctTar", "clGVTTSBuctTar"},
             {"ExlGVTTSBmaah", "clGVTTSBmaah"},
             {"ExlGVTTSBhg", "clGVTTSBhg"},
         }},
        {"cxgrdtblvwKYVG",
         "TKYVGExcelData",
         {},
         {
             {"ExlKYVGkybBgeru", "clKYVGkybBgeru"},
             {"ExlKYVGkybBgeri", "clKYVGkybBgeri"},
             {"ExlKYVGkybBgeyi", "clKYVGkybBgeyi"},
             {"ExlKYVGkybIerdri", "clKYVGkybIerdri"},
             {"ExlKYVGkybIericNo", "clKYVGkybIericNo"},
             {"ExlKYVGkybIerlIe", "clKYVGkybIerlIe"},
             {"ExlKYVGkybIerel", "clKYVGkybIerel"},
             {"ExlKYVGkybIiSis", "clKYVGkybIiSis"},
             {"ExlKYVGkybTkidiceT", "clKYVGkybTkidiceT"},
         }},
        {"cxgrdtblvwKYBK",
         "TKYBKExcelData",
         {},
         {
             {"ExlKYBKkyStajSod", "clKYBKkyStajSod"},
             {"ExlKYBKkyStajKiik", "clKYBKkyStajKiik"},
             {"ExlKYBKkyStajgoaN", "clKYBKkyStajgoaN"},
             {"ExlKYBKkyStajrucr", "clKYBKkyStajrucr"},
             {"ExlKYBKkyStajliersitri", "clKYBKkyStajliersitri"},
             {"ExlKygKesilenGV", "clKygKesilenGV"},
         }},
        {"cxgrdtblvwKGBK",
         "TKGBKExcelData",
         {},
         {
             {"ExlKGBKkgStajSod", "clKGBKkgStajSod"},
             {"ExlKGBKkgStajKiik", "clKGBKkgStajKiik"},
             {"ExlKGBKkgStajgoaN", "clKGBKkgStajgoaN"},
             {"ExlKGBKkgStajrucr", "clKGBKkgStajrucr"},
             {"ExlKGBKkgStajliersitri", "clKGBKkgStajliersitri"},
             {"ExlKGBKkgStajv", "clKGBKkgStajv"},
         }},
        {"cxgrdtblvwBKBI2",
         "TBKBI2ExcelData",
         {},
         {
             // The worker type and the start date from version 20, which hides the four columns after them.
             {"ExlBKBI2kaun50IsciTuru", "clBKBI2kaun50IsciTuru"},
             {"ExlBKBIkaun50linPjedu", "clBKBIkaun50linPjedu"},
             {"ExlBKBIkaun50linTN", "clBKBIkaun50linTN"},
             {"ExlBKBIkaun50Tarih", "clBKBIkaun50Tarih"},
             {"ExlBKBIkaun50linCisanre", "clBKBIkaun50linCisanre"},
             {"ExlBKBIkaun50linTlacr", "clBKBIkaun50linTlacr"},
             {"ExlBKBIkaun50linEeElecr", "clBKBIkaun50linEeElecr"},
             {"ExlBKBIkaun50linKilyeV", "clBKBIkaun50linKilyeV"},
             {"ExlBKBIkaun50linCIBUT", "clBKBIkaun50linCIBUT"},
             {"ExlBKBIkaun50linIKUM", "clBKBIkaun50linIKUM"},
             {"ExlBKBIkaun50linVTUM", "clBKBIkaun50linVTUM"},
         }},
        {"cxgrdtblvwBKBI",
         "TBKBIExcelData",
         {},
         {
             {"ExlBKBIkaun50yeMeez", "clBKBIkaun50yeMeez"},
             {"ExlBKBIkaun50yePreKu", "clBKBIkaun50yePreKu"},
             {"ExlBKBIkaun50yePreBlaicri", "clBKBIkaun50yePreBlaicri"},
             {"ExlBKBIkaun50yePreBisri", "clBKBIkaun50yePreBisri"},
             {"ExlBKBIkaun50yeSso", "clBKBIkaun50yeSso"},
             {"ExlBKBIkaun50yeAds", "clBKBIkaun50yeAds"},
         }},
        // From version 16.
        {"cxgrdtblvwGvkMad17Kap",
         "TGvkMad17KapExcelData",
         {},
         {
             // No check of the file looks at the employee's name again, as the list's rule does at the length of
             // the identity number: a name longer than its column is refused as typing it is.
             {"FExlGvkMad17KapAdSoyad", "clGvkMad17Kap_1", RequiredColumn, msg::HizmetErbabininAdiSoyadi, {}, true},
             {"FExlGvkMad17KapTC", "clGvkMad17Kap_2", RequiredColumn, msg::TCKimlikNumarasi},
             {"FExlGvkMad17KapPaSeVeTar", "clGvkMad17Kap_3"},
             {"FExlGvkMad17KapY\u0131lUcrTut", "clGvkMad17Kap_4", RequiredColumn, msg::BirYillikUcretTutari},
             {"FExlGvkMad17KapSenRayBed", "clGvkMad17Kap_5"},
             {"FExlGvkMad17KapSagMen", "clGvkMad17Kap_6", RequiredColumn, msg::HizmetErbabinaSaglananMenfaat},
             {"FExlGvkMad17KapEdTut", "clGvkMad17Kap_7"},
             {"FExlGvkMad17KapGelVer", "clGvkMad17Kap_8"},
         }},
        // From version 21: every row of the sheet is offered.
        {"cxgrdtblvw4990Gemi",
         "T4990GemiExcelData",
         {},
         {
             {"FExl4990GemiSicilNo", "cl4990GemiSicilNo"},
             {"FExl4990GemiAdSoyad", "cl4990GemiAdSoyad"},
             {"FExl4990GemiTC", "cl4990GemiTcNo"},
             {"FExl4990GemiTarih", "cl4990GemiIseBasTar"},
             {"FExl4990GemiBrutUcret", "cl4990GemiBrutUcret"},
             {"FExl4990GemiKesilmeyenGV", "cl4990GemiKesGV"},
         }},
    };
    return grids;
}

std::shared_ptr<ImportLayout> TFrmBeyannameMuhSgk::ExcelLayout(const QString& name)
{
    const DeclarationExcelGrid* entry = FindExcelGrid(MuhSgkExcelGrids(), name);
    DeclarationGrid* grid = Grid(name);
    if (!entry || !grid)
        RaiseUnavailable(msg::ExceldenAktarim);
    return DeclarationExcelLayout(ImportLayout::Of<MuhSgkExcelRow>(), VersionEntry(*entry, *grid), *grid);
}

void TFrmBeyannameMuhSgk::ShowGridExcelImport(const QString& name, const QString& fileName)
{
    ShowExcelImport(ExcelLayout(name), fileName);
}

void TFrmBeyannameMuhSgk::DataImportValidation(TBaseExcel& row)
{
    DataImportTarget::DataImportValidation(row);
    auto* excelRow = dynamic_cast<MuhSgkExcelRow*>(&row);
    if (const DeclarationExcelGrid* entry =
            excelRow ? FindExcelGridOfRowClass(MuhSgkExcelGrids(), excelRow->RowClass()) : nullptr) {
        const DeclarationGrid& grid = *Grid(entry->grid);
        ValidateDeclarationExcelRow(VersionEntry(*entry, grid), grid, *excelRow);
    }
}

void TFrmBeyannameMuhSgk::DataImportProgress(ImportRows& rows, const TOnImportProgressDone& done)
{
    // The rows of one run come from one layout, and so go into one grid.
    const auto* first = rows.empty() ? nullptr : dynamic_cast<const MuhSgkExcelRow*>(rows.front().get());
    const DeclarationExcelGrid* entry =
        first ? FindExcelGridOfRowClass(MuhSgkExcelGrids(), first->RowClass()) : nullptr;
    if (!entry)
        return;
    DeclarationGrid& grid = *Grid(entry->grid);
    const DeclarationExcelGrid version = VersionEntry(*entry, grid);
    {
        // The rows' rules run once each, as their records are written, and the totals once when the hold ends.
        const TableUpdate update(grid.View());
        const RecordChangeHold hold(grid.View());
        ImportEachRow<MuhSgkExcelRow>(rows, done,
                                      [&](MuhSgkExcelRow& row) { WriteDeclarationExcelRow(version, grid, row); });
    }
    if (entry->grid == u"cxgrdtblvwVergiBildirimi") {
        VergiBildirimiSatirlariniYerlestir();
        TutarlariHesapla();
    }
}

} // namespace tavelmor
