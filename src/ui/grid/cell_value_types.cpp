/*
 * Translates both ways between the type names that column tables use and the value types of
 * `Variant`, through one list of pairs, so the two directions cannot disagree. `TypedColumn`
 * builds on the lookup by name and gives the found type to a new column.
 */
#include "ui/grid/cell_value_types.h"

#include "platform/errors.h"

#include <array>
#include <utility>

namespace tavelmor {

namespace {

constexpr std::array<std::pair<const char*, Variant::Type>, 5> kValueTypes = {{
    {"String", Variant::Type::Text},
    {"Integer", Variant::Type::Integer},
    {"Float", Variant::Type::Decimal},
    {"DateTime", Variant::Type::DateTime},
    {"Boolean", Variant::Type::Bool},
}};

} // namespace

std::optional<Variant::Type> ValueTypeOfName(const QString& name)
{
    for (const auto& [typeName, type] : kValueTypes) {
        if (name == QLatin1String(typeName))
            return type;
    }
    return std::nullopt;
}

QString NameOfValueType(const std::optional<Variant::Type>& type)
{
    for (const auto& [typeName, known] : kValueTypes) {
        // A type that is not set equals none of the known ones, and so ends in the empty name.
        if (type == known)
            return typeName;
    }
    return {};
}

TableColumn TypedColumn(QString field, Caption title, const QString& valueType)
{
    const std::optional<Variant::Type> type = ValueTypeOfName(valueType);
    if (!type)
        throw Exception(QString("Bilinmeyen değer tipi: %1 (%2)").arg(valueType, field));
    return TableColumn(std::move(field), std::move(title)).Holding(*type);
}

} // namespace tavelmor
