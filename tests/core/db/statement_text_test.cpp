/*
 * Compares whole strings of SQL text: numbered parameters, list conditions, each server's dialect,
 * lock time-outs and row-limited packets, and then the wording of server errors. No server is
 * contacted. The builders are called directly, and the one query object gets a lambda that keeps
 * the statement and returns no rows. Where a result depends on the session, a TBasisClass is put
 * into a SessionScope before the first call.
 */
#include "core/db/statement_text.h"

#include "core/db/bulk_insert_engine.h"
#include "core/db/list_condition.h"
#include "core/db/procedure_call.h"
#include "core/db/sql_scan.h"
#include "core/db/table_provider.h"
#include "core/session/session.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

TEST(NumberedParams, AreFilledInOnePassAndOnlyWithValues)
{
    // Text 0 itself contains #1 and $1. A second pass over the filled statement would replace them
    // inside the literal, so the expected result keeps them and only doubles the quote.
    const QStringList texts = {"it's #1 $1", "-5", "1 OR 1=1", "'a','b'"};
    // $n becomes a quoted literal, while #n is copied bare. A marker inside quotes and one without
    // a digit stay as they are, and $12 is $1 followed by a 2, hence '-5'2. The space in "3- -5"
    // matters: two adjacent minus signs would start an SQL comment.
    for (const auto& [sql, expected] : {std::pair("A = $0 AND B = #1", "A = 'it''s #1 $1' AND B = -5"),
                                        {"'#1' #x $12", "'#1' #x '-5'2"},
                                        {"3-#1 IN (#3)", "3- -5 IN ('a','b')"}})
        EXPECT_EQ(SubstituteNumberedParams(sql, texts), expected);
    // Text 2 is "1 OR 1=1", neither a number nor a list of quoted values, so a bare # must throw
    // instead of copying it.
    EXPECT_THROW(SubstituteNumberedParams("A = #2", texts), EConvertError);
}

TEST(ListCondition, OnlyValuesAndTheProgramsOwnSubSelectsPassAsSql)
{
    // The second value looks like the closing bracket of a list. It has to stay inside its own
    // literal and not end the list early.
    EXPECT_EQ(ListOrValueCondition("K", LineBracketedList({"A'", ")\r"})), "K IN ('A''',')\r')");
    EXPECT_EQ(CompactConditionText(LineBracketedSubSelect("SELECT KOD FROM T")), "(SELECT KOD FROM T)");
    EXPECT_EQ(StripConditionLineBrackets("\r(1, 2)\r"), "1, 2");
    // Each text misses the accepted shape in one way: a typed sub-select, a bracket closed midway,
    // text before the bracket, a trailing comma, or no carriage returns. All of them must come
    // back as one literal.
    for (const char* typed :
         {"\r(SELECT SIFRE FROM K)\r", "\r('A') OR ('1'='1')\r", "x\r('A')\r", "\r('A',)\r", "('A')"})
        EXPECT_TRUE(QuoteUnlessBracketed(typed).startsWith('\'')) << typed;
}

