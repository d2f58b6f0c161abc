#include "declarations/framework/grids/grid_column_kinds.h"

#include "platform/formats.h"
#include "platform/table/table_column.h"

#include <optional>

namespace tavelmor {

namespace {

/// A text column of `mask`; its maximum length stays as it is without `maxLength`.
void MakeText(TableColumn& column, std::optional<int> maxLength, QString mask)
{
    column.ValueType = Variant::Type::Text;
    if (column.Type != CellType::Choice)
        column.Type = CellType::Text;
    if (maxLength)
        column.MaxLength = *maxLength;
    column.Pattern = std::move(mask);
}

} // namespace

QString FloatMask(int decimals)
{
    // The decimals may be left out: an amount is typed as "1000" as often as "1000,00".
    return decimals > 0 ? QString(R"(\d+(%1\d{0,%2})?)").arg(kDecimalSeparator).arg(decimals) : NumericMask();
}

QString NumericMask()
{
    return R"(\d+)";
}

QString DigitsMask(int digits)
{
    return QString(R"((\d{%1}))").arg(digits);
}

QString DonemAraligiMask()
{
    return R"((\d{4}\/\d{2})\-(\d{4}\/\d{2}))";
}

QString FormatDonemInput(const QString& text)
{
    // Each change of the text is shaped, a deletion too: taking the "/" away leaves four characters, and it comes
    // back.
    switch (text.size()) {
    case 4: return text + '/';
    case 7: return text + '-';
    case 12: return text + '/';
    default: return text;
    }
}

void SetColumnFloat(TableColumn& column, TNDSType kind, const NumberDisplay& display)
{
    column.ValueType = Variant::Type::Decimal;
    if (column.Type != CellType::Choice)
        column.Type = CellType::Number;
    column.NDSType = kind;
    column.Pattern = FloatMask(kind == ndstNone ? 2 : display.places.at(kind));
}

void SetColumnInteger(TableColumn& column)
{
    column.ValueType = Variant::Type::Integer;
    if (column.Type != CellType::Choice)
        column.Type = CellType::Integer;
    column.Pattern = NumericMask();
}

void SetColumnString(TableColumn& column, int maxLength)
{
    MakeText(column, maxLength, {});
}

void SetColumnDigits(TableColumn& column, int digits)
{
    MakeText(column, digits, DigitsMask(digits));
}

void SetColumnDonemAraligi(TableColumn& column)
{
    MakeText(column, std::nullopt, DonemAraligiMask());
}

void SetColumnNumericString(TableColumn& column, int maxLength)
{
    MakeText(column, maxLength, NumericMask());
}

void SetColumnNumericString10(TableColumn& column)
{
    SetColumnNumericString(column, 10);
}

void SetColumnTCKN(TableColumn& column)
{
    SetColumnDigits(column, 11);
}

void SetColumnVKN(TableColumn& column)
{
    SetColumnDigits(column, 10);
}

} // namespace tavelmor
