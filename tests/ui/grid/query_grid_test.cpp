#include "core/db/query.h"
#include "platform/decimal.h"
#include "support/company_fixture.h"
#include "ui/forms/kov_form.h"
#include "ui/grid/query_grid.h"

namespace tavelmor {
namespace {

/// A window whose list follows its query: codes 01 to 06, with names and amounts.
class FollowingGrid : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Sql("CREATE TABLE KALEM (KOD varchar(8) COLLATE \"C\" PRIMARY KEY, AD varchar(40), TUTAR numeric)");
        Sql("INSERT INTO KALEM VALUES ('01', 'Kasa', 10), ('02', 'Banka', 20), ('03', 'Çek', 30), "
            "('04', 'Senet', 40), ('05', 'İştirak', 50), ('06', 'Stok', 60)");
        Form{grid}.AttachTo(window);
        query.AfterOpenOpr = aoFirst;
        grid.SetColumns({{"KOD", "Kod"}, {"AD", "Ad"}, {"TUTAR", "Tutar"}});
        grid.SetSourceQuery(&query);
        window.Show();
    }

    QString SourceCode() { return query["KOD"].AsString(); }
    int Column(const char* field) { return grid.FindColumn(field); }

    TKovForm window;
    TXQuery& query = window.AddQuery("Query", "KALEM", {"KOD"});
    TKovrelGrid& grid = window.Add<TKovrelGrid>("Liste");
};

TEST_F(FollowingGrid, OpensClosesAndMovesWithItsSource)
{
    EXPECT_FALSE(grid.Active());
    query.Open();
    ASSERT_TRUE(grid.Active());
    EXPECT_EQ(grid.RecordCount(), 6);
    EXPECT_EQ(grid.SourceRecord(), 0);

    // The source moves: the mark follows it; a click on a row moves the source there.
    query.Last();
    EXPECT_EQ(grid.SourceRecord(), 5);
    grid.ClickCell("AD", 2);
    EXPECT_EQ(SourceCode(), "03");
    EXPECT_EQ(grid.SourceRecord(), 2);

    query.Close();
    EXPECT_FALSE(grid.Active());
    EXPECT_EQ(grid.RecordCount(), 0);
}

TEST_F(FollowingGrid, NotIntegratedItKeepsItsOwnOpeningAndClosing)
{
    grid.IntegratedWithQuery = false;
    query.Open();
    EXPECT_FALSE(grid.Active());
    grid.SetActive(true);
    EXPECT_EQ(grid.RecordCount(), 6);
    query.Next();
    EXPECT_EQ(grid.SourceRecord(), 1);
    query.Close();
    EXPECT_TRUE(grid.Active());
    EXPECT_EQ(grid.RecordCount(), 6);
}

TEST_F(FollowingGrid, ShowLastRecordOpensAtTheEndAndMarksTheSource)
{
    grid.ShowLastRecord = true;
    query.Open();
    EXPECT_EQ(grid.CurrentRecord(), 5);
    EXPECT_EQ(grid.SourceRecord(), 0);
    EXPECT_EQ(SourceCode(), "01");
}

TEST_F(FollowingGrid, ATitleSearchTakesTheSourceToTheFirstMatch)
{
    query.Open();
    struct Case {
        const char* field;
        const char* typed;
        const char* found;
    };
    // Text anywhere in the value in any case, Turkish letters too; a number the least not below it.
    for (const Case& search : {Case{"AD", "ANK", "02"}, Case{"AD", "iŞtİ", "05"}, Case{"AD", "e", "03"},
                               Case{"TUTAR", "35", "04"}, Case{"TUTAR", "60", "06"}}) {
        query.First();
        grid.SearchColumn(Column(search.field), search.typed);
        EXPECT_EQ(SourceCode(), search.found) << search.typed;
        EXPECT_EQ(grid.SourceRecord(), QString(search.found).toInt() - 1) << search.typed;
    }
    // Nothing found, or a text that is no number: the source stays.
    query.First();
    for (const char* typed : {"yok", "", "otuz"}) {
        grid.SearchColumn(Column(*typed == 'o' ? "TUTAR" : "AD"), typed);
        EXPECT_EQ(SourceCode(), "01") << typed;
    }
}

TEST_F(FollowingGrid, ARecordTheSourceCannotReachIsReported)
{
    query.SetSQL("SELECT * FROM KALEM WHERE KOD <> '04'");
    grid.SetSQL("SELECT * FROM KALEM");
    query.Open();
    ASSERT_EQ(grid.RecordCount(), 6);
    grid.SearchColumn(Column("AD"), "senet");
    EXPECT_TRUE(messages.Told(-1429));
    EXPECT_EQ(SourceCode(), "01");
}

TEST_F(FollowingGrid, AStatementThatFailsLeavesTheGridClosedAndSaysWhy)
{
    grid.SetSQL("SELECT YOK FROM KALEM");
    QString said;
    try {
        query.Open();
    } catch (const Exception& error) {
        said = error.Message;
    }
    EXPECT_TRUE(said.startsWith("XGrid - Open \r\n")) << said.toStdString();
    EXPECT_TRUE(said.contains("yok")) << said.toStdString();
    EXPECT_FALSE(grid.Active());
    EXPECT_EQ(grid.RecordCount(), 0);
}

} // namespace
} // namespace tavelmor
