#include "platform/data/memory_data_set.h"
#include "platform/errors.h"
#include "platform/table/data_set_source.h"
#include "platform/table/list_source.h"
#include "platform/table/table_view.h"
#include "platform/widgets/user_input.h"
#include "support/message_log.h"
#include "support/printers.h"
#include "support/test_window.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace tavelmor {
namespace {

QString Shown(const TableModel& table, const QStringList& fields)
{
    QStringList rows;
    for (int row = 0; row < table.ShownRowCount(); ++row) {
        const RecordGroup* group = table.GroupOfRow(row);
        QStringList cells;
        for (const QString& field : fields)
            cells << table.TextAt(field, table.RecordOfRow(row));
        rows << (group ? "[" + group->text + " " + table.FooterText("TUTAR", group) + "]" : cells.join('|'));
    }
    return rows.join("; ");
}

class Table : public testing::Test {
protected:
    Table()
    {
        grid.SetColumns({
            TableColumn("AD", "Ad").Editable(8).Button({"...", [this](int record) { pressed = record; }}),
            TableColumn("TUR", "Tür").Choices({{"A", "Alış"}, {"S", "Satış"}}).Editable(),
            TableColumn("TARIH", "Tarih").As(CellType::Date).Editable(),
            TableColumn("TUTAR", "Tutar", ndstTutar).Editable().Sum(),
            TableColumn("SEC", "Seç").Check("E", "H").Editable(),
        });
        grid.AppendRecord({"Zeytin", "S", QDate(2025, 3, 1), 1234.5_d, "E"});
        grid.AppendRecord({"çay", "A", QDate(2025, 1, 15), 20});
        grid.AppendRecord({"Irmak", "S", QDate(2024, 12, 31), 100});
        grid.AppendRecord({"İncir", "A", {}, -3});
        Form{grid, after}.AttachTo(window);
        window.resize(600, 300);
        window.show();
        grid.SetFocus();
    }

    void Click(const QPoint& point)
    {
        QWidget* cells = grid.findChild<QTableView*>()->viewport();
        QTest::mouseClick(cells, Qt::LeftButton, {}, cells->mapFrom(&grid, point));
    }

    MessageLog messages{[](const QString& problem) { ADD_FAILURE() << problem.toStdString(); }};
    TestWindow window;
    TableView& grid = window.Add<TableView>("Grid");
    QLineEdit& after = window.Add<QLineEdit>("After");
    int pressed = -1;
};

TEST_F(Table, SortsByTypeAndKeepsTheCurrentRecord)
{
    grid.SetCurrentRecord(2);
    grid.ClickTitle(0);
    EXPECT_EQ(Shown(grid, {"AD"}), "çay; Irmak; İncir; Zeytin");
    EXPECT_EQ(grid.CurrentRow(), 1);
    grid.SortBy("TUTAR", true);
    EXPECT_EQ(Shown(grid, {"TUTAR"}), "1.234,50; 100,00; 20,00; -3,00");
    grid.SortBy("TARIH");
    EXPECT_EQ(Shown(grid, {"TARIH"}), "; 31.12.2024; 15.01.2025; 01.03.2025");
    grid.RemoveRecord(0);
    EXPECT_EQ(grid.TextAt("AD", grid.CurrentRecord()), "Irmak");
}

TEST_F(Table, FiltersAndTotalsWhatIsLeft)
{
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        {"AD", "ırM", "Irmak", "100,00"},          {"AD", "i*", "İncir", "-3,00"},
        {"TUR", "alış", "çay; İncir", "17,00"},    {"TUTAR", ">=100", "Zeytin; Irmak", "1.334,50"},
        {"TUTAR", "1234,5", "Zeytin", "1.234,50"}, {"TARIH", "01.01.2025..28.02.2025", "çay", "20,00"},
        {"TARIH", "=", "İncir", "-3,00"},          {"SEC", "evet", "Zeytin", "1.234,50"},
    };
    for (const auto& [field, expression, names, total] : cases) {
        grid.ClearFilters();
        grid.SetFilter(field, {expression});
        EXPECT_EQ(Shown(grid, {"AD"}), names) << expression;
        EXPECT_EQ(grid.FooterText("TUTAR"), total) << expression;
    }
    grid.SetFilter("SEC", {"hayır"});
    grid.SetFilter("TUR", {{}, QSet<QString>{"Alış"}});
    grid.CheckAll("SEC", true);
    EXPECT_EQ(grid.CheckedRecords("SEC"), (std::vector{0, 1, 3}));
}

TEST_F(Table, AColumnOfNamesWrittenWithoutMarksIsFoundAsTurkishIsTyped)
{
    grid.SetColumns({TableColumn("AD", "Ad")});
    grid.ClearRecords();
    grid.AppendRecord({"ISTANBUL-SISLI"});
    grid.AppendRecord({"AGRI-DOGUBEYAZIT"});
    grid.AppendRecord({"ADANA-ALADAĞ"});
    grid.AppendRecord({"ÇANKIRI-ILGAZ"});
    const std::tuple<const char*, const char*, const char*> cases[] = {
        // expression, found as Turkish is written, found where the names are written without marks
        {"istanbul", "", "ISTANBUL-SISLI"},         {"şişli", "", "ISTANBUL-SISLI"},
        {"ağrı-doğu", "", "AGRI-DOGUBEYAZIT"},      {"aladag", "", "ADANA-ALADAĞ"},
        {"ALADAĞ", "ADANA-ALADAĞ", "ADANA-ALADAĞ"}, {"çankırı-ılgaz", "ÇANKIRI-ILGAZ", "ÇANKIRI-ILGAZ"},
        {"cankiri*", "", "ÇANKIRI-ILGAZ"},          {"ırmak", "", ""},
    };
    for (const bool unmarked : {false, true}) {
        grid.ChangeColumn("AD")->FindsWithoutMarks = unmarked;
        for (const auto& [expression, marked, found] : cases) {
            grid.ClearFilters();
            grid.SetFilter("AD", {expression});
            EXPECT_EQ(Shown(grid, {"AD"}), unmarked ? found : marked) << expression << " " << unmarked;
        }
    }
}

