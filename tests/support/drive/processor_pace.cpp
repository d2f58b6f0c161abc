#include "support/drive/processor_pace.h"

#include <QElapsedTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace tavelmor {

namespace {

/// Each sum takes this much processor time, and the thread rests this long after it: half a processor at most. A
/// shorter sum, just woken, would be let go first and meet less waiting than a thread that works on, as the window's
/// does while it holds its loop.
constexpr qint64 kSumUs = 20'000;
constexpr auto kRest = std::chrono::milliseconds(20);

} // namespace

qint64 ProcessorPace::ThreadTime()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000 + now.tv_nsec / 1'000;
}

std::optional<qint64> ProcessorPace::ThreadWaited()
{
    // "time on a processor, time waited for one, slices run", in nanoseconds. Read on each turn of a step's timer, so
    // read without the file layer's work.
    const int file = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return std::nullopt;
    char figures[96] = {};
    const ssize_t read = ::read(file, figures, sizeof figures - 1);
    ::close(file);
    if (read <= 0)
        return std::nullopt;
    char* end = nullptr;
    std::strtoll(figures, &end, 10);
    const char* waited = end;
    const long long nanoseconds = std::strtoll(waited, &end, 10);
    if (end == waited)
        return std::nullopt;
    return nanoseconds / 1'000;
}

ProcessorPace::ProcessorPace()
{
    thread_ = std::jthread([this](const std::stop_token& stop) {
        volatile quint64 sum = 0;
        while (!stop.stop_requested()) {
            QElapsedTimer clock;
            clock.start();
            const qint64 start = ThreadTime();
            qint64 used = 0;
            while (used < kSumUs) {
                for (int step = 0; step < 1'000; ++step)
                    sum = sum * 31 + step;
                used = ThreadTime() - start;
            }
            processor_ += used;
            elapsed_ += clock.nsecsElapsed() / 1'000;
            std::this_thread::sleep_for(kRest);
        }
    });
}

ProcessorPace::~ProcessorPace() = default;

double ProcessorPace::Slowdown() const
{
    const qint64 processor = processor_;
    return processor > 0 ? std::max(1.0, double(elapsed_) / double(processor)) : 1.0;
}

qint64 ProcessorPace::Unloaded(qint64 elapsedMs, qint64 processorUs, std::optional<qint64> waitedUs, double slowdown)
{
    const qint64 waited = waitedUs ? *waitedUs / 1'000 : qint64(double(processorUs) * (slowdown - 1.0) / 1'000.0);
    return std::max(elapsedMs - waited, processorUs / 1'000);
}

} // namespace tavelmor
