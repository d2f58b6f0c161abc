#pragma once

#include <QString>

#include <compare>
#include <concepts>
#include <iosfwd>
#include <optional>

namespace tavelmor {

/// An exact amount: fixed point, 128 bits, eight places. Whatever does not fit the places is rounded half away from
/// zero; an overflow or a division by zero raises `EMathError`.
///
/// Integers convert by themselves and fractions are written `2.675_d`; a double has to be converted on purpose.
class Decimal {
public:
    __extension__ typedef __int128 Units __attribute__((aligned(8)));
    static constexpr int kPlaces = 8;
    static constexpr qint64 kUnitsPerOne = 100'000'000;

    constexpr Decimal() = default;
    template <std::integral T>
    constexpr Decimal(T whole) : units_(static_cast<Units>(whole) * kUnitsPerOne)
    {
    }

    /// The amount of so many hundred-millionths.
    static constexpr Decimal FromUnits(Units units)
    {
        Decimal value;
        value.units_ = units;
        return value;
    }
    /// Goes through 15 significant digits, so that the double nearest to 2.675 is 2.675.
    static Decimal FromDouble(double value);
    /// Reads the form of SQL and files ("-1234.5", "1e3"). What people type goes through `ParseNumber`.
    static std::optional<Decimal> Parse(QStringView text);
    static std::optional<Decimal> Parse(QByteArrayView text);
    static std::optional<Decimal> Parse(const char* text);
    /// `a * b / divisor`, rounded once: for shares and rates.
    static Decimal MulDiv(Decimal a, Decimal b, Decimal divisor, int places = kPlaces);

    constexpr Units ToUnits() const { return units_; }
    constexpr bool IsZero() const { return units_ == 0; }
    /// -1, 0 or 1.
    constexpr int Sign() const { return (units_ > 0) - (units_ < 0); }
    bool IsWhole() const;
    Decimal Abs() const;
    /// Half away from zero. Negative places round to tens, hundreds and so on.
    Decimal Round(int places = 0) const;
    /// Towards zero.
    Decimal Truncate(int places = 0) const;

    double ToDouble() const;
    /// The whole part, cut towards zero.
    qint64 ToInteger() const;
    /// "-1234.5": the shortest exact text, as SQL and files want it. Screens use `FormatNumber`.
    QString ToString() const;
    /// "-1234.50": rounded to exactly so many places.
    QString ToString(int places) const;

    Decimal& operator+=(Decimal other);
    Decimal& operator-=(Decimal other);
    Decimal& operator*=(Decimal other);
    Decimal& operator/=(Decimal other);
    constexpr Decimal operator-() const { return FromUnits(-units_); }
    friend Decimal operator+(Decimal a, Decimal b) { return a += b; }
    friend Decimal operator-(Decimal a, Decimal b) { return a -= b; }
    friend Decimal operator*(Decimal a, Decimal b) { return a *= b; }
    friend Decimal operator/(Decimal a, Decimal b) { return a /= b; }
    friend constexpr bool operator==(const Decimal&, const Decimal&) = default;
    friend constexpr std::strong_ordering operator<=>(const Decimal&, const Decimal&) = default;

private:
    Units units_ = 0;
};

/// `0.005_d`. Anything but digits and a point, or more than eight places, does not compile.
consteval Decimal operator""_d(const char* digits)
{
    Decimal::Units units = 0;
    int places = -1;
    for (; *digits; ++digits) {
        if (*digits == '.') {
            places = 0;
        } else if (*digits != '\'') {
            if (*digits < '0' || *digits > '9' || (places >= 0 && ++places > Decimal::kPlaces))
                throw "not a Decimal literal";
            units = units * 10 + (*digits - '0');
        }
    }
    for (int place = places < 0 ? 0 : places; place < Decimal::kPlaces; ++place)
        units *= 10;
    return Decimal::FromUnits(units);
}

size_t qHash(Decimal value, size_t seed = 0);
std::ostream& operator<<(std::ostream& stream, Decimal value);

} // namespace tavelmor