TEST_F(Table, EscapeInTheFilterRowGivesUpThatFilter)
{
    grid.ShowFilterRow(true);
    grid.SetFilter("AD", {"çay"});
    grid.findChild<QTableView*>()->horizontalHeader()->findChild<QLineEdit*>()->setFocus();
    PressKey(window, "Esc");
    EXPECT_EQ(Shown(grid, {"AD"}), "Zeytin; çay; Irmak; İncir");
}

// Up from the first row reaches the filter row, where Enter or Down take the filter and go back to the rows, and
// Enter moves on to nothing beyond the grid; where a filter has left no row, Up goes back to that filter.
TEST_F(Table, TheKeyboardReachesTheFilterRowAboveTheFirstRow)
{
    const auto filter = [this](const char* field) {
        return grid.findChild<QTableView*>()->horizontalHeader()->findChildren<QLineEdit*>().at(grid.FindColumn(field));
    };
    grid.ShowFilterRow(true);
    grid.SetCurrentCell("TUR", 1);
    PressKey(window, "Up");
    EXPECT_EQ(grid.CurrentRow(), 0);
    EXPECT_FALSE(filter("TUR")->hasFocus()) << "only from the first row";
    PressKey(window, "Up");
    ASSERT_TRUE(filter("TUR")->hasFocus());
    TypeText(window, "Alış");
    PressKey(window, "Enter");
    EXPECT_EQ(Shown(grid, {"AD"}), "çay; İncir");
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_FALSE(after.hasFocus());
    EXPECT_TRUE(grid.Focused());

    PressKey(window, "Up");
    TypeText(window, "yok");
    PressKey(window, "Down");
    EXPECT_EQ(Shown(grid, {"AD"}), "");
    EXPECT_TRUE(grid.Focused());
    PressKey(window, "Up");
    EXPECT_TRUE(filter("TUR")->hasFocus());
    PressKey(window, "Esc");
    EXPECT_EQ(Shown(grid, {"AD"}), "Zeytin; çay; Irmak; İncir");

    grid.ShowFilterRow(false);
    grid.SetCurrentCell("AD", 0);
    PressKey(window, "Up");
    EXPECT_TRUE(grid.Focused());
}

TEST_F(Table, GroupsSurviveInALayoutButHiddenColumnsStayHidden)
{
    grid.SetGroupColumns({1});
    grid.SortBy("TUTAR");
    grid.MoveColumn("TUTAR", 1);
    grid.SetColumnWidth("AD", 133);
    const QString layout = grid.LayoutText();
    grid.ExpandGroup(0, false);
    EXPECT_EQ(Shown(grid, {"AD"}), "[Alış 17,00]; [Satış 1.334,50]; Irmak; Zeytin");

    grid.SetGroupColumns({});
    grid.SetSortKeys({});
    grid.MoveColumn("TUTAR", 4);
    grid.SetColumnWidth("AD", 50);
    grid.ChangeColumn("TARIH")->Hidden();
    ASSERT_TRUE(grid.RestoreLayout(layout));
    EXPECT_EQ(Shown(grid, {"AD"}), "[Alış 17,00]; İncir; çay; [Satış 1.334,50]; Irmak; Zeytin");
    EXPECT_EQ(grid.VisibleColumns(), (std::vector{0, 3, 1, 4}));
    EXPECT_EQ(grid.ColumnWidth("AD"), 133);
    grid.AddColumn({"YENI", "Yeni"});
    EXPECT_FALSE(grid.RestoreLayout(layout));
}

TEST_F(Table, TakesARowFromTheKeyboard)
{
    grid.AllowAppend = true;
    grid.SetCurrentRecord(3);
    window.Key("Down");
    for (const char* text : {"Ayva", "s", "5.2.2025", "1234567,555"}) {
        window.Type(text);
        window.Key("Enter");
    }
    window.Key("Space");
    grid.SetRecordFilter([](int record) { return record == 4; });
    EXPECT_EQ(Shown(grid, {"AD", "TUR", "TARIH", "TUTAR", "SEC"}), "Ayva|Satış|05.02.2025|1.234.567,56|Evet");
    EXPECT_EQ(grid.ValueAt("TUR", 4), "S");
    EXPECT_EQ(grid.ValueAt("SEC", 4), "E");
    EXPECT_TRUE(messages.unclaimed.isEmpty());
}

// Words typed quickly into a list's cell find the item that begins with them whole, blanks included, not the next one
// that begins with the second letter, nor the first word's item, also where that item is one of the list ("boş"
// before "boş değil"); a single letter finds the first item that begins with it, or the next one where the cell holds
// such an item already.
TEST_F(Table, WordsTypedIntoAListCellFindTheItemThatBeginsWithThem)
{
    grid.SetColumns({TableColumn("OP", "Operatör")
                         .Choices({{0, "eşit"},
                                   {3, "büyük"},
                                   {4, "büyük veya eşit"},
                                   {5, "benzer"},
                                   {8, "eşit değil"},
                                   {10, "boş"},
                                   {11, "boş değil"}})
                         .Editable()});
    grid.ClearRecords();
    grid.AppendRecord({0});
    for (const auto& [typed, held] : {std::pair{"benzer", 5},
                                      {"b", 10},
                                      {"eşit", 0},
                                      {"e", 8},
                                      {"büyük veya eşit", 4},
                                      {"eşit değil", 8},
                                      {"boş değil", 11},
                                      {"boş", 10},
                                      {"eşit", 0},
                                      {"büy", 3}}) {
        grid.SetFocus();
        grid.SetCurrentCell("OP", 0);
        window.Type(typed);
        window.Key("Enter");
        EXPECT_EQ(grid.ValueAt("OP", 0).AsInteger(), held) << typed;
    }
    EXPECT_TRUE(messages.unclaimed.isEmpty());
}

// A column of eight characters takes eight, a character outside the basic plane among them counting once, and
// stops what is typed past them before it, whole: half of one would reach the record as a replacement.
TEST_F(Table, TakesTheCharactersItsColumnHoldsWhole)
{
    const std::pair<QString, QString> cases[] = {
        {"Kuruyem😀", "Kuruyem😀"},
        {"Kuruyemi😀", "Kuruyemi"},
        {"Kuruyemiş", "Kuruyemi"},
        {"Kuru😀😀😀😀😀", "Kuru😀😀😀😀"},
    };
    for (const auto& [typed, held] : cases) {
        grid.SetCurrentCell("AD", 1);
        window.Type(typed);
        window.Key("Enter");
        EXPECT_EQ(grid.ValueAt("AD", 1).AsString(), held) << typed.toStdString();
    }
    EXPECT_TRUE(messages.unclaimed.isEmpty());
}

