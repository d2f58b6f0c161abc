/*
 * Describes the columns of a table or view as fields by which a report can be restricted and
 * sorted. FieldsOf learns names and types from an empty result, pairs them with captions and marks
 * the texts that sort by the database's default collation; FieldCalled finds a field again, and
 * ValueLookup asks for its values.
 */
#include "reporting/parameters/report_fields.h"

#include "core/db/sql.h"
#include "core/session/session.h"
#include "platform/turkish_text.h"
#include "reporting/parameters/conditions.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message Rehberi{-2389};
}

/// The text columns that compare as the database's texts do. A code or a key has a collation of its own, which
/// compares its characters, and a view's column takes the collation of the column it shows.
QStringList ReadableColumns(const QString& table)
{
    // On other databases the list is empty, so no field gets turkishOrder.
    if (Session().GetDBType() != dtPostgreSQL)
        return {};
    // Names come back in upper case and are compared exactly, so a column name in lower case would
    // not match. For an unknown table to_regclass gives null and no row is found.
    return SelectTexts(R"(SELECT upper(A.ATTNAME) FROM PG_ATTRIBUTE A
                          WHERE A.ATTRELID = to_regclass(:tablo) AND A.ATTNUM > 0 AND NOT A.ATTISDROPPED
                            AND A.ATTCOLLATION = (SELECT C.OID FROM PG_COLLATION C WHERE C.COLLNAME = 'default'))",
                       {{"tablo", table}});
}

} // namespace

QList<ReportField> FieldsOf(const QString& table, const QStringList& columns, const QList<Caption>& captions,
                            const QString& alias)
{
    const DbRows empty =
        Select(QString("SELECT %1 FROM %2 WHERE 1=2").arg(columns.isEmpty() ? "*" : columns.join(", "), table));
    const QStringList readable = ReadableColumns(table);
    QList<ReportField> fields;
    for (int index = 0; const DbColumn& column : empty.Columns()) {
        // The index moves on for skipped columns too: captions A, empty, C over columns X, Y, Z
        // offer X as A and Z as C.
        const QString caption = captions.isEmpty() ? column.Name : captions.value(index++).Text();
        if (!caption.isEmpty())
            fields += {.caption = caption,
                       .sql = alias.isEmpty() ? column.Name : alias + '.' + column.Name,
                       .type = column.DataType,
                       .table = table,
                       .column = column.Name,
                       .turkishOrder = IsTextFieldType(column.DataType) && readable.contains(column.Name)};
    }
    return fields;
}

int FieldCalled(const QList<ReportField>& fields, const QString& name)
{
    // Case is ignored for the column but not for the caption, and the first match wins.
    const auto found = std::ranges::find_if(
        fields, [&](const ReportField& field) { return SameText(field.column, name) || field.caption == name; });
    return found == fields.end() ? -1 : int(found - fields.begin());
}

LookupRequest ValueLookup(const ReportField& field, bool multipleChoice)
{
    // The bare column is used instead of field.sql, whose alias means nothing in a lookup that
    // reads the table by itself.
    return {.Table = field.table,
            .Columns = {{"DISTINCT " + field.column, field.caption, field.type}},
            .Title = field.caption + ' ' + msg::Rehberi.Text(),
            .Restriction = field.column + " <> " + FilterValueToSQL(field.type, {}),
            .MultipleChoice = multipleChoice};
}

} // namespace tavelmor
