#pragma once

#include <QDateTime>
#include <QString>

namespace tavelmor {

// "No date" is an invalid QDate. Stored data and spreadsheets also count days from 30.12.1899, which is serial 0.

/// 01.01.1900 (serial 2), which columns that may not be null hold in place of a date.
QDate EmptyDate();
/// True for an invalid date, and for `EmptyDate` and all before it.
bool IsEmptyDate(QDate date);

/// 0 for an invalid date.
qint64 DateToSerial(QDate date);
/// The time of day is the fraction.
double DateTimeToSerial(const QDateTime& moment);
/// Serial 0 gives an invalid date.
QDate SerialToDate(qint64 serial);
QDateTime SerialToDateTime(double serial);
/// A date as a spreadsheet's file counts it: from 01.01.1900, serial 1, with a 29 February 1900 that never was, so
/// that the days before 1 March 1900 stand one below `DateToSerial`'s and those after it the same.
qint64 SpreadsheetSerial(QDate date);
/// The moment of a spreadsheet's serial; its 29 February 1900 (60 and its hours) is none.
QDateTime SpreadsheetSerialToDateTime(double serial);

/// Raises `EConvertError` when there is no such day.
QDate EncodeDate(int year, int month, int day);
QDate FirstDayOfMonth(QDate date);
QDate LastDayOfMonth(QDate date);
QDate LastDayOfMonth(int year, int month);

/// "Ocak" for 1; empty outside 1 to 12.
QString MonthName(int month);
/// "Pazartesi" for 1; empty outside 1 to 7.
QString DayName(int dayOfWeek);

} // namespace tavelmor
