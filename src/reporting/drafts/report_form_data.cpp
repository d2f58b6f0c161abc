/*
 * Reads or writes one blob column of a RAPFORDATA row, and supplies the table's name and the
 * company key for report data.
 */
#include "reporting/drafts/report_form_data.h"

#include "core/db/sql.h"
#include "core/lib/sql_text.h"
#include "core/session/session.h"

#include <QRegularExpression>

namespace tavelmor {

QString RapForDataTable()
{
    return GetDBTableName("KOVREL", "RAPFORDATA");
}

void RapForDataBlob(const QString& column, int serial, QByteArray& data, bool write, const QByteArray& extra,
                    bool ytl4Null)
{
    static const QRegularExpression plainName("^[A-Za-z_][A-Za-z0-9_]*$");
    // A column name cannot be bound as a parameter and goes into the SQL text itself, so it is
    // checked before either statement is built.
    if (!plainName.match(column).hasMatch())
        throw EKovDataBaseError(QString("%1 bir kolon adı değil.").arg(column));
    if (write) {
        Execute(QString("UPDATE %1 SET %2 = :bilgi, YTL4 = %3 WHERE SIRANO = :sirano")
                    .arg(RapForDataTable(), column, ytl4Null ? "NULL" : "'E'"),
                {{"bilgi", extra + data}, {"sirano", serial}});
        // Reached only when the update did not raise, so a failed write leaves the caller's bytes
        // in place.
        data.clear();
        return;
    }
    if (const DbRow row = SelectRow(QString("SELECT %2 FROM %1 WHERE SIRANO = :sirano").arg(RapForDataTable(), column),
                                    {{"sirano", serial}}))
        data = row[column].AsBytes();
}

QString GetRaporSirketKodu()
{
    return Session().CompanyKey();
}

} // namespace tavelmor
