#pragma once

// What is done to a statement's text on its way to a server; nearly all of it concerns SQL Server and Oracle.

#include "core/session/connection_settings.h"

#include <QString>

namespace tavelmor {

enum TQueryType { qtSelect, qtInsert, qtUpdate, qtDelete };

struct TQueryResult {
    /// Where the clause's text starts, from 1; -1 when there is no such clause.
    int Index = -1;
    QString Query;
};

/// The clause after the keyword numbered `index` (from 1) of: SELECT FROM WHERE GROUP HAVING ORDER; INSERT INTO VALUES;
/// UPDATE SET WHERE; DELETE FROM WHERE. A plain search, which also finds keywords of sub-selects and literals.
TQueryResult QueryParse(const QString& query, TQueryType type, int index);
/// The first table that the statement reads or writes, in upper case.
QString FirstTableOf(const QString& sql);
/// Whether the statement belongs on the database KOVREL, as one on a shared table does on SQL Server.
bool RunsOnSharedDatabase(const QString& sql, TDataBaseType type);
/// A query that returns no more than so many rows; -1 leaves it as it is.
QString WithRowLimit(const QString& query, int rows, TDataBaseType type);
/// Whether a read-only query must refuse the statement.
bool IsReadOnlySkippedStatement(const QString& sql, bool readOnly);

/// " WITH (NOLOCK) " in a session on SQL Server, else a blank.
QString GetNoLockHint();
/// A query with that hint after its FROM clause.
QString SQLWithNoLock(const QString& sql);

QString UpperCaseSQLOutsideQuotes(const QString& sql, TDataBaseType type);
/// Marks the statement for the approval system, when `isWorkPlace` or the text asks for it, and trims it.
QString PrepareSQLText(bool isWorkPlace, TDataBaseType type, const QString& sql);
/// The line by which a statement asks for that; empty while the approval system is off.
QString GetWorkplaceSystemSQLMarker();
/// Whether the session's SQL Server keeps Turkish letters as the bytes of their code page in Western columns.
bool StoresTurkishAsBytes();
/// Turns ı Ş ş İ Ğ ğ into the Western letters that have their codes, or back.
QString MapTurkishCharsForSQL(QString text, bool back = false);
/// Has a query read the currency rates of the new lira. On PostgreSQL both names are one table.
QString WithNewLiraRates(const QString& sql, TDataBaseType type);
/// Wraps a statement so that the server's log learns who runs it. PostgreSQL has the session variables for that.
QString WithQueryInfo(const QString& sql, const QString& info, TDataBaseType type, bool hasParams);

} // namespace tavelmor
