#pragma once

#include "core/db/rows.h"
#include "core/lib/lookup.h"

#include <future>
#include <set>
#include <vector>

namespace tavelmor {

/// The rows of a lookup: read once, and searched in memory. A `match` counts the rows that the search lets through.
class LookupRows {
public:
    /// `searched` tells, column by column, where a search looks; every column when it is empty.
    explicit LookupRows(DbRows rows, std::vector<bool> searched = {});
    explicit LookupRows(const LookupRequest& request);

    const DbColumns& Columns() const;
    int RowCount() const;
    int MatchCount() const;
    Variant Value(int column, int match) const;

    /// Keeps the rows that hold every word of the text, in any searched column and in any case by Turkish rules.
    /// Those whose key begins with the text come first, where the key is searched.
    void Search(const QString& text);

    /// A tick stays with its row through later searches.
    bool IsTicked(int match) const;
    void SetTicked(int match, bool ticked);
    int TickedCount() const;
    QStringList TickedKeys() const;

    /// The first so many values of the row, separated by ";".
    QString Answer(int match, int values) const;

private:
    DbRows rows_;
    /// Each row's texts in lower case, made beside the window's opening so that the first key finds them ready.
    std::shared_future<std::vector<QString>> folded_;
    /// Those whose key begins with the text, then the others, each in the order of the rows.
    std::vector<int> matches_;
    int keyMatches_ = 0;
    bool keySearched_ = true;
    /// The folded text of the last search; empty when every row matches.
    QString searched_;
    std::set<int> ticked_;
};

} // namespace tavelmor
