/*
 * Answers code lookups from rows held by key and builds the ordered view for a pick list. Lookups
 * fall back to the code they were given, while sorting raises an error on a row that is too short.
 * Sorting makes one key per row, compares the keys and returns pointers to the table's own rows,
 * so the result must not outlive them.
 */
#include "declarations/framework/lookup_table.h"

#include "core/lib/sql_text.h"
#include "core/lib/text_helpers.h"
#include "core/session/session.h"
#include "platform/turkish_text.h"

#include <algorithm>
#include <optional>

namespace tavelmor {
namespace {

bool OnOracle()
{
    // Without a session the answer is false, so sorting then ignores letter case.
    return HasSession() && Session().GetDBType() == dtOracle;
}

/// A row as the pick list orders it: by its value as a number when it is one, else as the database orders texts
/// (trimmed, in Turkish order, letter case ignored except on Oracle).
struct SortKey {
    const QStringList* row;
    std::optional<qint32> number;
    QString text;
};

// Blanks around the value do not matter, and base 10 reads leading zeros as plain decimals: " 007
// " gives 7. A text such as "12A", or a number past 32 bits, leaves `number` empty and sorts as
// text.
SortKey SortKeyOf(const QStringList* row, int column, bool caseCounts)
{
    QString text = TrimBlanksAndControls(row->at(column));
    bool isNumber = false;
    const qint32 number = text.toInt(&isNumber, 10);
    return {row, isNumber ? std::optional(number) : std::nullopt, caseCounts ? text : TurkishLower(text)};
}

// Two numbers compare by value, so 9 comes before 10; a number beside a text compares by its own
// text.
bool SortsBefore(const SortKey& a, const SortKey& b)
{
    if (a.number && b.number)
        return *a.number < *b.number;
    return TurkishCompare(a.text, b.text) < 0;
}

} // namespace

// Through the reference the caller can set what is no parameter here, such as `Visible`. Use it
// before the next call, which may move the columns in memory.
TBynRehColumn& TBynRehColumnList::AddColumn(const QString& pCaption, TFieldType pFieldType, TAlignment pAlignment,
                                            int pWidth)
{
    return columns_.emplace_back(
        TBynRehColumn{.Caption = pCaption, .FieldType = pFieldType, .Width = pWidth, .Alignment = pAlignment});
}

int TBynRehColumnList::FindColumnIndex(const QString& pCaption) const
{
    const QString wanted = TrimBlanksAndControls(pCaption);
    const auto found = std::ranges::find_if(columns_, [&](const TBynRehColumn& column) {
        return DBSameText(TrimBlanksAndControls(column.Caption), wanted);
    });
    return found == columns_.end() ? -1 : int(found - columns_.begin());
}

int TBynRehColumnList::Count() const
{
    return int(columns_.size());
}

const TBynRehColumn& TBynRehColumnList::operator[](int index) const
{
    // `at` throws for an index outside the list, which includes the -1 that `FindColumnIndex`
    // returns for no match.
    return columns_.at(index);
}

std::vector<TBynRehColumn>::const_iterator TBynRehColumnList::begin() const
{
    return columns_.begin();
}

std::vector<TBynRehColumn>::const_iterator TBynRehColumnList::end() const
{
    return columns_.end();
}

// The row's length is not checked against the columns, so the methods that read a row check it
// themselves.
void TBynRehRowList::AddRow(const QString& pKey, const TBynRehberRowVal& pVal)
{
    Add(pKey, pVal);
}

TBynRehber::TBynRehber(QString pName, QString pCaption, int pDisplayColumnIndex, int pWidth, int pHeight)
    : Name(std::move(pName)),
      Caption(std::move(pCaption)),
      DisplayColumnIndex(pDisplayColumnIndex),
      Width(pWidth),
      Height(pHeight)
{
}

QString TBynRehber::GetDisplayValue(const QString& pKey) const
{
    const QStringList* row = Rows.Find(pKey);
    return row && DisplayColumnIndex >= 0 && DisplayColumnIndex < row->size() ? row->at(DisplayColumnIndex) : pKey;
}

QString TBynRehber::GetFieldValue(const QString& pKey, const QString& pFieldName) const
{
    const QStringList* row = Rows.Find(pKey);
    if (!row)
        return pKey;
    const int column = Columns.FindColumnIndex(pFieldName);
    return column >= 0 && column < row->size() ? row->at(column) : pKey;
}

bool TBynRehber::ValidateRehberValue(const QString& pKey) const
{
    return Rows.Contains(pKey);
}

std::vector<const QStringList*> TBynRehber::SortRowList() const
{
    const int column = Columns.SortByColIndex;
    if (column < 0)
        return Rows.List();
    const bool caseCounts = OnOracle();
    std::vector<SortKey> keys;
    keys.reserve(Rows.List().size());
    for (const QStringList* row : Rows.List()) {
        // Indexes count from 0, so sorting by column 2 needs at least three values in each row;
        // `SortKeyOf` relies on this check.
        if (column >= row->size())
            throw Exception(
                QString("A row of the lookup table \"%1\" has no value in column %2.").arg(Name).arg(column));
        keys.push_back(SortKeyOf(row, column, caseCounts));
    }
    // Numbers among texts do not order every three rows alike, which the standard sort does not allow; a merge does.
    std::ranges::stable_sort(keys, SortsBefore);
    std::vector<const QStringList*> rows;
    rows.reserve(keys.size());
    for (const SortKey& key : keys)
        rows.push_back(key.row);
    return rows;
}

} // namespace tavelmor
