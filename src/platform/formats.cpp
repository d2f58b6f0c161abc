/*
 * Turns numbers and other values into the text that screens show, and reads typed numbers back.
 * The plain functions take the invariant text of a `Decimal` and exchange its separators.
 * `FormatFloat` has `ReadNumberMask` split a mask into sections, picks one by the number's sign
 * and lets it fill in the digits; the last mask read is kept for each thread. `FormatText`
 * replaces the placeholders of a pattern, passing each argument through `FormatArgument`.
 */
#include "platform/formats.h"
#include "platform/whole_characters.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>

namespace tavelmor {
namespace {

QString Grouped(QString digits)
{
    const qsizetype first = digits.startsWith(u'-') ? 1 : 0;
    // Goes from right to left, so that a separator put in does not move the places still to come.
    // Stopping at `first` keeps "-123" from becoming "-.123".
    for (qsizetype at = digits.size() - 3; at > first; at -= 3)
        digits.insert(at, kThousandSeparator);
    return digits;
}

/// "-1234.5" as "-1.234,5".
QString ScreenForm(const QString& invariant)
{
    const qsizetype point = invariant.indexOf(u'.');
    if (point < 0)
        return Grouped(invariant);
    return Grouped(invariant.left(point)) + kDecimalSeparator + invariant.mid(point + 1);
}

bool IsQuote(QChar letter)
{
    return letter == u'"' || letter == u'\'';
}

/// One section of a number mask: the literal text before each digit's place, and after the last.
struct NumberMask {
    // One entry for each digit place, often an empty one, so the size of the list is also the
    // number of places. "0-00" gives "", "-" and "".
    QStringList beforeWhole;
    QStringList beforeFraction;
    QString beforePoint;
    QString trailing;
    int wholeZeros = 0;
    int fractionZeros = 0;
    bool grouped = false;
    bool pastPoint = false;
    // Stays true only for a section without a single character. Quotes count, so the third section
    // of `0;0;""` is there and shows a zero as nothing.
    bool empty = true;
    /// "E+" or "e-" after the digits shows the number as digits times a power of ten: "+" signs every power, "-"
    /// only those below one; the digits after it are the power's.
    QString exponentSign;
    int exponentZeros = 0;
    QString afterExponent;

    bool Scientific() const { return !exponentSign.isEmpty(); }

    /// Whether `letter`, followed by `next`, begins the power of ten of a mask that has digits before it.
    bool StartsExponent(QChar letter, QChar next) const
    {
        return !Scientific() && (letter == u'E' || letter == u'e') && (next == u'+' || next == u'-') &&
               !(beforeWhole.isEmpty() && beforeFraction.isEmpty());
    }

    void Add(QChar letter)
    {
        if (Scientific()) {
            if (letter == u'0' || letter == u'#')
                exponentZeros += letter == u'0';
            else
                afterExponent += letter;
        } else if (letter == u',') {
            grouped = true;
        } else if (letter == u'.') {
            // The first point closes the whole part, and the literal text since its last digit
            // place goes before the separator. Further points are dropped.
            if (!std::exchange(pastPoint, true))
                beforePoint = std::exchange(trailing, {});
        } else if (letter != u'0' && letter != u'#') {
            trailing += letter;
        } else if (pastPoint) {
            beforeFraction += std::exchange(trailing, {});
            // The places up to the last "0" are always shown: 1 for "0.0##", but 3 for "0.0#0".
            if (letter == u'0')
                fractionZeros = static_cast<int>(beforeFraction.size());
        } else {
            beforeWhole += std::exchange(trailing, {});
            // After the first "0" a "#" counts as a zero too, so "0#" shows at least two digits.
            wholeZeros += letter == u'0' || wholeZeros > 0;
        }
    }

    int Places() const { return static_cast<int>(beforeFraction.size()); }

    // Expects the number without its sign, which `FormatFloat` sets. A section without digit
    // places shows just its literal text.
    QString Fill(Decimal magnitude) const
    {
        if (beforeWhole.isEmpty() && beforeFraction.isEmpty())
            return beforePoint + trailing;
        if (Scientific())
            return FillScientific(magnitude);
        const QString digits = magnitude.ToString(Places());
        return FillWhole(digits.section(u'.', 0, 0)) + beforePoint + FillFraction(digits.section(u'.', 1)) + trailing;
    }

