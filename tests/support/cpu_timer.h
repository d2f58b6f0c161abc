#pragma once

#include <QtGlobal>

namespace tavelmor {

/// Measures the processor time of the calling thread, so that a test of how much work a routine does holds when the
/// machine is busy with other tests: a wall clock measures the others too.
class ThreadCpuTimer {
public:
    ThreadCpuTimer();
    /// Milliseconds of this thread's processor time since the timer was made.
    qint64 Elapsed() const;

private:
    qint64 start_;
};

} // namespace tavelmor
