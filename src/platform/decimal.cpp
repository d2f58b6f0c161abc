/*
 * Does the arithmetic, reading and writing of amounts kept as a 128-bit count of
 * hundred-millionths. Products and quotients go through `MulDivUnits`, which turns to 256 bits
 * when 128 are too few, and the arithmetic operators end in `Checked`, which raises once a result
 * reaches 10^38 units. Text is read by `ParseRange` and scaled by `Scaled`, which answer with an
 * empty optional instead of raising; a double is printed first and then read the same way.
 * `Written` makes the text for both forms of `ToString`.
 */
#include "platform/decimal.h"

#include "platform/errors.h"

#include <QHashFunctions>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>

namespace tavelmor {

namespace msg {
constexpr Message SayiCokBuyuk{14827};
constexpr Message SifiraBolme{14828};
} // namespace msg
namespace {

__extension__ using Int128 = __int128;
__extension__ using Uint128 = unsigned __int128;
__extension__ using Int256 = _BitInt(256);

constexpr int kMaxDigits = 38;
constexpr int kDoubleDigits = 15;

constexpr auto kPowersOfTen = [] {
    std::array<Int128, kMaxDigits + 1> powers{};
    powers[0] = 1;
    for (size_t exponent = 1; exponent < powers.size(); ++exponent)
        powers[exponent] = powers[exponent - 1] * 10;
    return powers;
}();

/// Looked up, not multiplied out: reading a number asks for two of them.
constexpr Int128 PowerOfTen(int exponent)
{
    return kPowersOfTen[exponent];
}

/// No value reaches it, so every value has a negative.
constexpr Int128 kLimit = PowerOfTen(kMaxDigits);

[[noreturn]] void RaiseOverflow()
{
    throw EMathError(msg::SayiCokBuyuk);
}

template <class Integer>
Decimal Checked(Integer units)
{
    // Compared in the caller's own width, before the cast, so that a 256-bit result is not cut to
    // 128 bits first.
    if (units >= kLimit || units <= -kLimit)
        RaiseOverflow();
    return Decimal::FromUnits(static_cast<Int128>(units));
}

template <class Integer>
Integer DivideRounded(Integer dividend, Integer divisor)
{
    // Works on magnitudes and puts the sign back last, so that halves go away from zero: 7 / 2
    // gives 4 and -7 / 2 gives -4. The remainder is compared with what it lacks to the divisor, as
    // doubling it could overflow. The divisor must not be zero.
    const bool negative = (dividend < 0) != (divisor < 0);
    dividend = dividend < 0 ? -dividend : dividend;
    divisor = divisor < 0 ? -divisor : divisor;
    const Integer remainder = dividend % divisor;
    const Integer quotient = dividend / divisor + (remainder >= divisor - remainder ? 1 : 0);
    return negative ? -quotient : quotient;
}

/// The units in the last of so many places.
Int128 Step(int places)
{
    // 2 places give 10^6 units, 8 or more give 1, which rounds nothing, and -2 gives 10^10, a
    // hundred ones. The clamp keeps the exponent inside the table.
    return PowerOfTen(std::clamp(Decimal::kPlaces - places, 0, kMaxDigits - 1));
}

// Dividing by `divisor * step` at once rounds a single time. 748 * 1 / 5 is 149.6 units, and to a
// step of 100 that gives 100; rounded to 150 first, it would become 200.
Decimal MulDivUnits(Int128 a, Int128 b, Int128 divisor, Int128 step)
{
    if (divisor == 0)
        throw EMathError(msg::SifiraBolme);
    Int128 product = 0;
    Int128 scaledDivisor = 0;
    // The product is held below the limit, not just within 128 bits, because the rounded quotient
    // is multiplied by `step` again and may end half a step higher. Whatever fails here is
    // computed in 256 bits, enough for two amounts within the limit.
    if (!__builtin_mul_overflow(a, b, &product) && !__builtin_mul_overflow(divisor, step, &scaledDivisor) &&
        product < kLimit && product > -kLimit)
        return Checked(DivideRounded(product, scaledDivisor) * step);
    return Checked(DivideRounded(Int256(a) * Int256(b), Int256(divisor) * Int256(step)) * Int256(step));
}

/// `digits` times ten to the power `exponent`.
std::optional<Decimal> Scaled(Int128 digits, qint64 exponent)
{
    const qint64 shift = exponent + Decimal::kPlaces;
    // Fewer than 39 digits moved more than 38 places down leave less than half a unit. A zero is
    // settled here too, so that "0e999" does not count as an overflow.
    if (digits == 0 || shift < -kMaxDigits)
        return Decimal();
    if (shift < 0)
        return Decimal::FromUnits(DivideRounded(digits, PowerOfTen(static_cast<int>(-shift))));
    // Checked before multiplying, and in this order: a shift above 38 would make the second
    // exponent negative.
    if (shift >= kMaxDigits || digits >= PowerOfTen(kMaxDigits - static_cast<int>(shift)))
        return std::nullopt;
    return Decimal::FromUnits(digits * PowerOfTen(static_cast<int>(shift)));
}

template <class Char>
std::optional<Decimal> ParseRange(const Char* at, const Char* end)
{
    while (at != end && *at == ' ')
        ++at;
    while (at != end && end[-1] == ' ')
        --end;
    const auto takeSign = [&] { return at != end && (*at == '-' || *at == '+') && *at++ == '-'; };

    const bool negative = takeSign();
    Int128 digits = 0;
    qint64 exponent = 0;
    bool anyDigit = false;
    bool pastPoint = false;
    for (; at != end; ++at) {
        if (*at == '.' && !pastPoint) {
            pastPoint = true;
        } else if (*at < '0' || *at > '9') {
            break;
        } else if (digits < kLimit / 10) {
            // Below 10^37 one more digit still leaves less than 10^38. Later digits are dropped,
            // and each one before the point raises the exponent instead. "12.5" ends as digits 125
            // and exponent -1.
            anyDigit = true;
            digits = digits * 10 + (*at - '0');
            exponent -= pastPoint;
        } else {
            exponent += !pastPoint;
        }
    }
    if (!anyDigit)
        return std::nullopt;

    if (at != end && (*at == 'e' || *at == 'E')) {
        ++at;
        const bool negativePower = takeSign();
        if (at == end)
            return std::nullopt;
        // Capped at each digit, so that a very long power cannot wrap around.
        qint64 power = 0;
        for (; at != end && *at >= '0' && *at <= '9'; ++at)
            power = std::min<qint64>(power * 10 + (*at - '0'), std::numeric_limits<int>::max());
        exponent += negativePower ? -power : power;
    }
    if (at != end)
        return std::nullopt;
    const auto value = Scaled(digits, exponent);
    return value && negative ? -*value : value;
}

constexpr quint64 kChunk = 10'000'000'000'000'000'000ULL;

constexpr auto kDigitPairs = [] {
    std::array<char, 200> pairs{};
    for (int pair = 0; pair < 100; ++pair) {
        pairs[2 * pair] = static_cast<char>('0' + pair / 10);
        pairs[2 * pair + 1] = static_cast<char>('0' + pair % 10);
    }
    return pairs;
}();

/// Writes the digits of `value` backwards, ending at `end`, at least `width` of them; returns the first.
char* WrittenBackwards(quint64 value, char* end, int width)
{
    char* first = end;
    // Pairs are written while the value has three digits or more, or at least two places are still
    // to fill; the loop below adds the rest. So 5 with width 4 becomes "05", then "0005".
    for (; value >= 100 || end - first + 1 < width; value /= 100) {
        first -= 2;
        std::copy_n(&kDigitPairs[2 * (value % 100)], 2, first);
    }
    while (value != 0 || end - first < width) {
        *--first = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return first;
}

/// The text of so many units: rounded to `places` places, or with `places` -1 the shortest exact text. Amounts are
/// split into whole and fraction, and the whole into chunks of 19 digits, so that at most two divisions are of 128
/// bits and every digit is taken with 64-bit arithmetic.
QString Written(Int128 units, int places)
{
    const bool negative = units < 0;
    const Uint128 magnitude = negative ? -static_cast<Uint128>(units) : static_cast<Uint128>(units);
    Uint128 whole = 0;
    quint64 fraction = 0;
    if (magnitude <= std::numeric_limits<quint64>::max()) {
        whole = static_cast<quint64>(magnitude) / Decimal::kUnitsPerOne;
        fraction = static_cast<quint64>(magnitude) % Decimal::kUnitsPerOne;
    } else {
        whole = magnitude / Decimal::kUnitsPerOne;
        fraction = static_cast<quint64>(magnitude - whole * Decimal::kUnitsPerOne);
    }

    if (places < 0) {
        places = Decimal::kPlaces;
        for (; places > 0 && fraction % 10 == 0; --places)
            fraction /= 10;
    } else if (places < Decimal::kPlaces) {
        // Half away from zero, as `Round`.
        const auto step = static_cast<quint64>(PowerOfTen(Decimal::kPlaces - places));
        const quint64 rest = fraction % step;
        fraction = fraction / step + (rest >= step - rest ? 1 : 0);
        // 0.999 to two places rounds to 100 hundredths, which no longer fit into two digits and
        // become one whole.
        if (fraction == static_cast<quint64>(PowerOfTen(places))) {
            fraction = 0;
            ++whole;
        }
    }

    // A sign, a point and up to 39 digits.
    char text[kMaxDigits + 4];
    char* first = std::end(text);
    if (places > 0) {
        first = WrittenBackwards(fraction, first, places);
        *--first = '.';
    }
    if (whole <= std::numeric_limits<quint64>::max()) {
        first = WrittenBackwards(static_cast<quint64>(whole), first, 1);
    } else {
        // The low chunk keeps all its 19 digits, since its leading zeros stand in the middle of
        // the number.
        const Uint128 high = whole / kChunk;
        first = WrittenBackwards(static_cast<quint64>(whole - high * kChunk), first, 19);
        first = WrittenBackwards(static_cast<quint64>(high), first, 1);
    }
    // Tested after rounding, so that -0.004 to two places is "0.00" without a minus.
    if (negative && (whole != 0 || fraction != 0))
        *--first = '-';
    return QString::fromLatin1(first, std::end(text) - first);
}

} // namespace

Decimal Decimal::FromDouble(double value)
{
    char text[32];
    // The precision counts the digits after the point, hence one less. An infinity or a NaN prints
    // without digits, so it fails to parse and raises as an overflow does.
    const auto written = std::to_chars(text, std::end(text), value, std::chars_format::scientific, kDoubleDigits - 1);
    const auto parsed = ParseRange<char>(text, written.ptr);
    if (!parsed)
        RaiseOverflow();
    return *parsed;
}

std::optional<Decimal> Decimal::Parse(QStringView text)
{
    return ParseRange(text.utf16(), text.utf16() + text.size());
}

std::optional<Decimal> Decimal::Parse(QByteArrayView text)
{
    return ParseRange(text.data(), text.data() + text.size());
}

std::optional<Decimal> Decimal::Parse(const char* text)
{
    return Parse(QByteArrayView(text));
}

Decimal Decimal::MulDiv(Decimal a, Decimal b, Decimal divisor, int places)
{
    return MulDivUnits(a.units_, b.units_, divisor.units_, Step(places));
}

bool Decimal::IsWhole() const
{
    return units_ % kUnitsPerOne == 0;
}

Decimal Decimal::Abs() const
{
    return units_ < 0 ? -*this : *this;
}

Decimal Decimal::Round(int places) const
{
    const Int128 step = Step(places);
    return Checked(DivideRounded<Int128>(units_, step) * step);
}

Decimal Decimal::Truncate(int places) const
{
    // The remainder has the sign of the units, so taking it off moves towards zero: -1.99 to one
    // place is -1.9.
    return FromUnits(units_ - units_ % Step(places));
}

double Decimal::ToDouble() const
{
    return static_cast<double>(static_cast<long double>(units_) / kUnitsPerOne);
}

qint64 Decimal::ToInteger() const
{
    const Int128 whole = units_ / kUnitsPerOne;
    if (whole > std::numeric_limits<qint64>::max() || whole < std::numeric_limits<qint64>::min())
        RaiseOverflow();
    return static_cast<qint64>(whole);
}

QString Decimal::ToString() const
{
    return Written(units_, -1);
}

QString Decimal::ToString(int places) const
{
    // Eight places already show the amount exactly, so further ones are plain zeros. Negative
    // places count as 0 here, unlike in `Round`.
    QString result = Written(units_, std::clamp(places, 0, kPlaces));
    if (places > kPlaces)
        result.resize(result.size() + places - kPlaces, u'0');
    return result;
}

Decimal& Decimal::operator+=(Decimal other)
{
    Int128 sum = 0;
    // Two amounts near the limit add up to almost 2 * 10^38, beyond a signed 128-bit integer, so
    // the addition itself is checked before the limit.
    if (__builtin_add_overflow(units_, other.units_, &sum))
        RaiseOverflow();
    return *this = Checked(sum);
}

Decimal& Decimal::operator-=(Decimal other)
{
    return *this += -other;
}

Decimal& Decimal::operator*=(Decimal other)
{
    return *this = MulDivUnits(units_, other.units_, kUnitsPerOne, 1);
}

Decimal& Decimal::operator/=(Decimal other)
{
    // Scaled up before dividing, so that the quotient keeps its places: 1 / 3 gives 33333333
    // units.
    return *this = MulDivUnits(units_, kUnitsPerOne, other.units_, 1);
}

size_t qHash(Decimal value, size_t seed)
{
    return qHashMulti(seed, static_cast<quint64>(value.ToUnits()), static_cast<quint64>(value.ToUnits() >> 64));
}

std::ostream& operator<<(std::ostream& stream, Decimal value)
{
    return stream << value.ToString().toStdString();
}

} // namespace tavelmor
