#pragma once

// The rows that a family's grids take from a spreadsheet, as one table: each grid with the fields of its row class,
// in the order in which a row's cells are written, and the check that a row passes before it is offered. A field is
// titled with its column's caption and read in its column's type.

#include "ui/excel/import_row.h"

#include <memory>
#include <optional>
#include <vector>

namespace tavelmor {

class DeclarationGrid;
struct TableColumn;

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
    /// The sheet's heading of the field where it is not the column's caption; none: the caption.
    Message title = {};
    /// How the sheet's cell is read where the row's field is not read as its column is, as a whole number for a
    /// column that holds a count as its text: a cell that cannot be read so fails in the preview.
    std::optional<CellType> type = {};
    /// Its text is refused where typing into its column refuses it, as `DeclarationExcelGrid::asTyped` refuses all of
    /// a grid's: a field that the file's checks do not look at again, in a grid whose others they do.
    bool asTyped = false;
};

struct DeclarationExcelGrid {
    QString grid;
    /// What its import templates are kept under.
    QString rowClass;
    ExcelCheck check;
    std::vector<ExcelField> fields;
    /// Cells that every imported record gets after its fields, as a row added by its button does.
    std::vector<std::pair<QString, Decimal>> fixed = {};
    /// The names of the fields in the order in which the wizard lists them, where it is not that of their writing;
    /// empty: that order.
    std::vector<QString> listed = {};
    /// Its texts are refused where typing into their columns refuses them: longer than the column holds, or of another
    /// form than its mask. For a family whose file's checks do not look at them again.
    bool asTyped = false;
    /// Its numbers below zero are refused where typing into their columns takes no sign, as the family's sums leave
    /// them out while its file would list them.
    bool belowZeroAsTyped = false;
};

/// The entry of the grid, or of the row class; null for none.
const DeclarationExcelGrid* FindExcelGrid(const std::vector<DeclarationExcelGrid>& grids, const QString& grid);
const DeclarationExcelGrid* FindExcelGridOfRowClass(const std::vector<DeclarationExcelGrid>& grids,
                                                    const QString& rowClass);

/// A row of any grid: its values in the order of its fields.
struct DeclarationExcelRow : TFormExcelData {
    std::vector<Variant> values;
    const Variant& Value(int field) const;
    /// The row class of the layout that made it; empty without one.
    QString RowClass() const;
    static ImportColumns Columns() { return {}; }
};

/// Gives `layout`, made for a row class derived from `DeclarationExcelRow`, the entry's row class and fields, titled
/// and typed by the grid's columns.
std::shared_ptr<ImportLayout> DeclarationExcelLayout(std::shared_ptr<ImportLayout> layout,
                                                     const DeclarationExcelGrid& entry, const DeclarationGrid& grid);

/// The grid's check of one row, which leaves it in `dsInitial` or fails it with the reason.
void ValidateDeclarationExcelRow(const DeclarationExcelGrid& entry, const DeclarationGrid& grid,
                                 DeclarationExcelRow& row);

/// Raises, in the words of typing it, for a sheet's number below zero where typing into the column takes no sign (an
/// amount, a rate, a count); any other value passes.
void RefuseBelowZeroAsTyped(const TableColumn& column, const Variant& value);

/// Appends a record for the row and writes its cells in the order of the fields, each rule of the record running
/// once (`DeclarationGrid::WriteRecord`), inside the caller's `RecordChangeHold`. A code that a lookup column lacks
/// raises message 3200; a row that raises leaves no record behind.
void WriteDeclarationExcelRow(const DeclarationExcelGrid& entry, DeclarationGrid& grid, const DeclarationExcelRow& row);

} // namespace tavelmor
