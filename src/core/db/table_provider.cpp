/*
 * Walks a sorted table in packets, reading each further one by a condition on the sort values of
 * the row left, not by an offset. Navigate goes to GoToEdge or Step; these move within packet_
 * where they can, and otherwise call Load, which has Read compose and run the query. OrderList,
 * Beyond and Continuation must agree on direction and on nulls, which count as smaller than any
 * value.
 */
#include "core/db/table_provider.h"

#include "core/db/sql_scan.h"
#include "core/db/statement_text.h"
#include "platform/turkish_text.h"

namespace tavelmor {
namespace {

/// Adds the value as a parameter, and returns its placeholder.
QString Bound(Params& params, const Variant& value)
{
    params.append({QString("PACKET_KEY%1").arg(params.size()), value});
    return ':' + params.last().Name;
}

/// The rows whose field comes after the value.
QString Beyond(const SortField& field, const Variant& value, bool descending, Params& params)
{
    // Nulls come first in ascending order: after a null follow the rows with a value, and in
    // descending order nothing lies beyond it.
    if (value.IsNull())
        return descending ? "0 = 1" : field.Name + " IS NOT NULL";
    const QString comparison = field.Name + (descending ? " < " : " > ") + Bound(params, value);
    return descending && !field.NotNull ? QString("(%1 OR %2 IS NULL)").arg(comparison, field.Name) : comparison;
}

} // namespace

SortField SortField::Parse(const QString& text)
{
    const QStringList words = text.simplified().split(' ');
    // The name goes into the SQL as text, so it must pass the check. Any second word but ASC means
    // descending.
    return {CheckedSQLName(words.first()), words.size() > 1 && !SameText(words[1], "ASC")};
}

TIntSQLQuery::TIntSQLQuery(TableStatement source, Runner run) : source_(std::move(source)), run_(std::move(run))
{
    if (source_.TableName.isEmpty())
        throw EKovrelDataBaseException("Table name must be set");
    if (source_.IndexFields.empty())
        throw EKovrelDataBaseException("Index field names must be set");
    if (source_.MaxRecord < -1)
        throw EKovrelDataBaseException("MaxRecord value must be -1 or greater");

    sortFields_ = source_.OrderFields;
    // The key ends the sort, so that rows equal in the order fields still have a fixed place;
    // otherwise some could be missed between packets. `T.KOD` and `KOD` count as the same field.
    for (const SortField& key : source_.IndexFields) {
        const auto same = [&](const SortField& field) { return SameText(BareName(field.Name), BareName(key.Name)); };
        if (std::ranges::none_of(sortFields_, same))
            sortFields_.push_back(key);
    }
}

const DbColumns& TIntSQLQuery::Columns()
{
    if (!columns_)
        Load(false, {});
    return *columns_;
}

bool TIntSQLQuery::IsEmpty()
{
    if (!empty_)
        empty_ = Read({}, {}, false, 1).IsEmpty();
    return *empty_;
}

bool TIntSQLQuery::Navigate(TFetchOperation operation)
{
    const bool backwards = operation == foPrior || operation == foLast;
    // Without a current row, next starts at the first row and prior at the last.
    return operation == foFirst || operation == foLast || !current_ ? GoToEdge(backwards) : Step(backwards);
}

TBookmark TIntSQLQuery::Bookmark() const
{
    TBookmark key;
    for (const SortField& field : source_.IndexFields)
        key.append(current_[BareName(field.Name)]);
    return key;
}

bool TIntSQLQuery::GotoBookmark(const TBookmark& bookmark)
{
    return FindKey(bookmark);
}

void TIntSQLQuery::Changed(const DbRow& updated)
{
    if (updated)
        current_ = updated;
    // The rows already read are kept, but their edges no longer count as known, so the next move
    // there asks the server.
    packet_.startsAtEdge = packet_.reachesEdge = false;
    stale_ = true;
    empty_.reset();
}

bool TIntSQLQuery::FindKey(const QList<Variant>& values)
{
    QStringList parts;
    Params params;
    // Fewer values than key fields search by the leading fields, and the first match in sort order
    // is taken; surplus values are ignored.
    for (qsizetype i = 0; i < std::min(values.size(), qsizetype(source_.IndexFields.size())); ++i) {
        const QString& name = source_.IndexFields[i].Name;
        if (values[i].IsNull())
            parts << name + " IS NULL";
        else if (values[i].IsEmpty())
            parts << QString("(%1 IS NULL OR %1 = '')").arg(name);
        else
            parts << name + " = " + Bound(params, values[i]);
    }
    const DbRows found = Read(parts.join(" AND "), params, false, 1);
    if (found.IsEmpty())
        return false;
    packet_ = {found};
    return Stand(0);
}

bool TIntSQLQuery::GoToEdge(bool last)
{
    // A reversed packet holds its rows from the last backwards, so row 0 is the edge asked for in
    // either case.
    if (packet_.startsAtEdge && packet_.reversed == last)
        return !packet_.rows.IsEmpty() && Stand(0);
    if (Load(last, {}))
        return Stand(0);
    current_ = {};
    return false;
}

bool TIntSQLQuery::Step(bool backwards)
{
    const bool alongPacket = backwards == packet_.reversed;
    // In a reversed packet a step back is position + 1. Against its direction a stale packet is
    // not used, and the rows are read anew.
    const int next = position_ + (alongPacket ? 1 : -1);
    if (next >= 0 && next < packet_.rows.Count() && (alongPacket || !stale_))
        return Stand(next);
    if (alongPacket ? packet_.reachesEdge : packet_.startsAtEdge)
        return false;
    // Continues from the packet's row, not from current_, which Changed may have replaced by one
    // with other sort values.
    return Load(backwards, packet_.rows[position_]) && Stand(0);
}

bool TIntSQLQuery::Load(bool reversed, const DbRow& after)
{
    Params params;
    const QString condition = after ? Continuation(after, reversed, params) : QString();
    const DbRows rows = Read(condition, params, reversed, source_.MaxRecord);
    // Only a read from an edge tells whether there are rows at all. A continuation without rows
    // keeps the old packet, so the cursor stays where it was.
    if (!after)
        empty_ = rows.IsEmpty();
    else if (rows.IsEmpty())
        return false;
    // Fewer rows than asked for means the edge: with MaxRecord 50, 49 rows reach it, while 50
    // leave it open for the next Load to find out.
    packet_ = {rows, reversed, !after, source_.MaxRecord < 0 || rows.Count() < source_.MaxRecord};
    stale_ = false;
    return !rows.IsEmpty();
}

bool TIntSQLQuery::Stand(int position)
{
    position_ = position;
    current_ = packet_.rows[position];
    return true;
}

DbRows TIntSQLQuery::Read(const QString& condition, const Params& params, bool reversed, int limit)
{
    QStringList conditions;
    for (const QString& part : source_.Conditions + QStringList{condition}) {
        // Brackets keep the ORs of Continuation, or of a source condition, from mixing with the
        // ANDs that join the parts.
        if (!part.trimmed().isEmpty())
            conditions << '(' + part + ')';
    }
    QString sql = "SELECT " + source_.SelectedFields + " FROM " + source_.TableName;
    if (source_.DBType == dtMsSQL && IsSQLName(source_.TableName))
        sql += " With(NoLock)";
    if (!conditions.isEmpty())
        sql += "\nWHERE " + conditions.join(" AND ");
    sql += "\nORDER BY " + OrderList(reversed);

    DbRows rows = run_(WithRowLimit(sql, limit, source_.DBType), params + source_.Parameters);
    if (!columns_)
        columns_ = rows.Columns();
    return rows;
}

QString TIntSQLQuery::OrderList(bool reversed) const
{
    QStringList items;
    for (const SortField& field : sortFields_) {
        // Reversing flips each field, and the null placement with it, so the reversed list is the
        // exact mirror.
        const bool descending = field.Descending != reversed;
        items << field.Name + (descending ? " DESC" : " ASC");
        // SQL Server alone sorts nulls first by itself.
        if (!field.NotNull && source_.DBType != dtMsSQL)
            items.last() += descending ? " NULLS LAST" : " NULLS FIRST";
    }
    return items.join(", ");
}

QString TIntSQLQuery::Continuation(const DbRow& after, bool reversed, Params& params) const
{
    const bool firstDescending = sortFields_.front().Descending;
    // One row comparison, as `(A, B) > (:PACKET_KEY0, :PACKET_KEY1)`, serves only when all fields
    // run the same way and hold no nulls.
    const auto uniform = [&](const SortField& field) { return field.NotNull && field.Descending == firstDescending; };
    if (source_.DBType == dtPostgreSQL && std::ranges::all_of(sortFields_, uniform)) {
        // In this form the server starts in the middle of its index.
        QStringList names, values;
        for (const SortField& field : sortFields_) {
            names << field.Name;
            values << Bound(params, after[BareName(field.Name)]);
        }
        return QString("(%1) %2 (%3)")
            .arg(names.join(", "), firstDescending != reversed ? "<" : ">", values.join(", "));
    }

    QStringList alternatives;
    QString tie;
    // One alternative per field: for A and B ascending, `(A > :PACKET_KEY0) OR (A = :PACKET_KEY1
    // AND B > :PACKET_KEY2)`. The tie grows after its use, so a field is never tied to itself.
    for (const SortField& field : sortFields_) {
        const Variant& value = after[BareName(field.Name)];
        alternatives << '(' + tie + Beyond(field, value, field.Descending != reversed, params) + ')';
        tie += field.Name + (value.IsNull() ? " IS NULL" : " = " + Bound(params, value)) + " AND ";
    }
    return alternatives.join(" OR ");
}

} // namespace tavelmor