TEST_F(Table, TabPassesOverACellLeftAsItIs)
{
    grid.TabMovesOn = true;
    grid.SetCurrentCell("AD", 0);
    window.Key("Tab");
    window.Key("Tab");
    window.Type("1.1.2025");
    window.Key("Tab");
    EXPECT_EQ(grid.ValueAt("TARIH", 0), QDate(2025, 1, 1));
    EXPECT_EQ(grid.CurrentColumn(), 3);
    window.Key("Shift+Tab");
    window.Key("Shift+Tab");
    EXPECT_EQ(grid.CurrentColumn(), 1);
    // Back at the first cell, Shift+Tab leaves the grid the way it came; so does Tab from the last cell.
    window.Key("Shift+Tab");
    window.Key("Shift+Tab");
    EXPECT_EQ(window.ActiveName(), "After");
    grid.SetCurrentCell("SEC", 3);
    grid.SetFocus();
    window.Key("Tab");
    EXPECT_EQ(window.ActiveName(), "After");
    EXPECT_EQ(grid.ValueAt("AD", 0), "Zeytin");
    EXPECT_TRUE(messages.unclaimed.isEmpty());
}

TEST_F(Table, KeysThatGoThroughColumnsWalkEveryRowAndTabLeavesAtTheEnd)
{
    grid.KeysGoThroughColumns = true;
    grid.SetCurrentCell("AD", 0);
    // Tab, Shift+Tab and Enter all go on; the last column leads to the next row's first.
    for (const auto& [key, column, record] : {std::tuple{"Tab", "TUR", 0},
                                              {"Shift+Tab", "TARIH", 0},
                                              {"Enter", "TUTAR", 0},
                                              {"Tab", "SEC", 0},
                                              {"Enter", "AD", 1}}) {
        window.Key(key);
        EXPECT_EQ(grid.ColumnAt(grid.CurrentColumn()).DataField + QString::number(grid.CurrentRecord()),
                  QString(column) + QString::number(record))
            << key;
    }
    // A cell typed into is stored as before.
    window.Type("Ayva");
    window.Key("Tab");
    EXPECT_EQ(grid.ValueAt("AD", 1), "Ayva");
    EXPECT_EQ(grid.CurrentColumn(), 1);
    // On the last cell Enter and Shift+Tab stay; Tab leaves for the control after the grid.
    grid.SetCurrentCell("SEC", 3);
    window.Key("Enter");
    window.Key("Shift+Tab");
    EXPECT_EQ(window.ActiveName(), "Grid");
    EXPECT_EQ(grid.CurrentRecord(), 3);
    EXPECT_EQ(grid.CurrentColumn(), 4);
    window.Key("Tab");
    EXPECT_EQ(window.ActiveName(), "After");
    EXPECT_TRUE(messages.unclaimed.isEmpty());
}

TEST_F(Table, TabStopsAtACellThatOnlyItsButtonFillsAndARowTheKeyboardAddsStartsThere)
{
    TestWindow form;
    TableView& rows = form.Add<TableView>("Rows");
    rows.SetColumns({
        TableColumn("KOD", "Kod").Button({"...", [&rows](int record) { rows.SetValueAt("KOD", record, "K1"); }}),
        TableColumn("TUTAR", "Tutar", ndstTutar).Editable(),
        TableColumn("ORAN", "Oran", ndstTutar).Button({.caption = "P", .click = [](int) {}, .lookup = false}),
    });
    rows.AppendRecord({"K9", 5});
    rows.AllowAppend = rows.TabMovesOn = true;
    Form{rows}.AttachTo(form);
    form.show();
    rows.SetFocus();
    rows.SetCurrentCell("TUTAR", 0);
    // Past the last cell that is typed into, the rate that is only worked out is passed over, and the new row starts
    // on its code, which F2 fills.
    form.Key("Tab");
    ASSERT_EQ(rows.RecordCount(), 2);
    EXPECT_EQ(rows.CurrentRecord(), 1);
    EXPECT_EQ(rows.CurrentColumn(), 0);
    form.Key("F2");
    EXPECT_EQ(rows.ValueAt("KOD", 1), "K1");
    form.Key("Tab");
    form.Type("7");
    form.Key("Shift+Tab");
    EXPECT_EQ(rows.TextAt("TUTAR", 1), "7,00");
    EXPECT_EQ(rows.CurrentColumn(), 0);
    form.Key("Shift+Tab");
    EXPECT_EQ(rows.CurrentRecord(), 0);
    EXPECT_EQ(rows.CurrentColumn(), 1);
    EXPECT_TRUE(messages.unclaimed.isEmpty());
}

TEST_F(Table, ACellThatItsRowRefusesIsPassedOverByTabAndFilledByNoButton)
{
    TestWindow form;
    TableView& rows = form.Add<TableView>("Rows");
    rows.SetColumns({
        TableColumn("TUR", "Tür").Editable(),
        TableColumn("KOD", "Kod").Button({"...", [&rows](int record) { rows.SetValueAt("KOD", record, "K1"); }}),
        TableColumn("TUTAR", "Tutar", ndstTutar).Editable(),
    });
    rows.AppendRecord({"A", "", 5});
    rows.AppendRecord({"B", "", 6});
    // A row of kind "A" takes no code, as a declaration's row of one kind leaves some of its cells out.
    rows.OnCanEdit += [&rows](int column, int record, bool& allowed) {
        allowed = allowed && !(column == 1 && rows.ValueAt("TUR", record) == "A");
    };
    rows.TabMovesOn = true;
    Form{rows}.AttachTo(form);
    form.show();
    rows.SetFocus();
    rows.SetCurrentCell("TUR", 0);
    form.Key("Tab");
    EXPECT_EQ(rows.CurrentColumn(), 2);
    rows.SetCurrentCell("TUR", 1);
    form.Key("Tab");
    EXPECT_EQ(rows.CurrentColumn(), 1);
    form.Key("Shift+Tab");
    form.Key("Shift+Tab");
    EXPECT_EQ(rows.CurrentRecord(), 0);
    EXPECT_EQ(rows.CurrentColumn(), 2);
    form.Key("Shift+Tab");
    EXPECT_EQ(rows.CurrentColumn(), 0);
    rows.ClickCellButton("KOD", 0);
    form.Key("F2");
    EXPECT_EQ(rows.ValueAt("KOD", 0), Variant(""));
    rows.ClickCellButton("KOD", 1);
    EXPECT_EQ(rows.ValueAt("KOD", 1), Variant("K1"));
    EXPECT_TRUE(messages.unclaimed.isEmpty());
}

