/*
 * Turns dates and times into text, in a fixed form or by a mask, and reads typed text back. The
 * masked overloads share FormatByMask, which splits the mask into runs of one letter and has
 * FormatRun write each. ParseDateTime cuts its text at the gap before the time and leaves the
 * halves to ParseTime and ParseDate. Text that cannot be read gives an invalid value, not an
 * exception, so callers must check.
 */
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/formats.h"

#include <QCalendar>
#include <QRegularExpression>

#include <algorithm>

namespace tavelmor {
namespace {

QString Padded(int number, qsizetype width)
{
    return QString::number(number).rightJustified(width, u'0');
}

/// The text of a run of one mask letter; null for a letter that stands for itself.
QString FormatRun(char16_t letter, qsizetype count, QDate date, QTime time)
{
    const qsizetype width = count > 1 ? 2 : 1;
    // Three letters give a name's first three, as "Paz" for "Pazartesi"; four or more give it
    // whole.
    const auto name = [count](const QString& full) { return count == 3 ? full.left(3) : full; };
    switch (letter) {
    case u'd': return count > 2 ? name(DayName(date.dayOfWeek())) : Padded(date.day(), width);
    case u'm': return count > 2 ? name(MonthName(date.month())) : Padded(date.month(), width);
    case u'y': return count > 2 ? Padded(date.year(), 4) : Padded(date.year() % 100, 2);
    case u'h': return Padded(time.hour(), width);
    case u'n': return Padded(time.minute(), width);
    case u's': return Padded(time.second(), width);
    case u'z': return Padded(time.msec(), count > 1 ? 3 : 1);
    case u'/': return QString(count, kDateSeparator);
    default: return {};
    }
}

QString FormatByMask(const QString& mask, QDate date, QTime time)
{
    // Even a mask with nothing but time letters gives an empty text when the date is invalid.
    if (!date.isValid())
        return {};
    QString text;
    bool afterHour = false;
    for (qsizetype at = 0, end = 0; at < mask.size(); at = end) {
        const QChar letter = mask[at].toLower();
        if (letter == u'"' || letter == u'\'') {
            const qsizetype closing = mask.indexOf(letter, at + 1);
            // Without a closing quote, end lands one past the mask's size, so the rest is copied
            // as it stands and the loop stops.
            end = (closing < 0 ? mask.size() : closing) + 1;
            text += mask.mid(at + 1, end - at - 2);
            continue;
        }
        for (end = at + 1; end < mask.size() && mask[end].toLower() == letter;)
            ++end;
        // An m is the minute when the last letter run before it was h: in "dd.mm.yyyy hh:mm" the
        // first mm is the month, the second the minute. Signs and quoted text in between do not
        // break the link, but another letter does.
        const QString run = FormatRun(letter == u'm' && afterHour ? u'n' : letter.unicode(), end - at, date, time);
        text += run.isNull() ? mask.mid(at, end - at) : run;
        if (letter.isLetter())
            afterHour = letter == u'h';
    }
    return text;
}

int FullYear(QStringView digits)
{
    if (digits.size() > 2)
        return digits.toInt();
    if (digits.isEmpty())
        return Today().year();
    // One or two digits fall in the hundred years that begin 50 years ago. If this year is 2025,
    // that is 1975 to 2074: "80" gives 1980, while "25" first gives 1925, which is too early, and
    // becomes 2025.
    const int earliest = Today().year() - 50;
    const int year = earliest / 100 * 100 + digits.toInt();
    return year < earliest ? year + 100 : year;
}

} // namespace

QString FormatDate(QDate date)
{
    if (!date.isValid())
        return {};
    const auto [year, month, day] = QCalendar().partsFromDate(date);
    return QString::asprintf("%02d.%02d.%04d", day, month, year);
}

QString FormatTime(QTime time)
{
    return time.toString(Qt::ISODate);
}

QString FormatDateTime(const QDateTime& moment)
{
    const QString date = FormatDate(moment.date());
    // Midnight is left out, and ParseDateTime reads a date alone as midnight again.
    return moment.time().msecsSinceStartOfDay() == 0 ? date : date + u' ' + FormatTime(moment.time());
}

QString FormatDateTime(const QString& mask, const QDateTime& moment)
{
    return FormatByMask(mask, moment.date(), moment.time());
}

QString FormatDate(const QString& mask, QDate date)
{
    return FormatByMask(mask, date, QTime(0, 0));
}

QDate ParseDate(QStringView text)
{
    // The (?| group numbers both alternatives alike, so day, month and year are captures 1 to 3
    // for "31.12.25" and "311225" both. A missing year, as in "31.12", is left empty and FullYear
    // takes the current one.
    static const QRegularExpression dayFirst(
        R"(^(?|(\d\d?) *[./-] *(\d\d?)(?: *[./-] *(\d{1,4})?)?|(\d\d)(\d\d)(\d\d|\d{4}))$)");
    static const QRegularExpression yearFirst(R"(^(\d{4})[./-](\d\d?)[./-](\d\d?)$)");
    const QString trimmed = text.trimmed().toString();
    // A text of this form with an impossible day, such as "31.02.2025", yields an invalid QDate
    // here.
    if (const auto match = dayFirst.match(trimmed); match.hasMatch())
        return {FullYear(match.capturedView(3)), match.capturedView(2).toInt(), match.capturedView(1).toInt()};
    if (const auto match = yearFirst.match(trimmed); match.hasMatch())
        return {match.capturedView(1).toInt(), match.capturedView(2).toInt(), match.capturedView(3).toInt()};
    return {};
}

QTime ParseTime(QStringView text)
{
    static const QRegularExpression form(R"(^(\d\d?):(\d\d?)(?::(\d\d?)(?:[.,](\d{1,3})\d*)?)?$)");
    const auto match = form.match(text.trimmed().toString());
    if (!match.hasMatch())
        return {};
    // Missing seconds read as 0, and the fraction is filled up on the right: ".5" becomes "500",
    // so 500 ms. Digits after the third are dropped, and QTime turns 25:00 into an invalid time.
    return {match.capturedView(1).toInt(), match.capturedView(2).toInt(), match.capturedView(3).toInt(),
            match.captured(4).leftJustified(3, u'0').toInt()};
}

QDateTime ParseDateTime(QStringView text)
{
    text = text.trimmed();
    QTime time(0, 0);
    if (const qsizetype colon = text.indexOf(kTimeSeparator); colon >= 0) {
        // The time starts after the last space or T before its first separator. Without either,
        // gap is -1: the whole text is read as a time, the date part becomes empty, and the result
        // is invalid.
        const qsizetype gap = std::max(text.lastIndexOf(u' ', colon), text.lastIndexOf(u'T', colon));
        time = ParseTime(text.sliced(gap + 1));
        text.truncate(std::max<qsizetype>(gap, 0));
    }
    const QDate date = ParseDate(text);
    return date.isValid() && time.isValid() ? QDateTime(date, time) : QDateTime();
}

} // namespace tavelmor
