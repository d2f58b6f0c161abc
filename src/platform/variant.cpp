/*
 * Holds one value of a changing type and converts it on request. `type_` tells which member of the
 * shared storage is alive: `integer_` serves booleans, integers and dates, while text and bytes
 * own memory that copying, moving and `Clear` must handle by type. Conversions from text go
 * through `NumberOfText` or the date parsers, and those that can't read it raise `EConvertError`.
 * `Compare` and `qHash` treat numbers of different types as one kind, and dates with and without a
 * time likewise.
 */
#include "platform/variant.h"

#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/turkish_text.h"

#include <QHashFunctions>

#include <algorithm>
#include <cstring>
#include <new>
#include <ostream>
#include <utility>

namespace tavelmor {

namespace msg {
constexpr Message TamSayiDegil{14935};
constexpr Message SayiDegil{14913};
constexpr Message TarihDegil{14906};
} // namespace msg

namespace {

using Type = Variant::Type;

constexpr qint64 kMillisecondsPerDay = 86'400'000;

static_assert(sizeof(Variant) == 32);

[[noreturn]] void RaiseNotA(const Variant& value, Message what)
{
    throw EConvertError(what.Format(value.AsString()));
}

/// The last decimal digit of `value`.
char16_t Digit(int value)
{
    return char16_t(u'0' + value % 10);
}

/// "2025-12-31", as Qt writes a date in ISO form, where Qt goes through its general formatting: a bulk load writes
/// dates by the thousand.
QString IsoDate(QDate date)
{
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    // Four digits hold only the years 1 to 9999; other dates, and invalid ones, are left to Qt.
    if (!date.isValid() || year < 1 || year > 9999)
        return date.toString(Qt::ISODate);
    const char16_t text[] = {Digit(year / 1000),
                             Digit(year / 100),
                             Digit(year / 10),
                             Digit(year),
                             u'-',
                             Digit(month / 10),
                             Digit(month),
                             u'-',
                             Digit(day / 10),
                             Digit(day)};
    return QString(reinterpret_cast<const QChar*>(text), std::size(text));
}

/// "14:30:00", or "14:30:00.250" where it has milliseconds, as Qt writes a time in ISO form.
QString IsoTime(QTime time)
{
    if (!time.isValid())
        return time.toString(Qt::ISODate);
    const int ms = time.msec();
    const char16_t text[] = {Digit(time.hour() / 10),   Digit(time.hour()),   u':',
                             Digit(time.minute() / 10), Digit(time.minute()), u':',
                             Digit(time.second() / 10), Digit(time.second()), u'.',
                             Digit(ms / 100),           Digit(ms / 10),       Digit(ms)};
    // The buffer always holds the milliseconds; a length of 8 cuts it after the seconds.
    return QString(reinterpret_cast<const QChar*>(text), ms == 0 ? 8 : qsizetype(std::size(text)));
}

bool IsBlank(const QString& text)
{
    return QStringView(text).trimmed().isEmpty();
}

// Blank text counts as the default `Decimal`, not as a failure. The invariant form is tried first,
// so text that both parsers accept takes its value from `Decimal::Parse`. The result is empty only
// when both fail.
std::optional<Decimal> NumberOfText(const QString& text)
{
    if (IsBlank(text))
        return Decimal();
    const auto invariant = Decimal::Parse(QStringView(text));
    return invariant ? invariant : ParseNumber(text);
}

/// Values of one rank compare with each other.
int Rank(Type type)
{
    switch (type) {
    case Type::Null: return 0;
    case Type::Bool:
    case Type::Integer:
    case Type::Decimal:
    case Type::Double: return 1;
    case Type::Date:
    case Type::DateTime: return 2;
    case Type::Text: return 3;
    case Type::Bytes: break;
    }
    return 4;
}

template <class T>
int Order(const T& a, const T& b)
{
    return (a > b) - (a < b);
}

} // namespace

Variant::Variant(QString text) noexcept : text_(std::move(text)), type_(Type::Text) {}

Variant::Variant(const char* text) : Variant(QString::fromUtf8(text)) {}

Variant::Variant(QChar letter) : Variant(QString(letter)) {}

// A day is kept as milliseconds from Julian day 0: 2000-01-01 is day 2451545, so `integer_` is
// 211,813,488,000,000. An invalid date makes a Null, so a value of type Date always has a real
// day.
Variant::Variant(QDate date) noexcept
    : integer_(date.isValid() ? date.toJulianDay() * kMillisecondsPerDay : 0),
      type_(date.isValid() ? Type::Date : Type::Null)
{
}

// Only the date and time as shown are kept; the moment's time zone is dropped.
Variant::Variant(const QDateTime& moment) : Variant(FromDateTime(moment.date(), moment.time())) {}

Variant::Variant(QByteArray bytes) noexcept : bytes_(std::move(bytes)), type_(Type::Bytes) {}

Variant Variant::FromDateTime(QDate date, QTime time)
{
    Variant value(date);
    if (date.isValid()) {
        // The time fills the part below a whole day, which `AsDate` divides away and `AsTime`
        // takes as the remainder: 14:30 adds 52,200,000.
        value.integer_ += time.msecsSinceStartOfDay();
        value.type_ = Type::DateTime;
    }
    return value;
}

// No member is alive yet, so text and bytes are constructed in place rather than assigned. For the
// other types the bytes of `decimal_` carry `integer_` or `double_` along, as they share its
// storage.
Variant::Variant(const Variant& other) noexcept : type_(other.type_)
{
    if (type_ == Type::Text)
        new (&text_) QString(other.text_);
    else if (type_ == Type::Bytes)
        new (&bytes_) QByteArray(other.bytes_);
    else
        std::memcpy(static_cast<void*>(&decimal_), &other.decimal_, sizeof decimal_);
}

// Every alternative is relocatable, so moving is copying the bytes and forgetting the source.
Variant::Variant(Variant&& other) noexcept
{
    std::memcpy(static_cast<void*>(this), static_cast<void*>(&other), sizeof *this);
    // The text or bytes now belong to this value; with the type set to Null, `Clear` on the source
    // won't release them a second time.
    other.type_ = Type::Null;
}

Variant& Variant::operator=(const Variant& other) noexcept
{
    // The copy is complete before the old value is cleared, so assigning a value to itself keeps
    // it.
    return *this = Variant(other);
}

Variant& Variant::operator=(Variant&& other) noexcept
{
    // Without this test a value moved to itself would be cleared before it was read.
    if (this != &other) {
        Clear();
        new (this) Variant(std::move(other));
    }
    return *this;
}

void Variant::Clear() noexcept
{
    if (type_ == Type::Text)
        text_.~QString();
    else if (type_ == Type::Bytes)
        bytes_.~QByteArray();
    // With the type reset, a second `Clear` does nothing.
    type_ = Type::Null;
}

bool Variant::IsEmpty() const
{
    // Text of blanks only is not empty here, though `ConvertedTo` turns it into Null. Zero and
    // False are not empty either.
    return IsNull() || (IsText() && text_.isEmpty()) || (type_ == Type::Bytes && bytes_.isEmpty());
}

QString Variant::AsString() const
{
    switch (type_) {
    case Type::Null: return {};
    case Type::Bool: return integer_ ? "True" : "False";
    case Type::Integer: return QString::number(integer_);
    case Type::Decimal:
    case Type::Double: return AsInvariantString().replace(u'.', kDecimalSeparator);
    case Type::Date: return FormatDate(AsDate());
    case Type::DateTime: return FormatDateTime(AsDateTime());
    case Type::Text: return text_;
    case Type::Bytes: break;
    }
    return DecodeText(bytes_);
}

QString Variant::AsInvariantString() const
{
    switch (type_) {
    case Type::Bool: return integer_ ? "true" : "false";
    case Type::Decimal: return decimal_.ToString();
    // Fifteen significant digits hide the binary remainder: 0.1 + 0.2 is written as 0.3.
    case Type::Double: return QString::number(double_, 'g', 15);
    case Type::Date: return IsoDate(AsDate());
    case Type::DateTime: return IsoDate(AsDate()) + u' ' + IsoTime(AsTime());
    // `AsString` calls back here only for Decimal and Double, which are handled above, so the two
    // can't call each other endlessly.
    default: return AsString();
    }
}

int Variant::AsInteger() const
{
    const qint64 value = AsInt64();
    if (!std::in_range<int>(value))
        RaiseNotA(*this, msg::TamSayiDegil);
    return static_cast<int>(value);
}

qint64 Variant::AsInt64() const
{
    if (type_ == Type::Integer || type_ == Type::Bool)
        return integer_;
    // A date gives its day's serial number without the time; anything else is rounded to a whole
    // number, and text that is no number raises an error.
    return IsDate() ? DateToSerial(AsDate()) : AsDecimal().Round().ToInteger();
}

Decimal Variant::AsDecimal() const
{
    switch (type_) {
    case Type::Null: return {};
    case Type::Bool:
    case Type::Integer: return integer_;
    case Type::Decimal: return decimal_;
    case Type::Double:
    case Type::Date:
    // `AsDouble` answers these three types itself and sends the others here, so the two methods
    // don't go round in a circle.
    case Type::DateTime: return Decimal::FromDouble(AsDouble());
    case Type::Text:
    case Type::Bytes: break;
    }
    const auto number = NumberOfText(AsString());
    if (!number)
        RaiseNotA(*this, msg::SayiDegil);
    return *number;
}

double Variant::AsDouble() const
{
    if (type_ == Type::Double)
        return double_;
    return IsDate() ? DateTimeToSerial(AsDateTime()) : AsDecimal().ToDouble();
}

bool Variant::AsBool() const
{
    if (type_ == Type::Bool)
        return integer_ != 0;
    // This relies on the order in which `Type` is declared: what stands before Text is judged by
    // its number.
    if (type_ < Type::Text)
        return AsDouble() != 0;
    const QString text = AsString().trimmed();
    for (const char* yes : {"true", "t", "yes", "y", "evet", "e", "on"}) {
        if (SameText(text, yes))
            return true;
    }
    // Text that is neither a listed word nor a number is false, where `AsDecimal` would raise an
    // error: "5" is true, "abc" is false.
    return !NumberOfText(text).value_or(0).IsZero();
}

QDate Variant::AsDate() const
{
    return IsDate() ? QDate::fromJulianDay(integer_ / kMillisecondsPerDay) : AsDateTime().date();
}

QTime Variant::AsTime() const
{
    if (IsDate())
        return QTime::fromMSecsSinceStartOfDay(static_cast<int>(integer_ % kMillisecondsPerDay));
    // A time standing alone, such as "14:30", has no date for `AsDateTime` to find, so text is
    // tried as a bare time first.
    const QTime bare = IsText() ? ParseTime(text_) : QTime();
    return bare.isValid() ? bare : AsDateTime().time();
}

QDateTime Variant::AsDateTime() const
{
    if (IsNull())
        return {};
    if (IsDate())
        return QDateTime(AsDate(), AsTime());
    if (IsNumber())
        return SerialToDateTime(AsDouble());
    const QString text = AsString();
    const QDateTime moment = ParseDateTime(text);
    // Blank text passes without an error and gives the parser's result; other text must yield at
    // least a valid date.
    if (!moment.date().isValid() && !IsBlank(text))
        RaiseNotA(*this, msg::TarihDegil);
    return moment;
}

QByteArray Variant::AsBytes() const
{
    return type_ == Type::Bytes ? bytes_ : AsString().toUtf8();
}

Variant Variant::ConvertedTo(Type type) const
{
    if (type == type_)
        return *this;
    // Blank text becomes Null here, whereas `AsDecimal` or `AsBool` called directly would give
    // zero or false. Text asked for as Text has already returned unchanged.
    if (IsNull() || (IsText() && IsBlank(text_)))
        return {};
    switch (type) {
    case Type::Null: return {};
    case Type::Bool: return AsBool();
    case Type::Integer: return AsInt64();
    case Type::Decimal: return AsDecimal();
    case Type::Double: return AsDouble();
    case Type::Date: return AsDate();
    // A value that is a date already skips `QDateTime`, whose local time may not be able to hold
    // an hour left out by a clock change.
    case Type::DateTime: return IsDate() ? FromDateTime(AsDate(), AsTime()) : Variant(AsDateTime());
    case Type::Text: return AsString();
    case Type::Bytes: break;
    }
    return AsBytes();
}

int Variant::Compare(const Variant& a, const Variant& b)
{
    // Values of different rank are ordered by rank alone, so the number 5 comes before the text
    // "1". Two Nulls are equal.
    if (const int byRank = Order(Rank(a.type_), Rank(b.type_)); byRank != 0 || a.IsNull())
        return byRank;
    if (a.IsText())
        return a.text_.compare(b.text_);
    if (a.type_ == Type::Bytes)
        return a.bytes_.compare(b.bytes_);
    // Integers are compared directly, with no conversion that could round them. A Date equals a
    // DateTime at midnight of the same day, since both hold the same milliseconds.
    if (a.IsDate() || (a.type_ == Type::Integer && b.type_ == Type::Integer))
        return Order(a.integer_, b.integer_);
    if (a.type_ == Type::Double || b.type_ == Type::Double)
        return Order(a.AsDouble(), b.AsDouble());
    return Order(a.AsDecimal(), b.AsDecimal());
}

// Values that `Compare` finds equal must hash alike: a Date hashes with midnight as its time, and
// the integer 1, the decimal 1 and True all hash as the double 1.
size_t qHash(const Variant& value, size_t seed)
{
    if (value.IsDate())
        return qHashMulti(seed, value.AsDate(), value.AsTime());
    return value.GetType() < Type::Text ? ::qHash(value.AsDouble(), seed) : ::qHash(value.AsString(), seed);
}

std::ostream& operator<<(std::ostream& stream, const Variant& value)
{
    // Null is spelled out so that it can be told from empty text.
    return stream << (value.IsNull() ? "NULL" : value.AsInvariantString().toStdString());
}

} // namespace tavelmor
