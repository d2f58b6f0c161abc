#pragma once

#include "platform/variant.h"
#include "ui/excel/import_row.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace tavelmor {

/// A row of a grid's workbook as the import reads it: the layout's new row with the values given by field name.
inline std::unique_ptr<TBaseExcel> LayoutRow(ImportLayout& layout, const std::map<QString, Variant>& values)
{
    std::unique_ptr<TBaseExcel> row = layout.NewRow();
    for (const TKovFieldProperties& field : layout.Columns) {
        if (const auto found = values.find(field.Name); found != values.end())
            field.Set(*row, found->second);
    }
    return row;
}

/// Imports the rows of a sheet into a grid of a declaration's window, each checked first as the window checks it.
template <class Form>
void ImportSheet(Form& window, const QString& grid, const std::vector<std::map<QString, Variant>>& sheet)
{
    const std::shared_ptr<ImportLayout> layout = window.ExcelLayout(grid);
    ImportRows rows;
    for (const auto& values : sheet) {
        std::unique_ptr<TBaseExcel> row = LayoutRow(*layout, values);
        window.DataImportValidation(*row);
        rows.push_back(std::move(row));
    }
    window.RunDataImport(rows);
}

} // namespace tavelmor
