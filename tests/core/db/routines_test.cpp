/*
 * Exercises stored routine calls, bulk inserts and the internal log against PostgreSQL. The first
 * three tests write to a small table that the fixture creates, then compare its whole content in
 * ID order, so a stray row fails them as surely as a missing one. The last reads its log row back
 * through the server's XML parser.
 */
#include "core/db/bulk_insert_engine.h"
#include "core/db/internal_log.h"
#include "core/db/procedure_call.h"
#include "core/session/session.h"
#include "support/company_fixture.h"
#include "support/printers.h"

namespace tavelmor {
namespace {

class RoutinesTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Sql(R"(CREATE SEQUENCE T_SEQ;
               CREATE TABLE T (ID integer PRIMARY KEY DEFAULT nextval('T_SEQ'), METIN text, TUTAR numeric, GUN date))");
    }

    QString Rows() { return Sql("SELECT * FROM T ORDER BY ID"); }
};

TEST_F(RoutinesTest, AProcedureOrFunctionTakesTypedParameters)
{
    Sql(R"(CREATE PROCEDURE KSP_EKLE(a smallint, b text, c numeric, d date) LANGUAGE sql AS
               'INSERT INTO T VALUES (a, b, c, d)';
           CREATE FUNCTION KSF_SIL(a integer) RETURNS void LANGUAGE sql AS 'DELETE FROM T WHERE ID = a')");
    TKSPCall call("KSP_EKLE");
    const auto run = [&](const QStringList& params) {
        for (int i = 0; i < params.size(); ++i)
            call.SetParams(i, params[i]);
        call.Run();
    };
    // The leading character marks the type and is not stored. A marker alone becomes null here, as
    // neither a numeric nor a date column can hold empty text.
    run({"#1", "$it's #0 $1", "%", "$"});
    EXPECT_EQ(call.GetParams(0), "");
    EXPECT_THROW(run({"#2", "$", "#0); DELETE FROM T; --", "%"}), EConvertError);
    call.Run({2, "b", -1.5_d, QDate(2025, 3, 1)});
    call.Run({3, {}, {}, {}});
    // Removes row 3, so its absence below proves that the function ran.
    TKSPCall("KSF_SIL").Run({3});
    EXPECT_EQ(Rows(), "1|it's #0 $1||; 2|b|-1.5|2025-03-01");
}

TEST_F(RoutinesTest, ABulkInsertKeepsValuesApartAndMovesTheSequenceOn)
{
    TKovSqlBulkInsertEngine engine("T");
    engine.KeepIdentity = true;
    engine.AddRow({"7", "a\tb\nc", "1234,5", "31.12.2025"});
    for (const char* text : {"8", "", "0.25", ""})
        engine.AddRowField(text);
    engine.SaveRow();
    engine.BulkInsertFromFile();

    engine.KeepIdentity = false;
    engine.DestinationColumnMappings = "METIN;ID";
    // With KeepIdentity off the given ID 1 is ignored: the sequence, moved past 8 by the first
    // load, yields 9.
    engine.AddRow({"yeni", "1"});
    engine.BulkInsertFromFile();
    EXPECT_EQ(Rows(), "7|a\tb\nc|1234.5|2025-12-31; 8||0.25|; 9|yeni||");
    // Inserting alone does not update reltuples; 3 shows that the statistics were refreshed after
    // the second load.
    EXPECT_EQ(Sql("SELECT reltuples FROM pg_class WHERE relname = 't'"), "3");
}

TEST_F(RoutinesTest, ABadNumberFailsTheWholeBulkInsert)
{
    for (const bool native : {false, true}) {
        TKovSqlBulkInsertEngine engine("T", native);
        engine.DestinationColumnMappings = "TUTAR";
        engine.AddRow({"1"});
        engine.AddRow({"on iki"});
        EXPECT_THROW(engine.BulkInsertFromFile(), Exception);
    }
    // The valid row "1" must not survive either.
    EXPECT_EQ(Rows(), "");
}

TEST_F(RoutinesTest, TheInternalLogKeepsAnyMessageAsXml)
{
    EXPECT_FALSE(WriteInternalLog("TAVMAS", "yazılmaz"));
    Session().LogSystemActive = true;
    const ProgramScope program(12, 4);
    // "]]>" would end a CDATA section early if written as it is.
    EXPECT_TRUE(WriteInternalLog("TAVMAS", "a]]>'b", {"2025", "3"}));
    EXPECT_EQ(Sql(R"(SELECT KAYNAK, MODNO, PRGNO, KEY1, KEY2, INFO FROM KOVRELLOG,
                     XMLTABLE('/KOVREL_LOG' PASSING CAST(YENIKAYIT AS xml) COLUMNS INFO text PATH 'string(INFO)'))"),
              "TAVMAS|12|4|2025|3|a]]>'b");
}

} // namespace
} // namespace tavelmor
