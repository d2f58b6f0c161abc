#pragma once

// The rows that each grid of the VAT return takes from a spreadsheet: one table of the grids with the fields of their
// row classes (declarations/framework/grids/grid_excel_import.h).

#include "declarations/framework/grids/grid_excel_import.h"

#include <memory>
#include <vector>

namespace tavelmor {

class DeclarationGrid;

using Kdv1ExcelGrid = DeclarationExcelGrid;

/// The grids that take rows from a spreadsheet, in the order of the window; a field of a column that a version lacks
/// is no field of its sheet.
const std::vector<Kdv1ExcelGrid>& Kdv1ExcelGrids();
/// The grid's entry; null for one that takes no rows from a spreadsheet.
const Kdv1ExcelGrid* FindKdv1ExcelGrid(const QString& grid);

/// A row of any grid of the return.
struct Kdv1ExcelRow : DeclarationExcelRow {
    /// The entry of the grid whose layout made the row.
    const Kdv1ExcelGrid* Grid() const;
};

/// The layout of the grid's rows, titled and typed by the grid's columns.
std::shared_ptr<ImportLayout> Kdv1ExcelLayout(const Kdv1ExcelGrid& entry, const DeclarationGrid& grid);

/// The grid's check of one row, which leaves it in `dsInitial` or fails it with the reason.
void ValidateKdv1ExcelRow(const Kdv1ExcelGrid& entry, const DeclarationGrid& grid, Kdv1ExcelRow& row);

/// `WriteDeclarationExcelRow`.
void WriteKdv1ExcelRow(const Kdv1ExcelGrid& entry, DeclarationGrid& grid, const Kdv1ExcelRow& row);

} // namespace tavelmor
