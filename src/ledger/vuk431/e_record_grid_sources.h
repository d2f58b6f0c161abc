#pragma once

// The grids of the electronic records read the gathered pool itself: a master source gives a kind's documents,
// stock cards or products, a detail source the lines or components of the master's current record. Both are read
// only, and the pool must outlive them.

#include "ledger/vuk431/e_record_columns.h"
#include "platform/table/table_source.h"

namespace tavelmor {

class EKayitMasterSource : public TableSource {
public:
    EKayitMasterSource(const EKayitPool& pool, ERecordFamily family);

    int RecordCount() const override;
    QStringList FieldNames() const override;
    /// Null for a record or a column beyond the last; a quantity kept as text is given as a number.
    Variant Value(int field, int record) const override;
    void Remove(int) override {}

    /// The record `record` refers to, with no line.
    ERecordRef Ref(int record) const;
    int LineCount(int record) const;
    ERecordRef LineRef(int record, int line) const;
    const EKayitPool& Pool() const { return pool_; }
    ERecordFamily Family() const { return family_; }

private:
    const EKayitPool& pool_;
    ERecordFamily family_;
};

class EKayitDetailSource : public TableSource {
public:
    explicit EKayitDetailSource(const EKayitMasterSource& master) : master_(master) {}

    /// The master's record whose lines are shown; none below 0.
    void SetMasterRecordIndex(int record) { masterRecord_ = record; }
    int GetMasterRecordIndex() const { return masterRecord_; }

    /// 0 without a current master record.
    int RecordCount() const override;
    QStringList FieldNames() const override;
    Variant Value(int field, int record) const override;
    void Remove(int) override {}

private:
    const EKayitMasterSource& master_;
    int masterRecord_ = -1;
};

/// The grid's columns of a family's records, or of their lines, named as the sources name their fields.
std::vector<TableColumn> EKayitGridColumns(ERecordFamily family, bool lines, const EKayitKind& kind);

} // namespace tavelmor
