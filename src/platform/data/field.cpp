#include "platform/data/field.h"

#include "platform/data/data_set.h"
#include "platform/formats.h"
#include "platform/whole_characters.h"

#include <QScopedValueRollback>

#include <limits>
#include <utility>

namespace tavelmor {

namespace msg {
constexpr Message AlanIcinSayiDegil{14830};
constexpr Message SaatDegil{14831};
constexpr Message TarihDegil{14832};
} // namespace msg
namespace {

/// A time of day is kept as a moment of day 0.
const QDate kDayZero(1899, 12, 30);

/// Whether a whole number fits a field of whole numbers of that type.
bool FitsIntegerType(const Decimal& number, TFieldType type)
{
    const auto within = [&number]<class T>(T) {
        return number >= Decimal(std::numeric_limits<T>::min()) && number <= Decimal(std::numeric_limits<T>::max());
    };
    switch (type) {
    case ftSmallint: return within(qint16());
    case ftWord: return within(quint16());
    case ftByte: return within(quint8());
    case ftLargeint: return within(qint64());
    default: return within(qint32());
    }
}

Variant ParseTyped(const QString& text, TFieldType type)
{
    if (IsNumericFieldType(type)) {
        const std::optional<Decimal> number = ParseNumber(text);
        // A number that its field cannot hold would be refused by the database only when the record is saved, or
        // read back as another.
        if (!number || (IsIntegerFieldType(type) && (!number->IsWhole() || !FitsIntegerType(*number, type))))
            throw EConvertError(msg::AlanIcinSayiDegil.Format(text));
        return *number;
    }
    if (type == ftTime) {
        const QTime time = ParseTime(text);
        if (!time.isValid())
            throw EConvertError(msg::SaatDegil.Format(text));
        return Variant::FromDateTime(kDayZero, time);
    }
    if (IsDateFieldType(type)) {
        const QDateTime moment = ParseDateTime(text);
        if (!moment.isValid())
            throw EConvertError(msg::TarihDegil.Format(text));
        return moment;
    }
    return text;
}

} // namespace

Variant ConvertToFieldType(const Variant& value, TFieldType type)
{
    using enum Variant::Type;
    if (IsTextFieldType(type))
        return value.ConvertedTo(Text);
    if (IsNumericFieldType(type))
        return value.ConvertedTo(IsIntegerFieldType(type) ? Integer : Decimal);
    if (IsDateFieldType(type))
        return value.ConvertedTo(type == ftDate ? Date : DateTime);
    if (IsBinaryFieldType(type))
        return value.ConvertedTo(Bytes);
    return type == ftBoolean ? value.ConvertedTo(Bool) : value;
}

Variant EmptyFieldValue(TFieldType type)
{
    if (IsTextFieldType(type))
        return QString();
    if (IsNumericFieldType(type))
        return IsIntegerFieldType(type) ? Variant(0) : Variant(Decimal());
    if (IsBinaryFieldType(type))
        return QByteArray();
    return type == ftBoolean ? Variant(false) : Variant();
}

TField::TField(TDataSet& dataSet, const TFieldDef& definition)
    : DisplayLabel(definition.Name), dataSet_(dataSet), definition_(definition)
{
}

int TField::DisplayWidth() const
{
    if (IsTextFieldType(DataType()))
        return Size() > 0 ? Size() : 255;
    switch (DataType()) {
    case ftBoolean: return 5;
    case ftDate:
    case ftInteger: return 10;
    case ftTime: return 8;
    case ftSmallint: return 6;
    default: return 19;
    }
}

bool TField::IsValidChar(QChar character) const
{
    if (!IsNumericFieldType(DataType()))
        return true;
    return character.isDigit() || character == u'-' || character == u'+' ||
           (character == kDecimalSeparator && !IsIntegerFieldType(DataType()));
}

void TField::SetValue(const Variant& value)
{
    Variant converted = ConvertToFieldType(value, DataType());
    // A column's length counts characters, as the database's does: a character outside the basic plane counts once
    // and is never cut in half.
    if (Size() > 0 && converted.IsText() && CharacterCount(converted.AsString()) > Size())
        converted = FirstCharacters(converted.AsString(), Size());

    const TDataSet::FieldWrite write = dataSet_.BeginFieldWrite(*this);
    if (write == TDataSet::FieldWrite::Ignored)
        return;
    Variant previous = std::exchange(value_, std::move(converted));
    try {
        OnValidate();
    } catch (...) {
        value_ = std::move(previous);
        throw;
    }
    if (write == TDataSet::FieldWrite::Edit) {
        edited_ = true;
        if (dataSet_.deriving_ == 0)
            dataSet_.modified_ = true;
    }
    dataSet_.Notify(DataEvent::FieldChanged, this);
    OnChange();
}

void TField::SetDerived(const Variant& value)
{
    // The writes leave the change flag alone rather than have it put back afterwards: a handler may save the row
    // and begin another, whose flag is that row's own.
    const QScopedValueRollback deriving(dataSet_.deriving_, dataSet_.deriving_ + 1);
    SetValue(value);
}

TField& TField::operator=(const Variant& value)
{
    SetValue(value);
    return *this;
}

TField& TField::operator=(const TField& other)
{
    SetValue(other.Value());
    return *this;
}

void TField::Clear()
{
    SetValue({});
}

QString TField::Text() const
{
    return DataType() == ftTime && !IsNull() ? FormatTime(value_.AsTime()) : value_.AsString();
}

void TField::SetText(const QString& text)
{
    if (IsTextFieldType(DataType()))
        SetValue(text);
    else if (const QString typed = text.trimmed(); typed.isEmpty())
        Clear();
    else
        SetValue(ParseTyped(typed, DataType()));
}

void TField::FocusControl()
{
    dataSet_.Notify(DataEvent::FocusControl, this);
}

} // namespace tavelmor
