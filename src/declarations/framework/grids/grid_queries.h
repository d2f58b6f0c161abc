#pragma once

// What declaration code asks of a whole grid before it writes its file: totals, whether a code occurs or is unique,
// how two columns compare, and whether cells are left empty. Cells are read with `GetGridValue`, so an empty cell is
// its column type's default; records go from the first to the last, columns by their index.

#include "platform/decimal.h"

#include <QString>

class QWidget;

namespace tavelmor {

class TableModel;
class TableView;

/// The sum of the column's values that are greater than 0: negative amounts are never added.
Decimal CalculateSummuryOfColumn(const TableModel& grid, int column);
/// The same over the records whose `filterColumn` cell equals `filterValue`.
Decimal CalculateSummuryOfColumnByFilter(const TableModel& grid, int column, int filterColumn,
                                         const QString& filterValue);
/// Whether the cell equals the text: a number cell by value, a date by the day the text gives, a check by its truth,
/// a text as it stands.
bool GridCellEquals(const TableModel& grid, int record, int column, const QString& value);
/// Whether some record's cell of the column equals `value`.
bool HasColumnParamValue(const TableModel& grid, int column, const QString& value);
/// The `secondColumn` cell, as text, of the first record whose `column` cell equals `value`; empty when none does.
QString GetColumnValueByParamColValue(const TableModel& grid, int column, const QString& value, int secondColumn);

/// How `IsCorrectCompareFor2Column` compares the first cell with the second.
enum class ColumnComparison { Greater = 0, Equal = 1, Less = 2 };
/// Whether at least one record's cells satisfy the comparison; false for an empty grid. A text that reads as a
/// number or a date is compared with a number or a date by its value.
bool IsCorrectCompareFor2Column(const TableModel& grid, int column1, ColumnComparison condition, int column2);
/// Whether no two records hold equal values in the column.
bool IsValidUniqueColumn(int column, const TableModel& grid);
/// Whether some cell of some record is not filled (`IsGridValueFilled`), over all columns.
bool HasEmptyColumn(const TableModel& grid);
/// Whether the grid has no record, or a cell left empty.
bool IsTableEmpty(const TableModel& grid);

/// Places the control under the column, as wide as it: its left is the grid's plus the indicator's and the widths of
/// the visible columns shown before it. A hidden column leaves the control where it is. The control must not lie in a
/// layout, which would place it again.
void SetControlLeftToColumn(QWidget& control, const TableView& grid, int column);

} // namespace tavelmor
