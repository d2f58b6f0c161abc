#include "ledger/eledger/source_readers.h"

#include "core/db/connection.h"
#include "core/db/db_errors.h"
#include "core/db/snapshot_reader.h"
#include "core/db/sql.h"
#include "ledger/eledger/e_ledger_preparation.h"
#include "ledger/eledger/e_ledger_sources.h"
#include "platform/errors.h"

#include <QBuffer>

#include <algorithm>
#include <set>
#include <utility>

namespace tavelmor {

namespace {

/// Stages the sources in turn, each in a savepoint: what a failed source staged goes with it, and the others still
/// stage.
template <typename Run>
void StageSources(const std::vector<SourceReaders::Source>& sources, std::map<TPrepEntegKeyType, QString>& failures,
                  const Run& run)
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
}

/// The lines of the group's invoices that more than one invoice or e-invoice matches as it read them, once its sources
/// staged: what it documented them by.
QStringList AmbiguousInvoicesOf(const std::vector<SourceReaders::Source>& sources,
                                const std::map<TPrepEntegKeyType, QString>& failures)
{
    const bool invoices =
        std::ranges::any_of(sources, [](const SourceReaders::Source& source) { return source.kind == prepEntFatura; });
    return invoices && !failures.contains(prepEntFatura) ? AmbiguousInvoiceLines() : QStringList();
}

/// Keys the staging, which holds one row per line and source; why it refused, or empty.
QString KeyFailureOfStaging()
{
    try {
        Transaction keyed;
        KeyStaging();
        keyed.Commit();
    } catch (const EKovDataBaseError& error) {
        return error.Message;
    }
    return {};
}

} // namespace

SourceReaders::SourceReaders(std::vector<std::vector<TPrepEntegKeyType>> groups, Params params, bool overwrite)
    : params_(std::move(params)), chosenRows_(ChosenRowsStatement(overwrite))
{
    // The sources whose lines each group reads: no line is of two groups where none is of two of these.
    std::set<TPrepEntegKeyType> read;
    for (const std::vector<TPrepEntegKeyType>& kinds : groups) {
        auto group = std::make_unique<Group>();
        group->linesStatements = ReadLinesStatements(kinds);
        std::set<TPrepEntegKeyType> own;
        for (const TPrepEntegKeyType kind : kinds) {
            own.insert(kind);
            if (const PreparationSource* source = FindPreparationSource(kind)) {
                group->sources.push_back({kind, SourceStatements(*source)});
                own.insert(source->sharesLinesOf.begin(), source->sharesLinesOf.end());
            }
        }
        for (const TPrepEntegKeyType kind : own) {
            if (!read.insert(kind).second)
                apart_ = false;
        }
        groups_.push_back(std::move(group));
    }
    const QString snapshot = ExportSnapshot();
    for (const std::unique_ptr<Group>& group : groups_) {
        group->reader = std::make_unique<SnapshotReader>();
        // Turned away, the group's sources stage on the run's connection, straight into its staging, from the run's
        // own table of the month's lines, read the first time that it is needed.
        group->reader->Start(
            snapshot, [this, each = group.get()] { Read(*each); },
            [this, each = group.get()] {
                if (!std::exchange(runLinesRead_, true)) {
                    for (const QString& statement : ReadLinesStatements())
                        Execute(statement, params_);
                }
                StageSources(each->sources, each->failures,
                             [this](const QString& statement) { Execute(statement, params_); });
                each->ambiguous = AmbiguousInvoicesOf(each->sources, each->failures);
            });
    }
}

SourceReaders::~SourceReaders()
{
    SnapshotReader::StopEach(Readers());
}

std::vector<SnapshotReader*> SourceReaders::Readers() const
{
    std::vector<SnapshotReader*> readers;
    for (const std::unique_ptr<Group>& group : groups_)
        readers.push_back(group->reader.get());
    return readers;
}

void SourceReaders::Read(Group& group) const
{
    const auto run = [&](const QString& statement) {
        group.reader->RefuseIfStopped();
        Execute(statement, params_);
    };
    for (const QString& statement : group.linesStatements)
        run(statement);
    group.reader->RefuseIfStopped();
    PrepareStaging();
    StageSources(group.sources, group.failures, run);
    group.reader->RefuseIfStopped();
    group.ambiguous = AmbiguousInvoicesOf(group.sources, group.failures);
    // Each reader keys its own rows.
    group.keyFailure = KeyFailureOfStaging();
    group.reader->RefuseIfStopped();
    // The group's lines are its own, so its choice among a line's rows is the run's, in the server's own text of the
    // bulk load that the run makes of them.
    ThreadConnection()->CopyOut(chosenRows_, group.rows);
}

void SourceReaders::Collect()
{
    const ConnectionPtr own = ThreadConnection();
    SnapshotReader::WaitEach(Readers(), [&](size_t place) {
        Group& group = *groups_[place];
        if (group.rows.isEmpty())
            return;
        QBuffer rows(&group.rows);
        rows.open(QIODevice::ReadOnly);
        own->CopyIn(StagingTable(), StagedColumns(), rows);
        group.rows.clear();
    });
    // The run's staging holds the readers' rows already: its key covers theirs too.
    const bool staged = std::ranges::any_of(
        groups_, [](const auto& group) { return group->reader->TurnedAway() && !group->sources.empty(); });
    if (!staged)
        return;
    const QString keyFailure = KeyFailureOfStaging();
    for (const std::unique_ptr<Group>& group : groups_) {
        if (group->reader->TurnedAway())
            group->keyFailure = keyFailure;
    }
}

QStringList SourceReaders::AmbiguousInvoiceLines() const
{
    QStringList lines;
    for (const std::unique_ptr<Group>& group : groups_)
        lines += group->ambiguous;
    return lines;
}

QString SourceReaders::Failure(TPrepEntegKeyType kind) const
{
    for (const std::unique_ptr<Group>& group : groups_) {
        if (const auto found = group->failures.find(kind); found != group->failures.end())
            return found->second;
    }
    return {};
}

bool SourceReaders::Chosen() const
{
    return apart_ && std::ranges::none_of(groups_, [](const auto& group) { return group->reader->TurnedAway(); });
}

QString SourceReaders::KeyFailure() const
{
    for (const std::unique_ptr<Group>& group : groups_) {
        if (!group->keyFailure.isEmpty())
            return group->keyFailure;
    }
    return {};
}

} // namespace tavelmor