TEST_F(Table, ARowTheKeyboardAddedAndLeftEmptyGoesWithTheFocus)
{
    grid.AllowAppend = true;
    grid.TabMovesOn = true;
    grid.SetCurrentCell("SEC", 3);
    window.Key("Tab");
    EXPECT_EQ(grid.RecordCount(), 5);
    EXPECT_TRUE(window.MoveFocusTo(after));
    EXPECT_EQ(grid.RecordCount(), 4);
    // One that was typed into stays.
    grid.SetFocus();
    grid.SetCurrentRecord(3);
    window.Key("Down");
    window.Type("Ayva");
    window.Key("Enter");
    EXPECT_TRUE(window.MoveFocusTo(after));
    EXPECT_EQ(grid.RecordCount(), 5);
    EXPECT_EQ(grid.ValueAt("AD", 4), "Ayva");
}

TEST_F(Table, ARefusedValueHoldsTheEditorAndTheFocus)
{
    grid.OnValidate += [](int, int, Variant& value) {
        if (value == Variant(13))
            RaiseWarning("Uğursuz");
    };
    grid.SetCurrentCell("TARIH", 0);
    window.Type("31.02.2025");
    window.Key("Enter");
    EXPECT_TRUE(messages.Told("Tarih alanına \"31.02.2025\" değeri girilemez."));
    Click(grid.CellRect("AD", 2).center());
    EXPECT_TRUE(messages.Told("Tarih alanına \"31.02.2025\" değeri girilemez."));
    EXPECT_THROW(window.MoveFocusTo(after), EKovrelWarning);
    EXPECT_EQ(window.ActiveName(), "Grid");
    window.Key("Escape");
    EXPECT_EQ(grid.Text(), "01.03.2025");

    grid.SetCurrentColumn("TUTAR");
    window.Type("13");
    window.Key("Enter");
    EXPECT_TRUE(messages.Told("Uğursuz"));
    window.Type("0");
    EXPECT_TRUE(window.MoveFocusTo(after));
    EXPECT_EQ(grid.ValueAt("TUTAR", 0), 130);
}

TEST_F(Table, TheMouseTicksBoxesAndPressesButtons)
{
    QList<int> entered;
    grid.OnFocusRowChanged += [&](int, int record) { entered << record; };
    grid.OnCanEdit += [](int, int record, bool& allowed) { allowed = record != 2; };
    Click(grid.CellRect("SEC", 1).center());
    Click(grid.CellRect("SEC", 2).center());
    EXPECT_EQ(grid.CheckedRecords("SEC"), (std::vector{0, 1}));
    Click(grid.CellRect("AD", 3).bottomRight() - QPoint(4, 4));
    EXPECT_EQ(pressed, 3);
    EXPECT_EQ(entered, (QList{1, 2, 3}));
}

TEST_F(Table, PastesWhatItCopied)
{
    grid.AllowAppend = grid.AllowDelete = true;
    window.Key("Ctrl+C");
    EXPECT_EQ(QApplication::clipboard()->text(), "Zeytin");
    window.Key("Shift+Down");
    window.Key("Ctrl+C");
    grid.SetCurrentCell("AD", 3);
    window.Key("Ctrl+V");
    EXPECT_EQ(Shown(grid, {"AD", "TUTAR"}), "Zeytin|1.234,50; çay|20,00; Irmak|100,00; Zeytin|1.234,50; çay|20,00");
    grid.SelectRecord(0);
    window.Key("Ctrl+Delete");
    EXPECT_EQ(Shown(grid, {"AD"}), "çay; Irmak; Zeytin");
}

// The ticks of a workbook in Turkish come as its words of truth.
TEST_F(Table, PastesTheTicksOfAWorkbook)
{
    grid.SetCurrentCell("SEC", 0);
    QApplication::clipboard()->setText("YANLIŞ\nDOĞRU\nEvet\n");
    window.Key("Ctrl+V");
    EXPECT_EQ(Shown(grid, {"SEC"}), "Hayır; Evet; Evet; Hayır");
}

// A table whose own button adds and fills its rows takes the keys' and the paste's rows from it, at its end, and
// none where the button adds none.
TEST_F(Table, TheKeysAndThePasteAddTheRowsThatTheOwnerAdds)
{
    grid.AllowAppend = true;
    int asked = 0;
    grid.AddRowByUser = [&] {
        if (++asked <= 2)
            grid.AppendRecord({"Yeni", "A"});
    };
    grid.SetCurrentRecord(0);
    window.Key("Insert");
    EXPECT_EQ(Shown(grid, {"AD", "TUR"}), "Zeytin|Satış; çay|Alış; Irmak|Satış; İncir|Alış; Yeni|Alış");
    EXPECT_EQ(grid.CurrentRecord(), 4);
    QApplication::clipboard()->setText("Ayva\nErik\n");
    window.Key("Ctrl+V");
    window.Key("Down");
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(Shown(grid, {"AD"}), "Zeytin; çay; Irmak; İncir; Ayva; Erik");
    EXPECT_EQ(grid.CurrentRecord(), 5);
}

