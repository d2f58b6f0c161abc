#include "support/drive/processor_pace.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <sched.h>
#include <thread>
#include <vector>

namespace tavelmor {
namespace {

void KeepTo(int processor)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(processor, &set);
    ASSERT_EQ(::sched_setaffinity(0, sizeof set, &set), 0);
}

void Spin(qint64 ms)
{
    QElapsedTimer clock;
    clock.start();
    volatile quint64 sum = 0;
    while (clock.elapsed() < ms)
        sum = sum + 1;
}

} // namespace

// A thread that works on while two others share its processor waits for it two turns in three: the scheduler's figures
// tell that wait, which with its processor time makes up the time by the clock, and taking it out leaves the work.
TEST(ProcessorPace, TakesOutTheWaitThatTheSchedulerTells)
{
    cpu_set_t before;
    ASSERT_EQ(::sched_getaffinity(0, sizeof before, &before), 0);
    const int processor = ::sched_getcpu();
    KeepTo(processor);
    std::vector<std::jthread> others;
    for (int other = 0; other < 2; ++other)
        others.emplace_back([processor] {
            KeepTo(processor);
            Spin(600);
        });

    QElapsedTimer clock;
    clock.start();
    const qint64 worked = ProcessorPace::ThreadTime();
    const std::optional<qint64> waited = ProcessorPace::ThreadWaited();
    Spin(400);
    const qint64 elapsedMs = clock.elapsed(), processorUs = ProcessorPace::ThreadTime() - worked;
    const std::optional<qint64> waitedNow = ProcessorPace::ThreadWaited();
    others.clear();
    ::sched_setaffinity(0, sizeof before, &before);

    ASSERT_TRUE(waited && waitedNow);
    const qint64 waitedMs = (*waitedNow - *waited) / 1'000;
    EXPECT_GT(waitedMs, elapsedMs / 3);
    EXPECT_NEAR(double(processorUs / 1'000 + waitedMs), double(elapsedMs), 20.0 + elapsedMs / 10.0);
    const qint64 unloaded = ProcessorPace::Unloaded(elapsedMs, processorUs, *waitedNow - *waited, 1.0);
    EXPECT_LT(unloaded, processorUs / 1'000 + 20 + elapsedMs / 10);
    EXPECT_GE(unloaded, processorUs / 1'000);
}

} // namespace tavelmor
