#pragma once

#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace tavelmor {

class TBasisClass;
class TCoreThread;
class SilentRelay;
class TestDatabase;

/// Waits up to ten seconds until at least `count` connections of the test's database other than its administration
/// connection wait for a lock; whether they came to.
bool WaitForLockWaiters(TestDatabase& database, int count = 1);

/// What stopping a run's statements did: whether the run ended within a second of the stop, how many milliseconds
/// after it, and whether it ended by an abort.
struct StoppedRun {
    bool ended = false;
    qint64 milliseconds = 0;
    bool aborted = false;
};

/// Starts `run` on a thread of the session, waits until `waiters` connections of the test's database wait for a lock,
/// stops the statements of the run's connection and sees how soon the run ends; then `release` frees the lock, and the
/// run is waited for.
StoppedRun StopWhileWaiting(TestDatabase& database, const std::function<void()>& run,
                            const std::function<void()>& release, int waiters = 1);

/// How a test ends a worker's run at a moment of it: as the window's stop does, or as a server that ends every
/// connection of the books (and has done so when the test goes on).
enum class RunEnd { Stop, LostServer };

/// How a run so ended went: "done" when it ended well, "stopped" by an abort, else the text of what it raised;
/// whether it ended within a second of the end given, and how many milliseconds after it.
struct EndedRun {
    QString outcome;
    bool ended = false;
    qint64 milliseconds = 0;
};

/// Runs `run` once, as a test does before ending it at moments of it, and gives fifteen moments, in milliseconds
/// from its start, spread over a run as long and a little beyond.
QList<int> MomentsOfRun(const std::function<void()>& run);
/// Starts `run` as a window's worker runs its work, on a thread of the session within a `ConnectionRun` of its
/// connection, ends it `delay` milliseconds later in the way given, and waits for it.
EndedRun EndRunAt(TestDatabase& database, RunEnd end, int delay, const std::function<void()>& run);
/// Empty where the run ended as it may end the way given: within a second, and done, stopped by a stop, or with a
/// lost server told in the program's words; else what it did.
QString UnsoundEnd(RunEnd end, const EndedRun& ended);

/// Takes a lock by `lockStatement` in a transaction of the test's own, starts `first` on another station (as
/// `firstSession`, where one is given) and, once it waits for the lock, `second`; once both wait, lets the lock go and
/// waits for both. Empty where both waited and went through; else which did not wait, or what each raised.
QString RunTwoBehindALock(TestDatabase& database, const QString& lockStatement, const std::function<void()>& first,
                          const std::function<void()>& second, TBasisClass* firstSession = nullptr);

/// A step that another station takes in the middle of the test's own work: on a thread of the session, with a
/// connection of its own. The constructor returns once the step has ended or waits for a lock.
class OtherStation {
public:
    OtherStation(TestDatabase& database, std::function<void()> step);
    /// Waits for the step's end.
    ~OtherStation();
    OtherStation(const OtherStation&) = delete;
    OtherStation& operator=(const OtherStation&) = delete;

    /// Whether the step was waiting for a lock when the constructor returned.
    bool Waited() const { return waited_; }
    /// Waits for the step's end, and gives the text of what it raised; empty where it went through.
    QString Finish();

private:
    std::unique_ptr<TCoreThread> thread_;
    bool waited_ = false;
};

/// A server that stops just after answering a statement that had to wait: another station takes `hold` in a
/// transaction of the test's administration connection; once a connection of the books waits for it, `relay` is told
/// to cut every connection after the server's next answer, and the hold is let go. The constructor returns at once.
class ServerLostAfterTheHeldAnswer {
public:
    ServerLostAfterTheHeldAnswer(TestDatabase& database, SilentRelay& relay, const QString& hold);
    /// Waits for the hold to be let go.
    ~ServerLostAfterTheHeldAnswer();
    ServerLostAfterTheHeldAnswer(const ServerLostAfterTheHeldAnswer&) = delete;
    ServerLostAfterTheHeldAnswer& operator=(const ServerLostAfterTheHeldAnswer&) = delete;

    /// Waits for the hold to be let go; whether a connection of the books came to wait for it.
    bool Waited();

private:
    std::atomic<bool> waited_ = false;
    std::thread thread_;
};

} // namespace tavelmor
