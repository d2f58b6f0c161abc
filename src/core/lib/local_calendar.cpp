/*
 * Shows and reads dates in the session's calendar around QDate, which names a day without tying it
 * to a calendar. Numbers for year, month and day come from LocalCalendar, which asks the session
 * on each call, so a change of culture takes effect at once. Typed parts go through range checks
 * and then to QDate, which rejects days the calendar lacks. Period months are separate numbers,
 * shifted by three against the Farsi ones.
 */
#include "core/lib/local_calendar.h"

#include "core/session/session.h"
#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/formats.h"

namespace tavelmor {
namespace {

constexpr int kRightToLeftCulture = 6;
constexpr int kMonths = 12;
constexpr int kMonthsPerTerm = 3;
constexpr int kFarsiMonthShift = 3;

// The values are positions in the text that TextOf writes, day first, and PartOf uses them as
// section numbers.
enum DatePart { kDay, kMonth, kYear };

bool IsCulture(int culture)
{
    // HasSession comes first, so without a session no culture matches and dates stay Gregorian.
    return HasSession() && Session().KulturNo == culture;
}

QCalendar Persian()
{
    return QCalendar(QCalendar::System::Jalali);
}

QString PartOf(const QString& text, DatePart part)
{
    return text.section(kDateSeparator, part, part);
}

QString TextOf(int year, int month, int day)
{
    return QString::asprintf("%02d.%02d.%04d", day, month, year);
}

QString TextIn(QCalendar calendar, QDate date)
{
    return date.isValid() ? TextOf(date.year(calendar), date.month(calendar), date.day(calendar)) : QString();
}

bool IsBetween(const QString& text, int lowest, int highest)
{
    // Text that is no number converts to 0, so a lowest of 1 refuses it too.
    return text.toInt() >= lowest && text.toInt() <= highest;
}

int ShiftedMonth(int month, int shift)
{
    // Counts from 0 for the remainder; the added 12 keeps it from going negative. Month 10 shifted
    // by 3 gives 24 % 12 + 1 = 1, and month 1 shifted by -3 gives 9 % 12 + 1 = 10.
    return (month - 1 + kMonths + shift) % kMonths + 1;
}

QDate FirstDayOf(int month, QDate inYearOf)
{
    return {inYearOf.year(LocalCalendar()), month, 1, LocalCalendar()};
}

} // namespace

QCalendar LocalCalendar()
{
    return IsCulture(cultureFarsi) ? Persian() : QCalendar();
}

bool IsFarsiCalendar()
{
    return IsCulture(cultureFarsi) && Session().IsRightToLeft();
}

bool IsRightToLeftCulture6()
{
    return IsCulture(kRightToLeftCulture) && Session().IsRightToLeft();
}

namespace LocalizationConvert {

QString DateToLocalStr(QDate date)
{
    return TextIn(LocalCalendar(), date);
}

QString DBDateToLocalStr(const QString& text)
{
    return IsCulture(cultureFarsi) ? StrDateToStrFarsi(text) : text;
}

QString StrDateToStrFarsi(const QString& gregorian)
{
    return TextIn(Persian(), ParseDateTime(gregorian).date());
}

QDate StrFarsiToDate(const QString& farsi)
{
    return {PartOf(farsi, kYear).toInt(), PartOf(farsi, kMonth).toInt(), PartOf(farsi, kDay).toInt(), Persian()};
}

bool IsFarsiDay(const QString& text)
{
    // Allows for the longest month only: 31.12.1403 passes here, and StrFarsiToDate then makes an
    // invalid date of it.
    return IsBetween(text, 1, 31);
}

bool IsFarsiMonth(const QString& text)
{
    return IsBetween(text, 1, kMonths);
}

bool IsFarsiYear(const QString& text)
{
    return text.size() == 4 && text.toInt() > 1000;
}

bool CanBeFarsiDate(const QString& text)
{
    return IsFarsiCalendar() &&
           !EnCodeToFarsiDate(PartOf(text, kYear), PartOf(text, kMonth), PartOf(text, kDay)).isEmpty();
}

QString EnCodeToFarsiDate(const QString& year, const QString& month, const QString& day)
{
    if (!IsFarsiYear(year) || !IsFarsiMonth(month) || !IsFarsiDay(day))
        return {};
    return TextOf(year.toInt(), month.toInt(), day.toInt());
}

QDate EnCodeToLocalDate(const QString& year, const QString& month, const QString& day)
{
    // A part out of range empties the text, whose missing parts read as 0, so the result is an
    // invalid date.
    if (IsCulture(cultureFarsi))
        return StrFarsiToDate(EnCodeToFarsiDate(year, month, day));
    return IsBetween(year, 1, 9999) ? QDate(year.toInt(), month.toInt(), day.toInt()) : QDate();
}

bool IsItTrueLocalDate(const QString& year, const QString& month, const QString& day)
{
    return DateToSerial(EnCodeToLocalDate(year, month, day)) > 0;
}

QString GetLocalDayFromDateTime(QDate date)
{
    // Cut from the text to keep the leading zero, as in "05".
    return PartOf(DateToLocalStr(date), kDay);
}

QString GetLocalMonthFromDateTime(QDate date)
{
    return PartOf(DateToLocalStr(date), kMonth);
}

QString GetLocalYearFromDateTime(QDate date)
{
    return date.isValid() ? QString::number(date.year(LocalCalendar())) : QString();
}

int DateToDBMonth(QDate date)
{
    return date.isValid() ? FarsiMonthToDBMonth(date.month(LocalCalendar())) : 0;
}

int FarsiDateToDBMonth(const QString& farsi)
{
    if (!IsFarsiMonth(PartOf(farsi, kMonth)))
        RaiseWarning(QString("Tarih çevirim işleminde hata oluştu\n%1 değeri çevrim için uygun değil").arg(farsi));
    // Shifts in any culture, unlike FarsiMonthToDBMonth, because the text itself is taken to be
    // Farsi.
    return ShiftedMonth(PartOf(farsi, kMonth).toInt(), kFarsiMonthShift);
}

int FarsiMonthToDBMonth(int month)
{
    return IsCulture(cultureFarsi) ? ShiftedMonth(month, kFarsiMonthShift) : month;
}

int DBMonthToFarsiMonth(int month)
{
    if (!IsCulture(cultureFarsi))
        return month;
    if (month < 1 || month > kMonths)
        RaiseWarning(QString("LocalizationConvert.MonthToFarsiMonth\n%1 ay kodu için çevrim hatası").arg(month));
    return ShiftedMonth(month, -kFarsiMonthShift);
}

int GetLastDayOfMonth(int year, int month)
{
    // QCalendar takes the month first. The year matters for the leap day.
    return LocalCalendar().daysInMonth(month, year);
}

int GetLastDayOfMonth(QDate date)
{
    return date.daysInMonth(LocalCalendar());
}

QDate GetFirstDayDateOfMonth(QDate date)
{
    return RecodeLocalDate_Day(1, date);
}

QDate GetLastDayDateOfMonth(QDate date)
{
    return RecodeLocalDate_Day(GetLastDayOfMonth(date), date);
}

QDate GetFirstDayDateofYear(QDate date)
{
    return FirstDayOf(1, date);
}

QDate GetLastDayDateOfYear(QDate date)
{
    return GetLastDayDateOfMonth(FirstDayOf(kMonths, date));
}

QDate GetFirstDayOfTerm(int term, QDate date)
{
    return FirstDayOf((term - 1) * kMonthsPerTerm + 1, date);
}

QDate GetLastDayOfTerm(int term, QDate date)
{
    // Term 2 gives month 6, whose first day is moved to its last, since month lengths differ.
    return GetLastDayDateOfMonth(FirstDayOf(term * kMonthsPerTerm, date));
}

QDate RecodeLocalDate_Day(int day, QDate date)
{
    const QCalendar calendar = LocalCalendar();
    // A day that the month lacks gives an invalid date.
    return {date.year(calendar), date.month(calendar), day, calendar};
}

} // namespace LocalizationConvert

} // namespace tavelmor
