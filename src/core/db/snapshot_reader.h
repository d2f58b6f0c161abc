#pragma once

// A read that goes on beside the calling thread's own statements: on a thread and a connection of its own, in a
// transaction on the snapshot of the caller's, so that it sees the books as the caller does (a caller that reads
// committed rows sees newer ones with each statement; one of repeatable reads sees exactly what the reader sees).
// Its connection is one of the caller's login, so that it reads the same company as the caller's connection does.
// Where the database cannot share a snapshot, or the server turns the reader away, the read runs on the caller's
// thread when it is waited for. Several readers may share one snapshot, and are waited for and stopped together.

#include "core/db/sql.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace tavelmor {

class TCoreThread;

/// The snapshot of the calling thread's transaction, for readers to share; raises outside a transaction.
QString ExportSnapshot();

/// Runs `read` in one transaction that sees the books as they stood at its first statement, whatever other stations
/// commit meanwhile: for work whose statements must agree with one another, such as what a book brings forward and
/// the lines that it lists after it. Within a transaction it reads in that one, which sees what it has written.
void ReadOnOneSnapshot(const std::function<void()>& read);

class SnapshotReader {
public:
    /// Opens the reader's connection at once, so that it is there when the read starts: the caller may make it before
    /// its transaction begins.
    SnapshotReader();
    /// Starts `read` beside the caller at once; the caller must be in a transaction.
    explicit SnapshotReader(std::function<void()> read);
    /// Stops a read that still runs, and waits for it.
    ~SnapshotReader();
    SnapshotReader(const SnapshotReader&) = delete;
    SnapshotReader& operator=(const SnapshotReader&) = delete;

    /// Starts `read` beside the caller, which must be in a transaction, on the snapshot that its transaction has
    /// now; once. The read only reads: its transaction is never committed.
    void Start(std::function<void()> read);
    /// The same on a snapshot that the caller exported for several readers. A reader that the server turns away
    /// runs `turnedAway` on the caller's thread instead, when it is waited for; the read itself where none is given.
    void Start(const QString& snapshot, std::function<void()> read, std::function<void()> turnedAway = {});
    /// Starts `read` beside the caller on the rows committed as each of its statements runs, as the caller's own
    /// statements in a transaction of committed reads see them; the caller need not be in a transaction. For a read of
    /// nothing that the caller has written, which is to see what its statements waited for as the caller's would.
    void StartCommitted(std::function<void()> read);
    /// Waits for the read, and raises what it raised. A stop of the caller's statements meanwhile stops the read too,
    /// and raises `EStatementCancelled`. Nothing to wait for where no read was started.
    void Wait();
    /// Stops a read that still runs, or one that never started, and waits for its thread; as the destructor does.
    void Stop();
    /// Whether the read ran, or is to run, on the caller's thread.
    bool TurnedAway() const;
    /// Whether the read has ended on its thread, or is to run on the caller's: what a caller that keeps its window
    /// answering waits for before `Wait`.
    bool Ended() const;
    /// For a read of many statements, between them: raises `EStatementCancelled` once the reader is stopped.
    void RefuseIfStopped() const;

    /// Waits for every reader that was started, as `Wait` does, and calls `ended` with the place of each on the
    /// caller's thread as it ends well; those turned away run theirs on the caller's thread once the others ended.
    /// A reader that failed stops the others, and its failure is raised.
    static void WaitEach(const std::vector<SnapshotReader*>& readers, const std::function<void(size_t)>& ended = {});
    /// Stops the readers together, and waits for them.
    static void StopEach(const std::vector<SnapshotReader*>& readers);

private:
    void Read();
    bool Started() const;

    ConnectionPtr caller_;
    /// The caller's stops before the read began.
    qint64 cancels_ = 0;
    std::unique_ptr<TCoreThread> thread_;
    std::atomic<bool> stopped_ = false;
    /// Set by the reader's thread before it ends.
    std::atomic<bool> turnedAway_ = false;
    std::function<void()> turnedAwayRead_;
    /// What `Start` hands the reader's thread, and the reader's connection, which that thread sets.
    mutable std::mutex lock_;
    std::condition_variable started_;
    std::function<void()> read_;
    QString snapshot_;
    ConnectionPtr connection_;
};

} // namespace tavelmor
