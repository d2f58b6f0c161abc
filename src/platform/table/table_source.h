#pragma once

#include "platform/data/field_type.h"
#include "platform/table/table_column.h"

#include <QStringList>

namespace tavelmor {

/// Where a bound table's records come from. Columns find their fields by name; a column without a field, and whatever
/// is written to a field that the source does not accept, is kept by the table itself.
class TableSource {
public:
    virtual ~TableSource();

    /// The records that have been read so far.
    virtual int RecordCount() const = 0;
    virtual bool HasMore() const;
    /// Reads a further packet of records, or all that are left.
    virtual void Fetch(bool all);

    virtual QStringList FieldNames() const = 0;
    /// Without regard to case or to a table prefix ("MUPLAN.HS_ADI"); -1 when there is no such field.
    int FieldIndex(const QString& name) const;
    virtual CellType FieldType(int field) const;

    virtual Variant Value(int field, int record) const = 0;
    /// False when the source does not take values for that field.
    virtual bool SetValue(int field, int record, const Variant& value);
    /// Makes an empty record at that position; false when the source cannot.
    virtual bool Insert(int record);
    virtual void Remove(int record) = 0;
};

/// How a field of that type is shown.
CellType CellTypeOfField(TFieldType type);

} // namespace tavelmor
