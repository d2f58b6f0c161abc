#include "core/db/connection.h"
#include "core/db/connection_warm_up.h"
#include "core/db/sql.h"
#include "core/session/core_thread.h"
#include "core/session/login.h"
#include "platform/errors.h"
#include "support/company_fixture.h"
#include "support/own_sockets.h"
#include "support/silent_relay.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QThread>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cerrno>
#include <functional>
#include <future>
#include <optional>
#include <set>
#include <utility>

namespace tavelmor {
namespace {

/// The session reaches the server over the network, through a relay that the test silences as a network that has gone.
class SilentServer : public CompanyTest {
public:
    void SetUp() override
    {
        relay.emplace(database.Settings());
        LoginThrough(relay->Settings());
    }

    void TearDown() override { relay->Resume(); }

    /// Waits until a statement of the books' database that begins so runs on the server, or so many of them.
    bool Running(const QString& beginning, int statements = 1)
    {
        for (const QDeadlineTimer deadline(10'000); !deadline.hasExpired(); QThread::msleep(10)) {
            const QString count = database.Admin().Value(
                QString(R"(SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() AND state = 'active'
                             AND query LIKE '%1%')")
                    .arg(beginning));
            if (count.toInt() >= statements)
                return true;
        }
        return false;
    }

    std::optional<SilentRelay> relay;
};

/// How a statement's work on a thread ended: "done", "stopped", or the failure's words.
QString OutcomeOf(const std::function<void()>& work)
{
    try {
        work();
        return "done";
    } catch (const EAbort&) {
        return "stopped";
    } catch (const Exception& error) {
        return error.Message;
    }
}

/// A statement that sleeps a minute on a thread's own connection, given out once the thread has begun it; `outcome`
/// says how it ended: "done", "stopped", or the failure's words.
struct SleepingStatement {
    ConnectionPtr Started()
    {
        thread.start();
        return connection.get_future().get();
    }

