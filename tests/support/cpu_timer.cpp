/*
 * Measures work in processor time by subtracting a reading taken at construction from a later one.
 * The session's timer adds the server process's time, read from /proc, to the thread's own.
 */
#include "support/cpu_timer.h"

#include "core/db/sql.h"

#include <QFile>

#include <ctime>
#include <unistd.h>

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
    // Under the sanitizer 400 ms of measured time are given as 100.
    return (ThreadNanoseconds() - start_) / 1'000'000 / kSlowdown;
}

// The thread's timer starts first, and the process number must be known before the server's first
// reading, so the order of the members matters.
SessionCpuTimer::SessionCpuTimer()
    : server_(SelectValue("SELECT pg_backend_pid()").AsInteger()), serverStart_(ServerMilliseconds())
{
}

qint64 SessionCpuTimer::Elapsed() const
{
    // Only the thread's part is scaled for the sanitizer; the server's is added as measured.
    return thread_.Elapsed() + ServerMilliseconds() - serverStart_;
}

qint64 SessionCpuTimer::ServerMilliseconds() const
{
    QFile file(QString("/proc/%1/stat").arg(server_));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("the database server does not run on this machine");
    // The process's name, in brackets, may hold blanks; user and system time are the 12th and 13th fields after it.
    const QList<QByteArray> fields = file.readAll().split(')').last().trimmed().split(' ');
    const qint64 ticks = fields.value(11).toLongLong() + fields.value(12).toLongLong();
    // Multiplying first keeps the fraction: at 100 ticks a second, 7 ticks give 70 ms, where
    // dividing first would give 0.
    return ticks * 1000 / sysconf(_SC_CLK_TCK);
}

} // namespace tavelmor
