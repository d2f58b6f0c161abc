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

} // namespace tavelmor
