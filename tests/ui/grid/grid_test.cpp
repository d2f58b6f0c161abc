#include "platform/services.h"
#include "support/company_fixture.h"
#include "support/printers.h"
#include "support/test_window.h"
#include "ui/grid/grid_extensions.h"
#include "ui/grid/grid_statement.h"
#include "ui/grid/query_grid.h"

#include <QApplication>

namespace tavelmor {
namespace {

QString Shown(const TableModel& grid, const QStringList& fields)
{
    QStringList rows;
    for (const int record : grid.ShownRecords()) {
        QStringList cells;
        for (const QString& field : fields)
            cells << grid.TextAt(field, record);
        rows << cells.join('|');
    }
    return rows.join("; ");
}

class QueryGrid : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Sql(R"(CREATE TABLE URUN (KOD varchar(9) COLLATE "C" PRIMARY KEY, AD varchar(30) COLLATE "C", TUTAR numeric);
               INSERT INTO URUN VALUES ('A', 'Çay', 30), ('B', 'Şeker', 1000), ('C', 'İncir', 20))");
        query.SetTable("URUN", {"KOD"});
        query.RightChecking = query.DeleteWarning = query.Log = false;
    }

    template <class Grid>
    Grid& Make()
    {
        auto& grid = window.Add<Grid>(QString("Liste%1").arg(window.Components().size()));
        grid.SetColumns({{"URUN.AD", "Ad"}, {"TUTAR", "Tutar", ndstTutar}});
        grid.AsyncBinding = false;
        Form{grid}.AttachTo(window);
        window.show();
        grid.SetFocus();
        return grid;
    }

    TestWindow window;
    TXQuery query{&window};
};

TEST_F(QueryGrid, FollowsTheWritesOfItsSource)
{
    auto& grid = Make<TKovrelGrid2>();
    int written = 0;
    grid.OnWriteData += [&](int row) {
        ++written;
        grid.SetCells("AD", row, grid.Cells("AD", row) + "!");
    };
    grid.ShowLastRecord = true;
    grid.SetSourceQuery(&query);
    query.Open();
    EXPECT_EQ(Shown(grid, {"AD", "TUTAR"}), "Çay!|30,00; Şeker!|1.000,00; İncir!|20,00");

    // A row that another user adds shows whether the list was read again.
    Sql("INSERT INTO URUN VALUES ('D', 'Un', 1)");
    grid.DoubleClickCell("AD", 1);
    query["KOD"] = "BB";
    query["AD"] = "Tuz";
    query.Post();
    EXPECT_EQ(Shown(grid, {"AD"}), "Çay!; Tuz!; İncir!");
    EXPECT_EQ(written, 4);
    grid.DoubleClickCell("AD", 1);
    EXPECT_EQ(query["KOD"].AsString(), "BB");
    query.Delete();
    EXPECT_EQ(Shown(grid, {"AD"}), "Çay!; İncir!");

    query["KOD"] = "AA";
    query["AD"] = "Yağ";
    query.Post();
    EXPECT_EQ(Shown(grid, {"AD"}), "Çay!; Yağ!; İncir!; Un!");
    EXPECT_EQ(grid.CurrentRecord(), 1);
    EXPECT_EQ(grid.SourceRecord(), -1);
}

TEST_F(QueryGrid, TheNavigatorWalksTheRowsAsSorted)
{
    auto& grid = Make<TKovrelGrid2>();
    grid.SetSourceQuery(&query);
    query.Open();
    grid.SortBy("TUTAR", true);
    EXPECT_EQ(grid.SortedFieldName() + grid.SortedOrder(), "TUTARDESC");
    QString visited;
    for (const auto move : {&TDataSet::First, &TDataSet::Prior, &TDataSet::Next, &TDataSet::Next, &TDataSet::Next}) {
        (query.*move)();
        visited += query["KOD"].AsString();
    }
    EXPECT_EQ(visited, "BBACC");
}