    std::promise<ConnectionPtr> connection;
    QString outcome;
    TCoreThread thread{[this] {
        const ConnectionPtr own = ThreadConnection();
        const ConnectionRun run(own);
        connection.set_value(own);
        outcome = OutcomeOf([] { Select("SELECT pg_sleep(60)"); });
    }};
};

/// Leaves a stop unanswered: a worker's sleeping statement, stopped while the server is silent for `silence`
/// milliseconds (0: until it resumes). With `windowFirst` the window's thread has reached the server before. The
/// stopped statement's connection, which the caller keeps.
ConnectionPtr LeaveAStopUnanswered(SilentServer& test, SleepingStatement& sleeping, int silence = 0,
                                   bool windowFirst = false)
{
    const ConnectionPtr running = sleeping.Started();
    EXPECT_TRUE(test.Running("SELECT pg_sleep"));
    if (windowFirst)
        EXPECT_EQ(SelectValue("SELECT 1").AsInteger(), 1);
    test.relay->Silence(silence);
    running->Cancel();
    EXPECT_TRUE(sleeping.thread.wait(QDeadlineTimer(10'000)));
    return running;
}

int Option(int socket, int level, int name)
{
    int value = -1;
    socklen_t length = sizeof value;
    ::getsockopt(socket, level, name, &value, &length);
    return value;
}

/// A connection to a server over the network learns within a minute that the server has gone: by the system's
/// keepalive while it waits for an answer, and by the time its sent bytes may go unacknowledged.
TEST_F(SilentServer, ConnectionsNoticeAVanishedServerWithinAMinute)
{
    EXPECT_EQ(SelectValue("SELECT 1").AsInteger(), 1);
    const std::vector<int> sockets = OwnSocketsToPort(relay->Settings().port);
    ASSERT_FALSE(sockets.empty());
    for (const int socket : sockets) {
        EXPECT_EQ(Option(socket, SOL_SOCKET, SO_KEEPALIVE), 1);
        const int silence = Option(socket, IPPROTO_TCP, TCP_KEEPIDLE) +
                            Option(socket, IPPROTO_TCP, TCP_KEEPINTVL) * Option(socket, IPPROTO_TCP, TCP_KEEPCNT);
        EXPECT_LE(silence, 60);
        EXPECT_GT(silence, 0);
        const int unacknowledged = Option(socket, IPPROTO_TCP, TCP_USER_TIMEOUT);
        EXPECT_GT(unacknowledged, 0);
        EXPECT_LE(unacknowledged, 60'000);
    }
}

/// A server that answers but takes no rows for longer than the system would wait for one gone (a row waits for a lock,
/// a trigger is slow) is waited for: the rows are all stored once it takes them again.
TEST_F(SilentServer, RowsCopiedInWaitForAServerThatTakesNoneForAWhile)
{
    Sql("CREATE TABLE kopya (t text)");
    Sql(R"(CREATE FUNCTION kopya_bekler() RETURNS trigger LANGUAGE plpgsql AS $$
           BEGIN IF NEW.t = 'ilk' THEN PERFORM pg_sleep(58); END IF; RETURN NEW; END $$)");
    Sql("CREATE TRIGGER kopya_bekler BEFORE INSERT ON kopya FOR EACH ROW EXECUTE FUNCTION kopya_bekler()");
    // More than the buffers of both sides and of the relay hold, so that the rows wait on this side.
    QByteArray rows = "ilk\n";
    const QByteArray line = QByteArray(1000, 'x') + '\n';
    while (rows.size() < 96 * 1024 * 1024)
        rows += line;
    QBuffer device(&rows);
    device.open(QIODevice::ReadOnly);
    ThreadConnection()->CopyIn("kopya", {"t"}, device);
    EXPECT_EQ(SelectValue("SELECT COUNT(*) FROM kopya").AsInteger(), rows.count('\n'));
}

/// A stop while the server has gone silent: the stopping thread is not held (the request to stop goes to the server
/// from elsewhere), and the run, whose statement no answer would end, gives it up within seconds and ends as stopped,
/// for nothing of a read can be kept. Once the network is back, the session works on; the connection that was given
/// up is not handed on to another thread.
TEST_F(SilentServer, AStopLeavesTheStoppingThreadAtOnceAndTheRunGivesUpSoon)
{
    SleepingStatement sleeping;
    TCoreThread& thread = sleeping.thread;
    const QString& outcome = sleeping.outcome;
    const ConnectionPtr running = sleeping.Started();
    ASSERT_TRUE(Running("SELECT pg_sleep"));
    const std::set<ino_t> connections = ConnectionsOf(OwnSocketsToPort(relay->Settings().port));
    relay->Silence();

    QElapsedTimer clock;
    clock.start();
    auto stop = std::async(std::launch::async, [&running] { running->Cancel(); });
    const bool returned = stop.wait_for(std::chrono::seconds(1)) == std::future_status::ready;
    const qint64 held = clock.elapsed();
    const bool ended = thread.wait(QDeadlineTimer(15'000));
    const qint64 endedAfter = clock.elapsed();
    // The connection that was given up, still held, keeps no socket open to the server (the stop's request, which
    // waits in the relay's queue, has one of its own).
    const std::set<ino_t> after = ConnectionsOf(OwnSocketsToPort(relay->Settings().port));
    const auto connectionsLeft = std::ranges::count_if(connections, [&](ino_t one) { return after.contains(one); });
    relay->Resume();
    stop.wait();
    thread.wait();

    EXPECT_TRUE(returned) << "the stop held its thread " << held << " ms";
    EXPECT_TRUE(ended) << "the run went on " << endedAfter << " ms";
    EXPECT_LT(endedAfter, 10'000);
    EXPECT_EQ(outcome.toStdString(), "stopped");
    EXPECT_EQ(connectionsLeft, std::ssize(connections) - 1);
    EXPECT_FALSE(running->Reusable());
    EXPECT_EQ(SelectValue("SELECT 1").AsInteger(), 1);
}

/// A stop between two statements of a transaction while the server has gone silent: the run's ROLLBACK, which the
/// server cannot hear of either, is given up once the stop has gone unanswered for its wait, not after a wait of its
/// own.
TEST_F(SilentServer, AStopBetweenTwoStatementsOfATransactionEndsWithinTheWaitForTheServer)
{
    std::promise<ConnectionPtr> connection;
    std::promise<void> stopped;
    QString outcome;
    TCoreThread thread([&] {
        const ConnectionPtr own = ThreadConnection();
        const ConnectionRun run(own);
        outcome = OutcomeOf([&] {
            Transaction transaction;
            Sql("CREATE TEMPORARY TABLE yarim (n int)");
            connection.set_value(own);
            stopped.get_future().wait();
            Sql("INSERT INTO yarim VALUES (1)");
            transaction.Commit();
        });
    });
    thread.start();
    const ConnectionPtr running = connection.get_future().get();
    relay->Silence();

    QElapsedTimer clock;
    clock.start();
    running->Cancel();
    stopped.set_value();
    const bool ended = thread.wait(QDeadlineTimer(20'000));
    const qint64 endedAfter = clock.elapsed();
    relay->Resume();
    thread.wait();

    EXPECT_TRUE(ended) << "the run went on " << endedAfter << " ms";
    EXPECT_LT(endedAfter, 7'500);
    EXPECT_EQ(outcome, "stopped");
    EXPECT_FALSE(running->Reusable());
    EXPECT_EQ(SelectValue("SELECT 1").AsInteger(), 1);
}

/// Once a stop has gone unanswered, a statement of the window's thread is given up within the stop's wait, while a
/// worker's is waited for as ever, since a stop ends it; once the server answers again, the window's thread waits for
/// its statements as long as they take.
TEST_F(SilentServer, AfterAnUnansweredStopTheWindowsThreadWaitsNoLongerThanAStopUntilTheServerAnswers)
{
    SleepingStatement sleeping;
    // For long enough to see the window's thread held, and no longer, in case it is.
    const ConnectionPtr running = LeaveAStopUnanswered(*this, sleeping, 20'000, true);

    QString worker;
    TCoreThread reading([&] {
        try {
            worker = SelectValue("SELECT 1").AsString();
        } catch (const Exception& error) {
            worker = error.Message;
        }
    });
    reading.start();
    QString window;
    QElapsedTimer clock;
    clock.start();
    try {
        SelectValue("SELECT 1");
    } catch (const Exception& error) {
        window = error.Message;
    }
    const qint64 heldFor = clock.elapsed();
    const bool workerWaits = !reading.wait(QDeadlineTimer(2'000));
    relay->Resume();
    reading.wait();

    EXPECT_TRUE(window.startsWith("Veritabanı sunucusuyla bağlantı kurulamadı ya da kesildi")) << window.toStdString();
    EXPECT_LT(heldFor, 7'500);
    EXPECT_TRUE(workerWaits);
    EXPECT_EQ(worker.toStdString(), "1");
    EXPECT_EQ(SelectValue("SELECT 1 FROM pg_sleep(6)").AsInteger(), 1);
}

/// The settings that a connection sends before its first statement, and again once the session's variables have
/// changed, write nothing in the books: given up while the server is silent, they are told as the lost connection that
/// they are, not as a write of unknown outcome.
TEST_F(SilentServer, SessionSettingsGivenUpAreToldAsALostConnection)
{
    SleepingStatement sleeping;
    const ConnectionPtr running = LeaveAStopUnanswered(*this, sleeping, 20'000, true);

    Session().VariablesChanged();
    const QString window = OutcomeOf([] { SelectValue("SELECT 1"); });
    relay->Resume();

    EXPECT_TRUE(window.startsWith("Veritabanı sunucusuyla bağlantı kurulamadı ya da kesildi")) << window.toStdString();
    EXPECT_EQ(SelectValue("SELECT 1").AsInteger(), 1);
}

/// Once the network is back, the window's thread waits for its statements as long as they take, even before anything
/// else has reached the server, and the stop's own request gets through only a while later, as one begun while the
/// network was silent does.
TEST_F(SilentServer, OnceTheNetworkIsBackTheWindowsThreadWaitsForItsStatementsBeforeTheStopGetsThrough)
{
    relay->LateConnections(30'000);
    SleepingStatement sleeping;
    const ConnectionPtr running = LeaveAStopUnanswered(*this, sleeping);
    relay->Resume();
    EXPECT_EQ(OutcomeOf([] { SelectValue("SELECT 1 FROM pg_sleep(7)"); }).toStdString(), "done");
}

/// Once the window's thread has found the server answering again, a stop begun while the network was silent, whose
/// request comes through only later, does not cut the window's statement off when it goes unanswered meanwhile.
TEST_F(SilentServer, AStopLeftUnansweredFromTheSilenceDoesNotCutOffAStatementOnceTheServerAnswers)
{
    relay->LateConnections(30'000);
    SleepingStatement first, second;
    const ConnectionPtr firstRunning = first.Started();
    const ConnectionPtr secondRunning = second.Started();
    ASSERT_TRUE(Running("SELECT pg_sleep", 2));
    relay->Silence();
    firstRunning->Cancel();
    QThread::msleep(3'000);
    secondRunning->Cancel();
    ASSERT_TRUE(first.thread.wait(QDeadlineTimer(10'000)));
    relay->Resume();
    EXPECT_EQ(OutcomeOf([] { SelectValue("SELECT 1 FROM pg_sleep(7)"); }).toStdString(), "done");
    ASSERT_TRUE(second.thread.wait(QDeadlineTimer(10'000)));
}

/// A stop after the silence has ended, of a statement whose connection outlasted the silence, reaches the server as
/// any other, even before the request of the stop made during the silence has got through: a write outside a
/// transaction is stopped, not given up on this side to be done at the server all the same.
TEST_F(SilentServer, AStopAfterTheSilenceHasEndedStopsTheStatementAtTheServer)
{
    Sql("CREATE TABLE yazim (n int)");
    relay->LateConnections(30'000);
    std::promise<ConnectionPtr> connection;
    std::promise<void> go;
    bool going = false;
    const auto letGo = [&] {
        if (!std::exchange(going, true))
            go.set_value();
    };
    const auto onFailure = qScopeGuard(letGo);
    QString outcome;
    TCoreThread writing([&] {
        const ConnectionPtr own = ThreadConnection();
        const ConnectionRun run(own);
        own->Connect();
        connection.set_value(own);
        go.get_future().wait();
        outcome = OutcomeOf([] { Execute("INSERT INTO yazim SELECT 1 FROM pg_sleep(3)"); });
    });
    writing.start();
    const ConnectionPtr writer = connection.get_future().get();
    SleepingStatement sleeping;
    const ConnectionPtr running = LeaveAStopUnanswered(*this, sleeping);
    relay->Resume();

    letGo();
    ASSERT_TRUE(Running("INSERT INTO yazim"));
    writer->Cancel();
    ASSERT_TRUE(writing.wait(QDeadlineTimer(10'000)));
    EXPECT_EQ(outcome.toStdString(), "stopped");
    // Until a write that the server went on with would have been done.
    QThread::msleep(3'500);
    EXPECT_EQ(SelectValue("SELECT COUNT(*) FROM yazim").AsInteger(), 0);
}

/// A run that stops its other statements only once its own has been given up, for a server that has left that stop
/// unanswered, ends those at once rather than after a wait of their own for each.
TEST_F(SilentServer, AStopToAServerThatHasLeftOneUnansweredGivesTheStatementUpAtOnce)
{
    SleepingStatement first, second;
    const ConnectionPtr firstRunning = first.Started();
    const ConnectionPtr secondRunning = second.Started();
    ASSERT_TRUE(Running("SELECT pg_sleep", 2));
    relay->Silence(30'000);
    firstRunning->Cancel();
    ASSERT_TRUE(first.thread.wait(QDeadlineTimer(10'000)));
    QElapsedTimer clock;
    clock.start();
    secondRunning->Cancel();
    const bool ended = second.thread.wait(QDeadlineTimer(10'000));
    const qint64 endedAfter = clock.elapsed();
    relay->Resume();
    second.thread.wait();

    EXPECT_TRUE(ended);
    EXPECT_LT(endedAfter, 2'000);
    EXPECT_EQ(first.outcome.toStdString(), "stopped");
    EXPECT_EQ(second.outcome.toStdString(), "stopped");
    EXPECT_EQ(SelectValue("SELECT 1").AsInteger(), 1);
}

/// A login that ends while the server is silent, as the program's does when it is closed then, holds the program no
/// longer than a stop would, instead of until the server is back or the system gives the connection up.
TEST_F(SilentServer, ALoginThatEndsWhileTheServerIsSilentHoldsTheProgramNoLongerThanAStop)
{
    AddUser("AYSE");
    auto other = OpenSession(relay->Settings(), testCompany, headOfficeBranch, "AYSE");
    relay->Silence(30'000);
    QElapsedTimer clock;
    clock.start();
    other.reset();
    const qint64 heldFor = clock.elapsed();
    relay->Resume();
    EXPECT_LT(heldFor, 7'500);
}

/// A statement that writes outside a transaction, given up by a stop while the server is silent, is done at the server
/// all the same, which commits it: it is told as of unknown outcome, not as undone, also where it is read for the rows
/// that it returns. Within a transaction it is told as stopped, and nothing of it is kept.
TEST_F(SilentServer, AWriteGivenUpOutsideATransactionIsToldAsOfUnknownOutcome)
{
    Sql("CREATE TABLE yazim (n int)");
    int written = 0;
    for (const auto& [inTransaction, returning] : {std::pair{false, false}, {false, true}, {true, false}}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : returning ? "returning its rows" : "outside a transaction");
        std::promise<ConnectionPtr> connection;
        QString outcome;
        TCoreThread thread([&] {
            const ConnectionPtr own = ThreadConnection();
            const ConnectionRun run(own);
            connection.set_value(own);
            outcome = OutcomeOf([&] {
                std::optional<Transaction> transaction;
                if (inTransaction)
                    transaction.emplace();
                if (returning)
                    SelectValue("INSERT INTO yazim SELECT 1 FROM pg_sleep(2) RETURNING n");
                else
                    Execute("INSERT INTO yazim SELECT 1 FROM pg_sleep(2)");
                if (transaction)
                    transaction->Commit();
            });
        });
        thread.start();
        const ConnectionPtr running = connection.get_future().get();
        ASSERT_TRUE(Running("INSERT INTO yazim"));
        relay->Silence(15'000);
        running->Cancel();
        const bool ended = thread.wait(QDeadlineTimer(10'000));
        relay->Resume();
        thread.wait();

        EXPECT_TRUE(ended);
        if (inTransaction)
            EXPECT_EQ(outcome.toStdString(), "stopped");
        else
            EXPECT_TRUE(outcome.contains("yapılıp yapılmadığı bilinmiyor")) << outcome.toStdString();
        // The rows written outside a transaction, and only those.
        written += inTransaction ? 0 : 1;
        EXPECT_EQ(SelectValue("SELECT COUNT(*) FROM yazim").AsInteger(), written);
    }
}

/// A connection that a reader or a worker hands on as it ends, while the server is silent, holds the thread no
/// longer than a stop would, instead of until the server is back: the thread's end is waited for.
TEST_F(SilentServer, AConnectionHandedOnWhileTheServerIsSilentHoldsItsThreadNoLongerThanAStop)
{
    ConnectionPtr connection = CreateDBXConnection(FillLoggedConnParam());
    EXPECT_EQ(connection->Select("SELECT 1").Count(), 1);
    relay->Silence(20'000);
    QElapsedTimer clock;
    clock.start();
    HandOverConnection(std::move(connection));
    const qint64 heldFor = clock.elapsed();
    relay->Resume();
    EXPECT_LT(heldFor, 7'500);
    EXPECT_EQ(SelectValue("SELECT 1").AsInteger(), 1);
}

/// Connections opened ahead for a window, while the server is silent, hold the window that goes no longer than a stop
/// would, instead of for as long as a new connection may take.
TEST_F(SilentServer, ConnectionsOpenedAheadHoldAWindowThatGoesNoLongerThanAStop)
{
    relay->Silence(30'000);
    QElapsedTimer clock;
    clock.start();
    {
        const ConnectionWarmUp warmUp(2);
    }
    const qint64 heldFor = clock.elapsed();
    relay->Resume();
    EXPECT_LT(heldFor, 7'500);
    EXPECT_EQ(SelectValue("SELECT 1").AsInteger(), 1);
}

/// Connections made and closed again, to an answering server, leave no descriptor of this process open.
TEST_F(SilentServer, ConnectionsThatCloseLeaveNoDescriptorOpen)
{
    // The relay's own ends of the connections, which it closes in its own time, are not counted.
    const int port = relay->Settings().port;
    const auto descriptors = [port] {
        qsizetype count = 0;
        for (const QString& name : QDir("/proc/self/fd").entryList(QDir::Files | QDir::System)) {
            sockaddr_storage address{};
            socklen_t length = sizeof address;
            const int descriptor = name.toInt();
            // A descriptor that another thread closes while the list is read (the relay's, a stop's request) is
            // no longer open.
            const bool named = ::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length) == 0;
            if (!named && errno == EBADF)
                continue;
            const bool relays =
                named &&
                (address.ss_family == AF_UNIX ||
                 (address.ss_family == AF_INET && ntohs(reinterpret_cast<sockaddr_in&>(address).sin_port) == port));
            count += !relays;
        }
        return count;
    };
    const TConnParam login = FillLoggedConnParam();
    const qsizetype before = descriptors();
    for (int round = 0; round < 40; ++round) {
        const ConnectionPtr connection = CreateDBXConnection(login);
        connection->Connect();
        EXPECT_EQ(connection->Select("SELECT 1").Count(), 1);
    }
    EXPECT_EQ(descriptors(), before);
}

/// A stop that finds the server answering ends the statement as a stop, and holds nobody either.
TEST_F(SilentServer, AStopThatTheServerAnswersEndsTheStatementAsAStop)
{
    SleepingStatement sleeping;
    TCoreThread& thread = sleeping.thread;
    const QString& outcome = sleeping.outcome;
    const ConnectionPtr running = sleeping.Started();
    ASSERT_TRUE(Running("SELECT pg_sleep"));
    QElapsedTimer clock;
    clock.start();
    running->Cancel();
    EXPECT_LT(clock.elapsed(), 100);
    EXPECT_TRUE(thread.wait(QDeadlineTimer(1000)));
    thread.wait();
    EXPECT_EQ(outcome, "stopped");
}

} // namespace
} // namespace tavelmor
