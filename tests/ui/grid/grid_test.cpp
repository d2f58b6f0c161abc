/*
 * Checks the grids, from sorting, pasting and cell editing to stored layouts and workbook export,
 * and the selection box that shows its rows in such a grid. Tests fill a grid or a box's
 * parameters, act as a user would, and read back what is shown or returned. Records count from 0
 * in the order they were added, however they are sorted, while a sheet's cells count rows from 1
 * below the titles. A box's steps are handed to InNextDialog before ShowGridBox is called. Its
 * parameters carry the result out and ResultList is added to, so tests clear it between showings.
 */
#include "core/db/query.h"
#include "core/lib/environment.h"
#include "core/session/custom_parameters.h"
#include "core/session/installation.h"
#include "platform/turkish_text.h"
#include "platform/widgets/menu.h"
#include "support/company_fixture.h"
#include "support/dialog_script.h"
#include "support/printers.h"
#include "ui/controls/edit.h"
#include "ui/forms/kov_form.h"
#include "ui/grid/component_grid.h"
#include "ui/grid/data_grid.h"
#include "ui/grid/grid_box.h"
#include "ui/grid/grid_export.h"
#include "ui/grid/grid_settings.h"
#include "ui/grid/query_grid.h"
#include "ui/workbook/containers.h"
#include "ui/workbook/workbook.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTableView>

namespace tavelmor {
namespace {

class Grid : public CompanyTest {
protected:
    // The tests lean on these records by number: 0 is Dolap, 1 is Çekmece, 2 is Cam. The amounts
    // add up to 1820, and a filter above 100 drops Çekmece alone and leaves 1800. Changing a value
    // or the order changes expectations throughout.
    static void FillAccounts(TableView& grid)
    {
        grid.SetColumns({{"AD", "Ad"}, {"TARIH", "Tarih"}, TableColumn("TUTAR", "Tutar", ndstTutar).Sum()});
        grid.AppendRecord({"Dolap", QDate(2025, 3, 1), Decimal(1500)});
        grid.AppendRecord({"Çekmece", QDate(2025, 3, 2), Decimal(20)});
        grid.AppendRecord({"Cam", QDate(2025, 3, 3), Decimal(300)});
    }

    // Rows 100 and 120 carry the value that allows a tick, and 102 does not. The parameters come
    // back by value, so a test can change its own set without touching another's.
    static TKovGridBoxParams Choice()
    {
        return {.Caption = "Hesaplar",
                .Columns = {{"KOD", "Kod"}, {"ACIK", "Açık"}},
                .ListSource = {{"100", "E"}, {"102", "H"}, {"120", "E"}},
                .SelectionField = true,
                .ReturnField = "KOD",
                .SelectableInfoFieldName = "ACIK",
                .SelectableInfoTrueValue = "E"};
    }

