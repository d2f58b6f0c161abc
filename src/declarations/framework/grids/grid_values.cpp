/*
 * Reads, writes and tests single cells by the value type of their column. Reading replaces null
 * with the type's default, while the test for a filled cell looks at the stored value, so an empty
 * number cell reads as 0 and still counts as not filled. The model takes the column before the
 * record, the reverse of the order used here.
 */
#include "declarations/framework/grids/grid_values.h"

#include "platform/dates.h"
#include "platform/table/table_column.h"
#include "platform/table/table_model.h"
#include "platform/turkish_text.h"

#include <algorithm>

namespace tavelmor {

namespace {

std::optional<Variant::Type> ValueTypeOf(const TableModel& grid, int column)
{
    return grid.ColumnAt(column).ValueType;
}

} // namespace

Variant GetGridValue(const TableModel& grid, int record, int column)
{
    const Variant value = grid.ValueAt(column, record);
    if (!value.IsNull())
        return value;
    switch (ValueTypeOf(grid, column).value_or(Variant::Type::Null)) {
    case Variant::Type::Text:
    case Variant::Type::Date:
    // An empty date cell reads as text, so a caller's `IsDate` is false for it.
    case Variant::Type::DateTime: return QString();
    case Variant::Type::Integer:
    case Variant::Type::Decimal:
    case Variant::Type::Double: return 0;
    case Variant::Type::Bool: return false;
    case Variant::Type::Null:
    case Variant::Type::Bytes: break;
    }
    return value;
}

void SetGridValue(TableModel& grid, int record, int column, const Variant& value)
{
    grid.SetValueAt(column, record, value);
}

bool IsGridValueFilled(const TableModel& grid, int record, int column)
{
    const Variant value = grid.ValueAt(column, record);
    if (value.IsNull())
        return false;
    switch (ValueTypeOf(grid, column).value_or(Variant::Type::Null)) {
    case Variant::Type::Text: return !value.AsString().isEmpty();
    case Variant::Type::Date:
    // A value not held as a date is taken as a serial day number; 0 and below count as empty.
    case Variant::Type::DateTime: return (value.IsDate() ? DateTimeToSerial(value.AsDateTime()) : value.AsDouble()) > 0;
    default: return true;
    }
}

std::optional<Variant> ChoiceNamed(const TableColumn& column, const QString& text)
{
    const QString named = text.trimmed();
    // Values are searched through before any name, so a text that is one choice's value and
    // another's name gives the former. Values must match exactly; among equal names the first in
    // the list wins.
    for (const CellChoice& choice : column.Items) {
        if (choice.value.AsString() == named)
            return choice.value;
    }
    const auto found = std::ranges::find_if(
        column.Items, [&](const CellChoice& choice) { return TurkishSameText(choice.text.Text().trimmed(), named); });
    return found == column.Items.end() ? std::nullopt : std::optional<Variant>(found->value);
}

} // namespace tavelmor
