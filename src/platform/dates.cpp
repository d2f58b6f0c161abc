/*
 * Converts between Qt dates and serial day numbers, and supplies month bounds and Turkish names.
 * The serial functions shift the Julian day by kSerialZero; the spreadsheet pair builds on them
 * and corrects the early days of 1900. Most functions hand on an invalid date or return an empty
 * result, but EncodeDate throws.
 */
#include "platform/dates.h"

#include "platform/errors.h"

#include <cmath>

namespace tavelmor {

namespace msg {
constexpr Message TarihGecersiz{14829};
} // namespace msg
namespace {

/// The Julian day of 30.12.1899.
constexpr qint64 kSerialZero = 2'415'019;
constexpr qint64 kMillisecondsPerDay = 86'400'000;
/// 31.12.9999.
constexpr double kLastSerial = 2'958'465;
/// 1 March 1900, the first day that a spreadsheet's file and stored data count alike, and the 29 February 1900 that
/// only the spreadsheet has.
constexpr qint64 kFirstSharedSerial = 61;
constexpr qint64 kMissingLeapDay = 60;

} // namespace

QDate EmptyDate()
{
    return QDate::fromJulianDay(kSerialZero + 2);
}

bool IsEmptyDate(QDate date)
{
    return !date.isValid() || date <= EmptyDate();
}

qint64 DateToSerial(QDate date)
{
    return date.isValid() ? date.toJulianDay() - kSerialZero : 0;
}

double DateTimeToSerial(const QDateTime& moment)
{
    // Summed in whole milliseconds and divided once, so that day and time are not rounded
    // separately.
    const qint64 milliseconds =
        DateToSerial(moment.date()) * kMillisecondsPerDay + moment.time().msecsSinceStartOfDay();
    return static_cast<double>(milliseconds) / kMillisecondsPerDay;
}

QDate SerialToDate(qint64 serial)
{
    return serial == 0 ? QDate() : QDate::fromJulianDay(kSerialZero + serial);
}

QDateTime SerialToDateTime(double serial)
{
    // Written as a negation so that NaN is refused too; the bound must be tested before llround,
    // whose result could otherwise overflow.
    if (serial == 0 || !(std::abs(serial) < kLastSerial + 1))
        return {};
    // Day and time come from one rounded count, so a time that rounds up to midnight carries into
    // the next day. Adding day zero first makes -1.25 come out as 28.12.1899 18:00.
    const qint64 milliseconds = std::llround(serial * kMillisecondsPerDay) + kSerialZero * kMillisecondsPerDay;
    return QDateTime(QDate::fromJulianDay(milliseconds / kMillisecondsPerDay),
                     QTime::fromMSecsSinceStartOfDay(static_cast<int>(milliseconds % kMillisecondsPerDay)));
}

qint64 SpreadsheetSerial(QDate date)
{
    const qint64 serial = DateToSerial(date);
    // 28.02.1900 is 60 here and becomes 59, while 01.03.1900 stays 61, so 60 is not given to a
    // real day.
    return serial >= 2 && serial < kFirstSharedSerial ? serial - 1 : serial;
}

QDateTime SpreadsheetSerialToDateTime(double serial)
{
    if (serial >= kMissingLeapDay && serial < kFirstSharedSerial)
        return {};
    // 59.5 becomes 60.5, noon of 28.02.1900. Serials below 1 pass unchanged, so a bare time such
    // as 0.75 stays on day 0.
    return SerialToDateTime(serial >= 1 && serial < kMissingLeapDay ? serial + 1 : serial);
}

QDate EncodeDate(int year, int month, int day)
{
    const QDate date(year, month, day);
    // The year is tested as well, since QDate accepts years before 1 and after 9999.
    if (!date.isValid() || year < 1 || year > 9999)
        throw EConvertError(msg::TarihGecersiz.Format(day, month, year));
    return date;
}

QDate FirstDayOfMonth(QDate date)
{
    return {date.year(), date.month(), 1};
}

QDate LastDayOfMonth(QDate date)
{
    // An invalid date has month 0 and no days, so the result is invalid too.
    return {date.year(), date.month(), date.daysInMonth()};
}

QDate LastDayOfMonth(int year, int month)
{
    return LastDayOfMonth(QDate(year, month, 1));
}

QString MonthName(int month)
{
    static constexpr const char* kNames[] = {"Ocak",   "Şubat",   "Mart",  "Nisan", "Mayıs", "Haziran",
                                             "Temmuz", "Ağustos", "Eylül", "Ekim",  "Kasım", "Aralık"};
    return month >= 1 && month <= 12 ? kNames[month - 1] : "";
}

QString DayName(int dayOfWeek)
{
    static constexpr const char* kNames[] = {"Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Cumartesi", "Pazar"};
    // Monday is 1, as in QDate::dayOfWeek.
    return dayOfWeek >= 1 && dayOfWeek <= 7 ? kNames[dayOfWeek - 1] : "";
}

} // namespace tavelmor
