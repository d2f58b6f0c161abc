/*
 * Answers questions about a grid by walking its records and reading cells through `GetGridValue`,
 * so that empty cells take part as their column's default. The filtered sum and the two lookups by
 * value share `GridCellEquals`, while the comparison of two columns has its own rule for a text
 * beside a number or a date. The check for empty cells asks `IsGridValueFilled` instead, since a
 * default would hide that a cell is empty. Nothing is kept between calls, and the grid is not
 * changed.
 */
#include "declarations/framework/grids/grid_queries.h"

#include "declarations/framework/grids/grid_values.h"
#include "platform/formats.h"
#include "platform/table/table_view.h"

#include <QWidget>

#include <algorithm>
#include <optional>
#include <vector>

namespace tavelmor {

namespace {

// Zero and negative values leave the total as it is: 100, -30 and 50 give 150.
void AddPositive(Decimal& total, const Variant& value)
{
    // A column without a value type still gives null here, as it has no default.
    if (value.IsNull())
        return;
    // A text that is no number raises, as it cannot be told from an amount typed wrong.
    if (const Decimal number = value.AsDecimal(); number > Decimal())
        total += number;
}

/// Two cells in the order of their values. A number or a date beside a text that reads as one is compared as such,
/// as a typed "100" in a text column stands to an amount of 50; the fixed order of the kinds, in which every number
/// comes before every text, is left for what cannot be read so.
int CompareCells(const Variant& first, const Variant& second)
{
    // Reads `text` in the kind of `typed`. No result means that the pair does not fit this way
    // round or that the text cannot be read so, and the caller goes on to its next attempt.
    const auto read = [](const Variant& typed, const Variant& text) -> std::optional<Variant> {
        if (!text.IsText())
            return std::nullopt;
        if (typed.IsNumber()) {
            if (const std::optional<Decimal> number = ParseNumber(text.AsString().trimmed()))
                return Variant(*number);
        } else if (typed.IsDate()) {
            if (const QDateTime moment = ParseDateTime(text.AsString().trimmed()); moment.isValid())
                return Variant(moment);
        }
        return std::nullopt;
    };
    if (const std::optional<Variant> secondValue = read(first, second))
        return Variant::Compare(first, *secondValue);
    // The operands keep their places, so the sign still tells how the first stands to the second:
    // the text "20" against 50 comes out as less, where the order of the kinds would make it
    // greater.
    if (const std::optional<Variant> firstValue = read(second, first))
        return Variant::Compare(*firstValue, second);
    return Variant::Compare(first, second);
}

} // namespace

Decimal CalculateSummuryOfColumn(const TableModel& grid, int column)
{
    Decimal total;
    for (int record = 0; record < grid.RecordCount(); ++record)
        AddPositive(total, GetGridValue(grid, record, column));
    return total;
}

Decimal CalculateSummuryOfColumnByFilter(const TableModel& grid, int column, int filterColumn,
                                         const QString& filterValue)
{
    Decimal total;
    for (int record = 0; record < grid.RecordCount(); ++record) {
        // The filter is asked first, so a text that is no number raises only in a record that
        // matches.
        if (GridCellEquals(grid, record, filterColumn, filterValue))
            AddPositive(total, GetGridValue(grid, record, column));
    }
    return total;
}

bool GridCellEquals(const TableModel& grid, int record, int column, const QString& value)
{
    const Variant cell = GetGridValue(grid, record, column);
    if (cell.IsNumber()) {
        // An empty cell of a number column has become 0 by now and so equals "0"; a text that
        // cannot be read as a number equals no number cell.
        const std::optional<Decimal> number = ParseNumber(value);
        return number && Variant::Compare(cell, *number) == 0;
    }
    if (cell.IsDate()) {
        const QDateTime moment = ParseDateTime(value);
        // Whole moments are compared, so a time of day in the cell counts too.
        return moment.isValid() && cell.AsDateTime() == moment;
    }
    if (cell.GetType() == Variant::Type::Bool)
        return cell.AsBool() == Variant(value).AsBool();
    // An empty cell of a text or date column arrives as the empty text and equals an empty
    // `value`; a cell still null equals nothing.
    return !cell.IsNull() && cell.AsString() == value;
}

bool HasColumnParamValue(const TableModel& grid, int column, const QString& value)
{
    for (int record = 0; record < grid.RecordCount(); ++record) {
        if (GridCellEquals(grid, record, column, value))
            return true;
    }
    return false;
}

QString GetColumnValueByParamColValue(const TableModel& grid, int column, const QString& value, int secondColumn)
{
    for (int record = 0; record < grid.RecordCount(); ++record) {
        // The search ends at the first match even if its second cell is empty, so an empty result
        // does not prove that `value` is absent; `HasColumnParamValue` tells the two apart.
        if (GridCellEquals(grid, record, column, value))
            return GetGridValue(grid, record, secondColumn).AsString();
    }
    return {};
}

bool IsCorrectCompareFor2Column(const TableModel& grid, int column1, ColumnComparison condition, int column2)
{
    for (int record = 0; record < grid.RecordCount(); ++record) {
        // One record is enough: with the pairs 5/5 and 7/3, both Equal and Greater give true. To
        // learn that a condition holds throughout, ask for its opposites and expect false.
        const int order = CompareCells(GetGridValue(grid, record, column1), GetGridValue(grid, record, column2));
        if ((condition == ColumnComparison::Greater && order > 0) ||
            (condition == ColumnComparison::Equal && order == 0) || (condition == ColumnComparison::Less && order < 0))
            return true;
    }
    return false;
}

bool IsValidUniqueColumn(int column, const TableModel& grid)
{
    std::vector<Variant> values;
    for (int record = 0; record < grid.RecordCount(); ++record)
        values.push_back(GetGridValue(grid, record, column));
    // Sorting puts equal values side by side, so comparing neighbours finds a repeat: 3, 1, 3
    // becomes 1, 3, 3. Empty cells count with their defaults, so two empty cells of a number
    // column, or an empty one and a 0, are a repeat.
    std::ranges::sort(values, [](const Variant& a, const Variant& b) { return Variant::Compare(a, b) < 0; });
    return std::ranges::adjacent_find(values) == values.end();
}

bool HasEmptyColumn(const TableModel& grid)
{
    for (int record = 0; record < grid.RecordCount(); ++record) {
        for (int column = 0; column < grid.ColumnCount(); ++column) {
            // Columns are not filtered here, so a single one that may stay blank makes the answer
            // true.
            if (!IsGridValueFilled(grid, record, column))
                return true;
        }
    }
    return false;
}

bool IsTableEmpty(const TableModel& grid)
{
    // The count is tested by itself because `HasEmptyColumn` finds nothing in a grid without
    // records.
    return grid.RecordCount() == 0 || HasEmptyColumn(grid);
}

void SetControlLeftToColumn(QWidget& control, const TableView& grid, int column)
{
    const QRect title = grid.TitleRect(column);
    if (title.isEmpty())
        return;
    // The control and the grid may have different parents, so the position goes through screen
    // coordinates; a control without a parent is placed in those directly.
    const QPoint global = grid.mapToGlobal(title.topLeft());
    const QPoint left = control.parentWidget() ? control.parentWidget()->mapFromGlobal(global) : global;
    control.setGeometry(left.x(), control.y(), title.width(), control.height());
}

} // namespace tavelmor
