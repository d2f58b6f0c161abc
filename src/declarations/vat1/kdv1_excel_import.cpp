#include "declarations/vat1/kdv1_excel_import.h"

#include "declarations/framework/declaration_engine.h"
#include "declarations/framework/grids/declaration_grid.h"
#include "platform/errors.h"
#include "platform/table/table_view.h"

#include <algorithm>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message GecersizDeger{3695};
} // namespace msg

/// The share of each ticket sold that goes to the air force, which a new row of its table starts with.
constexpr Decimal kBiletBasinaPay = 0.05_d;

const ColumnRow& ColumnOf(const DeclarationGrid& grid, const QString& column)
{
    return grid.Row().columns.Rows().at(grid.ColumnIndex(column));
}

/// How a sheet's cell is read for the column: numbers and dates as such, every other kind as its text, so that a
/// code or an identity number keeps its leading zeros.
CellType CellTypeOfColumn(const ColumnRow& column)
{
    switch (column.kind) {
    case ValueKind::Amount:
    case ValueKind::Rate:
    case ValueKind::Quantity: return CellType::Number;
    case ValueKind::Date: return CellType::Date;
    case ValueKind::Check: return CellType::Check;
    default: return CellType::Auto;
    }
}

int FieldIndex(const Kdv1ExcelGrid& entry, const QString& name)
{
    const auto found = std::ranges::find(entry.fields, name, &ExcelField::name);
    if (found == entry.fields.end())
        RaiseDescriptorKey(name);
    return int(found - entry.fields.begin());
}

QString TextOf(const Kdv1ExcelRow& row, int field)
{
    const Variant& value = row.Value(field);
    return value.IsNull() ? QString() : value.AsString();
}

} // namespace

const std::vector<Kdv1ExcelGrid>& Kdv1ExcelGrids()
{
    static const std::vector<Kdv1ExcelGrid> grids = {
    {"cxgrdtblvwTevUyglnmynIslmlr",
     "TTevUyglnmynIslmlrExcelData",
     {},
     {
         {"ExMatrah", "clTevUyglnmynIslmlrMatrah"},
         {"ExKdvOrani", "clTevUyglnmynIslmlrKDVOrani"},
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
     }},
    {"cxgrdtblvwIstBagliTamTev",
     "TIstBagliTamTevExcelData",
     {.kind = ExcelCheck::Identity, .first = "ExlIstBagliTamTevtxtIBTTK_Ek_TcKn", .second = "ExlIstBagliTamTevtxtIBTTK_Ek_VKN"},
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
     }},
    };
    return grids;
}

const Kdv1ExcelGrid* FindKdv1ExcelGrid(const QString& grid)
{
    const auto& grids = Kdv1ExcelGrids();
    const auto found = std::ranges::find(grids, grid, &Kdv1ExcelGrid::grid);
    return found == grids.end() ? nullptr : &*found;
}

const Variant& Kdv1ExcelRow::Value(int field) const
{
    static const Variant none;
    return field < int(values.size()) ? values[field] : none;
}

const Kdv1ExcelGrid* Kdv1ExcelRow::Grid() const
{
    if (!layout_)
        return nullptr;
    const auto& grids = Kdv1ExcelGrids();
    const auto found = std::ranges::find(grids, layout_->RowClass, &Kdv1ExcelGrid::rowClass);
    return found == grids.end() ? nullptr : &*found;
}

std::shared_ptr<ImportLayout> Kdv1ExcelLayout(const Kdv1ExcelGrid& entry, const DeclarationGrid& grid)
{
    auto layout = ImportLayout::Of<Kdv1ExcelRow>();
    layout->RowClass = entry.rowClass;
    for (int index = 0; index < int(entry.fields.size()); ++index) {
        const ExcelField& field = entry.fields[index];
        // A column that the version has dropped takes no field of the sheet.
        if (!grid.Row().columns.Find(field.column))
            continue;
        const ColumnRow& column = ColumnOf(grid, field.column);
        layout->Columns.emplace_back(
            field.name, CellTypeOfColumn(column),
            [index](const TBaseExcel& row) { return static_cast<const Kdv1ExcelRow&>(row).Value(index); },
            [index](TBaseExcel& row, const Variant& value) {
                auto& values = static_cast<Kdv1ExcelRow&>(row).values;
                if (int(values.size()) <= index)
                    values.resize(index + 1);
                values[index] = value;
            },
            column.caption, QString(), field.use,
            column.kind == ValueKind::Amount ? ndstTutar : column.kind == ValueKind::Rate ? ndstOran : ndstNone);
    }
    return layout;
}

void ValidateKdv1ExcelRow(const Kdv1ExcelGrid& entry, const DeclarationGrid& grid, Kdv1ExcelRow& row)
{
    try {
        row.SetStatus(dsInitial);
        switch (entry.check.kind) {
        case ExcelCheck::None: break;
        case ExcelCheck::Code: {
            const QString code = TextOf(row, FieldIndex(entry, entry.check.first));
            if (const std::optional<Caption> error = grid.RehberGetDisplayText(entry.check.list, code))
                row.SetStatus(dsFail, *error);
            break;
        }
        case ExcelCheck::Identity: {
            const QString error = ValidateTcVknExcel(TextOf(row, FieldIndex(entry, entry.check.first)),
                                                     TextOf(row, FieldIndex(entry, entry.check.second)));
            if (!error.isEmpty())
                row.SetStatus(dsFail, Caption(error));
            break;
        }
        }
    } catch (const Exception&) {
        row.SetStatus(dsFail, msg::GecersizDeger);
    }
}

void WriteKdv1ExcelRow(const Kdv1ExcelGrid& entry, DeclarationGrid& grid, const Kdv1ExcelRow& row)
{
    TableView& view = grid.View();
    std::vector<std::pair<int, Variant>> cells;
    for (int index = 0; index < int(entry.fields.size()); ++index) {
        if (grid.Row().columns.Find(entry.fields[index].column))
            cells.emplace_back(grid.ColumnIndex(entry.fields[index].column), row.Value(index));
    }
    for (const auto& [column, value] : entry.fixed)
        cells.emplace_back(grid.ColumnIndex(column), value);
    const int record = view.AppendRecord();
    try {
        grid.WriteRecord(record, cells, true);
    } catch (...) {
        // A row is imported whole or not at all.
        view.RemoveRecord(record);
        throw;
    }
}

} // namespace tavelmor
