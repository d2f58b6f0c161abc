/*
 * Fills in a column's description step by step: the constructors set its field, title, width and
 * kind, and the chained setters store one choice each and hand back the same object. Number, Check
 * and Choices also fix the cell type through As. Order matters for Holding, which picks a cell
 * type only while none has been set.
 */
#include "platform/table/table_column.h"

#include <algorithm>

namespace tavelmor {

TableColumn::TableColumn(QString field, Caption title, int width, TNDSType kind)
    : DataField(std::move(field)), Title(std::move(title)), Width(width), NDSType(kind)
{
}

TableColumn::TableColumn(QString field, Caption title, TNDSType kind)
    : TableColumn(std::move(field), std::move(title), 0, kind)
{
}

TableColumn& TableColumn::As(CellType type)
{
    Type = type;
    return *this;
}

TableColumn& TableColumn::Number(int decimals)
{
    Decimals = decimals;
    return As(CellType::Number);
}

TableColumn& TableColumn::Check(Variant checked, Variant unchecked)
{
    CheckedValue = std::move(checked);
    UncheckedValue = std::move(unchecked);
    return As(CellType::Check);
}

TableColumn& TableColumn::Choices(std::vector<CellChoice> choices)
{
    Items = std::move(choices);
    return As(CellType::Choice);
}

// Appends, so the order of calls gives the index that LookupButton returns and ClickCellButton
// takes.
TableColumn& TableColumn::Button(CellButton button)
{
    Buttons.push_back(std::move(button));
    return *this;
}

int TableColumn::LookupButton() const
{
    const auto found =
        std::find_if(Buttons.cbegin(), Buttons.cend(), [](const CellButton& button) { return button.lookup; });
    return found == Buttons.cend() ? -1 : static_cast<int>(found - Buttons.cbegin());
}

TableColumn& TableColumn::Editable(int maxLength)
{
    CanEdit = true;
    MaxLength = maxLength;
    return *this;
}

TableColumn& TableColumn::Matching(QString pattern)
{
    Pattern = std::move(pattern);
    return *this;
}

TableColumn& TableColumn::Aligned(Qt::Alignment alignment)
{
    Alignment = alignment;
    return *this;
}

TableColumn& TableColumn::Hidden()
{
    // Both flags are needed: with Customizable left true, the user or a stored layout could show
    // the column again.
    ColVisible = false;
    Customizable = false;
    return *this;
}

TableColumn& TableColumn::Sum()
{
    Footer = Summary::Sum;
    return *this;
}

TableColumn& TableColumn::Holding(Variant::Type type)
{
    ValueType = type;
    // A type set earlier wins: a Choice column holding Integer stays a list, yet its values are
    // still converted.
    if (Type != CellType::Auto)
        return *this;
    switch (type) {
    case Variant::Type::Bool: Type = CellType::Check; break;
    case Variant::Type::Integer: Type = CellType::Integer; break;
    case Variant::Type::Decimal:
    case Variant::Type::Double: Type = CellType::Number; break;
    case Variant::Type::Date:
    case Variant::Type::DateTime: Type = CellType::Date; break;
    case Variant::Type::Text: Type = CellType::Text; break;
    case Variant::Type::Null:
    case Variant::Type::Bytes: break;
    }
    return *this;
}

QString WithoutTablePrefix(const QString& field)
{
    // Without a dot indexOf gives -1, so mid(0) keeps the whole name; "A.B.C" loses only "A.".
    return field.mid(field.indexOf('.') + 1).trimmed();
}

} // namespace tavelmor
