#pragma once

// The value types by which tables of columns name what a typed grid column holds.

#include "platform/table/table_column.h"

#include <optional>

namespace tavelmor {

/// "String", "Integer", "Float" (held as `Decimal`), "DateTime" and "Boolean", compared exactly; none for any other.
std::optional<Variant::Type> ValueTypeOfName(const QString& name);
/// The name of a column's `ValueType`; empty for a column without one.
QString NameOfValueType(const std::optional<Variant::Type>& type);

/// A column that holds values of the named type: `TypedColumn("MATRAH", 3301, "Float")`. Raises for an unknown name.
TableColumn TypedColumn(QString field, Caption title, const QString& valueType);

} // namespace tavelmor