TEST_F(Table, PastesTheCodesAndAmountsThatItsCopyShowsByTheirNames)
{
    // A code that the grid shows by its name, as a list's column does, and an amount typed without its grouping.
    grid.AllowAppend = true;
    grid.OnGetDisplayText += [this](int column, int, QString& text) {
        if (grid.ColumnAt(column).DataField == u"AD" && text == u"çay")
            text = "Kuru çay";
    };
    grid.ChangeColumn("TUTAR")->Pattern = R"(-?\d+(,\d{0,2})?)";
    grid.SetCurrentCell("AD", 0);
    window.Key("Shift+Down");
    window.Key("Ctrl+C");
    // Another program takes the texts as they are shown.
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith("Zeytin\tSatış\t01.03.2025\t1.234,50\t"));
    EXPECT_TRUE(QApplication::clipboard()->text().contains("\nKuru çay\tAlış\t15.01.2025\t20,00\t"));
    grid.SetCurrentCell("AD", 3);
    window.Key("Down");
    window.Key("Ctrl+V");
    EXPECT_EQ(Shown(grid, {"AD", "TUR", "TUTAR"}),
              "Zeytin|Satış|1.234,50; Kuru çay|Alış|20,00; Irmak|Satış|100,00; İncir|Alış|-3,00; "
              "Zeytin|Satış|1.234,50; Kuru çay|Alış|20,00");
    EXPECT_EQ(grid.ValueAt("AD", 5), "çay");
    EXPECT_EQ(grid.ValueAt("TUTAR", 4), 1234.5_d);

    // One cell, so too; a name put there by another program is typed as it stands.
    grid.SetCurrentCell("AD", 1);
    window.Key("Ctrl+C");
    EXPECT_EQ(QApplication::clipboard()->text(), "Kuru çay");
    grid.SetCurrentCell("AD", 2);
    window.Key("Ctrl+V");
    EXPECT_EQ(grid.ValueAt("AD", 2), "çay");
    QApplication::clipboard()->setText("Kuru çay");
    window.Key("Ctrl+V");
    EXPECT_EQ(grid.ValueAt("AD", 2), "Kuru çay");
}

TEST_F(Table, DeletesTheSelectedRowsThatNoHandlerKeeps)
{
    grid.AllowDelete = true;
    grid.OnDeleteRecord += [&](int record) {
        if (QStringList{"Zeytin", "Irmak"}.contains(grid.TextAt("AD", record)))
            throw EKovrelWarning(grid.TextAt("AD", record) + " silinemez.");
    };
    for (const int record : {0, 1, 2, 3})
        grid.SelectRecord(record);
    window.Key("Ctrl+Delete");
    EXPECT_TRUE(messages.Told("Irmak silinemez."));
    // The rows kept are those still selected, so that the user sees which they are.
    EXPECT_EQ(Shown(grid, {"AD"}), "Zeytin; Irmak");
    EXPECT_EQ(grid.SelectedRecords(), (std::vector{0, 1}));
}

// The keyboard opens the menu that the right button opens, at the current cell.
TEST_F(Table, TheMenuKeyAndShiftF10OpenTheMenuAtTheCurrentCell)
{
    grid.SetCurrentRecord(2);
    grid.SetCurrentColumn("TUTAR");
    for (const char* key : {"Menu", "Shift+F10"}) {
        window.Key(key);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu) << key;
        EXPECT_TRUE(std::ranges::any_of(menu->actions(),
                                        [](const QAction* item) { return item->objectName() == "mnAutosizeColumns"; }));
        EXPECT_EQ(menu->pos(), grid.mapToGlobal(grid.CellRect("TUTAR", 2).bottomLeft())) << key;
        menu->close();
    }
}

/// Room asked for in the indicator column stays there, however short the captions shown.
TEST_F(Table, KeepsTheIndicatorAsWideAsAsked)
{
    const int before = grid.IndicatorWidth();
    grid.SetIndicatorRoom("99999");
    EXPECT_GE(grid.IndicatorWidth(), grid.fontMetrics().horizontalAdvance("99999"));
    EXPECT_GT(grid.IndicatorWidth(), before);
}

// At 125 % and 150 %, as laptops are often set, each line between the rows and the columns is one device pixel thick,
// as at 100 %, rather than one or two by turns; the indicator's too, on the same pixels as the body's.
TEST_F(Table, DrawsEachLineOnePixelThickAtAnyScale)
{
    for (int record = 0; record < 12; ++record)
        grid.AppendRecord({"Erik", "A", QDate(2025, 2, 1), 5});
    QCoreApplication::processEvents();
    // The lengths of the runs of line-coloured pixels, from `from` in steps of `step`, as long as `length`.
    const auto runs = [](const QImage& image, QPoint from, QPoint step, int length) {
        std::vector<int> found;
        int run = 0;
        for (QPoint at = from; length-- > 0; at += step) {
            const bool line = image.pixelColor(at).lightness() < 225;
            if (!line && run > 0)
                found.push_back(std::exchange(run, 0));
            run += line;
        }
        return found;
    };
    // Down the empty left side of the amounts, which stand on the right, over the rows in sight below the current one;
    // along the top of a row, over the columns that hold only text.
    const QRect down = grid.CellRect("TUTAR", 1).united(grid.CellRect("TUTAR", 7));
    const QRect along = grid.CellRect("TUR", 1).united(grid.CellRect("TUTAR", 1));
    for (const qreal scale : {1.0, 1.25, 1.5}) {
        SCOPED_TRACE(scale);
        QImage image((QSizeF(grid.size()) * scale).toSize(), QImage::Format_RGB32);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::white);
        grid.render(&image);
        const auto device = [scale](QPoint point) { return (QPointF(point) * scale).toPoint(); };
        const std::vector<int> rows =
            runs(image, device(down.topLeft() + QPoint(3, 2)), {0, 1}, int(down.height() * scale));
        const std::vector<int> columns =
            runs(image, device(along.topLeft() + QPoint(1, 1)), {1, 0}, int((along.width() - 2) * scale));
        const auto thin = [](const std::vector<int>& lines) { return std::ranges::count(lines, 1); };
        EXPECT_GE(rows.size(), 6U);
        EXPECT_EQ(thin(rows), rows.size()) << testing::PrintToString(rows);
        EXPECT_EQ(columns, std::vector<int>(2, 1));

        // The indicator's lines lie on the device pixels of the body's, and its edge is as thin.
        const auto lines = [&image](QPoint from, int length) {
            std::vector<int> found;
            for (int y = from.y(); y < from.y() + length; ++y)
                if (image.pixelColor(from.x(), y).lightness() < 225)
                    found.push_back(y);
            return found;
        };
        const QPoint body = device(down.topLeft() + QPoint(3, 2));
        const QPoint indicator(device({3, 0}).x(), body.y());
        EXPECT_EQ(lines(indicator, int(down.height() * scale)), lines(body, int(down.height() * scale)));
        const QPoint edge = device(QPoint(grid.IndicatorWidth() - 3, down.center().y()));
        EXPECT_EQ(runs(image, edge, {1, 0}, int(5 * scale)), std::vector<int>{1});
    }
}

