#include "core/db/connection_warm_up.h"

#include "core/db/sql.h"
#include "core/session/core_thread.h"
#include "support/company_fixture.h"

#include <QSet>

#include <latch>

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

} // namespace
} // namespace tavelmor
