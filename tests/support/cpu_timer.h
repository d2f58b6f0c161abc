#pragma once

#include <QtGlobal>

namespace tavelmor {

/// Measures the processor time of the calling thread, so that a test of how much work a routine does holds when the
/// machine is busy with other tests: a wall clock measures the others too. Under the address sanitizer, whose checks
/// make the same work take four to five times as long, the time is given as an uninstrumented build takes it, so that
/// one limit holds in both builds.
class ThreadCpuTimer {
public:
    ThreadCpuTimer();
    /// Milliseconds of this thread's processor time since the timer was made.
    qint64 Elapsed() const;

private:
    qint64 start_;
};

/// Measures the processor time of the calling thread and of the database server's process that serves the thread's
/// connection: the work that a routine costs on both sides, which a busy machine does not stretch as it stretches a
/// wall clock. The server must run on this machine, as the tests' own does.
class SessionCpuTimer {
public:
    SessionCpuTimer();
    /// Milliseconds of both processor times since the timer was made.
    qint64 Elapsed() const;

private:
    qint64 ServerMilliseconds() const;

    ThreadCpuTimer thread_;
    qint64 server_;
    qint64 serverStart_;
};

} // namespace tavelmor
