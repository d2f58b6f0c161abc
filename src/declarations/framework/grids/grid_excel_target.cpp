/*
 * Carries spreadsheet rows into a declaration window's grids. A layout is found by the grid's name
 * and takes on the row class of its table entry; validation and the run later find the same entry
 * through that class. Each row is prepared and checked by itself, then the run writes its rows
 * into one grid, chosen by the first of them. The window and the table are held by reference, so
 * both must stay alive as long as this object is used.
 */
#include "declarations/framework/grids/grid_excel_target.h"

#include "declarations/framework/declaration_form.h"
#include "declarations/framework/grids/declaration_grid.h"
#include "platform/table/table_view.h"

namespace tavelmor {

DeclarationExcelTarget::DeclarationExcelTarget(TFrmBeyannameBase& window,
                                               const std::vector<DeclarationExcelGrid>& grids,
                                               std::shared_ptr<ImportLayout> (*layout)())
    : DataImportTarget(static_cast<TBasisKovForm&>(window)), window_(window), grids_(grids), layout_(layout)
{
}

std::shared_ptr<ImportLayout> DeclarationExcelTarget::ExcelLayout(const QString& name)
{
    const DeclarationExcelGrid* entry = FindExcelGrid(grids_, name);
    DeclarationGrid* grid = window_.Grid(name);
    if (!entry || !grid)
        throw EDescriptorKey(name);
    return DeclarationExcelLayout(layout_(), *entry, *grid);
}

void DeclarationExcelTarget::ShowGridExcelImport(const QString& name, const QString& fileName)
{
    ShowExcelImport(ExcelLayout(name), fileName);
}

void DeclarationExcelTarget::DataImportValidation(TBaseExcel& row)
{
    DataImportTarget::DataImportValidation(row);
    auto* excelRow = dynamic_cast<DeclarationExcelRow*>(&row);
    // A row of another type, or of a class that the table lacks, keeps the base's result alone.
    const DeclarationExcelGrid* entry = excelRow ? FindExcelGridOfRowClass(grids_, excelRow->RowClass()) : nullptr;
    if (!entry)
        return;
    // Prepared first, so that the check reads the values as the family has changed them.
    PrepareExcelRow(*entry, *excelRow);
    // The check begins by setting `dsInitial`, so a status set in `PrepareExcelRow` does not last;
    // a failure has to follow from the row's values.
    ValidateDeclarationExcelRow(*entry, *window_.Grid(entry->grid), *excelRow);
}

void DeclarationExcelTarget::DataImportProgress(ImportRows& rows, const TOnImportProgressDone& done)
{
    // The rows of one run come from one layout, and so go into one grid.
    const auto* first = rows.empty() ? nullptr : dynamic_cast<const DeclarationExcelRow*>(rows.front().get());
    const DeclarationExcelGrid* entry = first ? FindExcelGridOfRowClass(grids_, first->RowClass()) : nullptr;
    if (!entry)
        return;
    DeclarationGrid& grid = *window_.Grid(entry->grid);
    {
        // Both guards end with this block, the hold first, so `AfterExcelRows` runs when neither
        // is in force any longer.
        const TableUpdate update(grid.View());
        const RecordChangeHold hold(grid.View());
        ImportEachRow<DeclarationExcelRow>(
            rows, done, [&](DeclarationExcelRow& row) { WriteDeclarationExcelRow(*entry, grid, row); });
    }
    AfterExcelRows(*entry);
}

void DeclarationExcelTarget::PrepareExcelRow(const DeclarationExcelGrid&, DeclarationExcelRow&) {}

void DeclarationExcelTarget::AfterExcelRows(const DeclarationExcelGrid&) {}

} // namespace tavelmor
