#include "ui/grid/query_rows.h"

#include "core/db/query.h"
#include "core/db/sql.h"
#include "core/lib/desktop.h"
#include "core/session/session.h"

#include <QHash>

namespace tavelmor {

namespace {

constexpr int kGrowth = 4;
constexpr qint64 kNoLimit = std::numeric_limits<int>::max();

/// A window's query reads a null as "" or 0, and may hold a key in another type than the grid.
bool SameKeyValue(const Variant& stored, const Variant& wanted)
{
    if (stored.GetType() == wanted.GetType() || (stored.IsNumber() && wanted.IsNumber()) ||
        (stored.IsDate() && wanted.IsDate()))
        return stored == wanted;
    if (stored.IsNull() || wanted.IsNull()) {
        const Variant& other = stored.IsNull() ? wanted : stored;
        return other.IsEmpty() || other == Variant(0);
    }
    return stored.AsString() == wanted.AsString();
}

} // namespace

QueryRows::QueryRows(TXQuery& query, QString sql, Params params, const QStringList& keyFields, int packet, bool userSql)
    : query_(query), sql_(std::move(sql)), params_(std::move(params)), limit_(packet), userSql_(userSql)
{
    rows_ = Read(limit_);
    for (const QString& name : keyFields)
        keyFields_.push_back(FieldIndex(name));
    if (std::ranges::count(keyFields_, -1) > 0)
        keyFields_.clear();
}

std::vector<RowSnapshot::Values> QueryRows::Read(qint64 limit)
{
    const BusyCursor busy;
    // On other servers the result is left unread from the limit on.
    const TDataBaseType server = query_.DefaultDataBase ? Session().GetDBType() : query_.DataBaseType();
    const bool limited = limit < kNoLimit && server == dtPostgreSQL;
    // Never committed, so that a user's broken column does not spoil a transaction that the window has open either.
    std::optional<UserStatementScope> undone;
    if (userSql_)
        undone.emplace();
    query_.Close();
    query_.SetSQL(limited ? "SELECT * FROM (\n" + sql_ + "\n) GRID_ROWS LIMIT " + QString::number(limit + 1) : sql_,
                  params_);
    query_.FetchFromNativeQuery = true;
    query_.Open();
    TakeFields(query_);
    std::vector<Values> rows;
    for (; !query_.Eof() && std::ssize(rows) < limit; query_.Next())
        rows.push_back(CurrentRow(query_));
    more_ = !query_.Eof();
    query_.Close();
    return rows;
}

bool QueryRows::HasMore() const
{
    return more_;
}

void QueryRows::Fetch(bool all)
{
    // After a failure the grid keeps what it has, and does not ask again at every scroll.
    more_ = false;
    limit_ = all ? kNoLimit : std::min(limit_ * kGrowth, kNoLimit);
    std::vector<Values> fresh = Read(limit_);

    // As a rule the rows that were read before come first again, and need no table to be recognised.
    size_t same = 0;
    while (same < std::min(rows_.size(), fresh.size()) && Identity(rows_[same]) == Identity(fresh[same]))
        ++same;
    QHash<Values, int> known;
    for (size_t record = same; record < rows_.size(); ++record)
        ++known[Identity(rows_[record])];
    for (size_t record = same; record < fresh.size(); ++record) {
        const auto found = known.isEmpty() ? known.end() : known.find(Identity(fresh[record]));
        if (found == known.end())
            rows_.push_back(std::move(fresh[record]));
        else if (--*found == 0)
            known.erase(found);
    }
}

RowSnapshot::Values QueryRows::Identity(const Values& row) const
{
    if (!HasKey())
        return row;
    Values key;
    for (const int field : keyFields_)
        key << row[field];
    return key;
}

bool QueryRows::SetValue(int, int, const Variant&)
{
    return false;
}

bool QueryRows::Insert(int)
{
    return false;
}

const QString& QueryRows::SQL() const
{
    return sql_;
}

bool QueryRows::HasKey() const
{
    return !keyFields_.empty();
}

QList<Variant> QueryRows::KeyOf(int record) const
{
    return HasKey() && record >= 0 && record < RecordCount() ? Identity(rows_[record]) : Values();
}

int QueryRows::FindKey(const QList<Variant>& key, int from) const
{
    if (!HasKey() || key.size() < std::ssize(keyFields_))
        return -1;
    for (int record = from; record < RecordCount(); ++record) {
        size_t part = 0;
        while (part < keyFields_.size() && SameKeyValue(rows_[record].at(keyFields_[part]), key.at(part)))
            ++part;
        if (part == keyFields_.size())
            return record;
    }
    return -1;
}

void QueryRows::TakeRow(int record, const TDataSet& dataSet)
{
    const QStringList names = FieldNames();
    for (int field = 0; field < names.size(); ++field) {
        const TField* source = dataSet.FindField(names[field]);
        // The 0 that a window's query reads for a null is not a value that was saved.
        if (source && (source->IsEdited() || !SameKeyValue(Value(field, record), source->Value())))
            RowSnapshot::SetValue(field, record, source->Value());
    }
}

} // namespace tavelmor