    /// As a spreadsheet shows it: as many whole digits as the mask has places for them, or, where a "#" leads them,
    /// a power that is a multiple of their count ("##0.0E+0" shows 12345 as 12,3E+3).
    QString FillScientific(Decimal magnitude) const
    {
        const int places = std::max(static_cast<int>(beforeWhole.size()), 1);
        const bool engineering = places > 1 && wholeZeros < places;
        int power = 0;
        QString mantissa = magnitude.ToString(Places());
        if (!magnitude.IsZero()) {
            // The number's digits without its point, and the power of ten of the first of them.
            const QString text = magnitude.ToString();
            const qsizetype point = text.contains(u'.') ? text.indexOf(u'.') : text.size();
            QString digits = QString(text).remove(u'.');
            qsizetype leading = 0;
            while (digits[leading] == u'0')
                ++leading;
            digits.remove(0, leading);
            // 12345 has its first digit at 10^4, and 0.00123 at 10^-3: point 1, less three leading
            // zeros, less 1. Under "##0.0E+0" the 4 goes down to the power 3, and the point is set
            // after 4 - 3 + 1 = 2 digits: 12.345, shown as 12,3E+3.
            const int first = static_cast<int>(point - leading - 1);
            // Rounds down below zero as well, where plain division would go towards it: -1 by 3
            // has to give -1, so that 0.5 becomes 500E-3.
            const auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
            power = engineering ? floorDiv(first, places) * places : first - (places - 1);
            for (int tries = 0; tries < 2; ++tries) {
                mantissa = Shifted(digits, first - power + 1).Round(Places()).ToString(Places());
                // Rounded up to a digit more than the mask's, as 9,96 to one decimal, it takes the next power.
                if (mantissa.section(u'.', 0, 0).size() <= places)
                    break;
                // The second try starts again from the unrounded digits: 9.96 is set as 0.996 and
                // rounds to 1.0 with the power 1.
                power += engineering ? places : 1;
            }
        }
        const QString shownPower = QString::number(std::abs(power)).rightJustified(exponentZeros, u'0');
        const QString sign = power < 0 ? "-" : exponentSign.endsWith(u'+') ? "+" : "";
        return FillWhole(mantissa.section(u'.', 0, 0)) + beforePoint + FillFraction(mantissa.section(u'.', 1)) +
               trailing + exponentSign.front() + sign + shownPower + afterExponent;
    }

    /// `digits` with the point after the first `whole` of them.
    static Decimal Shifted(const QString& digits, int whole)
    {
        QString text = whole <= 0               ? "0." + QString(-whole, u'0') + digits
                       : whole >= digits.size() ? digits + QString(whole - digits.size(), u'0')
                                                : digits.left(whole) + u'.' + digits.mid(whole);
        // No more decimals than a `Decimal` holds.
        if (const qsizetype point = text.indexOf(u'.'); point >= 0)
            text.truncate(point + 1 + Decimal::kPlaces);
        return Decimal::Parse(QStringView(text)).value_or(Decimal());
    }

    QString FillWhole(QString digits) const
    {
        // A lone zero is taken away and comes back only if the mask asks for it: 0.5 is ",50"
        // under "#.00" and "0,50" under "0.00".
        digits = (digits == u"0" ? QString() : digits).rightJustified(wholeZeros, u'0');
        QString text = beforeWhole.value(0);
        // `left` counts the places from the right, so that the mask and the number meet at the
        // last digit. Digits beyond the mask come out after its first literal: 1234 under "0-00"
        // gives "12-34". Where the number is shorter, the literals of the unused places are still
        // written.
        for (qsizetype left = std::max(digits.size(), beforeWhole.size()); left > 0; --left) {
            if (left < beforeWhole.size())
                text += beforeWhole[beforeWhole.size() - left];
            if (left > digits.size())
                continue;
            text += digits[digits.size() - left];
            // True where a multiple of three digits follows. Zeros filled in by the mask are
            // grouped as well: 12 under "0,000" is "0.012".
            if (grouped && left > 1 && left % 3 == 1)
                text += kThousandSeparator;
        }
        return text;
    }

