/*
 * Runs steps on threads with connections of their own, to test what happens when stations meet at
 * a lock or a connection is stopped or lost. Whether a step waits is read from the server's own
 * list of activity, over the administration connection, instead of being guessed from time. The
 * usual order is to take a lock, start the step, see it wait, act, free the lock and then wait for
 * the thread. Waiting for a thread keeps this thread's events going.
 */
#include "support/other_station.h"

#include "core/db/connection.h"
#include "core/db/sql.h"
#include "core/session/core_thread.h"
#include "core/session/session.h"
#include "platform/errors.h"
#include "support/silent_relay.h"
#include "support/test_database.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <future>

namespace tavelmor {

namespace {

/// Waits for `thread` to end, at most until `deadline`, while this thread shows what the other one tells meanwhile,
/// as a window's event loop would: a step that tells something from another station would otherwise wait for this
/// thread, and this thread for it, until the test's time ran out.
bool AwaitEnd(QThread& thread, QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever))
{
    // The thread is waited for in slices of 5 ms, with the pending events handled between them.
    while (!thread.wait(5)) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents();
    }
    return true;
}

int LockWaiters(TestDatabase& database)
{
    // The administration connection leaves itself out by its process number, and other databases
    // of the server are left out by name.
    return database.Admin()
        .Value(R"(SELECT COUNT(*) FROM pg_stat_activity
                  WHERE datname = current_database() AND pid <> pg_backend_pid() AND wait_event_type = 'Lock')")
        .toInt();
}

/// The server processes of the test's database, other than its administration connection, that wait for a lock now.
QString LockWaiterProcesses(TestDatabase& database)
{
    // string_agg gives NULL over no rows, which COALESCE turns into an empty list.
    return database.Admin().Value(R"(SELECT COALESCE(string_agg(CAST(pid AS text), ','), '') FROM pg_stat_activity
                  WHERE datname = current_database() AND pid <> pg_backend_pid() AND wait_event_type = 'Lock')");
}

/// Whether a connection of the test's database that was not among `earlier` waits for a lock now.
bool NewLockWaiter(TestDatabase& database, const QString& earlier)
{
    // With "41,57" as the earlier ones, a waiting process 57 is passed over and a waiting 63
    // counts.
    return database.Admin()
               .Value(QString(R"(SELECT COUNT(*) FROM pg_stat_activity
                                 WHERE datname = current_database() AND pid <> pg_backend_pid()
                                   AND wait_event_type = 'Lock' AND CAST(pid AS text) <> ALL (string_to_array('%1', ',')))")
                          .arg(earlier))
               .toInt() > 0;
}

} // namespace

