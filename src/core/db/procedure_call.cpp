/*
 * Turns positional arguments into SQL literals and calls a stored procedure with them in the
 * dialect of the session's database. Both Run overloads build the literal list; Call then sets the
 * login, checks the names and sends the text. On PostgreSQL the routine is first looked up in
 * pg_proc, because a function is called with SELECT and a procedure with CALL. That lookup and the
 * call itself share XQuery, so the login must be set before either.
 */
#include "core/db/procedure_call.h"

#include "core/db/connection.h"
#include "core/db/sql_scan.h"
#include "core/lib/sql_text.h"
#include "core/session/session.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message VeritabaniAdiYok{-1409};
constexpr Message YordamAdiYok{-1415};
} // namespace msg

constexpr auto kNull = "NULL";

// The first character picks the form: "$Ali" becomes a quoted text, "%" becomes NULL and "# 5"
// becomes 5. The parameter must not be empty, which Run ensures by stopping at the first empty
// one.
QString ArgumentOf(const QString& param)
{
    const QString rest = param.sliced(1);
    if (param.startsWith('$'))
        return SQLQuotedStr(rest);
    if (param.startsWith('%'))
        return kNull;
    // One value, not a list: "1,5" would shift every later argument.
    if (!param.startsWith('#') || !IsLiteralList(rest) || MaskSQL(rest).contains(','))
        throw EConvertError(QString("\"%1\" geçerli bir yordam parametresi değil.").arg(param));
    return rest.trimmed();
}

} // namespace

TKSPCall::TKSPCall(QString storedProcName) : StoredProcName(std::move(storedProcName))
{
    if (const TBasisClass* session = CurrentSession()) {
        DatabaseName = session->GetSirket();
        UserName = session->GetDBUser();
        PassWord = session->GetDBPassword();
        KovrelProgram = session->GetUrunTipi();
    }
    XQuery.Log = true;
}

void TKSPCall::SetParams(int index, const QString& text)
{
    // Skipped positions are filled with empty texts, and Run stops at the first of these: setting
    // 0 and 2 sends only 0.
    if (index >= params_.size())
        params_.resize(index + 1);
    params_[index] = text;
}

QString TKSPCall::GetParams(int index) const
{
    return params_.value(index);
}

void TKSPCall::Run()
{
    QStringList arguments;
    // The list is emptied before any parameter is converted, so a call that throws leaves none
    // behind for the next one.
    for (const QString& param : std::exchange(params_, {})) {
        if (param.isEmpty())
            break;
        arguments << ArgumentOf(param);
    }
    Call(arguments);
}

void TKSPCall::Run(const QList<Variant>& values)
{
    QStringList arguments;
    for (const Variant& value : values)
        arguments << (value.IsNull()     ? kNull
                      : value.IsNumber() ? value.AsInvariantString()
                                         : SQLQuotedStr(value.AsInvariantString()));
    Call(arguments);
}

void TKSPCall::Call(QStringList arguments)
{
    const TDataBaseType type = Session().GetDBType();
    if (DefaultDataBase) {
        DatabaseName = Session().GetSirket();
        XQuery.DefaultDataBase = true;
    } else {
        XQuery.SwitchMultiLogin(KovrelProgram, type, DatabaseName, UserName, PassWord);
    }
    if (type != dtOracle && DatabaseName.isEmpty())
        throw EKovDataBaseError(msg::VeritabaniAdiYok);
    if (StoredProcName.isEmpty())
        throw EKovDataBaseError(msg::YordamAdiYok);
    // The name goes into the statement unquoted, so it has to pass this check first.
    CheckedSQLName(StoredProcName);
    XQuery.Execute(type == dtPostgreSQL ? PostgresCall(std::move(arguments))
                                        : ProcedureCallText(type, StoredProcName, arguments));
}

QString TKSPCall::PostgresCall(QStringList arguments)
{
    // An overloaded name can match several rows: a visible routine wins, then one with the same
    // number of parameters. CATEGORIES holds one letter per input parameter, in order.
    XQuery.RecSQL(R"(SELECT p.prokind = 'f' AS IS_FUNCTION,
                            (SELECT string_agg(CAST(t.typcategory AS text), '' ORDER BY a.place)
                             FROM unnest(p.proargtypes) WITH ORDINALITY a (id, place)
                             JOIN pg_type t ON t.oid = a.id) AS CATEGORIES
                     FROM pg_proc p WHERE p.proname = CAST(lower(:name) AS name)
                     ORDER BY pg_function_is_visible(p.oid) DESC, p.pronargs = :count DESC LIMIT 1)",
                  {{"name", BareName(StoredProcName)}, {"count", arguments.size()}});
    const QString categories = XQuery["CATEGORIES"].AsString();
    for (int i = 0; i < arguments.size(); ++i) {
        // Quoted, a number takes the parameter's type, be that smallint or text; and an empty text is no date.
        QString& argument = arguments[i];
        // With categories "ND", the arguments 5 and '' become '5' and NULL; under category S the
        // '' stays.
        if (argument == "''" && i < categories.size() && categories[i] != u'S')
            argument = kNull;
        else if (!argument.startsWith('\'') && argument.compare(kNull, Qt::CaseInsensitive) != 0)
            argument = SQLQuotedStr(argument);
    }
    return XQuery["IS_FUNCTION"].AsBool() ? QString("SELECT %1(%2)").arg(StoredProcName, arguments.join(','))
                                          : ProcedureCallText(dtPostgreSQL, StoredProcName, arguments);
}

QString ProcedureCallText(TDataBaseType type, const QString& name, const QStringList& arguments)
{
    const char* form = type == dtMsSQL ? "EXEC %1 %2" : type == dtOracle ? "Begin %1(%2); End;" : "CALL %1(%2)";
    // Both places are filled in one pass, so a "%1" inside an argument is left alone. Trimming
    // removes the space that EXEC leaves when there are no arguments.
    return QString(form).arg(name, arguments.join(',')).trimmed();
}

} // namespace tavelmor