TEST(TypedTable, CellsTakeTheirColumnsTypeAndRefuseWhatCannotBeIt)
{
    TableModel table;
    table.SetColumns({
        TableColumn("AD", "Ad").Holding(Variant::Type::Text),
        TableColumn("ADET", "Adet").Holding(Variant::Type::Integer),
        TableColumn("TUTAR", "Tutar").Holding(Variant::Type::Decimal),
        TableColumn("TARIH", "Tarih").Holding(Variant::Type::DateTime),
        TableColumn("VAR", "Var").Holding(Variant::Type::Bool),
    });
    table.AppendRecord({12, "7", 180.5, "31.12.2025", "E"});
    EXPECT_EQ(table.ValueAt(0, 0).GetType(), Variant::Type::Text);
    EXPECT_EQ(table.ValueAt(1, 0).GetType(), Variant::Type::Integer);
    EXPECT_EQ(table.ValueAt(2, 0), Variant(180.5_d));
    EXPECT_EQ(table.ValueAt(2, 0).GetType(), Variant::Type::Decimal);
    EXPECT_EQ(table.ValueAt(3, 0).AsDate(), QDate(2025, 12, 31));
    EXPECT_EQ(table.ValueAt(4, 0), Variant(true));

    // Null and, outside text, an empty text leave the cell empty; an empty text stays one in a text column.
    table.AppendRecord({QString(), "", Variant(), "", Variant()});
    EXPECT_EQ(table.ValueAt(0, 1), Variant(QString()));
    for (int column = 1; column < 5; ++column)
        EXPECT_TRUE(table.ValueAt(column, 1).IsNull()) << column;

    EXPECT_THROW(table.SetValueAt("ADET", 0, "yedi"), EConvertError);
    EXPECT_EQ(table.ValueAt("ADET", 0), 7);
    table.EditCell("TUTAR", 1, table.FormatOf("TUTAR").Parse("1.234,5"));
    EXPECT_EQ(table.ValueAt("TUTAR", 1), Variant(1234.5_d));
}

TEST(TypedTable, ARefusedValueIsToldWithTheTitleOfItsColumn)
{
    TableModel table;
    table.SetColumns({
        TableColumn("ADET", "Adet").As(CellType::Integer).Editable(),
        TableColumn("VADE", "Vade\nTarihi:").As(CellType::Date).Editable(),
        TableColumn("TUR", "Tür").Choices({{"A", "Alış"}}).Editable(),
        TableColumn("KOD", "").As(CellType::Integer).Editable(),
        TableColumn("TUTAR", "Tutar", ndstTutar).Editable(),
    });
    const struct {
        QString column;
        QString typed;
        QString told;
    } cases[] = {
        {"ADET", "1,5", "Adet alanına \"1,5\" değeri girilemez. Bir tam sayı yazın."},
        {"VADE", "31.02.2025",
         "Vade Tarihi alanına \"31.02.2025\" değeri girilemez. Tarihi gün.ay.yıl biçiminde yazın."},
        {"TUR", "Satış", "Tür alanına \"Satış\" değeri girilemez. Listedeki değerlerden birini seçin."},
        // A column without a title has nothing to be named by.
        {"KOD", "abc", "Geçersiz değer: \"abc\". Bir tam sayı yazın."},
        // As a workbook of another language copies its amounts: neither is 12.345,00 or 1,23.
        {"TUTAR", "1234.5",
         "Tutar alanına \"1234.5\" değeri girilemez. Ondalıkları virgülle ayırın; nokta yalnız binlik basamaklarını "
         "ayırır."},
        {"TUTAR", "1,234.50",
         "Tutar alanına \"1,234.50\" değeri girilemez. Ondalıkları virgülle ayırın; nokta yalnız binlik basamaklarını "
         "ayırır."},
        {"ADET", "1.5",
         "Adet alanına \"1.5\" değeri girilemez. Ondalıkları virgülle ayırın; nokta yalnız binlik "
         "basamaklarını ayırır."},
    };
    for (const auto& refused : cases) {
        try {
            table.FormatOf(refused.column).Parse(refused.typed);
            ADD_FAILURE() << refused.column.toStdString() << " took " << refused.typed.toStdString();
        } catch (const EKovrelWarning& warning) {
            EXPECT_EQ(warning.Message, refused.told);
        }
    }
}

TEST(TypedTable, RecordChangedFollowsCodeAndUserAndWaitsForAHold)
{
    TableModel table;
    table.SetColumns({TableColumn("MATRAH", "Matrah").Holding(Variant::Type::Decimal).Editable(),
                      TableColumn("VERGI", "Vergi").Holding(Variant::Type::Decimal)});
    QStringList told;
    table.OnRecordChanged += [&](int column, int record) {
        told << QString("%1/%2").arg(column).arg(record);
        // A rule that writes a cell of its row is told of that too, and comes to rest once nothing changes.
        if (column == 0)
            table.SetValueAt(1, record, table.ValueAt(0, record).AsDecimal() * 18 / 100);
    };
    table.SetValueAt("MATRAH", 2, 1000);
    EXPECT_EQ(told, (QStringList{"0/2", "1/2"}));
    EXPECT_EQ(table.ValueAt("VERGI", 2), Variant(180));
    table.SetValueAt("MATRAH", 2, "1000");
    table.EditCell("MATRAH", 0, 50);
    EXPECT_EQ(told, (QStringList{"0/2", "1/2", "0/0", "1/0"}));

    told.clear();
    {
        const RecordChangeHold hold(table);
        const RecordChangeHold nested(table);
        for (int record = 0; record < 3; ++record)
            table.AppendRecord({10, 1});
    }
    EXPECT_EQ(told, (QStringList{"-1/-1"}));
    table.RemoveRecord(1);
    EXPECT_EQ(told, (QStringList{"-1/-1", "-1/1"}));
    {
        const RecordChangeHold quiet(table);
        table.SetValueAt("VERGI", 0, table.ValueAt("VERGI", 0));
    }
    EXPECT_EQ(told, (QStringList{"-1/-1", "-1/1"}));
}

