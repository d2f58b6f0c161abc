#pragma once

#include "declarations/framework/grids/grid_excel_import.h"
#include "declarations/framework/version_descriptor.h"
#include "platform/variant.h"
#include "ui/excel/import_row.h"

#include <QString>

#include <gtest/gtest.h>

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

/// Each field of a family's sheets takes a column of its grid in the version; with `everyGrid`, the sheets are as
/// many as the version's grids.
inline void ExpectSheetsFit(const std::vector<DeclarationExcelGrid>& sheets, const VersionDescriptor& version,
                            bool everyGrid)
{
    SCOPED_TRACE(version.surum.toStdString());
    if (everyGrid)
        ASSERT_EQ(sheets.size(), version.grids.size());
    for (const DeclarationExcelGrid& entry : sheets) {
        const GridRow* grid = version.grids.Find(entry.grid);
        ASSERT_TRUE(grid) << entry.grid.toStdString();
        for (const ExcelField& field : entry.fields)
            EXPECT_TRUE(grid->columns.Find(field.column))
                << entry.grid.toStdString() << " " << field.column.toStdString();
    }
}

/// Imports the rows of a sheet into a grid of a declaration's window, each checked first as the window checks it, and
/// gives them back with the status that each was left with.
template <class Form>
ImportRows ImportSheet(Form& window, const QString& grid, const std::vector<std::map<QString, Variant>>& sheet)
{
    const std::shared_ptr<ImportLayout> layout = window.ExcelLayout(grid);
    ImportRows rows;
    for (const auto& values : sheet) {
        std::unique_ptr<TBaseExcel> row = LayoutRow(*layout, values);
        window.DataImportValidation(*row);
        rows.push_back(std::move(row));
    }
    window.RunDataImport(rows);
    return rows;
}

} // namespace tavelmor
