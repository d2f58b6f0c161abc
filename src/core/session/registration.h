#pragma once

// What the product lines share in telling the database who is logged in.

#include "core/db/sql.h"
#include "core/session/connection_settings.h"
#include "platform/variant.h"

#include <QList>

namespace tavelmor {

struct RegisteredValue {
    QString name; ///< The procedure's parameter is this with "P" in front.
    Variant value;
};

/// The call of a stored procedure, as the server of the calling thread's session writes it.
QString ProcedureCall(const QString& procedure, const QList<RegisteredValue>& values);

/// A user's name as the server's procedures expect it: scrambled, except on PostgreSQL.
QString RegisteredName(QString name);

/// A connection to a company of another product line on the session's server; without a user, with the session's login.
ConnectionPtr OtherCompanyConnection(TDataBaseType type, const QString& company, const QString& user,
                                     const QString& password);

/// "E" or "H".
QString YesNoLetter(bool yes);

} // namespace tavelmor
