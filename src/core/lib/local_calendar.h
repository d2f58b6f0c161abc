#pragma once

#include <QCalendar>
#include <QDate>
#include <QString>

namespace tavelmor {

/// The calendar in which dates are shown and typed: the Persian one in the Farsi culture, else the Gregorian.
/// The database always holds ordinary dates.
QCalendar LocalCalendar();
/// Whether edits take dates from right to left: a right-to-left session in the Farsi culture, or in culture 6.
bool IsFarsiCalendar();
bool IsRightToLeftCulture6();

namespace LocalizationConvert {

/// "31.12.2025" in the local calendar.
QString DateToLocalStr(QDate date);
/// A Gregorian date's text in the local calendar.
QString DBDateToLocalStr(const QString& text);
/// Empty, and an invalid date, for what is no date.
QString StrDateToStrFarsi(const QString& gregorian);
QDate StrFarsiToDate(const QString& farsi);

bool IsFarsiDay(const QString& text);
bool IsFarsiMonth(const QString& text);
bool IsFarsiYear(const QString& text);
/// Whether a right-to-left Farsi session would take the text for a Farsi date.
bool CanBeFarsiDate(const QString& text);
/// Empty when a part is out of range.
QString EnCodeToFarsiDate(const QString& year, const QString& month, const QString& day);
/// An invalid date when there is no such day.
QDate EnCodeToLocalDate(const QString& year, const QString& month, const QString& day);
bool IsItTrueLocalDate(const QString& year, const QString& month, const QString& day);

/// Day and month have two digits.
QString GetLocalDayFromDateTime(QDate date);
QString GetLocalMonthFromDateTime(QDate date);
QString GetLocalYearFromDateTime(QDate date);

// Period fields keep a month number of their own: the first Farsi month is 4, the tenth is 1.

int DateToDBMonth(QDate date);
int FarsiDateToDBMonth(const QString& farsi);
int FarsiMonthToDBMonth(int month);
/// Raises a warning in the Farsi culture for a number that is no month.
int DBMonthToFarsiMonth(int month);

/// The number of days of a local month.
int GetLastDayOfMonth(int year, int month);
int GetLastDayOfMonth(QDate date);
QDate GetFirstDayDateOfMonth(QDate date);
QDate GetLastDayDateOfMonth(QDate date);
QDate GetFirstDayDateofYear(QDate date);
QDate GetLastDayDateOfYear(QDate date);
/// The first and the last day of a quarter, 1 to 4, of the date's year.
QDate GetFirstDayOfTerm(int term, QDate date);
QDate GetLastDayOfTerm(int term, QDate date);
/// The date with its local day replaced.
QDate RecodeLocalDate_Day(int day, QDate date);

} // namespace LocalizationConvert

} // namespace tavelmor
