#pragma once

#include "core/db/query.h"

namespace tavelmor {

/// Checks, completes and sends the change of a query's current row.
class RowWriter {
public:
    RowWriter(TXQuery& query, DataChange change);

    /// Raises unless the user has the right, and the row's date lies within the user's date lock.
    void CheckPermission() const;
    /// Whether `Save` has anything to write.
    bool HasChanges() const;
    /// Fills the audit columns, the outside application's reference and a new row's defaults.
    void Stamp();
    /// Writes the main and the supplementary row, both or neither.
    void Save();
    /// The columns of the main table that `Save` would write, and the values it would give them: for a caller that
    /// sends the inserts of many rows together.
    std::pair<QStringList, QList<Variant>> Written() const;
    void Delete();

private:
    using FieldList = std::vector<TField*>;

    void CheckRight() const;
    void CheckDateLock() const;
    QDate RowDate() const;
    void StampExternalData();
    void StampDefaults();
    void SetIfPresent(const QString& column, const Variant& value);
    FieldList Edited(bool supplementary) const;
    QString KeyCondition(const QList<Variant>& key, Params& params) const;
    QString Assignments(const FieldList& fields, Params& params) const;
    void InsertInto(const QString& table, const FieldList& fields, Params params, const FieldList& generated);
    void SaveMain(const FieldList& fields);
    void SaveSupplementary(FieldList fields);

    TXQuery& query_;
    DataChange change_;
};

} // namespace tavelmor