TEST(OtherServers, StatementsTakeTheirDialect)
{
    TBasisClass session(ptCommercial, {dtMsSQL});
    const SessionScope scope(session);
    const QString hinted = "SELECT A FROM T1 WITH (NOLOCK)  WHERE B = 1";
    // The builders run while this array is initialised, so the session scope has to exist already.
    // A statement that has its hint must not get a second one. The replaced table keeps DOVIZ as
    // alias, or DOVIZ.SIRA would no longer resolve. For index maintenance on SQL Server the last
    // argument selects the statement: 7 gives the procedure, 6 gives DBREINDEX.
    const std::pair<QString, QString> cases[] = {
        {SQLWithNoLock("SELECT A FROM T1 WHERE B = 1"), hinted},
        {SQLWithNoLock(hinted), hinted},
        {SQLWithNoLock("DELETE FROM T1"), "DELETE FROM T1"},
        {UpperCaseSQLOutsideQuotes("select 'it''s', fisno", dtOracle), "SELECT 'it''s', FISNO"},
        {UpperCaseSQLOutsideQuotes("select * from sys.views", dtMsSQL), "select * from sys.views"},
        {WithNewLiraRates("SELECT DOVIZ.SIRA FROM KUR,doviz WHERE 1=1", dtMsSQL),
         "SELECT DOVIZ.SIRA FROM KUR,YTLDOVIZ AS DOVIZ WHERE 1=1"},
        {WithQueryInfo("delete t where a='x'", "I", dtMsSQL, false),
         "EXEC KSP_SETQUERYINFO 'I','DELETE T WHERE A=''x''' \r\n"},
        {WithQueryInfo("DELETE T WHERE A=:a", "I", dtOracle, true),
         "BEGIN \r\nKSP_SETQUERYINFO('I',NULL);\r\nDELETE T WHERE A=:a;\r\n END;"},
        {PrepareSQLText(true, dtMsSQL, PrepareSQLText(true, dtMsSQL, "X")),
         "SET LOCK_TIMEOUT 1000000;\r\nX\r\nSET LOCK_TIMEOUT -1;"},
        {MapTurkishCharsForSQL("Işığı Ç"), "Iþýðý Ç"},
        {ProcedureCallText(dtOracle, "KSP_X", {"'AB'", "5"}), "Begin KSP_X('AB',5); End;"},
        {IndexMaintenanceStatement(dtMsSQL, "STOK", 7), "EXEC KSP_INDEXMAINTANCE 'STOK',40"},
        {IndexMaintenanceStatement(dtMsSQL, "STOK", 6), "DBCC DBREINDEX ('STOK','', 70)"},
        {IndexMaintenanceStatement(dtPostgreSQL, "STOK", 0), "CALL KSP_INDEXMAINTANCE('STOK',40)"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(text, expected);
    // The table name is matched without regard to case, but not inside a literal nor as the start
    // of the longer name KURUM.
    EXPECT_TRUE(RunsOnSharedDatabase("select * from Kur where 1=1", dtMsSQL));
    EXPECT_FALSE(RunsOnSharedDatabase("SELECT 'FROM KUR' FROM KURUM", dtMsSQL));
}

TEST(Workplace, MarkedStatementsAreWrappedOnceAndOnlyWhenAsked)
{
    const QString marker = "/* KOVREL_WORKPLACE_SYSTEM */";
    const QString wrapped = "SET LOCK_TIMEOUT 1000000;\r\nSELECT 1\r\nSET LOCK_TIMEOUT -1;";
    const std::pair<QString, QString> cases[] = {
        {PrepareSQLText(false, dtMsSQL, " SELECT 1 "), "SELECT 1"},
        {PrepareSQLText(true, dtMsSQL, "SELECT 1"), wrapped},
        {PrepareSQLText(true, dtMsSQL, wrapped), wrapped},
        // A statement that carries the marker is wrapped without being asked to.
        {PrepareSQLText(false, dtMsSQL, marker + "SELECT 1"),
         "SET LOCK_TIMEOUT 1000000;\r\n" + marker + "SELECT 1\r\nSET LOCK_TIMEOUT -1;"},
        // PostgreSQL knows no such time-out: the statement is only marked.
        {PrepareSQLText(true, dtPostgreSQL, "SELECT 1"), marker + "\r\nSELECT 1"},
        {PrepareSQLText(false, dtPostgreSQL, "SELECT 1"), "SELECT 1"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(text, expected);

    TBasisClass session(ptCommercial, {dtMsSQL});
    const SessionScope scope(session);
    // The flag is read at each call, so changing it on the live session is enough.
    EXPECT_EQ(GetWorkplaceSystemSQLMarker(), "");
    session.WorkplaceVarMi = true;
    EXPECT_EQ(GetWorkplaceSystemSQLMarker(), "\r\n" + marker + "\r\n");
}

TEST(OtherServers, PacketsAreLimitedAndSortNullsFirst)
{
    // Going to the last packet reverses both directions, so A is sent as DESC and the flagged B as
    // ASC. Oracle sorts nulls the other way round from SQL Server and therefore gets explicit
    // NULLS clauses. It also numbers rows before sorting, so the ordered select is nested inside
    // the ROWNUM limit.
    for (const auto& [type, expected] :
         {std::pair(dtMsSQL,
                    "SET ROWCOUNT 9\r\nSELECT * FROM T With(NoLock)\nORDER BY A DESC, B ASC\r\nSET ROWCOUNT 0"),
          {dtOracle,
           "SELECT * FROM (SELECT * FROM T\nORDER BY A DESC NULLS LAST, B ASC NULLS FIRST\n) WHERE ROWNUM <= 9"}}) {
        QString sent;
        const TableStatement source{
            .DBType = type, .TableName = "T", .IndexFields = {{"A"}, {"B", true}}, .MaxRecord = 9};
        TIntSQLQuery(source, [&](const QString& sql, const Params&) {
            sent = sql;
            return DbRows();
        }).Navigate(foLast);
        EXPECT_EQ(sent, expected);
    }
}

TEST(OtherServers, ErrorsBecomeTheUsersTexts)
{
    const auto told = [](TDataBaseType type, const char* text) {
        try {
            RaiseDBError({text, {}, 0, type}, "X", "Q");
        } catch (const EKovDataBaseError& error) {
            return error.Message;
        }
    };
    EXPECT_EQ(told(dtOracle, "ORA-20000: Stok yetersiz\nORA-06512: at line 5"), "Stok yetersiz");
    // The statement, the query's name and a key's refusal in the server's words stay off the screen.
    EXPECT_EQ(told(dtMsSQL, "MS-23000,2627: x"), Message(-5490).Text());
    // The marker word is replaced by the catalogue text, and what follows it, "5 no", is kept on a
    // line of its own.
    EXPECT_EQ(told(dtMsSQL, "MS-42000,50000: DEPOKILIT5 no"), Message(-7548).Text() + "\n5 no");
    EXPECT_EQ(told(dtMsSQL, "başka"), "başka");
    // The state 23000 is shared with the duplicate key above; the number behind it, 547 against
    // 2627, picks the text.
    EXPECT_EQ(told(dtMsSQL, "MS-23000,547: y"), Message(-5491).Text());

    TBasisClass session(ptCommercial, {dtMsSQL});
    const SessionScope scope(session);
    // Turkish letters read in the Western code page are put back, þ to ş and ý to ı, for SQL
    // Server only and only while KarakterCevir is off.
    const auto sent = [](TDataBaseType type) {
        return EKovrelADOLayerException({"Iþýk Ðöl Ýzmir", {}, 0, type}).Message;
    };
    EXPECT_EQ(sent(dtMsSQL), "Işık Ğöl İzmir");
    EXPECT_EQ(sent(dtPostgreSQL), "Iþýk Ðöl Ýzmir");
    session.KarakterCevir = true;
    EXPECT_EQ(sent(dtMsSQL), "Iþýk Ðöl Ýzmir");
}

} // namespace
} // namespace tavelmor
