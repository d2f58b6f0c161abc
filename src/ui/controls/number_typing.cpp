/*
 * Decides for each typed character whether a number may take it, and formats, rounds and regroups
 * numbers by the same settings. `Accepts` looks at the text and caret before the character goes
 * in, while `Regroup` works on the text afterwards and moves the caret along.
 */
#include "ui/controls/number_typing.h"

#include "platform/formats.h"
#include "platform/services.h"

namespace tavelmor {

bool NumberTyping::Accepts(QChar character, const QString& text, int caret) const
{
    // Nothing may be typed in front of a minus sign: in "-12" a caret at 0 refuses digits and the
    // separator.
    const bool beforeSign = caret == 0 && text.startsWith('-');
    const qsizetype separator = text.indexOf(kDecimalSeparator);
    if (character == '-')
        return Signed && caret == 0 && !text.contains('-');
    if (character == kDecimalSeparator)
        return Fraction && separator < 0 && !beforeSign;
    if (character < '0' || character > '9' || beforeSign)
        return false;
    const bool inFraction = separator >= 0 && caret > separator;
    if (!inFraction) {
        // Only digits count toward the limit, not the sign or the thousand separators.
        const QStringView whole = QStringView(text).left(separator >= 0 ? separator : text.size());
        return std::ranges::count_if(whole, [](QChar digit) { return digit.isDigit(); }) < kWholeDigits;
    }
    // With two places and two digits after the separator, a third is refused. Without a positive
    // `Places` the limit is that of `Decimal`.
    return text.size() - separator - 1 < (Places > 0 ? Places : Decimal::kPlaces);
}

bool NumberTyping::Holds(Decimal value)
{
    // One followed by `kWholeDigits` zeros, the first value with a digit too many; parsed only
    // once.
    static const Decimal limit = *Decimal::Parse("1" + QString(kWholeDigits, '0'));
    return value.Abs() < limit;
}

QString NumberTyping::Format(Decimal value, bool focused) const
{
    if (Places < 0)
        return FormatTrimmed(value);
    return focused || Zeros == notSifirGosterme ? FormatTrimmed(value, Places) : FormatNumber(value, Places);
}

Decimal NumberTyping::Fit(Decimal value) const
{
    if (!Fraction)
        return value.Round();
    return Places > 0 ? value.Round(Places) : value;
}

QString Regroup(const QString& text, int& caret)
{
    QString plain = QString(text).remove(kThousandSeparator);
    qsizetype before = caret - text.left(caret).count(kThousandSeparator);
    const qsizetype first = plain.startsWith('-') ? 1 : 0;
    qsizetype end = plain.contains(kDecimalSeparator) ? plain.indexOf(kDecimalSeparator) : plain.size();
    // Zeros after the caret stay: the user is replacing the digit before them.
    while (end - first > 1 && plain[first] == '0' && before > first) {
        // Leading zeros go only if the caret is behind them, and the last whole digit always
        // stays, as in a lone 0.
        plain.remove(first, 1);
        --end;
        --before;
    }
    // With "." for thousands, "12.3456" and the caret at 7 become "123456" and 6 above; a
    // separator at 3 then gives "123.456" and 7. Going from right to left keeps the remaining
    // positions valid, and stopping at `first` puts none right after a minus sign.
    for (qsizetype position = end - 3; position > first; position -= 3) {
        plain.insert(position, kThousandSeparator);
        if (before > position)
            ++before;
    }
    caret = int(before);
    return plain;
}

NumberDisplay NumberDisplayOf(const QWidget& control)
{
    auto* settings = FindService<NumberDisplaySettings>();
    // Without the settings service the defaults apply.
    return settings ? settings->For(&control) : NumberDisplay();
}

} // namespace tavelmor
