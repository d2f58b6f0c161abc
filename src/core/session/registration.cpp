#include "core/session/registration.h"

#include "core/db/connection.h"
#include "core/lib/cipher.h"
#include "core/lib/sql_text.h"
#include "core/session/session.h"

namespace tavelmor {

QString ProcedureCall(const QString& procedure, const QList<RegisteredValue>& values)
{
    const TDataBaseType type = Session().GetDBType();
    QStringList arguments;
    for (const auto& [name, value] : values) {
        const QString text = value.AsInvariantString();
        if (type == dtPostgreSQL)
            arguments << 'P' + name + " => " + SQLQuotedStr(text);
        else
            arguments << (value.IsNumber() ? text : SQLQuotedStr(text));
    }

    switch (type) {
    case dtPostgreSQL: return "SELECT " + procedure + '(' + arguments.join(", ") + ')';
    case dtOracle: return "BEGIN " + procedure + (values.isEmpty() ? "" : '(' + arguments.join(',') + ')') + "; END;";
    default: return ("EXEC " + procedure + ' ' + arguments.join(',')).trimmed();
    }
}

QString RegisteredName(QString name)
{
    if (Session().GetDBType() != dtPostgreSQL)
        SifreKaristir(name, Scramble::Protect);
    return name;
}

ConnectionPtr OtherCompanyConnection(TDataBaseType type, const QString& company, const QString& user,
                                     const QString& password)
{
    TConnParam login = FillLoggedConnParam();
    login.DBName = company;
    login.Server.type = type;
    if (!user.isEmpty()) {
        login.Server.user = user;
        login.Server.password = Session().CalcNPDBPassWord(ptCommercial, user, password);
    }
    return SharedConnection(login);
}

QString YesNoLetter(bool yes)
{
    return yes ? "E" : "H";
}

} // namespace tavelmor
