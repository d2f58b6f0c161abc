/*
 * Checks that a call handed over from a worker thread runs on the application's thread, that the
 * worker waits for it, and that an exception raised there reaches the worker.
 */
#include "platform/application_thread.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace tavelmor {
namespace {

TEST(RunOnApplicationThread, RunsThereWhileTheCallerWaitsAndRaisesWhatTheCallRaised)
{
    const QThread* ran = nullptr;
    bool waited = false;
    std::string raised;
    std::atomic<bool> done = false;
    std::thread worker([&] {
        bool finished = false;
        RunOnApplicationThread([&] {
            ran = QThread::currentThread();
            finished = true;
        });
        // Still false here if the call had returned before its function ran.
        waited = finished;
        try {
            RunOnApplicationThread([] { throw std::runtime_error("refused"); });
        } catch (const std::runtime_error& error) {
            raised = error.what();
        }
        done = true;
    });
    // Events must be processed before the join: the worker waits for this thread, so joining at
    // once would leave both waiting for each other.
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    EXPECT_EQ(ran, QCoreApplication::instance()->thread());
    EXPECT_TRUE(waited);
    EXPECT_EQ(raised, "refused");

    // On the application's thread it runs at once, and what it raises comes straight through.
    bool now = false;
    RunOnApplicationThread([&] { now = true; });
    EXPECT_TRUE(now);
    EXPECT_THROW(RunOnApplicationThread([] { throw std::runtime_error("here"); }), std::runtime_error);
}

} // namespace
} // namespace tavelmor
