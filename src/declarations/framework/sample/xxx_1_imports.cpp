#include "declarations/framework/sample/xxx_1.h"
#include "platform/errors.h"
#include "platform/table/table_view.h"

#include <unordered_map>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message Aciklama{541};
constexpr Message CariDonem{801};
constexpr Message VergiKimlikNo{3213};
constexpr Message KazancSekli{3214};
constexpr Message PayOrani{3215};
constexpr Message Unvan{3216};
constexpr Message GecersizDeger{3695};
} // namespace msg

} // namespace

ImportColumns TGelirVergisiExcelData::Columns()
{
    using Row = TGelirVergisiExcelData;
    return {{"FExAciklama", &Row::FExAciklama, msg::Aciklama, {}, OptionalColumn},
            {"FExCariDonem", &Row::FExCariDonem, msg::CariDonem, {}, RequiredColumn, ndstTutar}};
}

ImportColumns TMukOrtakFirmalariExcelData::Columns()
{
    using Row = TMukOrtakFirmalariExcelData;
    return {{"FExVergiKimlikNo", &Row::FExVergiKimlikNo, msg::VergiKimlikNo},
            {"FExUnvan", &Row::FExUnvan, msg::Unvan},
            {"FExKazancSekli", &Row::FExKazancSekli, msg::KazancSekli},
            {"FExPayOrani", &Row::FExPayOrani, msg::PayOrani, {}, RequiredColumn, ndstTutar}};
}

void TFrmBeyannameXXX_1::DataImportValidation(TBaseExcel& row)
{
    try {
        DataImportTarget::DataImportValidation(row);
    } catch (const Exception&) {
        row.SetStatus(dsFail, msg::GecersizDeger);
    }
}

void TFrmBeyannameXXX_1::DataImportProgress(ImportRows& rows, const TOnImportProgressDone& done)
{
    if (rows.empty())
        return;
    if (dynamic_cast<const TGelirVergisiExcelData*>(rows.front().get())) {
        // The lines stay as they are; a sheet's amounts fill them in order, and rows beyond the last line are taken
        // without effect.
        std::unordered_map<const TBaseExcel*, int> positions;
        for (int index = 0; index < int(rows.size()); ++index)
            positions[rows[index].get()] = index;
        const TableUpdate update(cxgrdGelirTablosu);
        ImportEachRow<TGelirVergisiExcelData>(
            rows, done,
            [&](TGelirVergisiExcelData& row) {
                const int record = positions.at(&row);
                if (record >= 0 && record < cxgrdGelirTablosu.RecordCount())
                    cxgrdGelirTablosu.SetValueAt("clGelTabCariDonem", record, row.FExCariDonem);
            },
            AfterFailedRow::Continue);
        return;
    }
    const TableUpdate update(cxgrdMukOrtakFirmalari);
    ImportEachRow<TMukOrtakFirmalariExcelData>(
        rows, done,
        [this](TMukOrtakFirmalariExcelData& row) {
            TableView& grid = cxgrdMukOrtakFirmalari;
            const int record = grid.AppendRecord();
            grid.SetValueAt("clMukOrtakVergiNo", record, row.FExVergiKimlikNo);
            grid.SetValueAt("clMukOrtakUnvan", record, row.FExUnvan);
            grid.SetValueAt("clMukOrtakKazancTesSek", record, row.FExKazancSekli);
            grid.SetValueAt("clMukOrtakPayOrani", record, row.FExPayOrani);
        },
        AfterFailedRow::Continue);
}

} // namespace tavelmor
