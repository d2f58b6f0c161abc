#pragma once

#include <QtGlobal>

#include <atomic>
#include <optional>
#include <thread>

namespace tavelmor {

/// How long a thread waited for a processor that a loaded machine gave to others. The kernel's scheduler figures of the
/// thread tell it exactly, each wait after a wake-up as much as those of a thread that works on; where the system keeps
/// none, a thread of its own works out a short sum again and again, resting between two, and adds up how long the sums
/// took by the clock and how much processor time they had, and the waiting is taken at that pace of the thread's own
/// processor time. A step that times the window's thread takes that waiting out of what it measured, and keeps every
/// wait for the server, a disk or a lock.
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
    /// How long the calling thread has waited, runnable, for a processor, in microseconds, by the scheduler's figures;
    /// nothing where the system keeps none.
    static std::optional<qint64> ThreadWaited();
    /// Of a stretch of `elapsedMs` in which a thread had `processorUs` of processor time and, by the scheduler's
    /// figures, waited `waitedUs` for a processor, what remains once that waiting is taken out, in milliseconds;
    /// without the figures, the waiting at the slowdown; never less than the processor time.
    static qint64 Unloaded(qint64 elapsedMs, qint64 processorUs, std::optional<qint64> waitedUs, double slowdown);

private:
    std::atomic<qint64> elapsed_ = 0;   // microseconds by the clock
    std::atomic<qint64> processor_ = 0; // microseconds of the thread's processor time
    std::jthread thread_;
};

} // namespace tavelmor