TEST_F(QueryGrid, ThePagedGridLeadsAndSearches)
{
    auto& grid = Make<TKovrelGrid>();
    grid.SetSourceQuery(&query);
    query.Open();
    EXPECT_EQ(grid.Cells(1, 0) + grid.Cells(1, 1), "AdÇay");
    window.Key("Down");
    EXPECT_EQ(query["KOD"].AsString(), "B");
    query.Next();
    EXPECT_EQ(grid.SourceRecord(), 2);

    const std::tuple<int, const char*, const char*> searches[] = {
        {0, "şek", "B"}, {0, "inc", "C"}, {0, "x' OR '1'='1", "C"}, {1, "21", "A"}, {1, "12x", "A"}};
    for (const auto& [column, text, code] : searches) {
        grid.ClickTitle(column);
        window.Type(text);
        window.Key("Enter");
        EXPECT_EQ(query["KOD"].AsString(), code) << text;
        EXPECT_EQ(grid.FieldValue("KOD", grid.CurrentRecord()), code) << text;
    }
    query.SetFilter("KOD <> 'B'");
    grid.SearchColumn(0, "şeker");
    EXPECT_TRUE(messages.Told(-1429));
    query.Close();
    EXPECT_EQ(grid.RecordCount(), 0);
}

TEST_F(QueryGrid, AMillionRowsAreReadOnlyAsFarAsTheyAreSeen)
{
    auto& grid = Make<TKovrelGrid2>();
    grid.SetSQL("SELECT 'Ürün ' || n AS AD, n AS TUTAR FROM (SELECT generate_series(1, 1000000) AS n) sayilar");
    grid.SetActive(true);
    QApplication::processEvents();
    EXPECT_EQ(grid.RecordCount(), 1000);
    while (grid.CurrentRecord() < 5000)
        window.Key("PgDown");
    EXPECT_EQ(grid.ValueAt("TUTAR", 4999), 5000);
    EXPECT_LT(grid.RecordCount(), 20'000);
}

TEST_F(QueryGrid, NoRowIsLostOrRepeatedBetweenPackets)
{
    Sql("INSERT INTO URUN SELECT 'K' || n, 'x', n % 3 FROM generate_series(1, 5000) n");
    auto& grid = Make<TKovrelGrid2>();
    grid.SetSourceQuery(&query);
    grid.SetSQL("SELECT * FROM URUN WITH (NOLOCK) ORDER BY TUTAR");
    query.Open();
    Sql("INSERT INTO URUN VALUES ('ILK', 'x', -1)");
    while (grid.FetchMore()) {
    }
    QSet<QString> codes;
    for (int record = 0; record < grid.RecordCount(); ++record)
        codes << grid.FieldValue("KOD", record).AsString();
    EXPECT_EQ(codes.size(), 5004);
    EXPECT_EQ(grid.RecordCount(), 5004);
}

TEST_F(QueryGrid, LoadsLaterAndTellsOfABrokenStatement)
{
    auto& grid = Make<TKovrelGrid2>();
    grid.AsyncBinding = true;
    grid.SetSQL("SELECT * FROM URUN WHERE TUTAR > :az", {{"az", 25}});
    grid.MD_DetailSQL = "SELECT KOD AS UST, TUTAR * 2 AS IKI FROM URUN";
    grid.MD_MasterKeyFieldNames = "KOD";
    grid.MD_DetailKeyFieldNames = "UST";
    grid.SetActive(true);
    EXPECT_EQ(grid.RecordCount(), 0);
    QApplication::processEvents();
    EXPECT_EQ(Shown(grid, {"AD"}), "Çay; Şeker");
    grid.SetCurrentRecord(1);
    EXPECT_EQ(Shown(*grid.DetailView(), {"IKI"}), "2.000");

    grid.SetSQL("SELECT * FROM YOK");
    Guarded([&] { grid.Refresh(); });
    EXPECT_TRUE(messages.Told("XGrid - Open"));
    EXPECT_EQ(grid.RecordCount(), 0);
}

TEST_F(QueryGrid, ABrokenUserColumnIsHiddenAndTheListStillShows)
{
    struct Extra : ExtraColumns {
        explicit Extra(QString sql) : expression(std::move(sql)) {}
        std::vector<TableColumn> Columns() override { return {{"KCF_X", "Ek"}}; }
        QString UpdateSQLText(const QString& sql) override
        {
            return "SELECT *, " + expression + " KCF_X FROM (" + sql + ") U";
        }
        void ShowWizard(const QString&) override {}
        QString expression;
    };
    struct Provider : ExtraColumnsProvider {
        std::unique_ptr<ExtraColumns> For(TKovrelGrid2&) override { return std::make_unique<Extra>(expression); }
        QString expression;
    } provider;
    const ScopedService<ExtraColumnsProvider> service(provider);

    for (const auto& [expression, shown] : {std::pair{"TUTAR + 1", "Çay|31"}, {"YOK", "Çay|"}}) {
        provider.expression = expression;
        auto& grid = Make<TKovrelGrid2>();
        grid.SetSQL("select * from urun where ad = 'Çay'");
        grid.SetActive(true);
        EXPECT_EQ(Shown(grid, {"AD", "KCF_X"}), shown);
        EXPECT_EQ(grid.ColumnAt("KCF_X").ColVisible, provider.expression != "YOK");
    }
}

TEST_F(QueryGrid, ALayoutIsKeptForItsUserUntilDeleted)
{
    const auto open = [](const std::function<void(TKovrelGrid2&)>& use = {}) {
        TestWindow own;
        auto& grid = own.Add<TKovrelGrid2>("Liste");
        grid.SetColumns({{"KOD", "Kod"}, {"TUTAR", "Tutar"}});
        grid.SetSQL("SELECT * FROM URUN ORDER BY KOD");
        grid.SetActive(true);
        grid.RetrieveData();
        if (use)
            use(grid);
        return Shown(grid, {"KOD"});
    };
    open([](TKovrelGrid2& grid) {
        grid.SortBy("TUTAR");
        grid.SetFilter("TUTAR", {"<100"});
        grid.SaveLayoutGrid();
    });
    AddUser("AYSE");
    LoginAs("AYSE");
    EXPECT_EQ(open(), "A; B; C");
    LoginAs();
    EXPECT_EQ(open(&TKovrelGrid2::DeleteLayoutGrid), "C; A");
    EXPECT_EQ(open(), "A; B; C");
}

TEST(StringGrid, CountsLikeASheetAndMarksFollowTheirRows)
{
    TStrGrid grid;
    grid.SetColumns({{"AY", "Ay"}, {"BORC", "Borç", ndstTutar}});
    grid.SetCells(0, 2, "Şubat");
    grid.SetCells(2, 2, "1234,5");
    grid.SetCells(4, 3, "x");
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.ColCount(), 5);
    EXPECT_TRUE(grid.SetRowColor(2, cpEnable));
    EXPECT_FALSE(grid.SetRowColor(2, cpEnable));

    grid.SelectAndFocusCell(1, 1);
    grid.RemoveActiveLine();
    EXPECT_EQ(grid.Cells(0, 1) + grid.Cells("BORC", 1), "Şubat1.234,50");
    EXPECT_EQ(grid.StyleAt(0, 0).text, grid.SelectedRowColor);
    EXPECT_TRUE(grid.SetRowColor(0, cpDisable));
    EXPECT_FALSE(grid.SetRowColor(1, cpCheck));
    grid.ClearAllLines();
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cells(2, 1), "");
}

TEST(GridStatement, LeavesLiteralsAndOtherStarsAlone)
{
    EXPECT_EQ(UpperCaseOutsideQuotes(
                  WithoutServerHints("SET ROWCOUNT 9\nselect 'a with(nolock)' from t With(NoLock), u\nSET ROWCOUNT 0")),
              "SELECT 'a with(nolock)' FROM T , U");
    EXPECT_EQ(ExpandSelectStar("select * from t where a*2 > 1", {"a", "b"}), "select A,B  from t where a*2 > 1");
    EXPECT_EQ(ExpandSelectStar("select count(*) from t", {"a"}), "select count(*) from t");
}

} // namespace
} // namespace tavelmor
