#include "platform/table/data_set_source.h"

#include "platform/data/memory_data_set.h"

namespace tavelmor {

RowSnapshot::RowSnapshot(TDataSet& dataSet)
{
    const ControlsPause pause(dataSet);
    TakeFields(dataSet);
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
        rows_.push_back(CurrentRow(dataSet));
}

void RowSnapshot::TakeFields(const TDataSet& dataSet)
{
    names_.clear();
    types_.clear();
    for (const TField* field : dataSet.Fields()) {
        names_ << field->FieldName();
        types_.push_back(field->DataType());
    }
}

RowSnapshot::Values RowSnapshot::CurrentRow(const TDataSet& dataSet)
{
    Values values;
    values.reserve(dataSet.FieldCount());
    for (const TField* field : dataSet.Fields())
        values << field->Value();
    return values;
}

int RowSnapshot::RecordCount() const
{
    return static_cast<int>(rows_.size());
}

QStringList RowSnapshot::FieldNames() const
{
    return names_;
}

CellType RowSnapshot::FieldType(int field) const
{
    return CellTypeOfField(DataType(field));
}

TFieldType RowSnapshot::DataType(int field) const
{
    return types_.at(field);
}

Variant RowSnapshot::Value(int field, int record) const
{
    return rows_.at(record).value(field);
}

bool RowSnapshot::SetValue(int field, int record, const Variant& value)
{
    rows_.at(record)[field] = value;
    return true;
}

bool RowSnapshot::Insert(int record)
{
    rows_.insert(rows_.begin() + record, Values(names_.size()));
    return true;
}

void RowSnapshot::Remove(int record)
{
    rows_.erase(rows_.begin() + record);
}

MemoryDataSetSource::MemoryDataSetSource(TMemoryDataSet& dataSet) : dataSet_(dataSet) {}

int MemoryDataSetSource::RecordCount() const
{
    return dataSet_.RecordCount();
}

QStringList MemoryDataSetSource::FieldNames() const
{
    QStringList names;
    for (const TField* field : dataSet_.Fields())
        names << field->FieldName();
    return names;
}

CellType MemoryDataSetSource::FieldType(int field) const
{
    return CellTypeOfField(dataSet_.Fields(field).DataType());
}

Variant MemoryDataSetSource::Value(int field, int record) const
{
    return dataSet_.ValueAt(record, field);
}

bool MemoryDataSetSource::SetValue(int field, int record, const Variant& value)
{
    dataSet_.SetRecordIndex(record);
    try {
        dataSet_.Fields(field).SetValue(value);
        dataSet_.Post();
    } catch (...) {
        dataSet_.Cancel();
        throw;
    }
    return true;
}

bool MemoryDataSetSource::Insert(int record)
{
    if (record < dataSet_.RecordCount()) {
        dataSet_.SetRecordIndex(record);
        dataSet_.Insert();
    } else {
        dataSet_.Append();
    }
    dataSet_.Post();
    return true;
}

void MemoryDataSetSource::Remove(int record)
{
    dataSet_.SetRecordIndex(record);
    dataSet_.Delete();
}

void BindSnapshot(TableModel& table, TDataSet& dataSet)
{
    table.SetSource(std::make_unique<RowSnapshot>(dataSet));
}

void BindDataSet(TableModel& table, TMemoryDataSet& dataSet)
{
    table.SetSource(std::make_unique<MemoryDataSetSource>(dataSet));
}

} // namespace tavelmor