TEST(BoundTable, EditsReachTheListAndTheDataSet)
{
    struct Line {
        QString code;
        Decimal amount;
    };
    std::vector<Line> lines = {{"100", 5}, {"320", 7}};
    TableModel table;
    BindList(table, lines,
             {{&Line::code, {"KOD", "Kod"}},
              {&Line::amount, TableColumn("TUTAR", "Tutar", ndstTutar).Editable()},
              {[](const Line& line) { return line.amount * 2; }, {"IKI", "İki katı"}}});
    table.EditCell("TUTAR", 1, 1.25_d);
    table.RemoveRecord(0);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0].amount, 1.25_d);
    EXPECT_EQ(Shown(table, {"KOD", "IKI"}), "320|2,5");

    TMemoryDataSet rates({{"TUTAR", ftFloat}});
    rates.Open();
    rates.AppendRecord({18});
    BindDataSet(table, rates);
    table.EditCell("TUTAR", 0, 20);
    rates.BeforePost += [] { Abort(); };
    EXPECT_THROW(table.EditCell("TUTAR", 0, 99), EAbort);
    EXPECT_EQ(rates["TUTAR"].Value(), 20);
}

TEST(TableTitles, AViewThatWrapsTitlesBreaksThemBetweenWordsIntoANarrowerColumn)
{
    TestWindow window;
    TableView& plain = window.Add<TableView>("Plain");
    TableView& wrapped = window.Add<TableView>("Wrapped");
    wrapped.WrapTitles = true;
    const QString title = "Ulusal Güvenlik Kuruluşu Tarafından Onaylanan İstisna Belgesinin Sayısı";
    const QString word = "Karşılaştırılabilirlik-belgelerinin-tamamı";
    for (TableView* view : {&plain, &wrapped}) {
        view->SetColumns({TableColumn("SAYI", title).Editable(), TableColumn("KELIME", word).Editable(),
                          TableColumn("TUTAR", "Tutar", ndstTutar).Editable()});
    }
    Form{plain, wrapped}.AttachTo(window);
    window.resize(1400, 400);
    window.show();
    EXPECT_GT(wrapped.TitleRect("SAYI").height(), plain.TitleRect("SAYI").height());
    EXPECT_LT(wrapped.ColumnWidth("SAYI"), plain.ColumnWidth("SAYI") * 2 / 3);
    // A word longer than the room is not cut.
    EXPECT_EQ(wrapped.ColumnWidth("KELIME"), plain.ColumnWidth("KELIME"));
}

TEST(TableFit, AGridThatFitsItsWidthNarrowsColumnsOfLongTitlesAndKeepsTheirCellsWhole)
{
    TestWindow window;
    TableView& wrapped = window.Add<TableView>("Wrapped");
    TableView& fitted = window.Add<TableView>("Fitted");
    const QString shortValue = "B-17";
    const QString longValue = "Dosya 2025/000123";
    for (TableView* view : {&wrapped, &fitted}) {
        view->ColumnAutoWidth = view->WrapTitles = true;
        view->FitToWidth = view == &fitted;
        std::vector<TableColumn> columns;
        for (int index = 0; index < 6; ++index) {
            columns.push_back(TableColumn(QString("C%1").arg(index),
                                          "Sorumlu Sıfatıyla Ödenen Kdv'nin Vergilendirme Dönemi(YYYY/AA-YYYY/AA) " +
                                              QString::number(index))
                                  .Editable()
                                  .Button({"P", [](int) {}})
                                  .Button({"V", [](int) {}}));
        }
        view->SetColumns(columns);
        view->AppendRecord({shortValue, longValue, "", "", "", ""});
    }
    Form{wrapped, fitted}.AttachTo(window);
    window.resize(800, 500);
    window.show();
    QApplication::processEvents();
    const auto total = [](const TableView& view) {
        int width = 0;
        for (int index = 0; index < 6; ++index)
            width += view.ColumnWidth(QString("C%1").arg(index));
        return width;
    };
    // Titles broken at the usual room leave the columns wider than the grid; fitted, they stand within it.
    EXPECT_GT(total(wrapped), fitted.width());
    EXPECT_LE(total(fitted), fitted.width());
    // The cells keep room for what they hold beside both buttons, a long value too.
    const QFontMetrics metrics = fitted.fontMetrics();
    for (const auto& [column, value] : {std::pair{"C0", shortValue}, {"C1", longValue}})
        EXPECT_GT(fitted.ColumnWidth(column), metrics.horizontalAdvance(value) + 2 * metrics.horizontalAdvance("V"));
    EXPECT_GT(fitted.ColumnWidth("C1"), fitted.ColumnWidth("C2"));
    // Its titles take more lines, but none is cut: the title of a narrowed column is as high as its lines.
    EXPECT_GT(fitted.TitleRect("C2").height(), wrapped.TitleRect("C2").height());
}

