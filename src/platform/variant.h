#pragma once

#include "platform/decimal.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <concepts>
#include <iosfwd>
#include <optional>
#include <type_traits>

namespace tavelmor {

/// The value of a field, a parameter, a control or a cell: 32 bytes, and no allocation but for text and bytes.
///
/// The `As` functions convert. Null and the empty text give the type's empty value (0, "", false, an invalid date);
/// what cannot be converted raises `EConvertError`.
class Variant {
public:
    enum class Type : quint8 { Null, Bool, Integer, Decimal, Double, Date, DateTime, Text, Bytes };

    Variant() noexcept : integer_(0) {}
    Variant(std::nullptr_t) noexcept : Variant() {}
    Variant(std::nullopt_t) noexcept : Variant() {}
    template <std::same_as<bool> T>
    Variant(T value) noexcept : integer_(value), type_(Type::Bool)
    {
    }
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) Variant(T value)
    noexcept : integer_(static_cast<qint64>(value)), type_(Type::Integer) {}
    /// A named code is its number, or its letter when the enumeration is based on `char`.
    template <class T>
    requires std::is_enum_v<T> Variant(T code) : Variant(static_cast<std::underlying_type_t<T>>(code)) {}
    template <class T>
    Variant(const std::optional<T>& value) : Variant(value ? Variant(*value) : Variant())
    {
    }
    Variant(Decimal value) noexcept : decimal_(value), type_(Type::Decimal) {}
    Variant(double value) noexcept : double_(value), type_(Type::Double) {}
    /// Always text, even from a null QString.
    Variant(QString text) noexcept;
    Variant(const char* text);
    Variant(QChar letter);
    template <std::same_as<char> T>
    Variant(T letter) : Variant(QChar::fromLatin1(letter))
    {
    }
    /// An invalid date is null.
    Variant(QDate date) noexcept;
    /// Kept as the wall clock reads, without a time zone.
    Variant(const QDateTime& moment);
    Variant(QByteArray bytes) noexcept;
    /// A date-time, without the cost of making a QDateTime.
    static Variant FromDateTime(QDate date, QTime time);

    Variant(const Variant& other) noexcept;
    Variant(Variant&& other) noexcept;
    Variant& operator=(const Variant& other) noexcept;
    Variant& operator=(Variant&& other) noexcept;
    ~Variant()
    {
        if (type_ >= Type::Text)
            Clear();
    }

    Type GetType() const { return type_; }
    bool IsNull() const { return type_ == Type::Null; }
    bool IsText() const { return type_ == Type::Text; }
    /// Integer, Decimal or Double.
    bool IsNumber() const { return type_ >= Type::Integer && type_ <= Type::Double; }
    /// Date or DateTime.
    bool IsDate() const { return type_ == Type::Date || type_ == Type::DateTime; }
    /// Null, or a text or bytes of no length.
    bool IsEmpty() const;
    /// Makes it null.
    void Clear() noexcept;

    /// As people read it, without grouping: "1234,5", "31.12.2025", "31.12.2025 14:30:00", "True".
    QString AsString() const;
    /// As SQL and files want it, unquoted: "1234.5", "2025-12-31", "2025-12-31 14:30:00.250", "true".
    QString AsInvariantString() const;
    /// A fraction is rounded.
    int AsInteger() const;
    qint64 AsInt64() const;
    /// Text may be "1234.5", "1234,5" or "1.234,5": a lone point is the decimal point. Typed text is `ParseNumber`'s.
    Decimal AsDecimal() const;
    double AsDouble() const;
    /// A number other than 0, or one of the texts true, t, yes, y, evet, e, on, 1 in any case.
    bool AsBool() const;
    /// Text may be "31.12.2025" or "2025-12-31"; a number is a day serial (see dates.h).
    QDate AsDate() const;
    QTime AsTime() const;
    QDateTime AsDateTime() const;
    /// Text gives its UTF-8.
    QByteArray AsBytes() const;
    /// The same value as another type. Null stays null, and the empty text becomes null for every type but text.
    Variant ConvertedTo(Type type) const;

    /// Below, at or above 0. Null sorts first, then numbers by value, dates by time, texts by code point, and bytes.
    static int Compare(const Variant& a, const Variant& b);
    /// 1 equals 1.0 and null equals null; a text never equals a number.
    friend bool operator==(const Variant& a, const Variant& b) { return Compare(a, b) == 0; }
    friend std::weak_ordering operator<=>(const Variant& a, const Variant& b) { return Compare(a, b) <=> 0; }

private:
    union {
        qint64 integer_; ///< Also a bool, and for both kinds of date the milliseconds since Julian day 0.
        Decimal decimal_;
        double double_;
        QString text_;
        QByteArray bytes_;
    };
    Type type_ = Type::Null;
};

size_t qHash(const Variant& value, size_t seed = 0);
std::ostream& operator<<(std::ostream& stream, const Variant& value);

} // namespace tavelmor

Q_DECLARE_TYPEINFO(tavelmor::Variant, Q_RELOCATABLE_TYPE);
