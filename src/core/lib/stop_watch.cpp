#include "core/lib/stop_watch.h"

#include <chrono>

namespace tavelmor {

qint64 TStopWatch::Counter()
{
    using Ticks = std::chrono::duration<qint64, std::ratio<1, kFrequency>>;
    return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

TStopWatch::TStopWatch(bool startAtOnce)
{
    if (startAtOnce)
        Start();
}

void TStopWatch::Start()
{
    start_ = Counter();
    running_ = true;
}

void TStopWatch::Stop()
{
    stop_ = Counter();
    running_ = false;
}

void TStopWatch::Reset()
{
    start_ = 0;
    stop_ = 0;
}

qint64 TStopWatch::ElapsedMiliseconds() const
{
    return ElapsedTicks() / (kFrequency / 1000);
}

QString TStopWatch::Elapsed() const
{
    return QString("%1 ms").arg(ElapsedMiliseconds());
}

} // namespace tavelmor
