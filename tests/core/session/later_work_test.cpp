#include "core/session/later_work.h"

#include "core/db/sql.h"
#include "platform/errors.h"
#include "support/company_fixture.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>

#include <future>
#include <mutex>
#include <thread>

namespace tavelmor {
namespace {

using LaterWorkTest = CompanyTest;

TEST_F(LaterWorkTest, RunsEachPieceInTurnOnOneThreadAndOnceMoreWhenAskedWhileItRuns)
{
    LaterWork later;
    std::mutex lock;
    QStringList ran;
    std::vector<std::thread::id> threads;
    const auto note = [&](const QString& what) {
        const std::scoped_lock held(lock);
        ran << what + " " + SelectValue("SELECT current_schema()").AsString();
        threads.push_back(std::this_thread::get_id());
    };
    std::promise<void> started;
    std::promise<void> release;
    later.Ask("count", [&, go = release.get_future().share()] {
        note("first");
        started.set_value();
        go.wait();
    });
    started.get_future().wait();
    // Asked while it runs: once more after it, as asked last; a failure of one piece leaves the next to run.
    later.Ask("count", [&] { note("second"); });
    later.Ask("count", [&] { note("third"); });
    later.Ask("other", [&] {
        note("failing");
        throw Exception("Sunucu meşgul.");
    });
    later.Ask("last", [&] { note("last"); });
    EXPECT_FALSE(later.Done());
    release.set_value();
    later.Wait();
    EXPECT_TRUE(later.Done());
    const QString schema = Sql("SELECT current_schema()");
    EXPECT_EQ(ran, QStringList({"first " + schema, "third " + schema, "failing " + schema, "last " + schema}));
    EXPECT_EQ(std::count(threads.begin(), threads.end(), threads.front()), 4);
    EXPECT_NE(threads.front(), std::this_thread::get_id());

    // Asked once all has run, it runs again.
    later.Ask("count", [&] { note("again"); });
    later.Wait();
    EXPECT_EQ(ran.size(), 5);
}

TEST_F(LaterWorkTest, TheSessionsEndStopsTheStatementThatRunsWithoutAWord)
{
    // A statement of its own text in its own books: other tests' statements that sleep may run beside it on the
    // server, and so may this test's own in another run that shares the server.
    DoLater("slow", [] { Execute("SELECT pg_sleep(30) AS later_work"); });
    const auto sleeping = [&] {
        return Sql("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() AND "
                   "query = 'SELECT pg_sleep(30) AS later_work' AND state = 'active'") != "0";
    };
    for (const QDeadlineTimer limit(10000); !sleeping();) {
        ASSERT_FALSE(limit.hasExpired());
        QThread::msleep(5);
    }
    EXPECT_FALSE(LaterWorkDone());
    QElapsedTimer clock;
    clock.start();
    LoginAs();
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_FALSE(sleeping());
    EXPECT_TRUE(LaterWorkDone());
}

} // namespace
} // namespace tavelmor
