#include "core/db/query.h"
#include "platform/decimal.h"
#include "platform/widgets/user_input.h"
#include "support/company_fixture.h"
#include "ui/forms/kov_form.h"
#include "ui/grid/query_grid.h"

#include <QMenu>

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

// A list longer than the grid reads at once: paged by the keys, searched by a title beyond the rows read, then
// changed by another station and read again with its source.
TEST_F(FollowingGrid, ALongListPagesSearchesAndFollowsAnotherStationsChanges)
{
    Sql("INSERT INTO KALEM SELECT 'L' || lpad(N::text, 4, '0'), 'Satır ' || N, N + 100 "
        "FROM generate_series(1, 1200) N");
    query.Open();
    const auto atSource = [&](const char* code, int record) {
        EXPECT_EQ(SourceCode(), code);
        EXPECT_EQ(grid.SourceRecord(), record) << code;
        EXPECT_EQ(grid.FieldValue("KOD", grid.CurrentRecord()).AsString(), code);
    };
    atSource("01", 0);

    grid.SetFocus();
    PressKey(window, "PgDown");
    const int page = grid.CurrentRecord();
    ASSERT_GT(page, 0);
    PressKey(window, "PgDown");
    EXPECT_EQ(grid.CurrentRecord(), 2 * page);
    EXPECT_EQ(grid.SourceRecord(), 2 * page) << "the source follows the keys";
    PressKey(window, "PgUp");
    EXPECT_EQ(grid.SourceRecord(), page);
    PressKey(window, "Ctrl+End");
    atSource("L1200", 1205);
    PressKey(window, "Ctrl+Home");
    atSource("01", 0);

    // 'Satır 1150' is the 1156th record; 1299,5 is not reached before 1300, the amount of the last.
    grid.SearchColumn(Column("AD"), "satır 1150");
    atSource("L1150", 1155);
    grid.SearchColumn(Column("TUTAR"), "1299,5");
    atSource("L1200", 1205);

    // Another station adds a record between the third and the fourth and deletes the second.
    Sql("INSERT INTO KALEM VALUES ('L0003A', 'Araya', 5)");
    Sql("DELETE FROM KALEM WHERE KOD = 'L0002'");
    query.ReFresh();
    EXPECT_EQ(grid.FieldValue("KOD", 7).AsString(), "L0003");
    EXPECT_EQ(grid.FieldValue("KOD", 8).AsString(), "L0003A");
    grid.SearchColumn(Column("AD"), "araya");
    atSource("L0003A", 8);
    PressKey(window, "Ctrl+End");
    atSource("L1200", 1205);
    EXPECT_EQ(grid.RecordCount(), 1206);
}

// A record that another station added after the list was read is shown and marked when the source goes to it, by a
// title search or by its code, and the list is read again for it; an empty list is paged and searched in vain.
TEST_F(FollowingGrid, TheSourceGoingToAnotherStationsNewRecordShowsItInTheList)
{
    query.Open();
    Sql("INSERT INTO KALEM VALUES ('035', 'Araya', 5), ('036', 'Sonra', 6)");
    grid.SearchColumn(Column("AD"), "araya");
    EXPECT_EQ(SourceCode(), "035");
    EXPECT_EQ(grid.RecordCount(), 8);
    EXPECT_EQ(grid.SourceRecord(), 3);
    EXPECT_EQ(grid.CurrentRecord(), 3);
    EXPECT_FALSE(messages.Told(-1429));

    Sql("INSERT INTO KALEM VALUES ('055', 'Kodla', 7)");
    ASSERT_TRUE(query.FindKey({"055"}));
    EXPECT_EQ(grid.SourceRecord(), 7);
    EXPECT_EQ(grid.FieldValue("AD", grid.CurrentRecord()).AsString(), "Kodla");

    Sql("DELETE FROM KALEM");
    query.ReFresh();
    EXPECT_TRUE(grid.Active());
    EXPECT_EQ(grid.RecordCount(), 0);
    grid.SetFocus();
    PressKey(window, "Ctrl+End");
    PressKey(window, "PgDown");
    grid.SearchColumn(Column("AD"), "kasa");
    EXPECT_EQ(grid.CurrentRecord(), -1);
    EXPECT_EQ(grid.SourceRecord(), -1);
}

