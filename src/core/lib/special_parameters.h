#pragma once

#include <QString>

namespace tavelmor {

// Special parameters switch behaviours of an installation on, or give them a value. They are rows of PRGOZELPRM,
// read at login. Without a session every one is absent.

/// Whether the pair is present, whatever its value. Touches no database.
bool GetPrgParamBool(const QString& section, const QString& name);
/// The pair's value; empty when it is absent.
QString GetCustomParamValue(const QString& section, const QString& name);
/// " WHERE ...": the session's rows of PRGOZELPRM, of one section and name where those are given.
QString BuildParamWhere(const QString& section = {}, const QString& name = {});

/// Whether GRID/PERFORMANS lists the program, as in "5_12;5_14".
bool IsGridPerformanceProgram(int modul, int program);
int GetNotificationPort();
QString GetNotificationHost();
/// "srv01:8080" gives "SRV01".
QString HostFromServiceAddress(const QString& address);

} // namespace tavelmor
