#pragma once

// How declaration code reads and writes the cells of its grids: by record and column index, both from 0, with the
// value type of the column deciding what an empty cell reads as and whether a cell counts as entered.

#include "platform/variant.h"

#include <optional>

namespace tavelmor {

struct TableColumn;
class TableModel;

/// The cell's value; an empty (null) cell gives its column type's default: the empty text for "String" and
/// "DateTime", 0 for "Integer" and "Float", false for "Boolean", and null still for a column without a type.
Variant GetGridValue(const TableModel& grid, int record, int column);
/// Writes the cell, which converts the value to its column's type and raises when it cannot; null empties it.
void SetGridValue(TableModel& grid, int record, int column, const Variant& value);
/// Whether the cell holds a value that counts as entered: not null; for "String" not the empty text, for "DateTime"
/// a day after 30.12.1899. A number holding 0 counts.
bool IsGridValueFilled(const TableModel& grid, int record, int column);
/// The value of the column's choice that the text names, by that value or by the name that the column shows for it,
/// as typing the name does (trimmed, in Turkish whatever its case); none for any other text.
std::optional<Variant> ChoiceNamed(const TableColumn& column, const QString& text);

} // namespace tavelmor