    static void Click(TBasisKovForm& box, const char* button) { ClickComponent(*box.FindComponent(button)); }
};

TEST_F(Grid, SortsAsTurkishAndKeepsItsLayout)
{
    TStrGrid2 grid;
    FillAccounts(grid);
    grid.SortBy("AD");
    // Ç follows C in the Turkish alphabet, which gives Cam, Çekmece, Dolap. By character code
    // Çekmece would come last, as 2, 0, 1.
    EXPECT_EQ(grid.ShownRecords(), (std::vector{2, 1, 0}));
    grid.SetFilter("TUTAR", {">100", {}});
    // The footer adds up only the rows that pass the filter: 1500 + 300, without the 20.
    EXPECT_EQ(grid.FooterText("TUTAR"), "1.800,00");

    TStrGrid2 reopened;
    FillAccounts(reopened);
    ASSERT_TRUE(reopened.RestoreLayout(grid.LayoutText()));
    // Both the order and the filter come back with the layout: Cam before Dolap, and no Çekmece.
    EXPECT_EQ(reopened.ShownRecords(), (std::vector{2, 0}));
}

TEST_F(Grid, ExportsWhatItShowsWithTypesAndOnlyWithTheRight)
{
    TStrGrid2 grid;
    FillAccounts(grid);
    grid.SortBy("AD");
    grid.SetFilter("TUTAR", {">100", {}});
    TRaporBook book;
    WriteGrid(grid, book);
    const Worksheet& sheet = book.Sheet();
    // Row 1 holds the titles, so the sorted records start at row 2: Cam, then Dolap, with the
    // footer in row 4.
    EXPECT_EQ(sheet.TextRC(2, 1), "Cam");
    EXPECT_EQ(sheet.DateRC(2, 2), QDate(2025, 3, 3));
    EXPECT_EQ(sheet.KindRC(3, 3), CellKind::Number);
    EXPECT_EQ(sheet.FormattedTextRC(4, 3), "1.800,00");

    AddUser("AYSE");
    // The new user has been given no rights, so the send gives an empty path and tells the reason
    // instead of writing a workbook.
    LoginAs("AYSE").SetProgramNo(3);
    EXPECT_EQ(SendToExcel(grid), "");
    EXPECT_TRUE(messages.Told(-7032));
}

// A sheet's captions of its rows, as the months of an account's totals, go out as its first column under the
// caption of the titles' row; a sheet without captions, and the list grid, whose fixed column never shows, send their
// columns alone.
TEST_F(Grid, ASheetSendsTheCaptionsOfItsRowsAsItsFirstColumn)
{
    TStrGrid totals;
    totals.SetColumns({TableColumn("BORC", "Borç", ndstTutar).Sum()});
    // Column 0 holds the captions of the rows, and its cell in row 0 is the heading that they go
    // out under.
    totals.SetCells(0, 0, "Ay");
    totals.SetCells(0, 1, "Ocak");
    totals.SetCells("BORC", 1, Decimal(250));
    totals.SetCells(0, 2, "Şubat");
    totals.SetCells("BORC", 2, Decimal(400));
    TRaporBook book;
    WriteGrid(totals, book);
    const Worksheet& sheet = book.Sheet();
    EXPECT_EQ(sheet.TextRC(1, 1), "Ay");
    EXPECT_EQ(sheet.TextRC(1, 2), "Borç");
    EXPECT_EQ(sheet.TextRC(3, 1), "Şubat");
    // The captions take the workbook's first column, so BORC moves to the second; Şubat is the
    // second row below the titles.
    EXPECT_EQ(sheet.FormattedTextRC(3, 2), "400,00");
    // 250 + 400, in the row after the last month.
    EXPECT_EQ(sheet.FormattedTextRC(4, 2), "650,00") << "the footer under its column";

    TStrGrid plain;
    FillAccounts(plain);
    TRaporBook plainBook;
    WriteGrid(plain, plainBook);
    EXPECT_EQ(plainBook.Sheet().TextRC(1, 1), "Ad");
    EXPECT_EQ(plainBook.Sheet().TextRC(2, 1), "Dolap");

    TStrGrid2 list;
    FillAccounts(list);
    // Even with a text in its fixed column, the list grid is expected to start with its first real
    // column.
    list.SetCells(0, 0, "1");
    TRaporBook listBook;
    WriteGrid(list, listBook);
    EXPECT_EQ(listBook.Sheet().TextRC(1, 1), "Ad");
}

TEST_F(Grid, OpensAndScrollsAMillionRowsWithoutReadingThemAll)
{
    Sql("CREATE TABLE BUYUK AS SELECT N, md5(N::text) AS AD FROM generate_series(1, 1000000) N");
    TKovForm window;
    auto& grid = window.Add<TKovrelGrid2>("Liste");
    Form{grid}.AttachTo(window);
    grid.SetColumns({{"N", "No"}, {"AD", "Ad"}});
    grid.SetSQL("SELECT N, AD FROM BUYUK");
    window.Show();
    // With binding in the background off, the first rows are there when Refresh returns, and the
    // count below can be read at once.
    grid.AsyncBinding = false;
    grid.Refresh();
    const int first = grid.RecordCount();
    EXPECT_GT(first, 0);

    grid.SetFocus();
    // Paging goes on until the current row passes the first portion read. The limit of 500 pages
    // ends the loop if the grid stops moving.
    for (int page = 0; page < 500 && grid.CurrentRow() < first; ++page)
        PressKey(window, "PgDown");
    EXPECT_GE(grid.CurrentRow(), first);
    // N starts at 1 and records at 0, so record `first` must hold first + 1; another value would
    // mean a gap or a repeat where the next portion was joined on.
    EXPECT_EQ(grid.ValueAt("N", first), Variant(first + 1));
    // Far fewer rows than the million are held, which shows that rows are read as the scrolling
    // needs them.
    EXPECT_LT(grid.RecordCount(), 20'000);
}

TEST_F(Grid, PastesByKeyAndFillsItsBoundControls)
{
    TKovForm window;
    auto& grid = window.Add<TKovrelCxGrid>("Liste");
    auto& edit = window.Add<TKovEdit>("Ad");
    Form{grid, edit}.AttachTo(window);
    FillAccounts(grid);
    grid.AddColumn(TableColumn("SEC", "Seç").Check().Editable());
    grid.ChangeColumn("TUTAR")->Editable();
    // A pasted line holds the key first and then the values in the order of the value list: AD,
    // TUTAR, TARIH.
    grid.PasteFromExcel_KeyList = {"AD"};
    grid.PasteFromExcel_ValueList = {"TUTAR", "TARIH"};
    grid.PasteFromExcel_SelectionColumnName = "SEC";
    window.Show();

    // ÇEKMECE finds record 1 in spite of its capitals, Yok matches nothing, the blank line is
    // passed over, and cam finds record 2 without bringing values. That makes two rows, and both
    // are ticked.
    EXPECT_EQ(grid.PasteFromExcel("ÇEKMECE\t1.250,50\t09.09.2025\r\nYok\t1\r\n\r\ncam\r\n"), 2);
    EXPECT_EQ(grid.CheckedRecords("SEC"), (std::vector{1, 2}));
    EXPECT_EQ(grid.CurrentRecord(), 2) << "the last row pasted into";
    // 1500 + 1250.50 + 300: Çekmece's amount was replaced, and Cam keeps its own as its line held
    // only the key.
    EXPECT_EQ(grid.FooterText("TUTAR"), "3.050,50");
    EXPECT_EQ(grid.TextAt("TARIH", 1), "02.03.2025") << "the column cannot be edited";

    grid.BindControl("AD", edit);
    // The double click carries the cell's text into the control bound to its column.
    grid.DoubleClickCell("AD", 2);
    EXPECT_EQ(edit.Text(), "Cam");
}

TEST_F(Grid, AQueryCopyTicksItsLettersInAnyCaseAndStoresTheUpperOne)
{
    TKovForm window;
    auto& query = window.Add<TXQuery>("Sorgu");
    // The four rows cover the letter in both cases, the other letter, and NULL.
    query.RecSQL("SELECT * FROM (VALUES (1, 'E'), (2, 'e'), (3, 'H'), (4, NULL)) AS T (NO, SEC) ORDER BY NO");
    auto& grid = window.Add<TKovrelCxGrid>("Liste");
    Form{grid}.AttachTo(window);
    grid.SetColumns({{"NO", "No"}, TableColumn("SEC", "Seç").Check("E", "H").Editable(), {"YOK", "Yok"}});
    int bound = 0;
    // The handler has to be in place before the binding below, which is expected to raise the
    // event once.
    grid.OnAfterBind += [&] { ++bound; };
    grid.BindToQuery(query);
    window.Show();

    EXPECT_EQ(bound, 1);
    EXPECT_TRUE(query.Eof()) << "read to its end, and left open";
    EXPECT_EQ(grid.CheckedRecords("SEC"), (std::vector{0, 1}));
    EXPECT_EQ(grid.TextAt("YOK", 0), "") << "a field that the query lacks";
    // NULL counts as not ticked, so a click stores E.
    grid.ClickCell("SEC", 3);
    EXPECT_EQ(grid.ValueAt("SEC", 3), "E");
    // The small e counts as ticked, so a click takes the tick off and stores H, not a capital E.
    grid.ClickCell("SEC", 1);
    EXPECT_EQ(grid.ValueAt("SEC", 1), "H");
}

TEST_F(Grid, ItsMenuTakesThePlaceOfTheWindowsSameItemsAndKeepsLayoutsLast)
{
    TKovForm window;
    auto& grid = window.Add<TKovrelCxGrid>("Liste");
    FillAccounts(grid);
    // One entry is the window's own, and the other names the same action as an entry that the grid
    // brings itself.
    grid.SetPopupMenu(&window.Add<TPopupMenu>("popListe", {{"miKendi", "Kendi"}, {"miGruplama", "Gruplama"}}));
    grid.PasteFromExcel_Enabled = true;
    // The menu is built afresh at each call, so it follows the settings changed in between.
    // Separators are left out, as they would shift the positions compared below.
    const auto entries = [&grid] {
        QMenu menu;
        grid.BuildMenu(menu);
        QStringList names;
        for (const QAction* item : menu.actions()) {
            if (!item->isSeparator())
                names << item->objectName();
        }
        return names;
    };
    const QStringList names = entries();
    // The grid's grouping entry is there and miGruplama is gone, while miKendi keeps its place at
    // the top.
    EXPECT_EQ(names.mid(0, 3), (QStringList{"miKendi", "mnInternalGonderItem", "mnInternalSetGrouping"}));
    EXPECT_FALSE(names.contains("miGruplama"));
    ASSERT_TRUE(names.contains("mnInternalSetLayout"));
    // Were the paste entry missing, indexOf would give -1 and the left side 0, which is miKendi's
    // place, so this also proves that it is there.
    EXPECT_EQ(names.indexOf("mnPasteFromExcel") + 1, names.indexOf("mnInternalSetLayout"));

    grid.SaveLayoutEnable = false;
    EXPECT_FALSE(entries().contains("mnInternalSetLayout"));
    grid.SortBy("AD");
    grid.SaveLayoutGrid();
    // With layouts turned off, saving leaves nothing under the grid's key, even though the sorting
    // has changed.
    EXPECT_EQ(ReadGridSetting(grid.LayoutKey()), "");
}

TEST_F(Grid, ACellIsEditedThroughItsColumnsControl)
{
    TKovForm window;
    auto& grid = window.Add<TKovCompGrid>("Liste");
    auto& other = window.Add<TKovEdit>("Diger");
    Form{grid, other}.AttachTo(window);
    FillAccounts(grid);
    grid.SetColumnControl(1, window.Add<TKovEdit>("Ad"));
    window.Show();
    grid.SetFocus();
    // This call takes the row first and then the column, the other way round from Cells, so the
    // text typed next lands in Cells(1, 3).
    grid.SelectAndFocusCell(3, 1);

    TypeText(window, "Raf");
    PressKey(window, "Enter");
    EXPECT_EQ(grid.Cells(1, 3), "Raf");
    EXPECT_EQ(grid.Row(), 1) << "after the last row comes the first";

    // Neither text reaches the cell: Escape drops the x, and moving the focus to another field
    // drops the y. Escape closes only the cell's control and leaves the window open.
    TypeText(window, "x");
    PressKey(window, "Escape");
    TypeText(window, "y");
    other.SetFocus();
    EXPECT_EQ(grid.Cells(1, 1), "Dolap");
    EXPECT_TRUE(other.Focused());
    EXPECT_TRUE(window.Showing());

    // The widths that the grid fits to a longer text leave an open control open, with what is typed in it, over its
    // cell as the cell now is.
    QHeaderView& titles = *grid.findChild<QTableView*>()->horizontalHeader();
    const int width = titles.sectionSize(0);
    grid.SetFocus();
    // Enter stores the long text in row 2 and moves on to row 3, where the C opens the control
    // again before the column has been fitted.
    grid.SelectAndFocusCell(2, 1);
    TypeText(window, "Çekmece, dört gözlü, ceviz kaplama, pirinç kulplu ve kilitli");
    PressKey(window, "Enter");
    TypeText(window, "C");
    // The fitting takes effect only when pending events are handled, so they are handled here,
    // while the control is open.
    QCoreApplication::processEvents();
    ASSERT_GT(titles.sectionSize(0), width) << "the grid fits the column to the longer text";
    // CellRect counts records from 0, so row 3 is record 2. Its rectangle is relative to the grid
    // and the control's to the window, hence the shift by the grid's position.
    EXPECT_EQ(window.Find<TKovEdit>("Ad")->geometry(), grid.CellRect(0, 2).translated(grid.pos()))
        << "the control follows its cell";
    // The rest of the word joins the C typed before the column changed, giving "Cam": the control
    // stayed open and kept its text. Enter on the last row then leads back to row 1.
    TypeText(window, "am");
    PressKey(window, "Enter");
    EXPECT_EQ(grid.Cells(1, 3), "Cam");

    // A column that the user sizes by its title while the control is open stores what it holds and closes it, as the
    // press on the titles takes the keyboard to the grid: the control would stand over another cell.
    TypeText(window, "Masa");
    // The last pixel of the first title is where its width can be dragged.
    const QPoint edge(titles.sectionViewportPosition(0) + titles.sectionSize(0) - 1, titles.height() / 2);
    // Qt expects a move to name no button as its cause and to report the pressed one as held, so
    // the two are passed apart.
    const auto mouse = [&titles](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        QMouseEvent event(type, at, titles.viewport()->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(titles.viewport(), &event);
    };
    mouse(QEvent::MouseMove, edge, Qt::NoButton);
    mouse(QEvent::MouseButtonPress, edge, Qt::LeftButton);
    mouse(QEvent::MouseMove, edge + QPoint(60, 0), Qt::LeftButton);
    // The edge lies at the old width less 1, so a pull of 60 gives edge + 1 + 60.
    ASSERT_EQ(titles.sectionSize(0), edge.x() + 61) << "the column is sized";
    mouse(QEvent::MouseButtonRelease, edge + QPoint(60, 0), Qt::NoButton);
    EXPECT_EQ(grid.Cells(1, 1), "Masa");
    EXPECT_FALSE(window.Find<TKovEdit>("Ad")->isVisible());
    EXPECT_TRUE(grid.Focused());
}

/// An open control follows its cell as the grid scrolls, and a cell scrolled out of sight stores what it holds and
/// closes it, where the control followed the cell out of the grid and over the window's other fields.
TEST_F(Grid, AControlWhoseCellIsScrolledAwayStoresAndCloses)
{
    TKovForm window;
    auto& other = window.Add<TKovEdit>("Diger");
    auto& grid = window.Add<TKovCompGrid>("Liste");
    Form{other, grid}.AttachTo(window);
    grid.SetColumns({{"AD", "Ad"}});
    // Sixty rows are more than a window 300 high can show, so there is something to scroll.
    for (int row = 1; row <= 60; ++row)
        grid.AppendRecord({QString("Satır %1").arg(row)});
    auto& control = window.Add<TKovEdit>("Ad");
    grid.SetColumnControl(1, control);
    window.resize(400, 300);
    window.Show();
    grid.SetFocus();
    grid.SelectAndFocusCell(2, 1);
    TypeText(window, "Yeni");
    QScrollBar& rows = *grid.findChild<QTableView*>()->verticalScrollBar();

    // One step leaves row 2 in sight, and the control has to move with it, still open.
    rows.setValue(rows.value() + 1);
    EXPECT_EQ(control.geometry(), grid.CellRect(0, 1).translated(grid.pos()));
    EXPECT_TRUE(control.isVisible());
    // Twenty more steps take the cell out of sight: the control closes, and its text goes to row
    // 2, where it was typed, not to a row now shown.
    rows.setValue(rows.value() + 20);
    EXPECT_FALSE(control.isVisible());
    EXPECT_EQ(grid.Cells(1, 2), "Yeni");
    EXPECT_EQ(grid.Cells(1, 1), "Satır 1");
}

TEST_F(Grid, SelectionBoxTicksOnlySelectableRows)
{
    TKovGridBoxParams params = Choice();
    // The steps are handed over first, because the call that shows a modal box returns only after
    // the box has closed.
    InNextDialog([](TBasisKovForm& box) {
        Click(box, "btnTumunuSec");
        Click(box, "btnTamam");
    });
    ASSERT_TRUE(ShowGridBox(params));
    EXPECT_EQ(params.ReturnValue, 1);
    // Selecting all passes over 102, whose ACIK is H.
    EXPECT_EQ(params.ResultValues(), (QStringList{"100", "120"}));

    // A click ticks at once, but not a row that may not be chosen.
    params.ResultList.clear();
    InNextDialog([](TBasisKovForm& box) {
        auto& grid = *box.Find<TableView>("Grd");
        grid.ClickCell(0, 1);
        // Record 1 is 102 and refuses the tick; record 2 is 120 and takes it.
        grid.ClickCell(0, 2);
        Click(box, "btnTamam");
    });
    ASSERT_TRUE(ShowGridBox(params));
    EXPECT_EQ(params.ResultValues(), QStringList{"120"});

    // A whole row starts with the tick; without a return field a row gives nothing.
    const auto tickAll = [](TBasisKovForm& box) {
        Click(box, "btnTumunuSec");
        Click(box, "btnTamam");
    };
    params.ResultList.clear();
    params.ReturnRow = true;
    InNextDialog(tickAll);
    ASSERT_TRUE(ShowGridBox(params));
    ASSERT_EQ(params.ResultList.size(), 2);
    const std::vector<TGridRow>& row = params.ResultList[1];
    // Each returned row has three parts: one without a name for the tick, then KOD and ACIK.
    ASSERT_EQ(row.size(), 3);
    EXPECT_EQ(row[0].name, "");
    EXPECT_EQ(row[1].name + "=" + row[1].value, "KOD=120");
    EXPECT_EQ(row[2].name + "=" + row[2].value, "ACIK=E");

    params.ResultList.clear();
    params.ReturnRow = false;
    params.ReturnField.clear();
    InNextDialog(tickAll);
    ASSERT_TRUE(ShowGridBox(params));
    // The box still counts as confirmed, so a return value of 1 does not promise that ResultList
    // holds anything.
    EXPECT_EQ(params.ReturnValue, 1);
    EXPECT_TRUE(params.ResultList.empty());

    // A box beside the window returns at once, with nothing, and goes when it is closed.
    params.ShowModal = false;
    params.ReturnValue = 0;
    ASSERT_TRUE(ShowGridBox(params));
    EXPECT_TRUE(params.ResultList.empty());
    // A QPointer turns null when its form is destroyed, which lets the end of the test see that
    // the box is gone.
    QPointer<TBasisKovForm> beside;
    // The call hands back no pointer to the box, so it is looked up among the open windows by its
    // class name.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* form = dynamic_cast<TBasisKovForm*>(window); form && form->ClassName() == "TfrmKovGridBox")
            beside = form;
    }
    ASSERT_TRUE(beside && beside->isVisible());
    Click(*beside, "btnTamam");
    // A form marked for later deletion goes only when that event is delivered, and no event loop
    // runs here to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(beside);
    // Nothing is written back once the call has returned: OK in such a box leaves the value at 0.
    EXPECT_EQ(params.ReturnValue, 0);
}

TEST_F(Grid, SelectionBoxReturnsNothingAfterARefusedChoice)
{
    TKovGridBoxParams params = Choice();
    // Two rows start out ticked against a limit of 1, so OK is refused at once. No valid choice
    // follows, and the box ends with -1.
    params.PreSelectedList = {"100", "120"};
    params.MaxAllowedSelection = 1;
    InNextDialog([](TBasisKovForm& box) { Click(box, "btnTamam"); });
    ShowGridBox(params);
    EXPECT_TRUE(messages.Told("Maksimum 1 seçim"));
    EXPECT_EQ(params.ReturnValue, -1);
    EXPECT_TRUE(params.ResultList.empty());

    params.ListSource.clear();
    EXPECT_FALSE(ShowGridBox(params));
    EXPECT_TRUE(messages.Told(-7033));

    // A column that the statement lacks, or a statement that fails, is refused before any window shows, even
    // without rows; the reason is folded away, and the statement is not told at all.
    for (const auto& [statement, reason] : {std::pair("SELECT '100' AS KOD WHERE 1 = 0", "ACIK"),
                                            std::pair("SELECT KOD, ACIK FROM YOK_BOYLE_TABLO", "PG-42P01")}) {
        params.SQL = statement;
        try {
            ShowGridBox(params);
            ADD_FAILURE() << statement << " was shown";
        } catch (const EKovrelWarning& error) {
            EXPECT_EQ(error.Message, Message(-439).Text());
            EXPECT_THAT(error.Details.toStdString(), testing::HasSubstr(reason));
            // Neither the message nor its details may carry the statement's text.
            EXPECT_FALSE((error.Message + error.Details).contains("SELECT")) << error.Details.toStdString();
        }
    }
}

// A limit refuses OK while too many rows are ticked, and the next OK takes the ticks afresh; a box without ticks
// returns the first of the rows selected alone.
TEST_F(Grid, SelectionBoxHoldsItsLimitAndTakesTheFirstSelectedRow)
{
    // `closes` says whether the first OK is accepted with these rows ticked.
    struct Case {
        int limit;
        std::vector<int> ticked;
        bool closes;
    };
    // A limit of 2 refuses three rows and accepts two; 0 refuses even a single tick but accepts
    // none; -1 sets no limit.
    for (const auto& [limit, ticked, closes] : {Case{2, {0, 1, 2}, false}, Case{2, {0, 2}, true}, Case{0, {}, true},
                                                Case{0, {1}, false}, Case{-1, {0, 1, 2}, true}}) {
        TKovGridBoxParams params = Choice();
        // Without this column every row may be ticked, so 102 can take part in the cases.
        params.SelectableInfoFieldName.clear();
        params.MaxAllowedSelection = limit;
        bool shut = false;
        InNextDialog([&](TBasisKovForm& box) {
            auto& grid = *box.Find<TableView>("Grd");
            for (const int record : ticked)
                grid.ClickCell(0, record);
            Click(box, "btnTamam");
            shut = !box.isVisible();
            if (shut)
                return;
            EXPECT_TRUE(messages.Told(QString("Maksimum %1 seçim sayısı aşıldı!").arg(limit)));
            // A second click on the first ticked row takes its tick off, which brings the count
            // down to the limit: three rows become two, and one becomes none.
            grid.ClickCell(0, ticked.front());
            Click(box, "btnTamam");
        });
        ASSERT_TRUE(ShowGridBox(params));
        EXPECT_EQ(shut, closes) << limit << " " << ticked.size();
        EXPECT_EQ(params.ReturnValue, 1);
        QStringList codes;
        for (const int record : ticked)
            codes << Choice().ListSource[record][0].AsString();
        // After a refusal the first code was unticked and must be missing: ticks 0, 1, 2 under a
        // limit of 2 give 102 and 120.
        if (!closes)
            codes.removeFirst();
        EXPECT_EQ(params.ResultValues(), codes) << limit << " " << ticked.size();
    }

    TKovGridBoxParams params = Choice();
    params.SelectionField = false;
    InNextDialog([](TBasisKovForm& box) {
        auto& grid = *box.Find<TableView>("Grd");
        // Descending order shows 120, 102, 100. The rows are then selected as 100, 120, 102, so
        // the expected 120 is neither the first one selected nor the first in the source.
        grid.SortBy("KOD", true);
        grid.ClearSelection();
        for (const int record : {0, 2, 1})
            grid.SelectRecord(record);
        Click(box, "btnTamam");
    });
    ASSERT_TRUE(ShowGridBox(params));
    EXPECT_EQ(params.ResultValues(), QStringList{"120"}) << "the first row as the list shows them";
}

/// A box whose names are chosen by their whole texts widens to hold them; any other keeps the size that it takes for
/// short texts, its columns sharing it, however long their texts.
TEST_F(Grid, ABoxWidensForColumnsOfWholeTextsAlone)
{
    // Opens a box with the given name in three columns, of which only AD may ask for whole texts,
    // and gives back the width the box settles at.
    const auto shownWidth = [](const QString& name, bool whole) {
        TableColumn shown("AD", "Ad");
        shown.WholeTexts = whole;
        TKovGridBoxParams params;
        params.Columns = {{"KOD", "Kod"}, shown, {"GRUP", "Grup"}, {"ACIK", "Açıklama"}};
        params.ListSource = {{"100", name, name, name}};
        params.ReturnField = "KOD";
        int width = 0;
        InNextDialog([&](TBasisKovForm& box) {
            // The width is read only once the box reports itself ready. The limit on rounds keeps
            // a box that never gets there from holding up the test.
            for (int round = 0; round < 100 && !box.KovFormIsReady(); ++round)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QCoreApplication::processEvents();
            width = box.width();
        });
        ShowGridBox(params);
        return width;
    };
    const QString name = QString("Uzun bir hesap adı ").repeated(10).trimmed();
    // The width for a short name is the measure for both checks: the long name must leave it
    // unchanged without the setting and exceed it with the setting.
    const int usual = shownWidth("Kasa", false);
    EXPECT_EQ(shownWidth(name, false), usual);
    EXPECT_GT(shownWidth(name, true), usual);
}

TEST_F(Grid, SelectionBoxTicksPastedKeysAndInsistsOnAChoice)
{
    // KOD stands second here, so the pasted keys are seen to be matched against the return field
    // and not against the first column.
    TKovGridBoxParams params{.Columns = {{"ACIK", "Açık"}, {"KOD", "Kod"}},
                             .ListSource = {{"E", "A_1"}, {"E", "B2"}, {"H", "C3"}},
                             .SelectionField = true,
                             .ReturnField = "KOD",
                             .NotCloseWithoutSelection = true,
                             .SelectableInfoFieldName = "ACIK",
                             .SelectableInfoTrueValue = "E"};
    InNextDialog([this](TBasisKovForm& box) {
        // With nothing ticked, OK is refused with a message and the box stays open, which the
        // steps after it need.
        Click(box, "btnTamam");
        EXPECT_TRUE(messages.Told(-7331));
        // Only A_1 may end up ticked. " a1 " matches it without regard to blanks, case and the
        // underscore, c3 is found but may not be chosen, and yok is unknown. The second a1 must
        // not take the tick off again.
        QGuiApplication::clipboard()->setText("c3\n a1 \nyok\na1");
        QMenu menu;
        box.Find<TableView>("Grd")->BuildMenu(menu);
        QAction* paste = menu.findChild<QAction*>("pPasteFromClipBorad");
        ASSERT_TRUE(paste);
        paste->trigger();
        Click(box, "btnTamam");
    });
    ASSERT_TRUE(ShowGridBox(params));
    EXPECT_EQ(params.ReturnValue, 1);
    EXPECT_EQ(params.ResultValues(), QStringList{"A_1"});

    // The box's own menu holds its entries alone, and grouping there turns the group-by box off.
    params.ShowOwnPopUp = params.GroupByBox = true;
    InNextDialog([](TBasisKovForm& box) {
        auto& grid = *box.Find<TableView>("Grd");
        EXPECT_TRUE(grid.GroupByBoxVisible());
        QMenu menu;
        grid.BuildMenu(menu);
        QStringList names;
        for (const QAction* item : menu.actions())
            names << item->objectName();
        // The names are compared as one list, so an extra entry or another order fails as well.
        EXPECT_EQ(names, (QStringList{"mnGonder", "mniGruplama", "pPasteFromClipBorad"}));
        menu.findChild<QAction*>("mniGruplama")->trigger();
        EXPECT_FALSE(grid.GroupByBoxVisible());
        Click(box, "btnVazgec");
    });
    ShowGridBox(params);

    params.ResultList.clear();
    // Cancelling is allowed although the box insists on a choice. ShowGridBox still returns true,
    // so a caller has to look at ReturnValue, -1 here, to tell a cancel from a choice.
    InNextDialog([](TBasisKovForm& box) { Click(box, "btnVazgec"); });
    ASSERT_TRUE(ShowGridBox(params));
    EXPECT_EQ(params.ReturnValue, -1);
    EXPECT_TRUE(params.ResultList.empty());
}

TEST_F(Grid, SelectionBoxAsksForItsFiltersFirst)
{
    TKovGridBoxParams params{.SQL = "SELECT N, N % 3 AS KALAN FROM generate_series(1, 9) N",
                             .Columns = {{"N", "No"}, {"KALAN", "Kalan"}},
                             .Filters = {{"KALAN", "Kalan"}},
                             .ReturnField = "N"};
    InNextDialog([](TBasisKovForm& box) {
        // A filter's field bears the name of its column after "txt".
        box.FindComponent("txtKALAN")->SetText("2");
        Click(box, "btnNextToTable");
        // The remainder 2 leaves 2, 5 and 8, so record 1 is 5. In a box without ticks the double
        // click chooses the row and closes the box.
        box.Find<TableView>("Grd")->DoubleClickCell("N", 1);
    });
    ShowGridBox(params);
    EXPECT_EQ(params.ResultValues(), QStringList{"5"});

    // A list with nothing to show is told so after "İleri", and its table page, empty, then closes on OK or on
    // selecting all with nothing chosen.
    TKovGridBoxParams empty{
        .Columns = {{"KOD", "Kod"}}, .Filters = {{"KOD", "Kod"}}, .SelectionField = true, .ReturnField = "KOD"};
    InNextDialog([this](TBasisKovForm& box) {
        Click(box, "btnNextToTable");
        EXPECT_TRUE(messages.Told(-7033));
        EXPECT_TRUE(box.FindComponent("tsTablo")->Visible());
        // An exception in these steps is caught here, so it is told as a failure of this test
        // together with its text.
        try {
            Click(box, "btnTumunuSec");
            Click(box, "btnTamam");
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
        EXPECT_FALSE(box.isVisible());
    });
    ASSERT_TRUE(ShowGridBox(empty));
    EXPECT_EQ(empty.ReturnValue, 1);
    EXPECT_TRUE(empty.ResultList.empty());
}

// A restriction finds the same rows whether the box is fed by a statement or by a list: trimmed, in any case by
// Turkish rules.
TEST_F(Grid, SelectionBoxFiltersAStatementAsAList)
{
    // Case is matched by Turkish rules: ışık matches IŞIK because ı is the small form of I, while
    // isik does not, as its i belongs to İ. "Kas" finds nothing, because the whole value has to
    // match and not its beginning.
    const struct {
        QString typed;
        QStringList found;
    } cases[] = {{"Kasa", {"1"}}, {"kasa", {"1"}}, {" KASA ", {"1"}}, {"ışık", {"2"}}, {"isik", {}}, {"Kas", {}}};
    for (const auto& [typed, found] : cases) {
        for (const bool statement : {true, false}) {
            TKovGridBoxParams params{.Columns = {{"N", "No"}, {"AD", "Ad"}},
                                     .Filters = {{"AD", "Ad"}},
                                     .SelectionField = true,
                                     .ReturnField = "N"};
            // Both sources hold the same three rows, with a blank before IŞIK, so trimming is
            // needed on the stored value as well as on the typed one.
            if (statement)
                params.SQL = "SELECT * FROM (VALUES (1, 'Kasa'), (2, ' IŞIK'), (3, 'Banka')) T(N, AD)";
            else
                params.ListSource = {{"1", "Kasa"}, {"2", " IŞIK"}, {"3", "Banka"}};
            InNextDialog([&](TBasisKovForm& box) {
                box.FindComponent("txtAD")->SetText(typed);
                Click(box, "btnNextToTable");
                Click(box, "btnTumunuSec");
                Click(box, "btnTamam");
            });
            ShowGridBox(params);
            EXPECT_EQ(params.ResultValues(), found) << typed.toStdString() << (statement ? " statement" : " list");
        }
    }
}

TEST_F(Grid, SelectionBoxTitlesItsOwnColumnsFitsItsButtonsAndAddsToTheResult)
{
    // The first column's name refers to message 1558, whose text becomes its title. The second
    // starts with Þ, which is what the Turkish code page's byte for Ş reads as in the Western one,
    // and its title must show Ş. ReturnField still takes the column's name as the statement gives
    // it.
    TKovGridBoxParams params{.SQL = R"(SELECT 'E' AS "#1558,255", 'x' AS "ÞUBE")",
                             .AutoCreateColumns = true,
                             .SelectionField = true,
                             .ReturnField = "#1558,255",
                             .Width = 300,
                             .ResultList = {{{"KOD", "önceki"}}}};
    InNextDialog([](TBasisKovForm& box) {
        const auto& grid = *box.Find<TableView>("Grd");
        // Column 0 is the tick column, so the statement's columns start at 1.
        EXPECT_EQ(grid.ColumnAt(1).Title.Text(), Message(-1558).Text());
        EXPECT_EQ(grid.ColumnAt(2).Title.Text(), "ŞUBE");
        EXPECT_GE(box.width(), 467);
        Click(box, "btnTumunuSec");
        Click(box, "btnTamam");
    });
    ASSERT_TRUE(ShowGridBox(params));
    // The entry that was in the list before the call stays and comes first; the new choice is
    // added after it.
    EXPECT_EQ(params.ResultValues(), (QStringList{"önceki", "E"}));
    // The width asked for, 300, is too small for the buttons. The box widens, and the width it had
    // is written back to the parameters.
    EXPECT_GE(params.Width, 467);
}

// Accounts chosen for a report from a long chart: "Tümünü Seç" under a filter ticks only what the filter shows, the
// keyboard ticks the current row, and the choice comes back in the chart's order, however the list was sorted; the box
// opens again at the size it was left with that choice ticked, and an empty chart gives an empty choice.
TEST_F(Grid, SelectionBoxTakesAccountsFromALongChartAndShowsThemAgain)
{
    TKovGridBoxParams params{.Caption = "Hesaplar",
                             .SQL = "SELECT LPAD(N::text, 3, '0') AS KOD, (CASE WHEN N % 2 = 0 THEN 'Banka ' ELSE "
                                    "'Kasa ' END) || N AS AD FROM generate_series(1, 60) N",
                             .Columns = {{"KOD", "Kod"}, {"AD", "Ad"}},
                             .SelectionField = true,
                             .ReturnField = "KOD",
                             .FilterRow = true};
    InNextDialog([](TBasisKovForm& box) {
        auto& grid = *box.Find<TableView>("Grd");
        ASSERT_EQ(grid.RecordCount(), 60);
        // The filter's small b matches "Banka", and the text need not be whole: it finds the names
        // 10, 12, 14, 16 and 18.
        grid.SetFilter("AD", {"banka 1"});
        Click(box, "btnTumunuSec");
        // The filter is lifted before the ticks are read, so a tick on a row it had hidden would
        // show.
        grid.SetFilter("AD", {});
        EXPECT_EQ(grid.CheckedRecords(0), (std::vector{9, 11, 13, 15, 17})) << "Banka 10 to 18";
        grid.SortBy("AD");
        grid.setFocus();
        // Space turns the tick over: record 2, code 003, gains one, and record 9, code 010, loses
        // the one that selecting all gave it.
        for (const int record : {2, 9}) {
            grid.SetCurrentCell(0, record);
            PressKey(box, "Space");
        }
        box.resize(700, 420);
        Click(box, "btnTamam");
    });
    ASSERT_TRUE(ShowGridBox(params));
    EXPECT_EQ(params.ReturnValue, 1);
    // In the chart's order 003 comes first, although by name "Kasa 3" stands after the Banka
    // accounts in the sorted list.
    EXPECT_EQ(params.ResultValues().join(","), "003,012,014,016,018");
    EXPECT_EQ(QSize(params.Width, params.Height), QSize(700, 420));

    // The returned codes go back in as the rows to tick, which works because both are values of
    // the return field.
    params.PreSelectedList = params.ResultValues();
    params.ResultList.clear();
    InNextDialog([](TBasisKovForm& box) {
        EXPECT_EQ(box.size(), QSize(700, 420));
        const auto& grid = *box.Find<TableView>("Grd");
        QStringList ticked;
        for (const int record : grid.CheckedRecords(0))
            ticked << grid.ValueAt("KOD", record).AsString();
        EXPECT_EQ(ticked.join(","), "003,012,014,016,018");
        Click(box, "btnVazgec");
    });
    ShowGridBox(params);
    EXPECT_EQ(params.ReturnValue, -1);
    EXPECT_TRUE(params.ResultList.empty());

    // The statement still names both columns, so it passes the check for missing ones and gives an
    // empty list. The codes to be ticked beforehand match no row and do not reach the result.
    params.SQL = "SELECT '100' AS KOD, 'Kasa' AS AD WHERE false";
    InNextDialog([](TBasisKovForm& box) {
        Click(box, "btnTumunuSec");
        Click(box, "btnTamam");
    });
    ASSERT_TRUE(ShowGridBox(params));
    EXPECT_EQ(params.ReturnValue, 1);
    EXPECT_TRUE(params.ResultList.empty());
}

TEST_F(Grid, SheetMarksFollowTheTextsAndItsLastRowIsEmptiedNotRemoved)
{
    TStrGrid grid;
    // SetCells takes the column and then the row, and the sheet grows to hold the cell: rows 1 to
    // 3 and the titles make 4.
    grid.SetCells(1, 1, "a");
    grid.SetCells(2, 1, "b");
    grid.SetCells(1, 2, "a");
    grid.SetCells(2, 2, "b");
    grid.SetCells(1, 3, "c");
    EXPECT_EQ(grid.Cells(1, 0), "Column0");
    EXPECT_EQ(grid.RowCount(), 4);
    // The result tells whether a mark changed. Rows 1 and 2 hold the same texts, so a colour set
    // on one is already there for the other, and a new colour on row 2 reaches row 1 too.
    EXPECT_TRUE(grid.SetRowColor(1, cpEnable));
    EXPECT_FALSE(grid.SetRowColor(2, cpEnable)) << "same texts share one mark";
    EXPECT_TRUE(grid.SetRowColor(2, cpCheck));
    // Row 3 has no text in its second column and takes neither colour.
    EXPECT_FALSE(grid.SetRowColor(3, cpCheck));
    EXPECT_FALSE(grid.SetRowColor(3, cpDisable));
    EXPECT_TRUE(grid.SetRowColor(0, cpDisable));
    EXPECT_FALSE(grid.SetRowColor(1, cpCheck));
    EXPECT_FALSE(grid.SetRowColor(0, cpDisable));
    // Removing row 2 moves c up from row 3 into its place.
    grid.SelectAndFocusCell(2, 1);
    grid.RemoveActiveLine();
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.Cells(1, 2), "c");
    // The first of these removals brings the sheet down to the titles and one row; the second only
    // empties that row, so the count stays at 2.
    grid.RemoveActiveLine();
    grid.RemoveActiveLine();
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.Cells(1, 1), "");
    grid.ClearAllLines();
    EXPECT_EQ(grid.RowCount(), 2);
    grid.SetCells(0, 1, "cap");
    grid.SetCells(1, 1, "x");
    grid.SetCells(0, 2, "cap2");
    grid.SetCells(1, 2, "y");
    // The caption in column 0 goes with its row: after row 1 is removed, cap2 and y both stand in
    // row 1.
    grid.SelectAndFocusCell(1, 1);
    grid.RemoveActiveLine();
    EXPECT_EQ(grid.Cells(0, 1), "cap2");
    EXPECT_EQ(grid.Cells(1, 1), "y");

    TStrGrid2 list;
    // Rows and columns count from 0, so writing to column 5 and row 10 makes 6 columns and 11
    // rows.
    list.SetCells(5, 10, "z");
    EXPECT_EQ(list.RowCount(), 11);
    EXPECT_EQ(list.ColCount(), 6);
    // The list grid holds on to its single fixed column, whatever number is asked for.
    list.SetFixedCols(5);
    EXPECT_EQ(list.FixedCols(), 1);
}

TEST_F(Grid, EachSendUnderTestAutomationAlsoKeepsTheProgramsCopy)
{
    TStrGrid2 grid;
    FillAccounts(grid);
    Session().SetProgramNo(3);
    Session().GetCustomParams().AddPrgItem("INTERNAL_DESKTOP", "DESKTOP_WEB_STYLE");
    const TOnayliVer version = Session().OnayliVer;
    // The copy's path is made of the version, the product, the module and the program number, 3,
    // set above. If that number changes, the end of this name has to change with it.
    const QString copy = Session().GetInstallation().KokDizin + QString("Automation_Exports/%1_%2_%3/%4_%5_3.xlsx")
                                                                    .arg(version.Major)
                                                                    .arg(version.Minor)
                                                                    .arg(version.Release)
                                                                    .arg(Session().UrunNumarasi)
                                                                    .arg(Session().GetModulNo());
    // A copy left by an earlier run would make the check after the first send fail.
    QFile::remove(copy);

    const QString first = SendToExcel(grid);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_FALSE(QFile::exists(copy)) << "only under test automation";

    SetCommandLine({"UIAUTOMATION"});
    // The guard also runs when an ASSERT leaves the test early, so neither the command line nor
    // the copy reaches the tests that follow.
    const auto cleanUp = qScopeGuard([&] {
        SetCommandLine({});
        QFile::remove(copy);
    });
    const QString second = SendToExcel(grid);
    // Each send writes a file of its own, so the second does not overwrite the first.
    EXPECT_NE(second, first);
    ASSERT_TRUE(QFile::exists(copy));
    // A workbook carries the second it was written in, and so may differ there, and in its size, from one written
    // the next second.
    const auto contents = [](const QString& path) {
        PackageParts parts = ReadPackage(ReadFileBytes(path));
        parts.erase("docProps/core.xml");
        return parts;
    };
    EXPECT_EQ(contents(copy), contents(second));
}

TEST_F(Grid, AStoredLayoutComesBackOnlyToTheSameColumnsUntilItIsDeleted)
{
    // Builds the same window and grid each time and lets InitGrid2 load what is stored. The
    // columns and SaveLayoutEnable have to be set before that call, as they decide whether the
    // layout is taken.
    const auto open = [](bool extraColumn, bool mayLoad = true) {
        auto window = std::make_unique<TKovForm>();
        auto& grid = window->Add<TStrGrid2>("Liste");
        FillAccounts(grid);
        if (extraColumn)
            grid.AddColumn({"EK", "Ek"});
        grid.SaveLayoutEnable = mayLoad;
        grid.InitGrid2();
        return window;
    };
    // The return type is written out because a lambda would otherwise return the grid by value
    // instead of the one in the window.
    const auto grid = [](TKovForm& window) -> TStrGrid2& { return *window.Find<TStrGrid2>("Liste"); };

    auto first = open(false);
    grid(*first).SortBy("AD");
    grid(*first).SaveLayoutGrid();

    auto same = open(false);
    EXPECT_TRUE(grid(*same).LayoutLoaded());
    EXPECT_EQ(grid(*same).LayoutText(), grid(*first).LayoutText());
    // The window made here lives until the end of the statement, long enough for its grid to be
    // asked.
    EXPECT_FALSE(grid(*open(true)).LayoutLoaded()) << "stored for other columns";
    // The columns match this time, but a grid that may not keep layouts does not load one either.
    EXPECT_FALSE(grid(*open(false, false)).LayoutLoaded());
    const int program = Session().GetProgramNo();
    Session().SetProgramNo(program + 1);
    EXPECT_FALSE(grid(*open(false)).LayoutLoaded()) << "another program keeps its own";
    // The number is put back so that the deletion below reaches the layout stored under it.
    Session().SetProgramNo(program);

    grid(*same).DeleteLayoutGrid();
    EXPECT_FALSE(grid(*open(false)).LayoutLoaded());
}

} // namespace
} // namespace tavelmor