// A stored record being changed stays where it is, with its change, whether another row is clicked or searched for;
// once the change is given up the grid leads again.
TEST_F(FollowingGrid, AStoredRecordBeingChangedStaysUntilItsChangeIsGivenUp)
{
    query.Open();
    query.Edit();
    query["AD"] = "Kasa 2";
    grid.ClickCell("AD", 2);
    grid.SearchColumn(Column("AD"), "senet");
    EXPECT_EQ(SourceCode(), "01");
    EXPECT_EQ(query["AD"].AsString(), "Kasa 2");
    EXPECT_EQ(query.State(), dsEdit);
    EXPECT_EQ(grid.SourceRecord(), 0);
    EXPECT_EQ(grid.SelectedRecords(), std::vector{0});
    query.Cancel();
    grid.SearchColumn(Column("AD"), "senet");
    EXPECT_EQ(SourceCode(), "04");
}

// A new record stays as well once something is typed into it, whether another row is clicked, double-clicked or
// searched for, until it is saved, and no row then looks picked; what its window writes into it as defaults, or
// works out by itself, does not hold it. A double click still runs the window's handler, on the record kept.
TEST_F(FollowingGrid, ATypedNewRecordStaysUntilItIsSavedAndOneOfDefaultsIsGivenUp)
{
    query.AfterInsert += [&] { query["TUTAR"] = 70; };
    query.Open();
    query.Insert();
    query["AD"].SetDerived("Hesaplanan");
    grid.ClickCell("AD", 2);
    EXPECT_EQ(query.State(), dsBrowse);
    EXPECT_EQ(SourceCode(), "03");

    query.Insert();
    query["KOD"] = "07";
    grid.ClickCell("AD", 1);
    EXPECT_TRUE(grid.SelectedRecords().empty());
    // A double click counts as one on the record kept: its handler finds that in the source.
    QString clicked;
    grid.OnDblClick += [&] { clicked = SourceCode(); };
    grid.DoubleClickCell("AD", 4);
    EXPECT_TRUE(grid.SelectedRecords().empty());
    EXPECT_EQ(clicked, "07");
    grid.SearchColumn(Column("AD"), "senet");
    EXPECT_TRUE(grid.SelectedRecords().empty());
    EXPECT_EQ(query.State(), dsInsert);
    EXPECT_EQ(SourceCode(), "07");
    EXPECT_EQ(query["TUTAR"].AsInteger(), 70);
    query.Post();
    EXPECT_EQ(Sql("SELECT KOD, TUTAR FROM KALEM WHERE KOD = '07'"), "07|70");
    grid.ClickCell("AD", 1);
    EXPECT_EQ(SourceCode(), "02");
}

