#include "core/db/snapshot_reader.h"

#include "core/db/connection.h"
#include "core/db/db_errors.h"
#include "core/db/sql.h"
#include "support/company_fixture.h"
#include "support/other_station.h"

#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <future>
#include <thread>

namespace tavelmor {
namespace {

class SnapshotReaderTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Sql("CREATE TABLE OKUNAN (ID integer); INSERT INTO OKUNAN VALUES (1)");
    }

    static qint64 Rows() { return SelectValue("SELECT COUNT(*) FROM OKUNAN").AsInt64(); }
    static QString Server() { return SelectValue("SELECT pg_backend_pid()").AsString(); }
};

TEST_F(SnapshotReaderTest, ReadsOnAConnectionOfItsOwnWhatTheCallersTransactionSees)
{
    // Its connection is opened before the caller's transaction begins.
    SnapshotReader reader;
    Transaction transaction;
    Execute("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ");
    ASSERT_EQ(Rows(), 1);
    // Committed once the caller's snapshot was taken: neither of them sees it.
    Sql("INSERT INTO OKUNAN VALUES (2)");
    qint64 seen = 0;
    QString server;
    reader.Start([&] {
        seen = Rows();
        server = Server();
    });
    reader.Wait();
    EXPECT_EQ(seen, 1);
    EXPECT_NE(server, Server());
    EXPECT_EQ(Rows(), 1);
}

TEST_F(SnapshotReaderTest, ReadsTheCompanyOfTheCallersConnection)
{
    Books().AddCompany({"ESKI", "Eski", 2024});
    Sql("CREATE TABLE eski.OKUNAN (ID integer); INSERT INTO eski.OKUNAN VALUES (1), (2), (3)");
    const ConnectionScope scope("ESKI");
    Transaction transaction;
    ASSERT_EQ(Rows(), 3);
    qint64 seen = 0;
    QString server;
    SnapshotReader reader([&] {
        seen = Rows();
        server = Server();
    });
    reader.Wait();
    EXPECT_EQ(seen, 3);
    EXPECT_NE(server, Server());
}

TEST_F(SnapshotReaderTest, OneThatTheServerTurnsAwayReadsOnTheCallersConnectionWhenWaitedFor)
{
    // No connection beyond the caller's, with no idle one to go on with.
    ReleaseThreadConnection();
    Transaction transaction;
    const QString caller = Server();
    const auto limited = database.RefuseFurtherConnections();
    SnapshotReader reader;
    std::vector<QString> servers;
    reader.Start(ExportSnapshot(), [&] { servers.push_back(Server()); });
    std::vector<size_t> ended;
    SnapshotReader::WaitEach({&reader}, [&](size_t place) { ended.push_back(place); });
    EXPECT_TRUE(reader.TurnedAway());
    EXPECT_EQ(servers, std::vector<QString>{caller});
    EXPECT_EQ(ended, std::vector<size_t>{0});
    // Waited for once.
    reader.Wait();
    EXPECT_EQ(servers.size(), 1U);
}

/// A reader's connection goes on to the next reader as a new one would be: without the tables, settings and session
/// values that the read left; one whose read was stopped goes on to nobody, and one that the server ended meanwhile
/// is connected anew.
TEST_F(SnapshotReaderTest, HandsItsConnectionOnWithNothingOfItsReadAndNotOnceStopped)
{
    Transaction transaction;
    const QString branch = SelectValue("SELECT session_branch()").AsString();
    const auto read = [](const std::function<void()>& what) {
        SnapshotReader reader(what);
        reader.Wait();
    };
    QString first;
    read([&] {
        first = Server();
        Execute(R"(CREATE TEMPORARY TABLE BIRAKILAN (ID integer); SET search_path = pg_catalog;
                   SELECT set_config('KOVCONTEXT.V$SUBE_KODU', '99', false))");
    });
    QString next;
    QString left;
    read([&] {
        next = Server();
        left = SelectValue(R"(SELECT concat_ws('|', to_regclass('pg_temp.birakilan'), kovrel.session_branch(),
                                                   (SELECT COUNT(*) FROM OKUNAN)))")
                   .AsString();
    });
    EXPECT_EQ(next, first);
    EXPECT_EQ(left, branch + "|1");

    std::promise<QString> reading;
    QString stopped;
    {
        SnapshotReader reader([&] {
            reading.set_value(Server());
            Execute("SELECT pg_sleep(30)");
        });
        stopped = reading.get_future().get();
    }
    EXPECT_EQ(stopped, first);
    read([&] { next = Server(); });
    EXPECT_NE(next, stopped);

    // The server ended the connection while it waited for the next reader: that one reads on a new one.
    Sql(QString("SELECT pg_terminate_backend(%1, 5000)").arg(next));
    QString after;
    read([&] { after = Server(); });
    EXPECT_FALSE(after.isEmpty());
    EXPECT_NE(after, next);
    EXPECT_NE(after, Server());
}

