/*
 * Answers for the date and time from a choice shared by all threads, or from the system where
 * nothing is chosen. Setters replace the whole choice under a mutex, and readers take a copy of
 * it.
 */
#include "platform/clock.h"

#include <mutex>

namespace tavelmor {
namespace {

/// Whichever of the two is invalid comes from the system.
struct Chosen {
    QDate date;
    QTime time;
};

std::mutex chosenMutex;
Chosen chosen;

Chosen CurrentChoice()
{
    // Copying both under one lock keeps a date from being paired with the time of another choice.
    const std::lock_guard lock(chosenMutex);
    return chosen;
}

void Choose(Chosen choice)
{
    const std::lock_guard lock(chosenMutex);
    chosen = choice;
}

/// Looked up again only when the second has changed; each thread keeps its own.
QTime SystemTimeOfDay()
{
    thread_local qint64 second = -1;
    thread_local QTime time;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now / 1000 != second) {
        second = now / 1000;
        const QTime exact = QDateTime::fromMSecsSinceEpoch(now).time();
        time = QTime(exact.hour(), exact.minute(), exact.second());
    }
    return time;
}

} // namespace

QDate Today()
{
    const QDate date = CurrentChoice().date;
    return date.isValid() ? date : QDate::currentDate();
}

QDateTime Now()
{
    const auto [date, time] = CurrentChoice();
    // Without a chosen date a chosen time is ignored here.
    if (!date.isValid())
        return QDateTime::currentDateTime();
    return QDateTime(date, time.isValid() ? time : QTime::currentTime());
}

QTime TimeOfDay()
{
    const QTime time = CurrentChoice().time;
    return time.isValid() ? time : SystemTimeOfDay();
}

void SetToday(QDate date)
{
    // The empty time also drops one that SetNow had stopped.
    Choose({date, {}});
}

void SetNow(const QDateTime& moment)
{
    Choose({moment.date(), moment.time()});
}

void ResetClock()
{
    Choose({});
}

} // namespace tavelmor
