#pragma once

#include <QDateTime>

namespace tavelmor {

/// The program's one clock. Nothing else asks the system for the date, so that tests can choose it.
QDate Today();
QDateTime Now();

/// Moves the clock, for all threads, to that day; the time of day keeps running.
void SetToday(QDate date);
/// Stops the clock at that moment.
void SetNow(const QDateTime& moment);
/// Back to the system's clock.
void ResetClock();

} // namespace tavelmor
