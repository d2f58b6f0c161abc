#pragma once

// The rows that each grid of the VAT return takes from a spreadsheet: one table of the grids with the fields of their
// row classes, in the order in which a row's cells are written, and the check that a row passes before it is offered.
// A field is titled with its column's caption and read in its column's type.

#include "ui/excel/import_row.h"

#include <memory>
#include <vector>

namespace tavelmor {

class DeclarationGrid;

/// The check of a grid's rows before they are imported.
struct ExcelCheck {
    enum Kind { None, Code, Identity };
    Kind kind = None;
    /// Of `Code`: the code list that the field's text must be a code of, when it is not empty.
    QString list;
    /// The field checked; of `Identity` the identity number, with the tax number in `second`.
    QString first;
    QString second;
};

struct ExcelField {
    QString name;
    QString column;
    ImportColumnUse use = RequiredColumn;
};

struct Kdv1ExcelGrid {
    QString grid;
    /// What its import templates are kept under.
    QString rowClass;
    ExcelCheck check;
    std::vector<ExcelField> fields;
    /// Cells that every imported record gets after its fields, as a row added by its button does.
    std::vector<std::pair<QString, Decimal>> fixed = {};
};

/// The grids of version 37 that take rows from a spreadsheet, in the order of the window.
const std::vector<Kdv1ExcelGrid>& Kdv1ExcelGrids();
/// The grid's entry; null for one that takes no rows from a spreadsheet.
const Kdv1ExcelGrid* FindKdv1ExcelGrid(const QString& grid);

/// A row of any grid: its values in the order of its fields.
struct Kdv1ExcelRow : TFormExcelData {
    std::vector<Variant> values;
    const Variant& Value(int field) const;
    /// The entry of the grid whose layout made the row.
    const Kdv1ExcelGrid* Grid() const;
    static ImportColumns Columns() { return {}; }
};

/// The layout of the grid's rows, titled and typed by the grid's columns.
std::shared_ptr<ImportLayout> Kdv1ExcelLayout(const Kdv1ExcelGrid& entry, const DeclarationGrid& grid);

/// The grid's check of one row, which leaves it in `dsInitial` or fails it with the reason.
void ValidateKdv1ExcelRow(const Kdv1ExcelGrid& entry, const DeclarationGrid& grid, Kdv1ExcelRow& row);

/// Appends a record for the row and writes its cells in the order of the fields, each rule of the record running
/// once (`DeclarationGrid::WriteRecord`), inside the caller's `RecordChangeHold`. A code that a lookup column lacks
/// raises message 3200; a row that raises leaves no record behind.
void WriteKdv1ExcelRow(const Kdv1ExcelGrid& entry, DeclarationGrid& grid, const Kdv1ExcelRow& row);

} // namespace tavelmor
