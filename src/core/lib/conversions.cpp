/*
 * Turns numbers, dates, truths and colours into text and back, answering text that cannot be read
 * with a default, false or nothing. Typed decimals all pass through `ParseNumber`:
 * `SafeStrToFloat` makes 0 of its empty answer, `IsFloat` makes false of it, and `VarToFloat`
 * builds on the first. The formatters choose between ready functions and a mask from
 * `DecimalsMask`. Nothing is kept between calls.
 */
#include "core/lib/conversions.h"

#include "core/session/session.h"
#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/services.h"

#include <QtEndian>

#include <algorithm>

namespace tavelmor {
namespace {

constexpr int kAllDecimals = -1;

constexpr int kMostMaskDecimals = 15;

QString DecimalsMask(int decimals, bool fixed)
{
    // Needs `decimals` above 0, which both callers check. Two places give "#,##0.00" when fixed
    // and "#,##0.##" when not.
    return "#,##0." + QString(std::min(decimals, kMostMaskDecimals), fixed ? u'0' : u'#');
}

QDateTime DateTimeOrNone(const Variant& value)
{
    // Only a failed conversion becomes an invalid moment; another exception goes on to the caller.
    try {
        return value.AsDateTime();
    } catch (const EConvertError&) {
        return {};
    }
}

} // namespace

QString FloatToNumberStr(int decimals, bool trim, Decimal value)
{
    // -2 gives `Decimal::kPlaces` places with their zeros kept, while -1 also trims them.
    const int places = decimals < 0 ? Decimal::kPlaces : decimals;
    return trim || decimals == kAllDecimals ? FormatTrimmed(value, places) : FormatNumber(value, places);
}

QString FormatFloatMask(int decimals, bool showZero, bool fixed, Decimal value)
{
    if (decimals == kAllDecimals)
        return FormatTrimmed(value);
    // Grouped with exactly so many places, as the mask gives it, without reading a mask for each of a list's numbers.
    if (decimals > 0 && fixed)
        return FormatNumber(value, std::min(decimals, kMostMaskDecimals));
    if (decimals > 0)
        return FormatFloat(DecimalsMask(decimals, fixed), value);
    if (decimals == 0 && showZero)
        return FormatNumber(value, 0);
    // "#,##" demands no digit, so a zero comes out empty.
    return FormatFloat(showZero && decimals == 0 ? "#,##0" : "#,##", value);
}

QString GetNDSDisplayFormat(TNDSType kind)
{
    auto* settings = FindService<NumberDisplaySettings>();
    const NumberDisplay display = settings ? settings->For(nullptr) : NumberDisplay();
    const int decimals = display.places.at(kind);
    return decimals > 0 ? DecimalsMask(decimals, display.kind == notTamGoster) : "#,##0";
}

Decimal SafeStrToFloat(const QString& text)
{
    return ParseNumber(text).value_or(0);
}

int SafeStrToInt(const QString& text)
{
    // Works on a copy without grouping. What still is no 32-bit integer, such as a text with a
    // fraction, gives 0.
    return QString(text).remove(kThousandSeparator).toInt();
}

bool IsInteger(const QString& text)
{
    bool converts = false;
    text.toInt(&converts);
    return converts;
}

std::optional<bool> TextToBool(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.compare("true", Qt::CaseInsensitive) == 0)
        return true;
    if (trimmed.compare("false", Qt::CaseInsensitive) == 0)
        return false;
    bool isNumber = false;
    // "-1" is true and "0" false; an empty text or one beyond 64 bits fails here and ends as
    // nothing.
    const qint64 number = trimmed.toLongLong(&isNumber);
    if (isNumber)
        return number != 0;
    return std::nullopt;
}

Decimal Yuvarla(int decimals, Decimal value)
{
    return value.Round(decimals);
}

qint64 TamKisim(Decimal value)
{
    return value.Abs().ToInteger();
}

Decimal KesirKisim(Decimal value)
{
    // -3.75 less its whole part -3 leaves -0.75, hence the `Abs` at the end.
    return (value - value.Truncate()).Abs();
}

int Isaret(Decimal value)
{
    return value < 0 ? -1 : 1;
}

int VarToInt(const Variant& value)
{
    return value.AsString().toInt();
}

Decimal VarToFloat(const Variant& value)
{
    if (value.IsNumber())
        return value.AsDecimal();
    return value.IsText() ? SafeStrToFloat(value.AsString()) : 0;
}

QDateTime VarToDateTimeDef(const Variant& value, const QDateTime& fallback)
{
    constexpr int kLastEarlyYear = 2001;
    const bool keepsEarlyYears = HasSession() && Session().GetUrunTipi() == ptPayroll;
    const QDateTime moment = DateTimeOrNone(value);
    // Without a session the year limit holds too: 31 December 2001 gives the fallback, 1 January
    // 2002 is kept. The fallback's own year is not checked.
    if (moment.isValid() && (keepsEarlyYears || moment.date().year() > kLastEarlyYear))
        return moment;
    return fallback.isValid() ? fallback : EmptyDate().startOfDay();
}

QString ColorToHexRGB(quint32 color)
{
    // Swapping 0x0032357C gives 0x7C353200, and the shift leaves 0x7C3532, printed "7C3532". The
    // stored colour's top byte falls away.
    return QString::asprintf("%06X", qbswap(color) >> 8);
}

quint32 HexRGBToColor(const QString& text)
{
    constexpr qsizetype kDigits = 6;
    const QByteArray digits = text.left(kDigits).toLatin1();
    // Checked digit by digit because `toUInt` in base 16 would also take a "0x" prefix. Characters
    // after the sixth are ignored.
    if (digits.size() < kDigits || !std::all_of(digits.begin(), digits.end(), [](uchar c) { return std::isxdigit(c); }))
        return kDefaultColor;
    return qbswap(digits.toUInt(nullptr, 16) << 8);
}

bool DataCheck::IsWellFormedDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    // One closing separator is forgiven: with dots, "1.2.2024." counts 3 less 1.
    return trimmed.count(kDateSeparator) - trimmed.endsWith(kDateSeparator) == 2;
}

bool DataCheck::IsDate(const QString& text)
{
    QDate ignored;
    return IsDate(text, ignored);
}

bool DataCheck::IsDate(const QString& text, QDate& date)
{
    // `date` is overwritten on failure too, with an invalid date.
    date = IsWellFormedDate(text) ? ParseDate(text) : QDate();
    return date.isValid();
}

bool DataCheck::IsFloat(const QString& text)
{
    return ParseNumber(text).has_value();
}

} // namespace tavelmor
