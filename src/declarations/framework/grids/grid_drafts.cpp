/*
 * Turns a grid's records into JSON and back. Saving passes each value through CellOf, which writes
 * a pair of type number and text; restoring empties the grid, appends a record per entry and
 * passes each pair through ValueOf before the grid takes it. The two helpers mirror each other, so
 * a text form changed in one must change in the other.
 */
#include "declarations/framework/grids/grid_drafts.h"

#include "platform/decimal.h"
#include "platform/errors.h"
#include "platform/table/table_model.h"
#include "platform/variant.h"

#include <QJsonObject>

namespace tavelmor {
namespace {

using Type = Variant::Type;

QJsonValue CellOf(const Variant& value)
{
    QString text;
    switch (value.GetType()) {
    case Type::Null: return QJsonValue::Null;
    case Type::Bool: text = value.AsBool() ? "1" : "0"; break;
    case Type::Integer: text = QString::number(value.AsInt64()); break;
    case Type::Decimal: text = value.AsDecimal().ToString(); break;
    // 17 significant digits let a double read back as the same value.
    case Type::Double: text = QString::number(value.AsDouble(), 'g', 17); break;
    case Type::Date: text = value.AsDate().toString(Qt::ISODate); break;
    case Type::DateTime: text = value.AsDateTime().toString(Qt::ISODateWithMs); break;
    case Type::Text:
    case Type::Bytes: text = value.AsString(); break;
    }
    // The type is kept as its enumerator's number, so reordering Variant::Type would misread
    // drafts already saved.
    return QJsonArray{int(value.GetType()), text};
}

Variant ValueOf(const QJsonValue& cell)
{
    const QJsonArray pair = cell.toArray();
    // A null cell converts to an empty array, so it ends here as the empty value.
    if (pair.size() != 2)
        return {};
    const QString text = pair[1].toString();
    switch (static_cast<Type>(pair[0].toInt())) {
    case Type::Bool: return text == u"1";
    case Type::Integer: return text.toLongLong();
    case Type::Decimal:
        if (const std::optional<Decimal> number = Decimal::Parse(text))
            return *number;
        return {};
    case Type::Double: return text.toDouble();
    case Type::Date: return QDate::fromString(text, Qt::ISODate);
    case Type::DateTime: return QDateTime::fromString(text, Qt::ISODateWithMs);
    case Type::Null: return {};
    default: return text;
    }
}

} // namespace

QJsonArray GridDraft(const TableModel& grid)
{
    QJsonArray records;
    for (int record = 0; record < grid.RecordCount(); ++record) {
        QJsonObject cells;
        for (int column = 0; column < grid.ColumnCount(); ++column)
            cells[grid.ColumnAt(column).DataField] = CellOf(grid.ValueAt(column, record));
        records.append(cells);
    }
    return records;
}

void RestoreGridDraft(TableModel& grid, const QJsonArray& records)
{
    const TableUpdate update(grid);
    // Declared after the update and so destroyed before it: the held record change is released
    // while the update is still open.
    const RecordChangeHold hold(grid);
    grid.ClearRecords();
    for (const QJsonValue& entry : records) {
        // A record names its cells by their columns, so that a version with other columns takes those it has; a
        // record of cells in column order is read by position.
        const QJsonObject named = entry.toObject();
        const QJsonArray cells = entry.toArray();
        const int record = grid.AppendRecord();
        for (int column = 0; column < grid.ColumnCount(); ++column) {
            // Either lookup gives undefined for a column the draft lacks, whereas a stored null
            // goes on and is written as an empty value.
            const QJsonValue cell = entry.isObject() ? named[grid.ColumnAt(column).DataField] : cells.at(column);
            if (cell.isUndefined())
                continue;
            // Caught per cell, so one failed conversion does not stop the rest of the record.
            try {
                grid.SetValueAt(column, record, ValueOf(cell));
            } catch (const EConvertError&) {
                // A column whose type changed since the draft was saved.
            }
        }
    }
}

} // namespace tavelmor
