/*
 * Reads the rows of a lookup with one statement and then searches, ticks and answers from memory.
 * Construction starts folding the texts on another thread and makes every row a match, so the list
 * can show before the folding is done; the first search with text waits for it. Searches rebuild a
 * list of row numbers, through which match numbers are translated. Ticks are held by row number
 * instead, so a new search does not disturb them.
 */
#include "suite/lookup/lookup_rows.h"

#include "core/db/catalogue_text.h"
#include "core/db/read_only_scope.h"
#include "core/db/sql.h"
#include "platform/turkish_text.h"

#include <QThread>

#include <algorithm>
#include <numeric>
#include <optional>

namespace tavelmor {
namespace {

// Columns KOD and AD without an order of their own end in ORDER BY 1, 2; MasterFields "AD;KOD"
// makes it AD,KOD.
QString LookupStatement(const LookupRequest& request)
{
    QStringList fields;
    QStringList positions;
    for (const LookupColumn& column : request.Columns) {
        fields += column.FieldName;
        positions += QString::number(fields.size());
    }
    QString sql = "SELECT " + fields.join(", ") + " FROM " + request.Table;
    if (!request.Restriction.trimmed().isEmpty())
        sql += " WHERE " + request.Restriction;
    // A DISTINCT list can be ordered only by what it shows.
    const bool distinct = AsciiUpper(fields.value(0)).trimmed().startsWith("DISTINCT ");
    // DISTINCT is recognised at the head of the first column's name. ASCII upper case matters
    // there, as Turkish rules would turn the i of "distinct" into İ.
    const bool ownOrder = !distinct && !request.MasterFields.trimmed().isEmpty();
    // The line break keeps a line comment at the end of the restriction from swallowing the ORDER
    // BY.
    return sql + "\nORDER BY " + (ownOrder ? QString(request.MasterFields).replace(';', ',') : positions.join(", "));
}

/// Each row's texts of the searched columns in lower case. A long list is folded in slices side by side, so that the
/// first key typed as soon as the window shows finds them ready.
std::vector<QString> FoldTexts(const DbRows& rows, const std::vector<bool>& searched)
{
    constexpr int leastPerSlice = 8'000;
    const int count = rows.Count();
    const int columns = rows.Columns().Count();
    // Sized beforehand, so that each slice writes its own elements and needs no lock.
    std::vector<QString> folded(count);
    const auto fold = [&](int first, int last) {
        for (int row = first; row < last; ++row) {
            const DbRow values = rows[row];
            QString text;
            for (int column = 0; column < columns; ++column) {
                if (column >= int(searched.size()) || searched[column])
                    text.append(ResolveCatalogueReference(values[column].AsString())).append(u'\n');
            }
            folded[row] = TurkishLower(std::move(text));
        }
    };
    // 20,000 rows make two slices where two threads are to be had: 0 to 9,999 here and 10,000 to
    // 19,999 beside it. The 64-bit products below keep row count times slice from overflowing.
    const int slices = std::clamp(count / leastPerSlice, 1, std::max(1, QThread::idealThreadCount()));
    std::vector<std::future<void>> others;
    for (int slice = 1; slice < slices; ++slice)
        others.push_back(std::async(std::launch::async, fold, int(qint64(count) * slice / slices),
                                    int(qint64(count) * (slice + 1) / slices)));
    fold(0, count / slices);
    // Waits for the other slices and passes on an exception from any of them.
    for (std::future<void>& other : others)
        other.get();
    return folded;
}

DbRows ReadLookupRows(const LookupRequest& request)
{
    if (!request.OtherBooks)
        return SelectReadOnly(LookupStatement(request), request.Parameters);
    // The connection is switched before the read-only scope opens, and switched back after that
    // scope has closed.
    std::optional<ConnectionScope> books;
    if (request.Books)
        books.emplace(request.Books);
    const ReadOnlyScope scope;
    return Select(LookupStatement(request), request.Parameters);
}

std::vector<bool> SearchedColumns(const LookupRequest& request)
{
    std::vector<bool> searched;
    for (const LookupColumn& column : request.Columns)
        searched.push_back(column.Searched);
    return searched;
}

} // namespace

// The thread gets its own copies of the rows and flags, so it does not depend on where this object
// lives. `rows_` must stay declared before `folded_`, which is started from it.
LookupRows::LookupRows(DbRows rows, std::vector<bool> searched)
    : rows_(std::move(rows)),
      folded_(std::async(std::launch::async, FoldTexts, rows_, searched)),
      keySearched_(searched.empty() || searched.front())
{
    Search({});
}

LookupRows::LookupRows(const LookupRequest& request) : LookupRows(ReadLookupRows(request), SearchedColumns(request)) {}

const DbColumns& LookupRows::Columns() const
{
    return rows_.Columns();
}

int LookupRows::RowCount() const
{
    return rows_.Count();
}

int LookupRows::MatchCount() const
{
    return int(matches_.size());
}

// `match` must be below MatchCount; it is not checked.
Variant LookupRows::Value(int column, int match) const
{
    // A view may name a message of the catalogue in place of its text, as one of declarations does.
    const Variant value = rows_[matches_[match]][column];
    return value.IsText() && IsCatalogueReference(value.AsString())
               ? Variant(ResolveCatalogueReference(value.AsString()))
               : value;
}

void LookupRows::Search(const QString& text)
{
    // Collapsing the spaces leaves no empty words for the split below, and the text is lowered as
    // the rows were.
    const QString wanted = TurkishLower(text.simplified());
    if (wanted.isEmpty()) {
        matches_.resize(rows_.Count());
        std::iota(matches_.begin(), matches_.end(), 0);
        keyMatches_ = rows_.Count();
        searched_.clear();
        return;
    }

    // A row that holds the longer text holds the shorter one it grew from, so a text that only grows searches the
    // rows of the last search, in the order of the list.
    std::vector<int> candidates;
    const bool narrowing = !searched_.isEmpty() && wanted.startsWith(searched_);
    if (narrowing) {
        candidates = std::move(matches_);
        // The matches are two ascending runs, merged back into row order: 4, 9 | 1, 7 becomes 1,
        // 4, 7, 9.
        std::inplace_merge(candidates.begin(), candidates.begin() + keyMatches_, candidates.end());
    }
    const std::vector<QString>& folded = folded_.get();
    const QStringList words = wanted.split(u' ');
    // The key's text comes first in the folded row, so a match at the start is a match of the key.
    // "ali v" puts "ali veli" in front, while "veli ali" qualifies by its words. The line break
    // between columns stops a word from matching across two of them.
    const auto consider = [&](int row, std::vector<int>& elsewhere) {
        const QString& texts = folded[row];
        if (keySearched_ && texts.startsWith(wanted))
            matches_.push_back(row);
        else if (std::all_of(words.begin(), words.end(),
                             [&texts](const QString& word) { return texts.contains(word); }))
            elsewhere.push_back(row);
    };
    matches_.clear();
    std::vector<int> elsewhere;
    if (narrowing) {
        for (const int row : candidates)
            consider(row, elsewhere);
    } else {
        for (int row = 0; row < int(folded.size()); ++row)
            consider(row, elsewhere);
    }
    keyMatches_ = int(matches_.size());
    matches_.insert(matches_.end(), elsewhere.begin(), elsewhere.end());
    searched_ = wanted;
}

bool LookupRows::IsTicked(int match) const
{
    return ticked_.contains(matches_[match]);
}

void LookupRows::SetTicked(int match, bool ticked)
{
    if (ticked)
        ticked_.insert(matches_[match]);
    else
        ticked_.erase(matches_[match]);
}

int LookupRows::TickedCount() const
{
    return int(ticked_.size());
}

// Covers ticked rows that the search hides, in list order. Rows with the same key give it once, so
// there may be fewer keys than ticks.
QStringList LookupRows::TickedKeys() const
{
    QStringList keys;
    for (const int row : ticked_)
        keys += rows_[row][0].AsString();
    keys.removeDuplicates();
    return keys;
}

// Asking for 0 values still gives the key, and asking for 5 of 3 columns gives all three.
QString LookupRows::Answer(int match, int values) const
{
    QStringList texts;
    for (int column = 0; column < std::clamp(values, 1, Columns().Count()); ++column)
        texts += Value(column, match).AsString();
    return texts.join(';');
}

} // namespace tavelmor
