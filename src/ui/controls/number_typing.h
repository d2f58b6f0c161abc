#pragma once

#include "platform/decimal.h"
#include "platform/number_display.h"

#include <QString>

class QWidget;

namespace tavelmor {

/// How a number is typed and shown. Every number edit, bound or not, goes by these rules.
struct NumberTyping {
    /// Amounts are kept as numeric(28, 8), which holds twenty digits before the point; no number may have more.
    static constexpr int kWholeDigits = 20;

    /// Whether a decimal separator may be typed.
    bool Fraction = false;
    /// Whether a minus sign may be typed.
    bool Signed = true;
    /// The decimals shown and allowed; -1 for as many as needed.
    int Places = -1;
    /// Whether thousands are separated as the user types.
    bool Grouped = false;
    /// Whether "+" appends "000".
    bool PlusIsThousand = false;
    TNDSOndalikTipi Zeros = notTamGoster;

    /// Whether `character` may be typed at `caret` of `text`, which is without what the character replaces.
    bool Accepts(QChar character, const QString& text, int caret) const;
    /// Trailing zeros show only outside the focus.
    QString Format(Decimal value, bool focused) const;
    /// The value as far as it could have been typed.
    Decimal Fit(Decimal value) const;
    /// Whether the value has no more than `kWholeDigits` digits before the point.
    static bool Holds(Decimal value);
};

/// Puts the thousand separators of a half-typed number right, and keeps `caret` after the same digit.
QString Regroup(const QString& text, int& caret);

/// The user's display settings in the control's window.
NumberDisplay NumberDisplayOf(const QWidget& control);

} // namespace tavelmor
