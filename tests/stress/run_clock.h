#pragma once

#include <QtGlobal>

#include <ctime>

namespace tavelmor {

/// Microseconds of the machine's steady clock, which the run and its stations share: a journal's entries and the
/// run's kills fall in one order.
inline qint64 RunClock()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
}

} // namespace tavelmor
