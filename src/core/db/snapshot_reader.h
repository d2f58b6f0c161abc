#pragma once

// A read that goes on beside the calling thread's own statements: on a thread and a connection of its own, in a
// transaction on the snapshot of the caller's, so that it sees the books as the caller does (a caller that reads
// committed rows sees newer ones with each statement; one of repeatable reads sees exactly what the reader sees).
// Where the database cannot share a snapshot, the read runs on the caller's thread when it is waited for.

#include "core/db/sql.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace tavelmor {

class TCoreThread;

class SnapshotReader {
public:
    /// Starts `read` beside the caller, which must be in a transaction. The read only reads: its transaction is never
    /// committed.
    explicit SnapshotReader(std::function<void()> read);
    /// Stops a read that still runs, and waits for it.
    ~SnapshotReader();
    SnapshotReader(const SnapshotReader&) = delete;
    SnapshotReader& operator=(const SnapshotReader&) = delete;

    /// Waits for the read, and raises what it raised. A stop of the caller's statements meanwhile stops the read too,
    /// and raises `EStatementCancelled`.
    void Wait();

private:
    void Read();
    void Stop();

    std::function<void()> read_;
    ConnectionPtr caller_;
    /// The caller's stops before the read began.
    qint64 cancels_;
    QString snapshot_;
    std::unique_ptr<TCoreThread> thread_;
    std::atomic<bool> stopped_ = false;
    /// The reader's connection, which its thread sets.
    std::mutex connectionLock_;
    ConnectionPtr connection_;
};

} // namespace tavelmor
