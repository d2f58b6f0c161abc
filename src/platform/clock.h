#pragma once

#include <QDateTime>

namespace tavelmor {

/// The program's one clock. Nothing else asks the system for the date, so that tests can choose it.
QDate Today();
QDateTime Now();
/// The clock's time of day, to the second, for what a long run shows of its progress row by row: asking the system
/// for the local time reads the time zone again each time, which costs more than writing a row.
QTime TimeOfDay();

/// Moves the clock, for all threads, to that day; the time of day keeps running.
void SetToday(QDate date);
/// Stops the clock at that moment.
void SetNow(const QDateTime& moment);
/// Back to the system's clock.
void ResetClock();

} // namespace tavelmor
