#pragma once

// The rows of RAPFORDATA, in the suite's shared schema, that hold what a report window keeps for a company.

#include <QByteArray>
#include <QString>

namespace tavelmor {

/// RAPFORDATA, named for the session's database.
QString RapForDataTable();

/// Reads the blob `column` of the row `serial` into `data`, which stays as it was when there is no such row; or writes
/// `extra` followed by `data` into it, with YTL4 NULL or "E", and empties `data`. On the session's connection, inside
/// any transaction that runs. Raises on a database error, or on a column that is not a plain name.
void RapForDataBlob(const QString& column, int serial, QByteArray& data, bool write, const QByteArray& extra = {},
                    bool ytl4Null = false);

/// The company under which report data is filed: its name in upper case, on Oracle the database user.
QString GetRaporSirketKodu();

} // namespace tavelmor