bool WaitForLockWaiters(TestDatabase& database, int count)
{
    for (const QDeadlineTimer deadline(10'000); !deadline.hasExpired(); QThread::msleep(20)) {
        if (LockWaiters(database) >= count)
            return true;
    }
    return false;
}

StoppedRun StopWhileWaiting(TestDatabase& database, const std::function<void()>& run,
                            const std::function<void()>& release, int waiters)
{
    // Carries the run's connection to this thread, which needs it to cancel a statement that the
    // other thread is blocked in.
    std::promise<ConnectionPtr> connection;
    std::atomic<bool> aborted = false;
    TCoreThread thread([&] {
        connection.set_value(ThreadConnection());
        try {
            run();
        } catch (const EAbort&) {
            aborted = true;
        }
    });
    thread.start();
    const ConnectionPtr running = connection.get_future().get();
    StoppedRun stopped;
    // If too few waiters come in time, nothing is stopped and the result keeps its defaults: not
    // ended, 0 ms.
    if (WaitForLockWaiters(database, waiters)) {
        QElapsedTimer clock;
        clock.start();
        running->Cancel();
        stopped.ended = AwaitEnd(thread, QDeadlineTimer(1000));
        stopped.milliseconds = clock.elapsed();
    }
    // Comes after the measuring, so that an end within the second is owed to the stop and not to
    // the freed lock. It also runs when nothing was stopped, as the run could otherwise wait
    // forever.
    release();
    AwaitEnd(thread);
    stopped.aborted = aborted;
    return stopped;
}

QList<int> MomentsOfRun(const std::function<void()>& run)
{
    QElapsedTimer whole;
    whole.start();
    run();
    // A run of 240 ms gives steps of 20 ms, so moments from 0 to 280. A run of 10 ms would give a
    // step of 0 and a loop without end; the least step of 2 gives 0 to 28.
    const int step = std::max(2, int(whole.elapsed()) / 12);
    QList<int> moments;
    for (int delay = 0; delay <= 14 * step; delay += step)
        moments << delay;
    return moments;
}

EndedRun EndRunAt(TestDatabase& database, RunEnd end, int delay, const std::function<void()>& run)
{
    std::promise<ConnectionPtr> connection;
    TCoreThread thread([&] {
        ConnectionPtr own;
        try {
            own = ThreadConnection();
        } catch (...) {
            // Without this the caller would wait forever for a connection that failed to open. The
            // error itself goes on to the thread, to be met at the join.
            connection.set_value(nullptr);
            throw;
        }
        // Set up before the connection is handed over, so the stop cannot come ahead of it.
        const ConnectionRun stoppable(own);
        connection.set_value(own);
        run();
    });
    thread.start();
    const ConnectionPtr running = connection.get_future().get();
    if (!running)
        AwaitEnd(thread);
    QThread::msleep(delay);
    QElapsedTimer clock;
    clock.start();
    // A stop cancels the running statement only. The other way ends every client connection of the
    // database but the administration's, and gives each up to 5 seconds to be gone before the
    // statement returns.
    if (end == RunEnd::Stop && running)
        running->Cancel();
    else
        database.Admin().Execute(R"(SELECT COUNT(pg_terminate_backend(pid, 5000)) FROM pg_stat_activity
                                    WHERE datname = current_database() AND pid <> pg_backend_pid()
                                      AND backend_type = 'client backend')");
    // Members are initialized in the order written, so the clock is read after the wait.
    EndedRun ended{.ended = AwaitEnd(thread, QDeadlineTimer(1000)), .milliseconds = clock.elapsed()};
    AwaitEnd(thread);
    try {
        thread.Join();
        ended.outcome = "done";
    } catch (const EAbort&) {
        ended.outcome = "stopped";
    } catch (const Exception& error) {
        ended.outcome = error.Message;
    }
    return ended;
}

QString UnsoundEnd(RunEnd end, const EndedRun& ended)
{
    if (!ended.ended)
        return QString("went on %1 ms").arg(ended.milliseconds);
    // "done" is sound for both ways, because a late moment may fall after the run's end. Otherwise
    // a stop must show as an abort, and a lost server as a message that speaks of the connection.
    const bool sound = ended.outcome == "done" ||
                       (end == RunEnd::Stop ? ended.outcome == "stopped" : ended.outcome.contains("bağlantı"));
    return sound ? QString() : ended.outcome;
}

OtherStation::OtherStation(TestDatabase& database, std::function<void()> step)
    : thread_(std::make_unique<TCoreThread>(std::move(step)))
{
    // Stations started before this one may wait already: only a connection that comes to wait after them is the
    // step's, as the test's own is busy here.
    const QString earlier = LockWaiterProcesses(database);
    thread_->start();
    // Each turn gives the step 20 ms to end, then looks for a new waiter. A step that does neither
    // within ten seconds leaves the constructor with no wait noted.
    for (const QDeadlineTimer deadline(10'000); !deadline.hasExpired() && !AwaitEnd(*thread_, QDeadlineTimer(20));) {
        if (NewLockWaiter(database, earlier)) {
            waited_ = true;
            return;
        }
    }
}

OtherStation::~OtherStation()
{
    // The step may use variables of the test by reference, so it must not outlive this object.
    // What it raised is handed over by Finish alone.
    AwaitEnd(*thread_);
}

QString OtherStation::Finish()
{
    // Waiting here first keeps events going, so the join below meets a thread that has already
    // ended.
    AwaitEnd(*thread_);
    try {
        thread_->Join();
    } catch (const Exception& error) {
        return error.Message;
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

QString RunTwoBehindALock(TestDatabase& database, const QString& lockStatement, const std::function<void()>& first,
                          const std::function<void()>& second, TBasisClass* firstSession)
{
    // Declared outside the transaction's block: if something throws inside it, the transaction
    // ends before these are destroyed, and their destructors wait for steps that may need its
    // lock.
    std::unique_ptr<OtherStation> earlier;
    std::unique_ptr<OtherStation> later;
    bool waited = false;
    {
        Transaction transaction;
        Execute(lockStatement);
        {
            // The scope covers the start of the first station only; the second starts under the
            // caller's session.
            const SessionScope station(firstSession ? firstSession : CurrentSession());
            earlier = std::make_unique<OtherStation>(database, first);
        }
        // Starting the second step makes sense only behind a waiting first one; its absence later
        // tells which of the two did not wait.
        if (earlier->Waited()) {
            later = std::make_unique<OtherStation>(database, second);
            waited = WaitForLockWaiters(database, 2);
        }
        transaction.Commit();
    }
    QStringList faults;
    if (!waited)
        faults << (later ? "the second step did not wait" : "the first step did not wait");
    // The steps are finished after the commit, since they could not end while this thread held the
    // lock.
    if (const QString raised = earlier->Finish(); !raised.isEmpty())
        faults << "the first step raised: " + raised;
    if (later)
        if (const QString raised = later->Finish(); !raised.isEmpty())
            faults << "the second step raised: " + raised;
    return faults.join("; ");
}

ServerLostAfterTheHeldAnswer::ServerLostAfterTheHeldAnswer(TestDatabase& database, SilentRelay& relay,
                                                           const QString& hold)
{
    AdminConnection& other = database.AsSession();
    // The hold is taken before the constructor returns, so a statement that the test sends next is
    // sure to meet it.
    other.Execute("BEGIN; " + hold);
    thread_ = std::thread([this, &database, &relay, &other] {
        waited_ = WaitForLockWaiters(database);
        // The relay is told before the commit, because the held statement may be answered the
        // moment the lock is free.
        relay.CutAfterNextAnswer();
        other.Execute("COMMIT");
    });
}

ServerLostAfterTheHeldAnswer::~ServerLostAfterTheHeldAnswer()
{
    // A thread still joinable when destroyed would end the program; after Waited there is nothing
    // left to join.
    if (thread_.joinable())
        thread_.join();
}

bool ServerLostAfterTheHeldAnswer::Waited()
{
    if (thread_.joinable())
        thread_.join();
    return waited_;
}

} // namespace tavelmor
