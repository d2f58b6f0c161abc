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
    const std::lock_guard lock(chosenMutex);
    return chosen;
}

void Choose(Chosen choice)
{
    const std::lock_guard lock(chosenMutex);
    chosen = choice;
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
    if (!date.isValid())
        return QDateTime::currentDateTime();
    return QDateTime(date, time.isValid() ? time : QTime::currentTime());
}

void SetToday(QDate date)
{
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