// The keys that reach the row of a record that another station deleted since the rows were read go on past it the
// way they went, where they went back to the source's row and the next press reached the same row again.
TEST_F(FollowingGrid, TheKeysStepOverTheRowsOfRecordsDeletedMeanwhile)
{
    query.Open();
    Sql("DELETE FROM KALEM WHERE KOD IN ('03', '04', '06')");
    grid.SetFocus();
    grid.ClickCell("AD", 1);
    ASSERT_EQ(SourceCode(), "02");
    const std::pair<const char*, const char*> presses[] = {{"Down", "05"}, {"Up", "02"},        {"Ctrl+End", "05"},
                                                           {"Down", "05"}, {"Ctrl+Home", "01"}, {"PgDown", "05"}};
    for (const auto& [key, code] : presses) {
        PressKey(window, key);
        EXPECT_EQ(SourceCode(), QString(code)) << key;
        EXPECT_EQ(grid.FieldValue("KOD", grid.CurrentRecord()).AsString(), QString(code)) << key;
        EXPECT_EQ(grid.SourceRecord(), grid.CurrentRecord()) << key;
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

/// The entry of a grid's menu, or null.
QAction* MenuEntry(TableView& grid, QMenu& menu, const char* name)
{
    grid.BuildMenu(menu);
    return menu.findChild<QAction*>(name);
}

/// The list of an entry window, kept in step with the window's record: the same codes as above.
class ListGrid : public FollowingGrid {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Sql("CREATE TABLE KALEM (KOD varchar(8) COLLATE \"C\" PRIMARY KEY, AD varchar(40), TUTAR numeric)");
        Sql("INSERT INTO KALEM VALUES ('01', 'Kasa', 10), ('02', 'Banka', 20), ('03', 'Çek', 30), "
            "('04', 'Senet', 40), ('05', 'İştirak', 50), ('06', 'Stok', 60)");
        Form{list}.AttachTo(window);
        query.AfterOpenOpr = aoFirst;
        list.AsyncBinding = false;
        list.SetColumns({{"KOD", "Kod"}, {"AD", "Ad"}, {"TUTAR", "Tutar"}});
        list.SetSourceQuery(&query);
        list.SetSQL("SELECT * FROM KALEM ORDER BY KOD");
        list.OnWriteData += [this](int record) { written << record; };
        window.Show();
        query.Open();
    }

    QString ListCode(int record) { return list.FieldValue("KOD", record).AsString(); }

    TKovrelGrid2& list = window.Add<TKovrelGrid2>("KalemListe");
    QList<int> written;
};

TEST_F(ListGrid, FollowsWhatTheWindowPostsDeletesAndInsertsWithoutReadingTheRestAgain)
{
    ASSERT_EQ(list.RecordCount(), 6);
    Sql("INSERT INTO KALEM VALUES ('07', 'Bono', 70)");

    query.FindKey({"03"});
    written.clear();
    query.Edit();
    query["AD"] = "Çek Senet";
    query.Post();
    EXPECT_EQ(list.FieldValue("AD", 2).AsString(), "Çek Senet");
    EXPECT_EQ(written, QList<int>{2});
    EXPECT_EQ(list.RecordCount(), 6) << "the row was changed in place";

    query.FindKey({"04"});
    messages.AnswerNext(Answer::Yes);
    query.Delete();
    EXPECT_EQ(list.RecordCount(), 5);
    EXPECT_EQ(ListCode(3), "05");

    // An insert reads the list again, and with ShowLastRecord goes to the new row.
    list.ShowLastRecord = true;
    query.Insert();
    query["KOD"] = "035";
    query["AD"] = "Havale";
    query.Post();
    EXPECT_EQ(list.RecordCount(), 7);
    EXPECT_EQ(ListCode(list.CurrentRecord()), "035");
}

// A record saved from the window takes its place in the list as the user has sorted and filtered it, without the list
// being read again: a new name moves it down the names, and one that the filter does not take hides it.
TEST_F(ListGrid, ASavedRecordTakesItsPlaceInTheSortedAndFilteredList)
{
    const auto shown = [this] {
        QStringList codes;
        for (const int record : list.ShownRecords())
            codes << ListCode(record);
        return codes.join(",");
    };
    list.SortBy("AD");
    EXPECT_EQ(shown(), "02,03,05,01,04,06");
    Sql("INSERT INTO KALEM VALUES ('07', 'Bono', 70)");

    query.FindKey({"03"});
    query.Edit();
    query["AD"] = "Zümrüt";
    query.Post();
    EXPECT_EQ(shown(), "02,05,01,04,06,03");

    list.SetFilter("AD", {"k"});
    EXPECT_EQ(shown(), "02,05,01,06");
    query.FindKey({"02"});
    query.Edit();
    query["AD"] = "Ayna";
    query.Post();
    EXPECT_EQ(shown(), "05,01,06");
    EXPECT_EQ(list.RecordCount(), 6) << "another station's 07 comes with the next reading alone";
    list.SetFilter("AD", {});
    EXPECT_EQ(shown(), "02,05,01,04,06,03");
}

TEST_F(ListGrid, ItsStatementLosesTheOtherServersHintsAndKeepsItsLiterals)
{
    struct Case {
        const char* sql;
        const char* original;
        int rows;
    };
    for (const Case& statement : {Case{"SET ROWCOUNT 2\nselect * from kalem where ad <> 'Kasa'\nSET ROWCOUNT 0",
                                       "SELECT * FROM KALEM WHERE AD <> 'Kasa'", 5},
                                  Case{"select k.* from kalem k WITH(NOLOCK), (select 'x' as y) t",
                                       "SELECT K.* FROM KALEM K , (SELECT 'x' AS Y) T", 6},
                                  Case{"select * from kalem with (nolock) where ad = 'with(nolock)'",
                                       "SELECT * FROM KALEM  WHERE AD = 'with(nolock)'", 0}}) {
        list.SetSQL(statement.sql);
        list.SetActive(true);
        EXPECT_EQ(list.OriginalQuerySQL(), statement.original);
        EXPECT_EQ(list.RecordCount(), statement.rows) << statement.sql;
    }

    // Only the columns' fields, and the key, are read in place of the star.
    list.RemoveWildCharFromQuery = true;
    list.SetColumns({{"AD", "Ad"}});
    list.SetSQL("select * from kalem");
    list.SetActive(true);
    EXPECT_EQ(list.Source()->FieldNames().join(','), "AD,KOD");
}

TEST_F(ListGrid, TheNavigatorWalksTheRowsAsShownAndStopsAtEitherEnd)
{
    list.ClickTitle(list.FindColumn("TUTAR"));
    list.ClickTitle(list.FindColumn("TUTAR"));
    EXPECT_EQ(list.SortedFieldName(), "TUTAR");
    EXPECT_EQ(list.SortedOrder(), "DESC");

    query.First();
    EXPECT_EQ(SourceCode(), "06");
    query.Next();
    EXPECT_EQ(SourceCode(), "05");
    query.Last();
    EXPECT_EQ(SourceCode(), "01");
    query.Next();
    EXPECT_EQ(SourceCode(), "01");
    query.First();
    query.Prior();
    EXPECT_EQ(SourceCode(), "06");
    EXPECT_EQ(ListCode(list.CurrentRecord()), "06");
}

TEST_F(ListGrid, EachRecordIsWrittenOnceALoad)
{
    const QList<int> first = written;
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(QSet(first.begin(), first.end()).size(), first.size());
    list.SetCurrentRecord(5);
    list.SetCurrentRecord(0);
    list.SetCurrentRecord(5);
    EXPECT_EQ(QSet(written.begin(), written.end()).size(), written.size()) << "no record twice";

    written.clear();
    list.Refresh();
    EXPECT_TRUE(written.contains(0)) << "a new load writes them again";
}

TEST_F(ListGrid, DataLoadingCanBeSwitchedOffAndTheChoiceIsKept)
{
    list.ShowDataLoadMenu = true;
    const auto captionOfSwitch = [this] {
        QMenu menu;
        const QAction* entry = MenuEntry(list, menu, "mnInternalCanDataLoadItem");
        return entry ? entry->text() : QString();
    };
    const auto toggle = [this] {
        QMenu menu;
        MenuEntry(list, menu, "mnInternalCanDataLoadItem")->trigger();
    };
    EXPECT_EQ(captionOfSwitch(), Message(-7251).Text());
    toggle();
    EXPECT_FALSE(list.DataLoadEnable);
    EXPECT_EQ(list.RecordCount(), 0);
    EXPECT_EQ(captionOfSwitch(), Message(-7250).Text());

    // The same list in the window opened again starts empty.
    const auto startsEmpty = [] {
        TKovForm window;
        auto& again = window.Add<TKovrelGrid2>("KalemListe");
        again.ShowDataLoadMenu = true;
        again.AsyncBinding = false;
        again.SetColumns({{"KOD", "Kod"}});
        again.SetSQL("SELECT * FROM KALEM");
        again.SetActive(true);
        return again.RecordCount() == 0;
    };
    EXPECT_TRUE(startsEmpty());

    toggle();
    EXPECT_TRUE(list.DataLoadEnable);
    EXPECT_EQ(list.RecordCount(), 6);
    EXPECT_FALSE(startsEmpty());
}

} // namespace
} // namespace tavelmor
