#pragma once

#include <QString>

namespace tavelmor {

/// Measures from `Start` to `Stop` on a clock that is never set back. The elapsed values mean something after `Stop`.
class TStopWatch {
public:
    /// Ticks in a second.
    static constexpr qint64 kFrequency = 10'000'000;
    static qint64 Counter();

    explicit TStopWatch(bool startAtOnce = false);

    void Start();
    void Stop();
    void Reset();

    bool IsRunning() const { return running_; }
    qint64 ElapsedTicks() const { return stop_ - start_; }
    qint64 ElapsedMiliseconds() const;
    /// "1500 ms".
    QString Elapsed() const;

private:
    qint64 start_ = 0;
    qint64 stop_ = 0;
    bool running_ = false;
};

} // namespace tavelmor
