#include "support/cpu_timer.h"

#include <ctime>

namespace tavelmor {

namespace {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVELMOR_SANITIZED 1
#endif
#endif
#ifdef TAVELMOR_SANITIZED
constexpr qint64 kSlowdown = 4;
#else
constexpr qint64 kSlowdown = 1;
#endif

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
    return (ThreadNanoseconds() - start_) / 1'000'000 / kSlowdown;
}

} // namespace tavelmor
