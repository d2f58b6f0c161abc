#pragma once

#include "core/db/query.h"

namespace tavelmor {

/// Calls a stored procedure by position:
///
///     TKSPCall call("KSP_FNO_UPDATE");
///     call.Run({year, month, number});
class TKSPCall {
public:
    explicit TKSPCall(QString storedProcName = {});

    /// A parameter as a text that starts with its kind: "$" and a text, "#" and a number, or "%" for null.
    void SetParams(int index, const QString& text);
    QString GetParams(int index) const;
    /// Calls with those up to the first empty one, and clears them.
    void Run();
    /// Calls with these values.
    void Run(const QList<Variant>& values);

    QString StoredProcName;
    /// Off, the call goes to the login below, which starts as the session's.
    bool DefaultDataBase = true;
    QString DatabaseName;
    QString UserName;
    QString PassWord;
    int KovrelProgram = 0;
    TXQuery XQuery;

private:
    /// `arguments` are SQL literals.
    void Call(QStringList arguments);
    QString PostgresCall(QStringList arguments);

    QStringList params_;
};

/// The statement that calls a procedure with these literals.
QString ProcedureCallText(TDataBaseType type, const QString& name, const QStringList& arguments);

} // namespace tavelmor
