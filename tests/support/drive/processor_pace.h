#pragma once

#include <QtGlobal>

#include <atomic>
#include <thread>

namespace tavelmor {

/// While it lives, a thread of its own works out a short sum again and again, resting between two, and adds up how
/// long the sums took by the clock and how much processor time they had. On a loaded machine a thread that wants the
/// processor waits its turn beside the others that want it: a step that times the window's thread takes out of what
/// it measured the waiting that the thread's own processor time met at that pace, and keeps every wait for the
/// server, a disk or a lock.
class ProcessorPace {
public:
    ProcessorPace();
    ~ProcessorPace();
    ProcessorPace(const ProcessorPace&) = delete;
    ProcessorPace& operator=(const ProcessorPace&) = delete;

    /// How many times their processor time the sums took by the clock until now, on the whole; 1 on an idle machine.
    double Slowdown() const;
    /// The processor time that the calling thread has had, in microseconds.
    static qint64 ThreadTime();
    /// Of a stretch of `elapsedMs` in which a thread had `processorUs` of processor time, what remains once the
    /// waiting for the processor at the slowdown is taken out, in milliseconds: never less than the processor time.
    static qint64 Unloaded(qint64 elapsedMs, qint64 processorUs, double slowdown);

private:
    std::atomic<qint64> elapsed_ = 0;   // microseconds by the clock
    std::atomic<qint64> processor_ = 0; // microseconds of the thread's processor time
    std::jthread thread_;
};

} // namespace tavelmor
