#pragma once

#include "platform/number_display.h"
#include "platform/variant.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace tavelmor {

// Numbers as text, and conversions that forgive. The strict ones are in platform/formats.h.

/// Grouped. Negative `decimals` stands for eight; -1, or `trim`, drops trailing zeros.
QString FloatToNumberStr(int decimals, bool trim, Decimal value);
/// Grouped, with exactly (`fixed`) or at most so many decimals; -1 is all. With none, a zero shows only if asked to.
QString FormatFloatMask(int decimals, bool showZero, bool fixed, Decimal value);
/// The `FormatFloat` mask of the user's setting for that kind of number in the running program.
QString GetNDSDisplayFormat(TNDSType kind);

/// A typed number; 0 for an empty or bad text.
Decimal SafeStrToFloat(const QString& text);
int SafeStrToInt(const QString& text);
/// Whether the text is a 32-bit integer, without grouping.
bool IsInteger(const QString& text);
/// A truth as the program writes it and reads it back: "True" or "False" in any case, or a whole number, true unless
/// 0; nothing for another text.
std::optional<bool> TextToBool(const QString& text);

/// Rounds half away from zero.
Decimal Yuvarla(int decimals, Decimal value);
/// The whole part, and the fraction, of the absolute value.
qint64 TamKisim(Decimal value);
Decimal KesirKisim(Decimal value);
/// -1 below zero, else 1.
int Isaret(Decimal value);

/// 0 unless the value's text is an integer.
int VarToInt(const Variant& value);
/// A number's value, or a typed text's; else 0.
Decimal VarToFloat(const Variant& value);
/// `fallback`, by default `EmptyDate`, for what is no date, and outside payroll for a year up to 2001.
QDateTime VarToDateTimeDef(const Variant& value, const QDateTime& fallback = {});

/// Colours as they are stored: 0x00BBGGRR.
inline constexpr quint32 kDefaultColor = 0x20000000;
inline constexpr quint32 kHighlightColor = 0x0032357C;
/// "RRGGBB".
QString ColorToHexRGB(quint32 color);
/// `kDefaultColor` for a text that is not "RRGGBB".
quint32 HexRGBToColor(const QString& text);

/// Checks of typed text, for edits and grids. None of them raises.
namespace DataCheck {

/// Three parts between date separators, whatever they hold.
bool IsWellFormedDate(const QString& text);
bool IsDate(const QString& text);
bool IsDate(const QString& text, QDate& date);
bool IsFloat(const QString& text);
using tavelmor::IsInteger;

} // namespace DataCheck

} // namespace tavelmor
