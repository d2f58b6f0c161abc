#pragma once

#include "platform/table/table_model.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace tavelmor {

/// A cell's value as the type of an object's member.
template <class T>
T FromVariant(const Variant& value)
{
    if constexpr (std::is_same_v<T, Variant>)
        return value;
    else if constexpr (std::is_same_v<T, QString>)
        return value.AsString();
    else if constexpr (std::is_same_v<T, Decimal>)
        return value.AsDecimal();
    else if constexpr (std::is_same_v<T, QDate>)
        return value.AsDate();
    else if constexpr (std::is_same_v<T, QDateTime>)
        return value.AsDateTime();
    else if constexpr (std::is_same_v<T, bool>)
        return value.AsBool();
    else if constexpr (std::is_same_v<T, char>)
        return value.IsEmpty() ? '\0' : value.AsString().front().toLatin1();
    else if constexpr (std::is_enum_v<T>)
        return static_cast<T>(FromVariant<std::underlying_type_t<T>>(value));
    else if constexpr (std::is_floating_point_v<T>)
        return value.AsDouble();
    else
        return static_cast<T>(value.AsInt64());
}

template <class T>
constexpr CellType CellTypeOf()
{
    if (std::is_same_v<T, bool>)
        return CellType::Check;
    if (std::is_same_v<T, Decimal> || std::is_floating_point_v<T>)
        return CellType::Number;
    if (std::is_same_v<T, QDate> || std::is_same_v<T, QDateTime>)
        return CellType::Date;
    return std::is_integral_v<T> && !std::is_same_v<T, char> ? CellType::Integer : CellType::Auto;
}

/// A column of a list: what it shows of an element (an object, or any pointer to one), and how it looks.
template <class Element>
struct ListColumn {
    using Getter = std::function<Variant(const Element&)>;
    using Setter = std::function<void(Element&, const Variant&)>;

    /// A member, which an edit writes back.
    template <class Member, class Object>
    requires(!std::is_function_v<Member>) ListColumn(Member Object::*member, TableColumn shown)
        : column(std::move(shown)),
          get([member](const Element& element) { return std::invoke(member, element); }),
          set([member](Element& element, const Variant& value) {
              std::invoke(member, element) = FromVariant<Member>(value);
          }),
          type(CellTypeOf<Member>())
    {
    }
    /// Anything computed from the element.
    ListColumn(Getter getter, TableColumn shown, Setter setter = {})
        : column(std::move(shown)), get(std::move(getter)), set(std::move(setter))
    {
    }

    TableColumn column;
    Getter get;
    Setter set;
    CellType type = CellType::Auto;
};

/// The elements of a `std::vector` or `QList` that stays the caller's. Record r is element r.
template <class List>
class ListSource : public TableSource {
public:
    using Element = typename List::value_type;

    ListSource(List& list, std::vector<ListColumn<Element>> columns) : list_(list), columns_(std::move(columns)) {}

    int RecordCount() const override { return static_cast<int>(list_.size()); }
    QStringList FieldNames() const override
    {
        QStringList names;
        for (const auto& field : columns_)
            names << field.column.DataField;
        return names;
    }
    Variant Value(int field, int record) const override { return columns_[field].get(std::as_const(list_)[record]); }
    CellType FieldType(int field) const override { return columns_[field].type; }
    bool SetValue(int field, int record, const Variant& value) override
    {
        if (columns_[field].set)
            columns_[field].set(list_[record], value);
        return bool(columns_[field].set);
    }
    bool Insert(int record) override
    {
        constexpr bool holdsObjects = !requires(Element element)
        {
            *element;
        };
        if constexpr (holdsObjects && std::is_default_constructible_v<Element>) {
            list_.emplace(list_.begin() + record);
            return true;
        }
        return false;
    }
    void Remove(int record) override { list_.erase(list_.begin() + record); }

private:
    List& list_;
    std::vector<ListColumn<Element>> columns_;
};

/// Shows a list, which must outlive the binding. Call the table's `Reload` after changing the list.
///
///     BindList(Grid, lines_, {{&Line::code, {"KOD", 530}}, {&Line::amount, {"TUTAR", 516, ndstTutar}}});
template <class List>
void BindList(TableModel& table, List& list, std::vector<ListColumn<typename List::value_type>> columns)
{
    std::vector<TableColumn> shown;
    for (auto& field : columns) {
        // The name is what ties a column to its getter.
        if (field.column.DataField.isEmpty())
            field.column.DataField = QString("Column%1").arg(shown.size());
        shown.push_back(field.column);
    }
    const TableUpdate update(table);
    table.SetColumns(std::move(shown));
    table.SetSource(std::make_unique<ListSource<List>>(list, std::move(columns)));
}

} // namespace tavelmor
