#include "suite/lookup/lookup_rows.h"

#include "core/db/catalogue_text.h"
#include "core/db/sql.h"
#include "platform/turkish_text.h"

#include <numeric>

namespace tavelmor {
namespace {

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
    const bool ownOrder = !distinct && !request.MasterFields.trimmed().isEmpty();
    return sql + "\nORDER BY " + (ownOrder ? QString(request.MasterFields).replace(';', ',') : positions.join(", "));
}

std::vector<QString> FoldTexts(const DbRows& rows)
{
    std::vector<QString> folded;
    folded.reserve(rows.Count());
    const int columns = rows.Columns().Count();
    for (const DbRow& row : rows) {
        QString text;
        for (int column = 0; column < columns; ++column)
            text.append(ResolveCatalogueReference(row[column].AsString())).append(u'\n');
        folded.push_back(TurkishLower(std::move(text)));
    }
    return folded;
}

} // namespace

LookupRows::LookupRows(DbRows rows) : rows_(std::move(rows)), folded_(std::async(std::launch::async, FoldTexts, rows_))
{
    Search({});
}

LookupRows::LookupRows(const LookupRequest& request)
    : LookupRows(SelectReadOnly(LookupStatement(request), request.Parameters))
{
}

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
    const QString wanted = TurkishLower(text.simplified());
    if (wanted.isEmpty()) {
        matches_.resize(rows_.Count());
        std::iota(matches_.begin(), matches_.end(), 0);
        return;
    }

    const std::vector<QString>& folded = folded_.get();
    const QStringList words = wanted.split(u' ');
    matches_.clear();
    std::vector<int> elsewhere;
    for (int row = 0; row < int(folded.size()); ++row) {
        const QString& texts = folded[row];
        if (texts.startsWith(wanted))
            matches_.push_back(row);
        else if (std::all_of(words.begin(), words.end(),
                             [&texts](const QString& word) { return texts.contains(word); }))
            elsewhere.push_back(row);
    }
    matches_.insert(matches_.end(), elsewhere.begin(), elsewhere.end());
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

QStringList LookupRows::TickedKeys() const
{
    QStringList keys;
    for (const int row : ticked_)
        keys += rows_[row][0].AsString();
    keys.removeDuplicates();
    return keys;
}

QString LookupRows::Answer(int match, int values) const
{
    QStringList texts;
    for (int column = 0; column < std::clamp(values, 1, Columns().Count()); ++column)
        texts += Value(column, match).AsString();
    return texts.join(';');
}

} // namespace tavelmor
