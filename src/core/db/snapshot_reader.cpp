#include "core/db/snapshot_reader.h"

#include "core/db/connection.h"
#include "core/db/db_errors.h"
#include "core/session/core_thread.h"
#include "platform/errors.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

namespace tavelmor {
namespace {

/// How long a wait looks away from the caller's stop.
constexpr int kWaitStepMs = 5;

/// The caller's transaction's snapshot, for the reader to share; empty where the database shares none.
QString CallersSnapshot(const ConnectionPtr& caller)
{
    if (caller->DBType() != dtPostgreSQL)
        return {};
    if (!InTransaction())
        throw Exception("Anlık görüntü yalnızca bir işlem içinde paylaşılabilir.");
    const QString snapshot = SelectValue("SELECT pg_export_snapshot()").AsString();
    // The server's own name of it goes into the reader's statement.
    static const QRegularExpression form("^[0-9A-F]+(-[0-9A-F]+)+$");
    if (!form.match(snapshot).hasMatch())
        throw Exception("Veritabanı anlık görüntüsü alınamadı: " + snapshot);
    return snapshot;
}

} // namespace

SnapshotReader::SnapshotReader(std::function<void()> read)
    : read_(std::move(read)),
      caller_(ThreadConnection()),
      cancels_(caller_->Cancels()),
      snapshot_(CallersSnapshot(caller_))
{
    if (snapshot_.isEmpty())
        return;
    thread_ = std::make_unique<TCoreThread>([this] { Read(); });
    thread_->start();
}

SnapshotReader::~SnapshotReader()
{
    if (thread_ && !thread_->isFinished())
        Stop();
}

void SnapshotReader::Read()
{
    {
        const std::scoped_lock lock(connectionLock_);
        connection_ = ThreadConnection();
    }
    if (stopped_)
        throw EStatementCancelled();
    const Transaction transaction;
    Execute("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ");
    Execute(QString("SET TRANSACTION SNAPSHOT '%1'").arg(snapshot_));
    read_();
}

void SnapshotReader::Stop()
{
    stopped_ = true;
    // A stop that finds the reader between two statements misses it: again until it has ended.
    while (!thread_->isFinished()) {
        {
            const std::scoped_lock lock(connectionLock_);
            if (connection_)
                connection_->Cancel();
        }
        thread_->wait(QDeadlineTimer(kWaitStepMs));
    }
}

void SnapshotReader::Wait()
{
    if (!thread_) {
        if (read_)
            std::exchange(read_, {})();
        return;
    }
    while (!thread_->wait(QDeadlineTimer(kWaitStepMs))) {
        if (caller_->Cancels() != cancels_) {
            Stop();
            throw EStatementCancelled();
        }
    }
    if (const std::exception_ptr failure = thread_->FatalException())
        std::rethrow_exception(failure);
}

} // namespace tavelmor
