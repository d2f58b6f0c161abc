#pragma once

// Where the document of a journal line is found, for each module that posts lines. A source is a table row: the key
// prefixes of its lines, the join that reaches its documents, and its steps, each a join, the condition that the
// document was found and the expressions of the document's columns. One builder makes every step's statement.

#include "core/db/params.h"
#include "ledger/posting/e_ledger_documents.h"

#include <set>
#include <vector>

namespace tavelmor {

/// One way of finding a line's document. A line takes the first step, and within it the first match, that finds one.
struct SourceStep {
    QString join;
    QString found;
    QString belgeTipi;
    QString belgeNo;
    QString tarih;
    QString odemeTuru;
    QString kaynakDovKur;
    /// Among several documents of one line, the first in this order wins.
    QString preference;
    /// The step reads what the steps before it staged.
    bool readsStaging = false;
};

struct PreparationSource {
    TPrepEntegKeyType kind = prepEntNone;
    /// The word of its log lines and errors.
    QString word;
    /// Over the line F: which lines the source serves. A line is the first source's of the table whose lines it is.
    QString lines;
    /// Earlier sources of the table whose lines may be this source's too.
    std::vector<TPrepEntegKeyType> sharesLinesOf;
    QString join;
    std::vector<SourceStep> steps;
    /// Its lines whose document was not found get a row with no document, which never overwrites one.
    bool unfoundLines = true;
    /// Of its lines, those that get such a row; all when empty.
    QString unfoundOnly;
    /// The source of exchange rates of such a row.
    QString unfoundRate = ":digerKur";
    /// Its joins keep every one of its lines (left joins, or joins that each of its lines meets): the lines that its
    /// one step finds and those that it does not are staged in one pass over them.
    bool keepsEveryLine = false;
    /// Such a source numbers all of its lines through, with a document or without, as one that reads them one by one
    /// and gives each the next number; a source of steps numbers each step's lines apart.
    bool numbersAsOne = false;
    /// The reading connection that stages it while the others stage theirs: the sources of one reader run in turn
    /// over one copy of their lines.
    int reader = 0;
};

/// Every source, once.
const std::vector<PreparationSource>& PreparationSources();
/// The order in which the sources run: what an earlier one found, a later one does not look for.
const std::vector<TPrepEntegKeyType>& SourceOrder();
/// Nothing for a kind without a source.
const PreparationSource* FindPreparationSource(TPrepEntegKeyType kind);

/// The statements that read the month's lines once into the run's own table, each with the source that serves it,
/// analysed, so that every source reads only its own lines and the planner knows how many there are. With `sources`,
/// only the lines of those sources and of the sources that they share lines with.
QStringList ReadLinesStatements(const std::vector<TPrepEntegKeyType>& sources = {});
/// The chosen sources by the reader that stages them, each reader's in the order of `SourceOrder`.
std::vector<std::vector<TPrepEntegKeyType>> SourcesByReader(const std::set<TPrepEntegKeyType>& chosen);
/// The month's lines that a run of the whole month would read, as "FROM ... WHERE ..." over F and their vouchers M,
/// with the parameters of `SourceParams`.
QString MonthLines();
/// The month's lines of every amount, 0 included, which no entry holds.
QString MonthLinesOfAnyAmount();
/// Those of them from the month's first day, :ayBasi, to the day before the run's.
QString EarlierMonthLines();
/// Those of them after the run's last day, :son.
QString LaterMonthLines();

/// The private staging table of the run: one row per line and source at most.
QString StagingTable();
/// Its columns, as `StagedRowsStatement` reads them.
QStringList StagedColumns();
/// Every row of the staging.
QString StagedRowsStatement();
/// Of each line's rows of the staging, the one that `WriteDocumentsStatement` would choose with `overwrite`, with the
/// columns of `StagedRowsStatement`.
QString ChosenRowsStatement(bool overwrite);
/// Creates it anew on this connection, empty and without its key.
void PrepareStaging();
/// Gives the staging its key, one row per line and source, once the sources have staged: a line that a source staged
/// twice fails here, before anything is written.
void KeyStaging();

/// The statements of a source, in the order that they run. Their parameters are those of `SourceParams`.
QStringList SourceStatements(const PreparationSource& source);
/// Writes what the staged sources found into the lines' rows, as though each source in turn had written its own: a
/// line without a row gets one; a found document replaces what a row holds where its type is empty or `overwrite`
/// asks for it, and leaves its kind of entry and branch alone. Only rows whose values change are written. With
/// `chosen` the staging holds each line's chosen row alone, as `ChosenRowsStatement` leaves it, and is not chosen from
/// again. Its parameters are those of `SourceParams`.
QString WriteDocumentsStatement(bool overwrite, bool chosen = false);
/// The month's invoice lines that more than one e-invoice matches: FISNO, SIRA and ENTEGREFKEY. Of the run's table, or,
/// with `ofMonth`, of the month's lines as the run's table would hold them, where the run reads none of its own.
QString AmbiguousInvoiceStatement(bool ofMonth = false);

/// The month's lines, the branch and the taxpayer's rate types.
Params SourceParams(const TEDefterParamData& run, const TBFormMasInfo& owner);

} // namespace tavelmor
