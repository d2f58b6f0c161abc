#pragma once

#include "core/session/connection_settings.h"

#include <QStringList>

namespace tavelmor {

class TXKovSet;

/// Writes an entry into KOVRELLOG, provided that the company logs; returns whether it did. `source` is as a rule a
/// table's name, and the `keys` (up to six) name the record. The entry belongs to the open transaction.
bool WriteInternalLog(const QString& source, const QString& message, const QStringList& keys = {});
/// The same whether or not the company logs, for a run that keeps its record of every run.
void WriteInternalLogAlways(const QString& source, const QString& message, const QStringList& keys = {});
/// The same, when the special parameter GENEL/DETAYLOG asks for details.
void WriteDetailLog(const QString& source, const QString& text);
/// Has a query's changes logged when `force` or GENEL/DETAYLOG says so.
void SetQueryDetailLog(TXKovSet& query, bool force = false);

/// The call of the logging procedure; `info` tells who runs the program.
QString BuildInternalLogSQL(TDataBaseType type, const QString& source, const QString& message, const QString& info,
                            const QStringList& keys);

} // namespace tavelmor
