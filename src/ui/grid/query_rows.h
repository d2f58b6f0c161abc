#pragma once

#include "core/db/params.h"
#include "platform/table/data_set_source.h"

namespace tavelmor {

class TXQuery;

/// The rows of a statement, read as far as they are looked at.
///
/// It holds no cursor open, which would not survive the window's own statements and transactions. Each further packet
/// runs the statement again with a limit four times as high, and adds the rows that are not there yet: so no row is
/// missed or shown twice, although others write meanwhile or the statement leaves the order of equal rows open.
class QueryRows : public RowSnapshot {
public:
    /// Reads the first `packet` rows through `query`, which must outlive this. Rows are told apart by `keyFields`, or
    /// by all their values where the result lacks one of those. A statement with `userSql` in it can change nothing.
    QueryRows(TXQuery& query, QString sql, Params params, const QStringList& keyFields, int packet,
              bool userSql = false);

    bool HasMore() const override;
    void Fetch(bool all) override;
    /// The grid keeps what the window writes; the rows stay as the database has them.
    bool SetValue(int field, int record, const Variant& value) override;
    bool Insert(int record) override;

    const QString& SQL() const;
    bool HasKey() const;
    QList<Variant> KeyOf(int record) const;
    /// Among the records from `from` on that have been read; -1 when there is none.
    int FindKey(const QList<Variant>& key, int from = 0) const;
    /// Takes the values of those fields that the data set's current row has too.
    void TakeRow(int record, const TDataSet& dataSet);

private:
    std::vector<Values> Read(qint64 limit);
    Values Identity(const Values& row) const;

    TXQuery& query_;
    QString sql_;
    Params params_;
    std::vector<int> keyFields_;
    qint64 limit_;
    bool userSql_;
    bool more_ = false;
};

} // namespace tavelmor
