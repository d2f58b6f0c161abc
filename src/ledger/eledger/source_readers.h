#pragma once

// The sources of a preparation only read and stage, each its own lines: they run at once, a few to a reading connection
// of their own, each connection on the snapshot of the run's writing transaction, so that they read the books as the
// run does. The rows that they staged go back into the run's staging, where the run compares and writes them.

#include "core/db/params.h"
#include "ledger/posting/e_ledger_documents.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

namespace tavelmor {

class SnapshotReader;

class SourceReaders {
public:
    /// A source and its statements, made on the run's thread, which alone reads the session.
    struct Source {
        TPrepEntegKeyType kind;
        QStringList statements;
    };

    /// Starts a reader for each group of sources, on the snapshot of the calling thread's writing transaction. The
    /// statements take `params`. Each reader hands back only the row of each line that the run's write chooses with
    /// `overwrite`: a line is of one source's lines, or of those that two sources of one group share.
    SourceReaders(std::vector<std::vector<TPrepEntegKeyType>> groups, Params params, bool overwrite);
    /// Stops the readers that still run, and waits for them.
    ~SourceReaders();
    SourceReaders(const SourceReaders&) = delete;
    SourceReaders& operator=(const SourceReaders&) = delete;

    /// Waits for every reader, and loads what the sources that worked staged into the calling thread's staging as
    /// each reader ends. A stop of the calling thread's statements meanwhile stops the readers too, and raises
    /// `EStatementCancelled`; a reader that failed other than in a source stops the others and raises its error.
    /// The sources of a reader that could not begin (a server that takes no further connection) then stage on the
    /// calling thread's connection, as the run's own.
    void Collect();
    /// Why the source staged nothing; empty when it staged its rows. Once `Collect` returned.
    QString Failure(TPrepEntegKeyType kind) const;
    /// Why a reader's staging refused its key (a line that one source staged twice); empty when none did.
    QString KeyFailure() const;
    /// Whether the calling thread's staging holds only each line's chosen row, as every reader began and handed back
    /// those alone. Once `Collect` returned.
    bool Chosen() const;
    /// As `AmbiguousInvoiceLines`, of the invoices as the invoice source read them. Once `Collect` returned.
    QStringList AmbiguousInvoiceLines() const;

private:
    struct Group {
        /// Made on the writer's thread, which alone reads the session.
        QStringList linesStatements;
        std::vector<Source> sources;
        std::map<TPrepEntegKeyType, QString> failures;
        QString keyFailure;
        /// Of the invoices that the group's invoice source read.
        QStringList ambiguous;
        /// In the text form of a bulk load.
        QByteArray rows;
        std::unique_ptr<SnapshotReader> reader;
    };

    /// On the group's reader.
    void Read(Group& group) const;
    std::vector<SnapshotReader*> Readers() const;

    Params params_;
    QString chosenRows_;
    /// Whether no two groups read a line of the same source.
    bool apart_ = true;
    /// Whether the run's connection has its own table of the month's lines, for the sources of readers turned away.
    bool runLinesRead_ = false;
    std::vector<std::unique_ptr<Group>> groups_;
};

} // namespace tavelmor
