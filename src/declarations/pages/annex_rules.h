#pragma once

#include "platform/decimal.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace tavelmor::pages {

// The annex window's rules that are tables (annex_rules.tsv), read once.

/// A total of a statement annex: the line it goes to, the lines added and those subtracted.
struct StatementTotal {
    QString code;
    QSet<QString> added;
    QSet<QString> subtracted;
    /// A total of totals, worked out after the groups.
    bool ofTotals = false;
};

/// The caption of the annex that the code calls by that key ("gelirTablosu"); empty for a key the table lacks.
QString AnnexCaption(const QString& key);

/// The longest text that a column (a grid column, from 1) of an annex takes, and what to tell when one is longer.
struct LengthRule {
    enum Kind { Longest, Exact, Whole } kind = Longest;
    int col = 0;
    int length = 0;
    /// Only when this column holds that text; none when `conditionCol` is 0.
    int conditionCol = 0;
    QString conditionText;
    QString message;
};
QList<LengthRule> LengthRules(const QString& caption);
/// The columns of an annex any of which, filled, makes every column but the last required; "*" for always.
std::optional<QString> RequiredColumns(const QString& caption);

/// The pick list of a column of an annex, found by its caption, UUID or id: the list and its window's title.
struct AnnexPickList {
    QString list;
    QString title;
    /// The code list's columns that the window shows, the key first, each its field and caption; empty for the key
    /// and the description under their usual captions.
    QList<std::pair<QString, QString>> columns;
};
std::optional<AnnexPickList> PickListOf(const QString& caption, const QString& uuid, const QString& id, int col);
/// The cells that a code chosen in a column fills in its row: column and text.
QList<std::pair<int, QString>> FillsOfChoice(const QString& caption, const QString& uuid, int col, const QString& code);

/// The monthly minimum-wage exemption ceiling, "GV" of the income tax or "DV" of the stamp duty, as the withholding
/// declaration's checks take it; for a month outside 1 to 12 only a year with one amount for every month has one.
std::optional<Decimal> MinimumWageCeiling(const QString& kind, int year, int month);

/// A rate of the annexes by its name in the table ("poset"); 0 for a name it lacks.
Decimal AnnexRate(const QString& name);

/// Whether the column of that title is computed in that annex (known by its caption or its UUID), so that the user
/// does not type it.
bool IsComputedColumn(const QString& caption, const QString& uuid, const QString& title);
/// The totals of a statement annex (income statement, assets, liabilities) in their order; empty for another annex.
const QList<StatementTotal>& StatementTotals(const QString& caption);
/// A statement line whose amount is never negative.
bool IsAbsoluteLine(const QString& caption, const QString& code);
/// A statement line that is worked out, whose amount cannot be chosen.
bool IsFixedLine(const QString& caption, const QString& code);

} // namespace tavelmor::pages
