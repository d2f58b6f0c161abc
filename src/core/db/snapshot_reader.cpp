#include "core/db/snapshot_reader.h"

#include "core/db/connection.h"
#include "core/db/db_errors.h"
#include "core/session/core_thread.h"
#include "platform/errors.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QScopeGuard>

#include <optional>

namespace tavelmor {
namespace {

/// How long a wait looks away from the caller's stop.
constexpr int kWaitStepMs = 5;

} // namespace

QString ExportSnapshot()
{
    if (!InTransaction())
        throw Exception("Anlık görüntü yalnızca bir işlem içinde paylaşılabilir.");
    const QString snapshot = SelectValue("SELECT pg_export_snapshot()").AsString();
    // The server's own name of it goes into the readers' statements.
    static const QRegularExpression form("^[0-9A-F]+(-[0-9A-F]+)+$");
    if (!form.match(snapshot).hasMatch())
        throw Exception("Veritabanı anlık görüntüsü alınamadı: " + snapshot);
    return snapshot;
}

void ReadOnOneSnapshot(const std::function<void()>& read)
{
    if (InTransaction())
        return read();
    Transaction transaction;
    // The other products keep to reading committed rows: theirs is a snapshot that the database must be set up for.
    if (ThreadConnection()->DBType() == dtPostgreSQL)
        Execute("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ");
    read();
    transaction.Commit();
}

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
    Start(thread_ ? ExportSnapshot() : QString(), std::move(read));
}

void SnapshotReader::StartCommitted(std::function<void()> read)
{
    // No snapshot to take: the reader's transaction reads committed rows.
    Start(QString(), std::move(read));
}

void SnapshotReader::Start(const QString& snapshot, std::function<void()> read, std::function<void()> turnedAway)
{
    cancels_ = caller_->Cancels();
    const std::scoped_lock lock(lock_);
    if (read_)
        throw Exception("Bir okuma yalnızca bir kez başlatılabilir.");
    turnedAwayRead_ = turnedAway ? std::move(turnedAway) : read;
    read_ = std::move(read);
    snapshot_ = snapshot;
    started_.notify_all();
}

void SnapshotReader::Read()
{
    ConnectionPtr connection;
    // Once nothing else holds it, the connection waits for the next reader, or worker, of its login.
    const auto handOver = qScopeGuard([&] {
        {
            const std::scoped_lock lock(lock_);
            connection_.reset();
        }
        HandOverConnection(std::move(connection));
    });
    std::optional<ConnectionScope> scope;
    // Read only, and never committed.
    std::optional<Transaction> transaction;
    try {
        // The caller's login, and so its company, whichever connection of the session's the caller is on.
        connection = SharedConnection(caller_->Login());
        {
            const std::scoped_lock lock(lock_);
            connection_ = connection;
        }
        scope.emplace(connection);
        // Connected while the caller goes on; a server that takes no further connection shows here.
        connection->Open();
    } catch (const EAbort&) {
        throw;
    } catch (const Exception&) {
        turnedAway_ = true;
        return;
    }
    std::function<void()> read;
    QString snapshot;
    // From here on a stop is given to the connection: one that finds the read between two statements ends it at its
    // next one.
    std::optional<ConnectionRun> run;
    {
        std::unique_lock lock(lock_);
        started_.wait(lock, [this] { return read_ || stopped_; });
        if (stopped_)
            return;
        read = read_;
        snapshot = snapshot_;
        run.emplace(connection);
    }
    try {
        transaction.emplace();
        RefuseIfStopped();
        if (!snapshot.isEmpty()) {
            Execute("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ");
            RefuseIfStopped();
            Execute(QString("SET TRANSACTION SNAPSHOT '%1'").arg(snapshot));
        }
    } catch (const EAbort&) {
        throw;
    } catch (const Exception&) {
        turnedAway_ = true;
        return;
    }
    read();
}

bool SnapshotReader::Started() const
{
    const std::scoped_lock lock(lock_);
    return bool(read_);
}

bool SnapshotReader::TurnedAway() const
{
    return !thread_ || turnedAway_;
}

bool SnapshotReader::Ended() const
{
    return !thread_ || thread_->isFinished();
}

void SnapshotReader::RefuseIfStopped() const
{
    if (stopped_)
        throw EStatementCancelled();
}

void SnapshotReader::Stop()
{
    StopEach({this});
}

void SnapshotReader::StopEach(const std::vector<SnapshotReader*>& readers)
{
    const auto running = [](const SnapshotReader* reader) { return reader->thread_ && !reader->thread_->isFinished(); };
    for (SnapshotReader* reader : readers)
        reader->stopped_ = true;
    // A stop that finds a reader between two statements misses it: again until every reader has ended.
    for (;;) {
        bool any = false;
        for (SnapshotReader* reader : readers) {
            if (!running(reader))
                continue;
            any = true;
            const std::scoped_lock lock(reader->lock_);
            reader->started_.notify_all();
            // A reader that never started has nothing to stop, and its connection serves the next one.
            if (reader->connection_ && reader->read_)
                reader->connection_->Cancel();
        }
        if (!any)
            return;
        for (SnapshotReader* reader : readers) {
            if (running(reader))
                reader->thread_->wait(QDeadlineTimer(kWaitStepMs));
        }
    }
}

void SnapshotReader::Wait()
{
    WaitEach({this});
}

void SnapshotReader::WaitEach(const std::vector<SnapshotReader*>& readers, const std::function<void(size_t)>& ended)
{
    std::vector<size_t> waiting;
    for (size_t place = 0; place < readers.size(); ++place) {
        if (readers[place]->Started())
            waiting.push_back(place);
    }
    // Waited for once: what a reader read is handed on, or its failure raised, a single time.
    const auto done = [](SnapshotReader& reader) {
        const std::scoped_lock lock(reader.lock_);
        return std::exchange(reader.read_, {});
    };
    std::vector<size_t> turnedAway;
    while (!waiting.empty()) {
        for (auto next = waiting.begin(); next != waiting.end();) {
            SnapshotReader& reader = *readers[*next];
            if (reader.thread_ && !reader.thread_->isFinished()) {
                ++next;
                continue;
            }
            const size_t place = *next;
            next = waiting.erase(next);
            if (reader.TurnedAway()) {
                turnedAway.push_back(place);
                continue;
            }
            done(reader);
            if (const std::exception_ptr failure = reader.thread_->FatalException()) {
                StopEach(readers);
                std::rethrow_exception(failure);
            }
            if (ended)
                ended(place);
        }
        if (waiting.empty())
            break;
        for (const size_t place : waiting) {
            if (const SnapshotReader& reader = *readers[place]; reader.caller_->Cancels() != reader.cancels_) {
                StopEach(readers);
                throw EStatementCancelled();
            }
        }
        for (const size_t place : waiting) {
            if (readers[place]->thread_->wait(QDeadlineTimer(kWaitStepMs)))
                break;
        }
    }
    for (const size_t place : turnedAway) {
        SnapshotReader& reader = *readers[place];
        done(reader);
        std::exchange(reader.turnedAwayRead_, {})();
        if (ended)
            ended(place);
    }
}

} // namespace tavelmor
