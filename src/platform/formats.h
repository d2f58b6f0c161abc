#pragma once

#include "platform/variant.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace tavelmor {

// Screens show 1.234,50 and 31.12.2025, whatever the system's locale.

inline constexpr QChar kDecimalSeparator = u',';
inline constexpr QChar kThousandSeparator = u'.';
inline constexpr QChar kDateSeparator = u'.';
inline constexpr QChar kTimeSeparator = u':';
inline constexpr const char* kShortDateFormat = "dd.MM.yyyy";

/// "1.234,50": grouped, and rounded to exactly so many places.
QString FormatNumber(Decimal value, int places = 2);
/// "1.234,5": grouped, with at most so many places.
QString FormatTrimmed(Decimal value, int maxPlaces = Decimal::kPlaces);
/// "1234,5": every place and no grouping, as it is edited.
QString FormatPlain(Decimal value);
/// By a mask such as "#,##0.00": `0` is a digit, `#` a digit if there is one, `,` groups, `.` is the decimal point,
/// anything else (or quoted) stands for itself. "positive;negative;zero" gives each its own mask.
QString FormatFloat(const QString& mask, Decimal value);

/// "31.12.2025". An invalid date gives the empty text, here and below.
QString FormatDate(QDate date);
/// "14:30:00".
QString FormatTime(QTime time);
/// "31.12.2025 14:30:00", or only the date at midnight.
QString FormatDateTime(const QDateTime& moment);
/// By a mask in any case: d dd ddd dddd, m mm mmm mmmm, yy yyyy, h hh, n nn (or mm after the hour), s ss, zzz.
/// `/` is the date separator, so it shows as "."; quoted text stands for itself.
QString FormatDateTime(const QString& mask, const QDateTime& moment);
QString FormatDate(const QString& mask, QDate date);

/// Reads a typed number: points are grouping, the comma is the decimal separator.
std::optional<Decimal> ParseNumber(QStringView text);
/// Whether the points of a number's text stand only between the thousands of its whole part, as the screens put them.
/// "1234.5" and "1,234.50", as a workbook of another language copies its amounts, or "1.5", are no number typed here,
/// which `ParseNumber` alone would read as 12.345, 1,23 and 15.
bool PointsGroupThousands(QStringView text);
/// Reads "31.12.2025" (also with "/" or "-"), "31.12.25", "31.12" (this year), "31122025" and "2025-12-31".
/// A two-digit year is the one within fifty years of today. Anything else gives an invalid date.
QDate ParseDate(QStringView text);
/// "14:30", "14:30:05" or "14:30:05.250".
QTime ParseTime(QStringView text);
/// A date, with or without a time after a blank or a "T".
QDateTime ParseDateTime(QStringView text);

/// Fills `%s` (any value), `%d`, `%x`, `%f` and `%n` (grouped), each as `%[index:][-][width][.precision]letter`;
/// `%%` is a per cent sign. Width and precision count characters, one outside the basic plane once. What is no
/// placeholder, or has no argument, stays as it is.
QString FormatText(const QString& pattern, const QList<Variant>& arguments);

} // namespace tavelmor
