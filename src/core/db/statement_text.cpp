/*
 * Rewrites statements as text, without sending any, for the server named by a type argument or by
 * the session. QueryParse locates a clause, and SQLWithNoLock and WithNewLiraRates use its
 * position to edit a copy of the statement. GetWorkplaceSystemSQLMarker supplies the marker that
 * PrepareSQLText looks for in a text.
 */
#include "core/db/statement_text.h"

#include "core/db/sql_scan.h"
#include "core/lib/sql_text.h"
#include "core/session/session.h"
#include "platform/turkish_text.h"

#include <QRegularExpression>

namespace tavelmor {
namespace {

constexpr auto kWorkplaceMarker = "/* KOVREL_WORKPLACE_SYSTEM */";
constexpr auto kLockTimeoutOn = "SET LOCK_TIMEOUT 1000000;\r\n";
constexpr auto kLockTimeoutOff = "\r\nSET LOCK_TIMEOUT -1;\r\n";

bool SessionIsOnSqlServer()
{
    return HasSession() && Session().GetDBType() == dtMsSQL;
}

QString Terminated(const QString& statement)
{
    const QString text = statement.trimmed();
    return text.endsWith(';') ? text : text + ';';
}

} // namespace

TQueryResult QueryParse(const QString& query, TQueryType type, int index)
{
    // One row for each TQueryType, in the order of the enum, which indexes it. The blanks keep a
    // keyword from matching within a longer name.
    static const QStringList keywords[] = {{"SELECT ", " FROM ", " WHERE ", " GROUP ", " HAVING ", " ORDER "},
                                           {"INSERT ", " INTO ", " VALUES "},
                                           {"UPDATE ", " SET ", " WHERE "},
                                           {"DELETE ", " FROM ", " WHERE "}};
    const QStringList& words = keywords[type];
    QString text = AsciiUpper(query);
    // Line breaks and tabs become blanks one for one, so keywords at a line's edge are found and
    // positions still hold in query.
    std::ranges::replace_if(
        text, [](QChar letter) { return letter < u' '; }, u' ');

    const QString keyword = words.value(index - 1);
    qsizetype start = keyword.isEmpty() ? -1 : text.indexOf(keyword);
    if (start < 0)
        return {};
    start += keyword.size();
    while (start < text.size() && text[start] == u' ')
        ++start;

    // The clause ends at the next keyword of the list that is present: in `SELECT A FROM T ORDER
    // BY A` the FROM clause is `T` at 15, ended by ORDER.
    qsizetype end = -1;
    for (qsizetype later = index; later < words.size() && end < 0; ++later)
        end = text.indexOf(words[later], start);
    const QString clause = query.mid(start, end < 0 ? -1 : end - start).trimmed();
    return {int(start + 1), clause.left(clause.indexOf(" WITH (NOLOCK)"))};
}

QString FirstTableOf(const QString& sql)
{
    static const QRegularExpression table(R"(\b(?:FROM|INTO|UPDATE)\s+([^\s,;()]+))",
                                          QRegularExpression::CaseInsensitiveOption);
    // The mask keeps a quoted name with blanks in one piece; the name itself is cut from the
    // original.
    const auto match = table.match(MaskSQL(sql));
    return match.hasMatch() ? AsciiUpper(sql.sliced(match.capturedStart(1), match.capturedLength(1))) : QString();
}

bool RunsOnSharedDatabase(const QString& sql, TDataBaseType type)
{
    return type == dtMsSQL && HasSession() && Session().KovrelTableNames().contains(FirstTableOf(sql));
}

QString WithRowLimit(const QString& query, int rows, TDataBaseType type)
{
    if (rows < 0)
        return query;
    const QString count = QString::number(rows);
    switch (type) {
    case dtPostgreSQL: return query + " LIMIT " + count;
    // ROWNUM is tested outside, after the query has sorted. The line break keeps a final `--`
    // comment from swallowing the bracket.
    case dtOracle: return "SELECT * FROM (" + query + "\n) WHERE ROWNUM <= " + count;
    // ROWCOUNT stays set on the connection, so it is reset after the query.
    case dtMsSQL: return "SET ROWCOUNT " + count + "\r\n" + query + "\r\nSET ROWCOUNT 0";
    default: return query;
    }
}

bool IsReadOnlySkippedStatement(const QString& sql, bool readOnly)
{
    static const QRegularExpression change(R"(\b(?:INSERT|UPDATE|DELETE)\s)",
                                           QRegularExpression::CaseInsensitiveOption);
    // Searched anywhere, not just at the start, as a WITH clause may hold a DELETE; in the mask,
    // so that a literal does not count.
    return readOnly && MaskSQL(sql).contains(change);
}

QString GetNoLockHint()
{
    return SessionIsOnSqlServer() ? " WITH (NOLOCK) " : " ";
}

QString SQLWithNoLock(const QString& sql)
{
    if (!SessionIsOnSqlServer() || !AsciiUpper(sql).contains("SELECT"))
        return sql;
    const TQueryResult from = QueryParse(sql, qtSelect, 2);
    // Index counts from 1, hence the minus one. For `SELECT A FROM T WHERE B=1` end is 15, just
    // after `T`. Without a FROM clause it is -2, so the test for an empty Query must come before
    // sliced.
    const qsizetype end = from.Index - 1 + from.Query.size();
    if (from.Query.isEmpty() || sql.sliced(end).startsWith(" WITH (NOLOCK)"))
        return sql;
    return QString(sql).insert(end, GetNoLockHint());
}

QString UpperCaseSQLOutsideQuotes(const QString& sql, TDataBaseType type)
{
    // A case-sensitive SQL Server knows its catalogue in lower case only.
    static constexpr const char* catalogueWords[] = {
        "sp_helpfile",          "sys.views",         "sys.default_constraints", "sysconstraints", "sys.key_constraints",
        "sys.dm_exec_sessions", "backup_finish_date"};
    if (type == dtPostgreSQL ||
        std::ranges::any_of(catalogueWords, [&](const char* word) { return sql.contains(word); }))
        return sql;
    // Even parts lie outside quotes. A doubled quote yields an empty outside part, so the count
    // still holds for `A='it''s'`.
    QStringList parts = sql.split('\'');
    for (qsizetype outside = 0; outside < parts.size(); outside += 2)
        parts[outside] = AsciiUpper(parts[outside]);
    return parts.join('\'');
}

QString PrepareSQLText(bool isWorkPlace, TDataBaseType type, const QString& sql)
{
    if (!(isWorkPlace || sql.contains(kWorkplaceMarker)) || sql.contains(kLockTimeoutOn))
        return sql.trimmed();
    return (type == dtMsSQL ? kLockTimeoutOn + sql + kLockTimeoutOff : kWorkplaceMarker + ("\r\n" + sql)).trimmed();
}

QString GetWorkplaceSystemSQLMarker()
{
    return HasSession() && Session().WorkplaceVarMi ? QString("\r\n%1\r\n").arg(kWorkplaceMarker) : QString();
}

bool StoresTurkishAsBytes()
{
    constexpr int unicodeCultures[] = {3, 5};
    return SessionIsOnSqlServer() && !Session().KarakterCevir &&
           std::ranges::count(unicodeCultures, Session().KulturNo) == 0;
}

QString MapTurkishCharsForSQL(QString text, bool back)
{
    // Paired by position, so both strings must keep the same order and length: `İş` becomes `Ýþ`.
    constexpr QStringView turkish = u"ıŞşİĞğ";
    constexpr QStringView western = u"ýÞþÝÐð";
    for (QChar& letter : text) {
        if (const qsizetype at = (back ? western : turkish).indexOf(letter); at >= 0)
            letter = (back ? turkish : western)[at];
    }
    return text;
}

QString WithNewLiraRates(const QString& sql, TDataBaseType type)
{
    // DOVIZ must stand between blanks, commas, dots or the clause's ends. The old name stays as
    // the alias, so that columns written as `DOVIZ.X` still resolve; Oracle takes no AS before a
    // table alias.
    static const QRegularExpression rates(R"((?<![^\s,.])DOVIZ(?![^\s,.]))", QRegularExpression::CaseInsensitiveOption);
    if ((type != dtMsSQL && type != dtOracle) || IsCommand(sql))
        return sql;
    const TQueryResult from = QueryParse(sql, qtSelect, 2);
    const auto match = rates.match(from.Query);
    if (!match.hasMatch())
        return sql;
    return QString(sql).replace(from.Index - 1 + match.capturedStart(), match.capturedLength(),
                                type == dtMsSQL ? "YTLDOVIZ AS DOVIZ" : "YTLDOVIZ DOVIZ");
}

QString WithQueryInfo(const QString& sql, const QString& info, TDataBaseType type, bool hasParams)
{
    // With parameters the statement itself follows the call in one block and NULL stands for its
    // text; without them the result is the call alone, with the text as its argument.
    const QString arguments =
        SQLQuotedStr(info) + ',' + (hasParams ? "NULL" : SQLQuotedStr(UpperCaseSQLOutsideQuotes(sql, type)));
    const QString rest = hasParams ? Terminated(sql) + "\r\n" : QString();
    if (type == dtOracle)
        return "BEGIN \r\nKSP_SETQUERYINFO(" + arguments + ");\r\n" + rest + " END;";
    if (type != dtMsSQL)
        return sql;
    const QString call = "EXEC KSP_SETQUERYINFO " + arguments;
    return hasParams ? "BEGIN \r\n" + call + ";\r\n" + rest + " END" : call + " \r\n";
}

} // namespace tavelmor
