#include "declarations/framework/sample/xxx_1.h"
#include "platform/errors.h"
#include "platform/table/cell_format.h"
#include "platform/table/table_view.h"
#include "platform/turkish_text.h"

#include <QHash>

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

/// The heading under which a spreadsheet column of the annex grids is known, by the name of its field.
QString ReferenceName(const QString& field)
{
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> read;
        for (const QString& line : ReadTextFile(":/declarations/framework/sample/import_columns.tsv").split(u'\n')) {
            const QStringList parts = line.split(u'\t');
            if (parts.size() == 2 && !line.startsWith(u'#'))
                read.insert(parts[0], parts[1]);
        }
        return read;
    }();
    const auto name = names.constFind(field);
    if (name == names.cend())
        throw std::logic_error("no reference name for import column " + field.toStdString());
    return *name;
}

} // namespace

ImportColumns TGelirVergisiExcelData::Columns()
{
    using Row = TGelirVergisiExcelData;
    return {
        {"FExAciklama", &Row::FExAciklama, msg::Aciklama, ReferenceName("FExAciklama"), OptionalColumn},
        {"FExCariDonem", &Row::FExCariDonem, msg::CariDonem, ReferenceName("FExCariDonem"), RequiredColumn, ndstTutar}};
}

ImportColumns TMukOrtakFirmalariExcelData::Columns()
{
    using Row = TMukOrtakFirmalariExcelData;
    return {{"FExVergiKimlikNo", &Row::FExVergiKimlikNo, msg::VergiKimlikNo, ReferenceName("FExVergiKimlikNo")},
            {"FExUnvan", &Row::FExUnvan, msg::Unvan, ReferenceName("FExUnvan")},
            {"FExKazancSekli", &Row::FExKazancSekli, msg::KazancSekli, ReferenceName("FExKazancSekli")},
            {"FExPayOrani", &Row::FExPayOrani, msg::PayOrani, ReferenceName("FExPayOrani"), RequiredColumn, ndstTutar}};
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
        // without effect. A row of a sheet fills the line of its place there, which neither a blank row above it nor
        // a row deleted before the import moves; a row typed in, that of its place among the rows.
        std::unordered_map<const TBaseExcel*, int> positions;
        for (int index = 0; index < int(rows.size()); ++index)
            positions[rows[index].get()] = rows[index]->SheetRow >= 0 ? rows[index]->SheetRow : index;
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
            // The tax number is taken as typing takes it: digits, their leading zeros kept; a sheet's letters among
            // them are refused in the typing's words.
            const Variant vergiNo = CellFormat(grid.ColumnAt("clMukOrtakVergiNo"), CellType::Text, NumberDisplay())
                                        .Parse(row.FExVergiKimlikNo);
            const int record = grid.AppendRecord();
            try {
                grid.SetValueAt("clMukOrtakVergiNo", record, vergiNo);
                grid.SetValueAt("clMukOrtakUnvan", record, row.FExUnvan);
                grid.SetValueAt("clMukOrtakKazancTesSek", record, row.FExKazancSekli);
                grid.SetValueAt("clMukOrtakPayOrani", record, row.FExPayOrani);
            } catch (...) {
                // A partner is imported whole or not at all: a refused row leaves no empty partner in the annex.
                grid.RemoveRecord(record);
                throw;
            }
        },
        AfterFailedRow::Continue);
}

} // namespace tavelmor
