#pragma once

#include "platform/table/table_model.h"

namespace tavelmor {

class TDataSet;
class TMemoryDataSet;

/// Rows under named fields, held in memory. Changing or removing one reaches nothing else.
class RowSnapshot : public TableSource {
public:
    RowSnapshot() = default;
    /// Reads an open data set from its first row to its end.
    explicit RowSnapshot(TDataSet& dataSet);

    int RecordCount() const override;
    QStringList FieldNames() const override;
    CellType FieldType(int field) const override;
    TFieldType DataType(int field) const;
    Variant Value(int field, int record) const override;
    bool SetValue(int field, int record, const Variant& value) override;
    bool Insert(int record) override;
    void Remove(int record) override;

protected:
    using Values = QList<Variant>;

    void TakeFields(const TDataSet& dataSet);
    static Values CurrentRow(const TDataSet& dataSet);

    std::vector<Values> rows_;

private:
    QStringList names_;
    std::vector<TFieldType> types_;
};

/// The rows of a data set in memory, which must outlive the binding. An edit is posted to it, with its events; after
/// changing the data set from elsewhere, call the table's `Reload`.
class MemoryDataSetSource : public TableSource {
public:
    explicit MemoryDataSetSource(TMemoryDataSet& dataSet);

    int RecordCount() const override;
    QStringList FieldNames() const override;
    CellType FieldType(int field) const override;
    Variant Value(int field, int record) const override;
    bool SetValue(int field, int record, const Variant& value) override;
    bool Insert(int record) override;
    void Remove(int record) override;

private:
    TMemoryDataSet& dataSet_;
};

/// Shows a copy of an open data set's rows. A long result belongs in a query grid, which reads as it scrolls.
void BindSnapshot(TableModel& table, TDataSet& dataSet);
void BindDataSet(TableModel& table, TMemoryDataSet& dataSet);

} // namespace tavelmor