TEST_F(SnapshotReaderTest, RaisesWhatTheReadRaisedAndNeedsATransaction)
{
    EXPECT_THROW(SnapshotReader([] {}), Exception);
    // One that never starts ends with its caller.
    {
        const SnapshotReader unused;
    }
    Transaction transaction;
    SnapshotReader reader([] { Execute("SELECT * FROM OKUNMAYAN"); });
    EXPECT_THROW(reader.Wait(), EDatabaseError);
}

TEST_F(SnapshotReaderTest, StopsWithinASecondWhenTheCallerIsStoppedOrGoesAway)
{
    Transaction transaction;
    QElapsedTimer clock;
    {
        clock.start();
        SnapshotReader reader([] { Execute("SELECT pg_sleep(30)"); });
    }
    EXPECT_LT(clock.elapsed(), 1000);

    const ConnectionPtr caller = ThreadConnection();
    SnapshotReader reader([] { Execute("SELECT pg_sleep(30)"); });
    clock.start();
    std::thread stopper([&] {
        QThread::msleep(100);
        caller->Cancel();
    });
    EXPECT_THROW(reader.Wait(), EStatementCancelled);
    stopper.join();
    EXPECT_LT(clock.elapsed(), 1000);
}

/// A run of a worker that reads beside itself on three readers, stopped, or whose connections the server ends, at
/// every moment of it: the run ends within a second, by its stop or by the server's error in the program's words,
/// and leaves no connection of the books in a transaction; the next run reads as if nothing had happened.
TEST_F(SnapshotReaderTest, AStopOrALostServerAtAnyMomentEndsTheRunAndLeavesNothingOpen)
{
    const auto run = [] {
        SnapshotReader a, b, c;
        Transaction transaction;
        Execute("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ");
        const QString snapshot = ExportSnapshot();
        std::atomic<int> read = 0;
        for (SnapshotReader* reader : {&a, &b, &c}) {
            reader->Start(snapshot, [&read, reader] {
                for (int statement = 0; statement < 4; ++statement) {
                    reader->RefuseIfStopped();
                    read += int(SelectValue("SELECT COUNT(*) FROM OKUNAN, pg_sleep(0.003)").AsInt64());
                }
            });
        }
        Rows();
        SnapshotReader::WaitEach({&a, &b, &c});
        if (read != 12)
            throw Exception(QString("read %1").arg(read.load()));
    };
    const auto open = [&] {
        return Sql("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                   "AND state LIKE 'idle in transaction%' AND pid <> pg_backend_pid()");
    };
    for (const RunEnd end : {RunEnd::Stop, RunEnd::LostServer}) {
        for (int delay = 0; delay <= 45; delay += 3) {
            const EndedRun ended = EndRunAt(database, end, delay, run);
            EXPECT_EQ(UnsoundEnd(end, ended), "") << delay << " ms";
            QElapsedTimer settled;
            for (settled.start(); open() != "0" && !settled.hasExpired(1000);)
                QThread::msleep(10);
            EXPECT_EQ(open(), "0") << delay << " ms";
        }
    }
    EXPECT_EQ(EndRunAt(database, RunEnd::Stop, 1000, run).outcome, "done");
}

TEST_F(SnapshotReaderTest, AReadStoppedBetweenTwoOfItsStatementsEndsAtTheNextOne)
{
    Transaction transaction;
    std::atomic<bool> firstRead = false;
    std::atomic<bool> secondRead = false;
    // The read does not look at the stop: it works a while between its statements.
    SnapshotReader reader([&] {
        Rows();
        firstRead = true;
        QThread::msleep(300);
        Rows();
        secondRead = true;
    });
    while (!firstRead)
        QThread::msleep(1);
    reader.Stop();
    EXPECT_FALSE(secondRead);
    // The caller's own work goes on.
    EXPECT_EQ(Rows(), 1);
}

} // namespace
} // namespace tavelmor