TEST(TableFit, AGridThatFitsItsWidthCutsLongNamesOnlyAsFarAsItsAmountsNeedRoom)
{
    TestWindow window;
    TableView& narrow = window.Add<TableView>("Narrow");
    TableView& wide = window.Add<TableView>("Wide");
    TableView& whole = window.Add<TableView>("Whole");
    const QString kind = "KDV Hesaplayarak Bildirimde Bulunması Gerekenler";
    const QString name = "Gazete, Dergi ve Benzeri Periyodik Yayınlar";
    for (TableView* view : {&narrow, &wide, &whole}) {
        view->ColumnAutoWidth = view->WrapTitles = view->FitToWidth = true;
        TableColumn chosen = TableColumn("TUR", "Bildirim Türü").Editable().Button({"P", [](int) {}});
        chosen.WholeTexts = view == &whole;
        std::vector<TableColumn> columns{chosen,
                                         TableColumn("ISLEM", "İşlem Türü").Editable().Button({"P", [](int) {}})};
        for (int index = 0; index < 6; ++index)
            columns.push_back(
                TableColumn(QString("T%1").arg(index), QString("Matrahtan Düşülecek Tutar %1").arg(index), ndstTutar)
                    .Editable()
                    .Button({"P", [](int) {}}));
        view->SetColumns(columns);
        view->AppendRecord({kind, name, "100,03", "0,12", "83,36", "20", "16,67", "1.234.567,89"});
    }
    Form{narrow, wide, whole}.AttachTo(window);
    window.resize(1900, 700);
    window.show();
    narrow.setFixedWidth(1000);
    whole.setFixedWidth(1000);
    QApplication::processEvents();
    const auto total = [](const TableView& view) {
        int width = view.ColumnWidth("TUR") + view.ColumnWidth("ISLEM");
        for (int index = 0; index < 6; ++index)
            width += view.ColumnWidth(QString("T%1").arg(index));
        return width;
    };
    // The amounts stay in sight beside the names, whole; the names give up what the grid lacks, and no more.
    EXPECT_LE(total(narrow), narrow.width());
    const QFontMetrics metrics = narrow.fontMetrics();
    EXPECT_GT(narrow.ColumnWidth("T5"), metrics.horizontalAdvance("1.234.567,89"));
    EXPECT_LT(narrow.ColumnWidth("TUR"), metrics.horizontalAdvance(kind));
    EXPECT_GT(narrow.ColumnWidth("TUR"), metrics.horizontalAdvance("KDV Hesaplayarak"));
    EXPECT_GT(total(narrow), narrow.width() - 10 * metrics.averageCharWidth());
    // With room enough each name is whole.
    EXPECT_GT(wide.ColumnWidth("TUR"), metrics.horizontalAdvance(kind));
    EXPECT_GT(wide.ColumnWidth("ISLEM"), metrics.horizontalAdvance(name));
    // A column of names chosen by whole gives last: the other long names give first, the amounts still in sight.
    EXPECT_LE(total(whole), whole.width());
    EXPECT_GT(whole.ColumnWidth("TUR"), narrow.ColumnWidth("TUR"));
    EXPECT_LT(whole.ColumnWidth("ISLEM"), narrow.ColumnWidth("ISLEM"));
    EXPECT_GT(whole.ColumnWidth("T5"), metrics.horizontalAdvance("1.234.567,89"));
}

TEST(TableFit, AGridThatSharesItsWidthGivesAnEmptyTextColumnUnderAShortTitleRoomForWords)
{
    TestWindow window;
    TableView& grid = window.Add<TableView>("Grid");
    grid.ColumnAutoWidth = true;
    grid.SetColumns({TableColumn("NO", "No").Editable(), TableColumn("SIRA", "Sıra", ndstTutar).Editable(),
                     TableColumn("TUTAR", "İçerdiği Belli Para Tutarının Toplamı", ndstTutar).Editable(),
                     TableColumn("TARIH", "Düzenleme Tarihi ve Saati").As(CellType::Date).Editable()});
    Form{grid}.AttachTo(window);
    window.resize(640, 300);
    window.show();
    QApplication::processEvents();
    const int character = grid.fontMetrics().averageCharWidth();
    EXPECT_GT(grid.ColumnWidth("NO"), 12 * character);
    // A number stays as narrow as its title, and the columns still fill the grid without running past it.
    EXPECT_LT(grid.ColumnWidth("SIRA"), grid.ColumnWidth("NO"));
    int total = 0;
    for (const QString& field : {"NO", "SIRA", "TUTAR", "TARIH"})
        total += grid.ColumnWidth(field);
    EXPECT_LE(total, grid.width());
    EXPECT_GT(total, grid.width() - 10 * character);
}

TEST(TableFit, ASampleSpreadOverAllRowsMeetsAWideTextFarDown)
{
    TestWindow window;
    TableView& grid = window.Add<TableView>("Grid");
    grid.SetColumns({TableColumn("AD", "Ad"), TableColumn("NO", "No")});
    for (int row = 0; row < 10000; ++row)
        grid.AppendRecord({row == 7000 ? "Gayrimenkul Yatırım Ortaklığı Anonim Şirketi" : "Kısa", row});
    Form{grid}.AttachTo(window);
    window.resize(200, 300);
    window.show();
    grid.ApplyBestFit();
    const int fromTheFirstRows = grid.ColumnWidth("AD");
    grid.ApplyBestFitFromSample(100);
    EXPECT_GT(grid.ColumnWidth("AD"), fromTheFirstRows + 100);
}

/// A status column that is frozen stays at the left, where the mouse finds it, while the others scroll beneath it;
/// a cell that comes into sight comes beside it, not under it.
TEST(FrozenColumns, TheFirstStaysInSightAsTheOthersScroll)
{
    TestWindow window;
    TableView& grid = window.Add<TableView>("Grid");
    std::vector<TableColumn> columns{TableColumn("DURUM", "Durum", 150)};
    for (int column = 1; column <= 12; ++column)
        columns.push_back(TableColumn(QString("K%1").arg(column), QString("Kolon %1").arg(column), 100));
    grid.SetColumns(std::move(columns));
    for (int row = 0; row < 3; ++row)
        grid.AppendRecord({QString("Hazır %1").arg(row)});
    grid.SetFrozenColumns(1);
    Form{grid}.AttachTo(window);
    window.resize(500, 300);
    window.show();
    QCoreApplication::processEvents();
    const QRect status = grid.CellRect("DURUM", 1);

    grid.SetCurrentCell("K12", 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.CellRect("DURUM", 1), status);
    EXPECT_GE(grid.CellRect("K12", 1).right(), status.right());
    EXPECT_LE(grid.CellRect("K12", 1).right(), grid.width());

    // Back to the column next to it: it comes out from beneath the frozen one.
    grid.SetCurrentCell("K1", 1);
    QCoreApplication::processEvents();
    EXPECT_GE(grid.CellRect("K1", 1).left(), status.right());
    grid.SetCurrentCell("K12", 2);
    QWidget* cells = grid.findChild<QTableView*>()->viewport();
    QTest::mouseClick(cells, Qt::LeftButton, {}, cells->mapFrom(&grid, status.center()));
    EXPECT_EQ(grid.CurrentRecord(), 1);
    EXPECT_EQ(grid.CurrentColumn(), 0);
    EXPECT_EQ(grid.CellRect("DURUM", 1), status);
    EXPECT_LT(grid.CellRect("K1", 1).left(), status.right()) << "a click on the frozen cell scrolls nothing";
    // Home goes to the frozen cell, and brings the others back to their start.
    grid.SetCurrentCell("K12", 1);
    PressKey(grid, "Home");
    EXPECT_EQ(grid.CurrentColumn(), 0);
    EXPECT_EQ(grid.CellRect("K1", 1).left(), status.right() + 1);
}

} // namespace
} // namespace tavelmor
