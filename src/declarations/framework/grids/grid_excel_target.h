#pragma once

// What a declaration window does whose grids take a spreadsheet's rows through one table of grids
// (grid_excel_import.h): each grid's button opens the wizard on its layout, each row is checked as its grid checks
// it, and the rows of a run go into the grid of their layout, each record's rules running once and the totals once
// at the end. A family prepares a row before it is checked where it reads a cell its own way.

#include "declarations/framework/grids/grid_excel_import.h"
#include "ui/forms/data_import.h"

namespace tavelmor {

class TFrmBeyannameBase;

class DeclarationExcelTarget : public DataImportTarget {
public:
    /// The table outlives the window: a family keeps it for the process. `layout` makes the layout of the family's
    /// rows, under whose class the wizard keeps the family's templates.
    DeclarationExcelTarget(TFrmBeyannameBase& window, const std::vector<DeclarationExcelGrid>& grids,
                           std::shared_ptr<ImportLayout> (*layout)() = &ImportLayout::Of<DeclarationExcelRow>);

    /// The layout of a grid's sheet, its fields titled and typed by the grid's columns; raises `EDescriptorKey` for a
    /// grid that the table or the window lacks.
    std::shared_ptr<ImportLayout> ExcelLayout(const QString& grid);
    void ShowGridExcelImport(const QString& grid, const QString& fileName = {});
    void DataImportValidation(TBaseExcel& row) override;
    void DataImportProgress(ImportRows& rows, const TOnImportProgressDone& done) override;

protected:
    /// Before a row is checked; nothing in the base.
    virtual void PrepareExcelRow(const DeclarationExcelGrid& entry, DeclarationExcelRow& row);
    /// After the rows of a run are stored; nothing in the base.
    virtual void AfterExcelRows(const DeclarationExcelGrid& entry);

private:
    TFrmBeyannameBase& window_;
    const std::vector<DeclarationExcelGrid>& grids_;
    std::shared_ptr<ImportLayout> (*layout_)();
};

} // namespace tavelmor