    QString FillFraction(QString digits) const
    {
        // Zeros go only down to the places that the mask requires, and with no digit left the
        // separator goes too: 2 under "0.##" is "2".
        while (digits.size() > fractionZeros && digits.endsWith(u'0'))
            digits.chop(1);
        QString text = digits.isEmpty() ? QString() : QString(kDecimalSeparator);
        for (qsizetype i = 0; i < beforeFraction.size(); ++i)
            text += beforeFraction[i] + digits.mid(i, 1);
        return text;
    }
};

QList<NumberMask> ReadNumberMask(const QString& mask)
{
    // There is one section even for an empty mask. Within quotes a ";" or "0" is plain text, and a
    // quote is closed by its own kind, so the other kind can stand inside it. An "E+" takes two
    // characters at once.
    QList<NumberMask> sections(1);
    QChar quote;
    for (qsizetype at = 0; at < mask.size(); ++at) {
        const QChar letter = mask[at];
        if (quote.isNull() && letter == u';') {
            sections.emplaceBack();
            continue;
        }
        NumberMask& section = sections.last();
        section.empty = false;
        if (quote.isNull() && IsQuote(letter))
            quote = letter;
        else if (quote.isNull() && section.StartsExponent(letter, at + 1 < mask.size() ? mask[at + 1] : QChar()))
            section.exponentSign = mask.mid(at++, 2);
        else if (quote.isNull())
            section.Add(letter);
        else if (letter == quote)
            quote = {};
        else
            (section.Scientific() ? section.afterExponent : section.trailing) += letter;
    }
    return sections;
}

QString FormatArgument(const Variant& value, QChar letter, int precision)
{
    constexpr int kDefaultPlaces = 2;
    const int places = precision < 0 ? kDefaultPlaces : precision;
    // A value that is not a number is shown as its text whatever the letter; the precision cuts it
    // only for "s".
    if (letter == u's' || !value.IsNumber())
        return letter == u's' && precision >= 0 ? FirstCharacters(value.AsString(), precision) : value.AsString();
    if (letter == u'n')
        return FormatNumber(value.AsDecimal(), places);
    if (letter == u'f')
        return value.AsDecimal().ToString(places).replace(u'.', kDecimalSeparator);
    const qint64 whole = value.AsInt64();
    // The sign is taken off the text and set before the padding, so that -7 with precision 3 is
    // "-007".
    const QString digits = QString::number(whole, letter == u'x' ? 16 : 10).remove(u'-').toUpper();
    return (whole < 0 ? "-" : "") + digits.rightJustified(precision, u'0');
}

} // namespace

QString FormatNumber(Decimal value, int places)
{
    return ScreenForm(value.ToString(places));
}

QString FormatTrimmed(Decimal value, int maxPlaces)
{
    return ScreenForm(value.Round(maxPlaces).ToString());
}

QString FormatPlain(Decimal value)
{
    return value.ToString().replace(u'.', kDecimalSeparator);
}

QString FormatFloat(const QString& mask, Decimal value)
{
    enum { kPositive, kNegative, kZero };
    // A column formats all its cells by one mask.
    thread_local QString lastMask;
    thread_local QList<NumberMask> sections(1);
    if (mask != lastMask) {
        sections = ReadNumberMask(mask);
        lastMask = mask;
    }
    const auto has = [](int section) { return section < sections.size() && !sections[section].empty; };

    int section = value < 0 && has(kNegative) ? kNegative : kPositive;
    if (!has(section))
        return FormatPlain(value);
    // A power of ten rounds the digits shown, not the number.
    if (!sections[section].Scientific())
        value = value.Round(sections[section].Places());
    // Asked after rounding, so that -0.004 under "0.00;(0.00)" is shown as "0,00", with neither
    // brackets nor a minus.
    if (value.IsZero())
        section = has(kZero) ? kZero : kPositive;
    // A negative section brings its own marks, so -5 under "0;(0)" is "(5)"; the minus is added
    // where the first section stands in for it.
    return (value < 0 && section == kPositive ? "-" : "") + sections[section].Fill(value.Abs());
}

std::optional<Decimal> ParseNumber(QStringView text)
{
    // The thousand separators have to go before the decimal one becomes a point, or that point
    // would be removed with them. They are dropped wherever they stand, so "1.5" reads as 15;
    // `PointsGroupThousands` tells such a text apart.
    const QString invariant = text.trimmed().toString().remove(kThousandSeparator).replace(kDecimalSeparator, u'.');
    return Decimal::Parse(QStringView(invariant));
}

bool PointsGroupThousands(QStringView text)
{
    // One to three digits, then groups of exactly three: "1.234,50" matches, "1.5" and "12.34" do
    // not.
    static const QRegularExpression grouped(R"(^[+-]?\d{1,3}(\.\d{3})+(,\d*)?$)");
    text = text.trimmed();
    return !text.contains(kThousandSeparator) || grouped.match(text).hasMatch();
}

QString FormatText(const QString& pattern, const QList<Variant>& arguments)
{
    static const QRegularExpression placeholder(R"(%%|%(?:(\d+):)?(-?\d{1,3})?(?:\.(\d{1,3}))?([sdxfnSDXFN]))");
    QString text;
    qsizetype copied = 0;
    qsizetype next = 0;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(pattern)) {
        text += QStringView(pattern).sliced(copied, match.capturedStart() - copied);
        copied = match.capturedEnd();
        if (match.capturedView() == u"%%") {
            text += u'%';
            continue;
        }
        // Counted from 0, and the placeholders after it go on from there: "%1:s %s" takes the
        // arguments 1 and 2.
        if (match.hasCaptured(1))
            next = match.capturedView(1).toInt();
        // Without an argument the placeholder stays in the text as it was written.
        if (next >= arguments.size()) {
            text += match.capturedView();
            continue;
        }
        const int width = match.capturedView(2).toInt();
        const int precision = match.hasCaptured(3) ? match.capturedView(3).toInt() : -1;
        const QString field = FormatArgument(arguments[next++], match.capturedView(4).front().toLower(), precision);
        // The width counts characters, as the precision does, so that one outside the basic plane takes one place.
        const QString blanks(std::max<qsizetype>(std::abs(width) - CharacterCount(field), 0), u' ');
        // A negative width puts the blanks behind: "%-5s" makes "ab" into "ab" and three blanks. A
        // field longer than its width is not cut.
        text += width < 0 ? field + blanks : blanks + field;
    }
    return text + pattern.mid(copied);
}

} // namespace tavelmor
