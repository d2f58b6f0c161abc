#pragma once

// A read that goes on beside the calling thread's own statements: on a thread and a connection of its own, in a
// transaction on the snapshot of the caller's, so that it sees the books as the caller does (a caller that reads
// committed rows sees newer ones with each statement; one of repeatable reads sees exactly what the reader sees).
// Where the database cannot share a snapshot, the read runs on the caller's thread when it is waited for.

#include "core/db/sql.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace tavelmor {

class TCoreThread;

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
    /// Waits for the read, and raises what it raised. A stop of the caller's statements meanwhile stops the read too,
    /// and raises `EStatementCancelled`. Nothing to wait for where no read was started.
    void Wait();
    /// Stops a read that still runs, or one that never started, and waits for its thread; as the destructor does.
    void Stop();

private:
    void Read();

    ConnectionPtr caller_;
    /// The caller's stops before the read began.
    qint64 cancels_ = 0;
    std::unique_ptr<TCoreThread> thread_;
    std::atomic<bool> stopped_ = false;
    /// What `Start` hands the reader's thread, and the reader's connection, which that thread sets.
    std::mutex lock_;
    std::condition_variable started_;
    std::function<void()> read_;
    QString snapshot_;
    ConnectionPtr connection_;
};

} // namespace tavelmor
