#include "support/cpu_timer.h"

#include <ctime>

namespace tavelmor {

namespace {

qint64 ThreadNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

} // namespace

ThreadCpuTimer::ThreadCpuTimer() : start_(ThreadNanoseconds()) {}

qint64 ThreadCpuTimer::Elapsed() const
{
    return (ThreadNanoseconds() - start_) / 1'000'000;
}

} // namespace tavelmor
