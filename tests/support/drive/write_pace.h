#pragma once

#include "core/session/connection_settings.h"

#include <QtGlobal>

#include <atomic>
#include <functional>
#include <map>
#include <thread>

namespace tavelmor {

/// While it lives, threads of its own write, one write after another, what a window's thread writes while it does
/// not count as busy: a commit on a connection of its own, and a save of a settings file beside the user's. The
/// longest that each took is how long a loaded machine, or its disks, may hold any thread at the moment through no
/// fault of the program; a step that times the program allows both beside its own limit. So does it allow the time
/// that a busy machine kept the server's processes of the books waiting for a processor: a statement that works half
/// a second on a free machine takes twice that where every processor has two to serve, however short each write.
class WritePace {
public:
    explicit WritePace(const ConnectionSettings& database);
    ~WritePace();
    WritePace(const WritePace&) = delete;
    WritePace& operator=(const WritePace&) = delete;

    /// The longest commit and the longest save until now, in milliseconds, counting those that are under way.
    qint64 Allowance() const;

    /// How long the machine has kept the server's processes of the books waiting for a processor since the pace
    /// began, in milliseconds.
    qint64 ServerWaited() const;

private:
    /// One kind of write, made again and again.
    class Probe {
    public:
        /// `open` makes the write, on the probe's thread; a write that fails ends the probe.
        explicit Probe(std::function<std::function<void()>()> open);
        qint64 Longest() const;

    private:
        std::atomic<qint64> longest_ = 0;
        /// When the write under way began, by the monotonic clock in milliseconds; 0 between two.
        std::atomic<qint64> started_ = 0;
        std::jthread thread_;
    };

    /// How long each server process of the books had waited for a processor, in nanoseconds, by its process number.
    std::map<int, qint64> ServerWaits() const;

    QString database_;
    std::map<int, qint64> serverWaited_;
    Probe commit_;
    Probe save_;
};

} // namespace tavelmor
