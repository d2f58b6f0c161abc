/*
 * Builds the stored procedure call for a log entry and runs it. A detail entry must pass the
 * special parameter and then the session's log switch before it reaches the unconditional writer.
 * That one takes the database type and the info text from the session and executes what the
 * builder returns. The builder itself asks no session.
 */
#include "core/db/internal_log.h"

#include "core/db/kov_set.h"
#include "core/db/procedure_call.h"
#include "core/lib/special_parameters.h"
#include "core/lib/sql_text.h"
#include "core/session/session.h"

namespace tavelmor {
namespace {

bool LogsDetails()
{
    return GetPrgParamBool("GENEL", "DETAYLOG");
}

QString LogXml(QString message)
{
    // "]]>" would end the section, so it is split over two.
    return "<KOVREL_LOG><INFO><![CDATA[" + message.replace("]]>", "]]]]><![CDATA[>") + "]]></INFO></KOVREL_LOG>";
}

} // namespace

bool WriteInternalLog(const QString& source, const QString& message, const QStringList& keys)
{
    if (!Session().LogSystemActive)
        return false;
    WriteInternalLogAlways(source, message, keys);
    return true;
}

void WriteInternalLogAlways(const QString& source, const QString& message, const QStringList& keys)
{
    const TBasisClass& session = Session();
    Execute(BuildInternalLogSQL(session.GetDBType(), source, message, session.GetExecutedSQLInfo(true), keys));
}

void WriteDetailLog(const QString& source, const QString& text)
{
    if (LogsDetails())
        WriteInternalLog(source, " DetayLog | " + text);
}

void SetQueryDetailLog(TXKovSet& query, bool force)
{
    // `force` stands in for the parameter only: SetDirectLog still leaves logging off when the
    // session does not log.
    query.SetDirectLog(force || LogsDetails());
}

QString BuildInternalLogSQL(TDataBaseType type, const QString& source, const QString& message, const QString& info,
                            const QStringList& keys)
{
    const auto xml = [type](const QString& text) {
        return type == dtOracle ? "XMLTYPE(" + SQLQuotedStr(text) + ')' : SQLQuotedStr(text);
    };
    QStringList arguments = {SQLQuotedStr(source), "'O'", xml(LogXml(message)), "NULL", xml(info)};
    // Missing keys go out as empty texts, so the call has six key arguments for a shorter list
    // too: keys A and B are sent as A, four empty texts, B.
    for (const int key : {0, 5, 4, 3, 2, 1})
        arguments << SQLQuotedStr(keys.value(key));
    return ProcedureCallText(type, "KSP_INTERNALLOGISLE", arguments);
}

} // namespace tavelmor
