#include "ledger/eledger/source_readers.h"

#include "core/db/connection.h"
#include "core/db/copy_text.h"
#include "core/db/db_errors.h"
#include "core/db/sql.h"
#include "core/session/core_thread.h"
#include "ledger/eledger/e_ledger_sources.h"
#include "platform/errors.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>
#include <optional>

namespace tavelmor {

namespace {

/// Stages the reader's sources in turn, each in a savepoint: what a failed source staged goes with it, and the others
/// still stage. Then keys the staging, which holds one row per line and source, so that a reader keys its own rows.
template <typename Run>
void StageSources(const std::vector<SourceReaders::Source>& sources, std::map<TPrepEntegKeyType, QString>& failures,
                  QString& keyFailure, const Run& run)
{
    for (const SourceReaders::Source& source : sources) {
        try {
            Transaction step;
            for (const QString& statement : source.statements)
                run(statement);
            step.Commit();
        } catch (const EAbort&) {
            throw;
        } catch (const Exception& error) {
            failures[source.kind] = error.Message;
        }
    }
    try {
        Transaction keyed;
        KeyStaging();
        keyed.Commit();
    } catch (const EKovDataBaseError& error) {
        keyFailure = error.Message;
    }
}

} // namespace

QString ExportSnapshot()
{
    const QString snapshot = SelectValue("SELECT pg_export_snapshot()").AsString();
    // The server's own name of it goes into the readers' statements.
    static const QRegularExpression form("^[0-9A-F]+(-[0-9A-F]+)+$");
    if (!form.match(snapshot).hasMatch())
        throw Exception("Veritabanı anlık görüntüsü alınamadı: " + snapshot);
    return snapshot;
}

SourceReaders::SourceReaders(const QString& snapshot, std::vector<std::vector<TPrepEntegKeyType>> groups, Params params)
    : snapshot_(snapshot), params_(std::move(params))
{
    for (const std::vector<TPrepEntegKeyType>& kinds : groups) {
        auto reader = std::make_unique<Reader>();
        reader->linesStatements = ReadLinesStatements(kinds);
        for (const TPrepEntegKeyType kind : kinds) {
            if (const PreparationSource* source = FindPreparationSource(kind))
                reader->sources.push_back({kind, SourceStatements(*source)});
        }
        readers_.push_back(std::move(reader));
    }
    for (const std::unique_ptr<Reader>& reader : readers_) {
        reader->thread = std::make_unique<TCoreThread>([this, each = reader.get()] { Read(*each); });
        reader->thread->start();
    }
}

SourceReaders::~SourceReaders()
{
    if (!AllEnded())
        Stop();
}

void SourceReaders::Read(Reader& reader)
{
    {
        const std::scoped_lock lock(connectionsLock_);
        reader.connection = ThreadConnection();
    }
    // Its thread hands the connection on to the next reader once nothing else holds it.
    const auto release = qScopeGuard([&] {
        const std::scoped_lock lock(connectionsLock_);
        reader.connection.reset();
    });
    const auto run = [this](const QString& statement) {
        RefuseIfStopped();
        Execute(statement, params_);
    };
    // Read only, and never committed.
    std::optional<Transaction> transaction;
    try {
        transaction.emplace();
        run("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ");
        run(QString("SET TRANSACTION SNAPSHOT '%1'").arg(snapshot_));
    } catch (const EAbort&) {
        throw;
    } catch (const Exception&) {
        return;
    }
    reader.began = true;
    for (const QString& statement : reader.linesStatements)
        run(statement);
    RefuseIfStopped();
    PrepareStaging();
    StageSources(reader.sources, reader.failures, reader.keyFailure, run);
    RefuseIfStopped();
    const int columns = int(StagedColumns().size());
    std::vector<Variant> values(columns);
    for (const DbRow& row : SelectStream(StagedRowsStatement())) {
        for (int column = 0; column < columns; ++column)
            values[column] = row[column];
        AppendCopyLine(reader.rows, values);
    }
}

void SourceReaders::RefuseIfStopped() const
{
    if (stopped_)
        throw EStatementCancelled();
}

bool SourceReaders::AllEnded() const
{
    return std::ranges::all_of(readers_, [](const auto& reader) { return reader->thread->isFinished(); });
}

void SourceReaders::Stop()
{
    stopped_ = true;
    // A stop that finds a reader between two statements misses it: again until every reader has ended.
    while (!AllEnded()) {
        {
            const std::scoped_lock lock(connectionsLock_);
            for (const std::unique_ptr<Reader>& reader : readers_) {
                if (reader->connection && !reader->thread->isFinished())
                    reader->connection->Cancel();
            }
        }
        for (const std::unique_ptr<Reader>& reader : readers_)
            reader->thread->wait(QDeadlineTimer(5));
    }
}

void SourceReaders::Collect()
{
    const ConnectionPtr own = ThreadConnection();
    const qint64 cancels = own->Cancels();
    for (;;) {
        bool running = false;
        for (const std::unique_ptr<Reader>& reader : readers_) {
            if (reader->collected)
                continue;
            if (!reader->thread->isFinished()) {
                running = true;
                continue;
            }
            reader->collected = true;
            if (const std::exception_ptr failure = reader->thread->FatalException()) {
                Stop();
                std::rethrow_exception(failure);
            }
            if (reader->rows.isEmpty())
                continue;
            QBuffer rows(&reader->rows);
            rows.open(QIODevice::ReadOnly);
            own->CopyIn(StagingTable(), StagedColumns(), rows);
            reader->rows.clear();
        }
        if (!running) {
            StageUnbegun();
            return;
        }
        if (own->Cancels() != cancels) {
            Stop();
            throw EStatementCancelled();
        }
        for (const std::unique_ptr<Reader>& reader : readers_) {
            if (!reader->collected && reader->thread->wait(QDeadlineTimer(5)))
                break;
        }
    }
}

void SourceReaders::StageUnbegun()
{
    // The run's staging holds the readers' rows already: its key covers theirs too.
    std::vector<Source> sources;
    for (const std::unique_ptr<Reader>& reader : readers_) {
        if (!reader->began)
            sources.insert(sources.end(), reader->sources.begin(), reader->sources.end());
    }
    if (sources.empty())
        return;
    std::map<TPrepEntegKeyType, QString> failures;
    QString keyFailure;
    StageSources(sources, failures, keyFailure, [this](const QString& statement) { Execute(statement, params_); });
    for (const std::unique_ptr<Reader>& reader : readers_) {
        if (reader->began)
            continue;
        for (const Source& source : reader->sources) {
            if (const auto found = failures.find(source.kind); found != failures.end())
                reader->failures[source.kind] = found->second;
        }
        reader->keyFailure = keyFailure;
    }
}

QString SourceReaders::Failure(TPrepEntegKeyType kind) const
{
    for (const std::unique_ptr<Reader>& reader : readers_) {
        if (const auto found = reader->failures.find(kind); found != reader->failures.end())
            return found->second;
    }
    return {};
}

QString SourceReaders::KeyFailure() const
{
    for (const std::unique_ptr<Reader>& reader : readers_) {
        if (!reader->keyFailure.isEmpty())
            return reader->keyFailure;
    }
    return {};
}

} // namespace tavelmor
