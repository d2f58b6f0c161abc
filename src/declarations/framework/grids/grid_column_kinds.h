#pragma once

// The typing that a declaration grid's columns take: the regular expression that all of a typed text must match, and
// its length. A version's column rows name them by these masks; the setters make a grid column of that kind.

#include "platform/number_display.h"

#include <QString>

namespace tavelmor {

struct TableColumn;

/// Digits, and up to `decimals` of them after the comma: "1000" and "1000,55" for two.
QString FloatMask(int decimals);
/// Any number of digits.
QString NumericMask();
/// Exactly `digits` digits.
QString DigitsMask(int digits);
/// A period range "2025/01-2025/03".
QString DonemAraligiMask();
/// The typing aid of a period range: the "/" after the year and the "-" after the first month come as the digits
/// before them are typed, so that "202401" reads "2024/01-"; the text as it stands otherwise.
QString FormatDonemInput(const QString& text);

/// An amount or rate column with the decimals that `display` gives for its kind of number.
void SetColumnFloat(TableColumn& column, TNDSType kind, const NumberDisplay& display);
void SetColumnInteger(TableColumn& column);
void SetColumnString(TableColumn& column, int maxLength);
/// Text of exactly `digits` digits.
void SetColumnDigits(TableColumn& column, int digits);
void SetColumnDonemAraligi(TableColumn& column);
/// Text of digits, at most `maxLength`.
void SetColumnNumericString(TableColumn& column, int maxLength);
void SetColumnNumericString10(TableColumn& column);
void SetColumnTCKN(TableColumn& column);
void SetColumnVKN(TableColumn& column);

} // namespace tavelmor
