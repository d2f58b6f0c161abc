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

/// The caller's transaction's snapshot, for the reader to share.
QString CallersSnapshot()
{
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

SnapshotReader::SnapshotReader() : caller_(ThreadConnection())
{
    if (caller_->DBType() != dtPostgreSQL)
        return;
    thread_ = std::make_unique<TCoreThread>([this] { Read(); });
    thread_->start();
}

SnapshotReader::SnapshotReader(std::function<void()> read) : SnapshotReader()
{
    Start(std::move(read));
}

SnapshotReader::~SnapshotReader()
{
    Stop();
}

void SnapshotReader::Start(std::function<void()> read)
{
    if (!thread_) {
        read_ = std::move(read);
        return;
    }
    const QString snapshot = CallersSnapshot();
    cancels_ = caller_->Cancels();
    const std::scoped_lock lock(lock_);
    if (read_)
        throw Exception("Bir okuma yalnızca bir kez başlatılabilir.");
    read_ = std::move(read);
    snapshot_ = snapshot;
    started_.notify_all();
}

void SnapshotReader::Read()
{
    {
        const std::scoped_lock lock(lock_);
        connection_ = ThreadConnection();
    }
    // Connected while the caller goes on; an ended session would show here.
    connection_->Connect();
    std::function<void()> read;
    QString snapshot;
    {
        std::unique_lock lock(lock_);
        started_.wait(lock, [this] { return read_ || stopped_; });
        if (stopped_)
            return;
        read = read_;
        snapshot = snapshot_;
    }
    const Transaction transaction;
    Execute("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ");
    Execute(QString("SET TRANSACTION SNAPSHOT '%1'").arg(snapshot));
    read();
}

void SnapshotReader::Stop()
{
    if (!thread_ || thread_->isFinished())
        return;
    stopped_ = true;
    // A stop that finds the reader between two statements misses it: again until it has ended.
    while (!thread_->isFinished()) {
        {
            const std::scoped_lock lock(lock_);
            started_.notify_all();
            // A reader that never started has nothing to stop, and its connection serves the next one.
            if (connection_ && read_)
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
    {
        const std::scoped_lock lock(lock_);
        if (!read_)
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
