#pragma once

// What the product lines share in telling the database who is logged in.

#include "platform/variant.h"

#include <QList>

namespace tavelmor {

struct RegisteredValue {
    QString name; ///< The procedure's parameter is this with "P" in front.
    Variant value;
};

/// The call of a stored procedure, as the server of the calling thread's session writes it.
QString ProcedureCall(const QString& procedure, const QList<RegisteredValue>& values);

/// A user's name in the scrambled form that the registration procedures of other servers expect.
QString RegisteredName(QString name);

/// "E" or "H".
QString YesNoLetter(bool yes);

} // namespace tavelmor
