#include "core/db/connection_warm_up.h"

#include "core/db/connection.h"
#include "core/db/sql.h"
#include "core/session/core_thread.h"
#include "support/company_fixture.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSet>
#include <QThread>

#include <future>
#include <latch>
#include <mutex>
#include <optional>

namespace tavelmor {
namespace {

class ConnectionWarmUpTest : public CompanyTest {
protected:
    /// Runs `count` workers at once, each taking a connection of its own, and the server processes that they took.
    static QStringList Workers(int count)
    {
        std::latch all(count);
        QStringList pids(count);
        std::vector<std::unique_ptr<TCoreThread>> workers;
        for (int worker = 0; worker < count; ++worker) {
            workers.push_back(std::make_unique<TCoreThread>([&, worker] {
                pids[worker] = SelectValue("SELECT pg_backend_pid()").AsString();
                all.arrive_and_wait();
            }));
        }
        for (const auto& worker : workers)
            worker->start();
        for (const auto& worker : workers)
            worker->Join();
        return pids;
    }

    /// The server processes of the test's database, but this thread's.
    static QSet<QString> Others()
    {
        QSet<QString> pids;
        for (const DbRow& row : Select("SELECT pid FROM pg_stat_activity WHERE datname = current_database() "
                                       "AND pid <> pg_backend_pid()"))
            pids << row[0].AsString();
        return pids;
    }
};

TEST_F(ConnectionWarmUpTest, WorkersThatFollowGoOnWithTheConnectionsOpenedAhead)
{
    const QSet<QString> before = Others();
    {
        const ConnectionWarmUp warmUp(2);
    }
    const QSet<QString> warmed = Others() - before;
    ASSERT_EQ(warmed.size(), 2);

    // Two workers at once, as a run and its reader.
    const QStringList pids = Workers(2);
    EXPECT_NE(pids[0], pids[1]);
    for (const QString& pid : pids)
        EXPECT_TRUE(warmed.contains(pid)) << qPrintable(pid);

    // Opened ahead again, as by the window opened once more: those that wait serve, and none is added.
    {
        const ConnectionWarmUp again(2);
    }
    EXPECT_EQ(Others(), before + warmed);
}

TEST_F(ConnectionWarmUpTest, EachConnectionAsksAheadAndAWindowThatGoesStopsWhatIsStillAsked)
{
    const QSet<QString> before = Others();
    std::mutex lock;
    QSet<QString> asked;
    {
        ConnectionWarmUp warmUp(2, [&] {
            const QString pid = SelectValue("SELECT pg_backend_pid()").AsString();
            const std::lock_guard guard(lock);
            asked << pid;
        });
        // A window that goes at once has nothing asked.
        warmUp.Wait();
    }
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(asked, Others() - before);
    for (const QString& pid : Workers(2))
        EXPECT_TRUE(asked.contains(pid)) << qPrintable(pid);

    // The window goes while the server still works on what was asked ahead: that stops at once, where the connecting
    // of a server gone from the network is waited for some seconds. Only this test's database counts: other tests on
    // the server may sleep the same way meanwhile.
    const auto sleeping = [] {
        return Select("SELECT 1 FROM pg_stat_activity WHERE datname = current_database() "
                      "AND query = 'SELECT pg_sleep(30)' AND state = 'active'")
            .Count();
    };
    QElapsedTimer clock;
    {
        const ConnectionWarmUp slow(1, [] { Execute("SELECT pg_sleep(30)"); });
        const QDeadlineTimer deadline(5000);
        while (sleeping() == 0 && !deadline.hasExpired())
            QThread::msleep(10);
        ASSERT_EQ(sleeping(), 1);
        clock.start();
    }
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_EQ(sleeping(), 0);
}

TEST_F(ConnectionWarmUpTest, AsManyAsAskedAreOpenBesideThoseThatWaited)
{
    ReleaseThreadConnection();
    Execute("SELECT 1");
    const QSet<QString> before = Others();
    // Four wait from the workers before, as after a run: the window's six threads find them, and still six wait.
    Workers(4);
    ASSERT_EQ((Others() - before).size(), 4);
    {
        ConnectionWarmUp warmUp(6);
        warmUp.Wait();
        EXPECT_EQ((Others() - before).size(), 6);
    }
}

TEST_F(ConnectionWarmUpTest, MoreThanTheUsualFewWaitWhileHeldAndTheUsualFewAfter)
{
    // No idle connection of an earlier test takes a place, and this thread has its own before any is opened ahead.
    ReleaseThreadConnection();
    Execute("SELECT 1");
    QSet<QString> workers;
    {
        ConnectionWarmUp warmUp(6);
        warmUp.Wait();
        const QSet<QString> warmed = Others();
        // Six workers at once, as a run and its five readers, open none of their own.
        const QStringList pids = Workers(6);
        workers = QSet<QString>(pids.begin(), pids.end());
        EXPECT_EQ(workers.size(), 6);
        for (const QString& pid : pids)
            EXPECT_TRUE(warmed.contains(pid)) << qPrintable(pid);
    }
    // Once the window lets go, the usual four wait for the next workers and the two idle longest are closed.
    const QDeadlineTimer deadline(5000);
    while ((Others() & workers).size() > 4 && !deadline.hasExpired())
        QThread::msleep(10);
    const QSet<QString> left = Others() & workers;
    EXPECT_EQ(left.size(), 4);
    for (const QString& pid : Workers(4))
        EXPECT_TRUE(left.contains(pid)) << qPrintable(pid);
}

TEST_F(ConnectionWarmUpTest, AnIdleConnectionSlowToCloseHoldsUpNoOtherThread)
{
    // Its close stands for a server slow to answer: meanwhile another thread comes to the pool, as a worker that ends.
    std::future<void> other;
    std::optional<bool> otherWentOn;
    {
        const ConnectionPtr real = CreateDBXConnection(FillLoggedConnParam());
        real->Connect();
        ConnectionPtr slow(real.get(), [real, &other, &otherWentOn](TKovrelBaseDbConnection*) {
            other = std::async(std::launch::async, [] {
                ReserveIdleConnections(1);
                ReleaseIdleConnections(1);
            });
            otherWentOn = other.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        });
        HandOverConnection(std::move(slow));
    }
    ASSERT_FALSE(otherWentOn) << "the connection was closed at once instead of waiting idle";
    ReleaseThreadConnection();
    other.get();
    EXPECT_EQ(otherWentOn, true);
}

} // namespace
} // namespace tavelmor
