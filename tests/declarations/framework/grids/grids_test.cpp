/*
 * Checks a declaration's grids from single cell values up to whole rows and their totals. The
 * first tests work on a bare TableModel; most later ones share a fixture that puts a
 * DeclarationGrid over a TableView, with a row description, lookup tables and fake cell
 * parameters. A value typed, picked or fetched into a cell sets off the row's rules, and the
 * results go on to the sums, which the fixture keeps by target name. Tests that change the row
 * description do so before they build the grid. The last test covers totals that follow their
 * columns across the screen.
 */
#include "declarations/framework/grids/cell_parameters.h"
#include "declarations/framework/grids/column_totals.h"
#include "declarations/framework/grids/declaration_grid.h"
#include "declarations/framework/grids/grid_column_kinds.h"
#include "declarations/framework/grids/grid_default_rows.h"
#include "declarations/framework/grids/grid_queries.h"
#include "declarations/framework/grids/grid_values.h"
#include "declarations/framework/lookup_table.h"
#include "declarations/lookups/shared_lookups.h"
#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/table/table_view.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/label.h"
#include "support/account_lookup.h"
#include "support/message_log.h"
#include "support/printers.h"
#include "support/test_window.h"
#include "ui/forms/base_form.h"
#include "ui/forms/form_extensions.h"
#include "ui/forms/kov_form.h"
#include "ui/grid/cell_value_types.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace tavelmor {
namespace {

/// A grid with one column of each value type, and one without a type.
void EveryType(TableModel& grid)
{
    // The tests address these columns by position, 0 to 5, so a change of order here has to be
    // made in their defaults and cases too.
    grid.SetColumns({TypedColumn("S", "S", "String"), TypedColumn("I", "I", "Integer"), TypedColumn("F", "F", "Float"),
                     TypedColumn("D", "D", "DateTime"), TypedColumn("B", "B", "Boolean"), TableColumn("X", "X")});
    grid.AppendRecord();
}

TEST(GridValues, EmptyCellsReadAsTheirTypesDefaultAndCountAsEnteredByType)
{
    TableModel grid;
    EveryType(grid);
    // In column order. An empty DateTime cell reads as an empty text, not as a null; the null
    // Variant is left to the column without a type.
    const std::vector<Variant> defaults = {QString(), 0, 0, QString(), false, Variant()};
    for (int column = 0; column < grid.ColumnCount(); ++column) {
        EXPECT_EQ(GetGridValue(grid, 0, column), defaults[column]) << column;
        // The type is compared on its own, so that the check does not rest on how values of
        // different kinds compare.
        EXPECT_EQ(GetGridValue(grid, 0, column).GetType(), defaults[column].GetType()) << column;
        EXPECT_FALSE(IsGridValueFilled(grid, 0, column)) << column;
    }

    struct Case {
        int column;
        Variant value;
        bool filled;
    };
    // A blank is a filled text, and a 0 or a false that was set is filled too. For dates the empty
    // value is 30.12.1899, day zero of Delphi's date count; one day later already counts as
    // entered.
    for (const auto& [column, value, filled] : std::vector<Case>{
             {0, "", false},
             {0, " ", true},
             {1, 0, true},
             {2, 0, true},
             {3, QDate(1899, 12, 30), false},
             {3, QDate(1899, 12, 31), true},
             {4, false, true},
             {5, "kod", true},
         }) {
        SetGridValue(grid, 0, column, value);
        EXPECT_EQ(IsGridValueFilled(grid, 0, column), filled) << column << " " << value;
        // A value is given back as it is held, whatever the column's type.
        EXPECT_EQ(GetGridValue(grid, 0, column), grid.ValueAt(column, 0)) << column;
    }
    // A null written over a text brings the column's default back, so the cell reads as an empty
    // text again.
    SetGridValue(grid, 0, 0, Variant());
    EXPECT_EQ(GetGridValue(grid, 0, 0), Variant(QString()));
    // A text that is no number is refused before it reaches the cell, which still reads as 0.
    EXPECT_THROW(SetGridValue(grid, 0, 2, "yüz"), EConvertError);
    EXPECT_EQ(GetGridValue(grid, 0, 2), 0);
}

TEST(GridQueries, SumsCompareAndFindOverTheRecords)
{
    TableModel grid;
    grid.SetColumns({TypedColumn("KOD", "Kod", "String"), TypedColumn("TUR", "Tür", "Integer"),
                     TypedColumn("TUTAR", "Tutar", "Float"), TypedColumn("SINIR", "Sınır", "Float")});
    grid.AppendRecord({"A", 1, 100, 50});
    grid.AppendRecord({"B", 2, -40, 0});
    grid.AppendRecord({"A", 1, 10, 10});
    // A plain sum would be 100 - 40 + 10 = 70. The negative amount is left out, which gives 110.
    // For the same reason the filter on B, whose one amount is -40, gives 0.
    EXPECT_EQ(CalculateSummuryOfColumn(grid, 2), 110);
    EXPECT_EQ(CalculateSummuryOfColumnByFilter(grid, 2, 1, "1"), 110);
    EXPECT_EQ(CalculateSummuryOfColumnByFilter(grid, 2, 0, "B"), 0);
    // The value looked for is given as text even for an Integer column. Letter case counts: "a"
    // does not find "A".
    EXPECT_TRUE(HasColumnParamValue(grid, 1, "2"));
    EXPECT_FALSE(HasColumnParamValue(grid, 0, "a"));
    // Two records hold A; the first one's amount comes back, as text. A code that is not there
    // gives an empty text.
    EXPECT_EQ(GetColumnValueByParamColValue(grid, 0, "A", 2), "100");
    EXPECT_EQ(GetColumnValueByParamColValue(grid, 0, "C", 2), "");

    // One record that satisfies the comparison is enough: 100 > 50 in the first answers Greater,
    // and 10 = 10 in the third answers Equal, although the other records disagree.
    EXPECT_TRUE(IsCorrectCompareFor2Column(grid, 2, ColumnComparison::Greater, 3));
    EXPECT_TRUE(IsCorrectCompareFor2Column(grid, 2, ColumnComparison::Equal, 3));
    // The first half holds through the second record, where 0 > -40. The whole is false because a
    // column is never less than itself.
    EXPECT_FALSE(IsCorrectCompareFor2Column(grid, 3, ColumnComparison::Greater, 2) &&
                 IsCorrectCompareFor2Column(grid, 3, ColumnComparison::Less, 3));
    // A stands in the first and third records. Once the third becomes C, the codes are unique.
    EXPECT_FALSE(IsValidUniqueColumn(0, grid));
    grid.SetValueAt("KOD", 2, "C");
    EXPECT_TRUE(IsValidUniqueColumn(0, grid));

    EXPECT_FALSE(IsTableEmpty(grid));
    // A single empty text among the filled cells is enough here.
    grid.SetValueAt("KOD", 1, "");
    EXPECT_TRUE(HasEmptyColumn(grid));
    // Without records a comparison finds nothing to satisfy it and is false, while uniqueness has
    // nothing to break it and holds.
    grid.ClearRecords();
    EXPECT_TRUE(IsTableEmpty(grid));
    EXPECT_FALSE(IsCorrectCompareFor2Column(grid, 2, ColumnComparison::Equal, 3));
    EXPECT_TRUE(IsValidUniqueColumn(0, grid));
}

TEST(GridQueries, CompareATextThatReadsAsANumberOrADateByItsValue)
{
    TableModel grid;
    grid.SetColumns({TypedColumn("METIN", "Metin", "String"), TypedColumn("TUTAR", "Tutar", "Float"),
                     TypedColumn("TARIH", "Tarih", "DateTime")});
    // Texts are read the Turkish way: in "1.250,5" the point groups thousands and the comma starts
    // the decimals, which makes 1250.5. Blanks around " 9 " are ignored, and 9 is less than 10 by
    // value although "9" sorts after "10" as text.
    const struct {
        Variant text, amount, date;
        bool greater, equal, less; // the text against the amount, or against the date where one is given
    } cases[] = {
        {"100", 50, {}, true, false, false},
        {"1.250,5", 1250.5, {}, false, true, false},
        {" 9 ", 10, {}, false, false, true},
        {"15.03.2025", {}, QDate(2025, 3, 14), true, false, false},
        {"14.03.2025", {}, QDate(2025, 3, 14), false, true, false},
        // What reads as no number keeps the order of the kinds: a text after every number.
        {"abc", 50, {}, true, false, false},
    };
    for (const auto& c : cases) {
        grid.ClearRecords();
        grid.AppendRecord({c.text, c.amount, c.date});
        // Column 1 is the amount and column 2 the date; a case fills one of them and leaves the
        // other null.
        const int other = c.date.IsNull() ? 1 : 2;
        EXPECT_EQ(IsCorrectCompareFor2Column(grid, 0, ColumnComparison::Greater, other), c.greater) << c.text;
        EXPECT_EQ(IsCorrectCompareFor2Column(grid, 0, ColumnComparison::Equal, other), c.equal) << c.text;
        EXPECT_EQ(IsCorrectCompareFor2Column(grid, 0, ColumnComparison::Less, other), c.less) << c.text;
        // The same comparison the other way round.
        EXPECT_EQ(IsCorrectCompareFor2Column(grid, other, ColumnComparison::Less, 0), c.greater) << c.text;
    }
}

TEST(GridColumnKinds, MasksTakeWhatTheirKindAllowsAndNothingElse)
{
    const NumberDisplay display;
    // Each entry pairs a function that sets up a column with typed texts and whether they are
    // taken. An amount takes up to two decimals after a comma, but no thousands point and no minus
    // sign. The digit kinds refuse a number that is one digit short, and a period needs its months
    // written with two digits.
    const std::vector<std::pair<std::function<void(TableColumn&)>, std::vector<std::pair<QString, bool>>>> kinds = {
        {[&](TableColumn& column) { SetColumnFloat(column, ndstTutar, display); },
         {{"1000", true}, {"1000,5", true}, {"1000,55", true}, {"1000,555", false}, {"1.000", false}, {"-5", false}}},
        {SetColumnInteger, {{"12", true}, {"1,5", false}}},
        {[](TableColumn& column) { SetColumnDigits(column, 4); }, {{"0123", true}, {"123", false}}},
        {SetColumnVKN, {{"0123456789", true}, {"123456789", false}}},
        {SetColumnTCKN, {{"12345678901", true}, {"1234567890", false}}},
        {SetColumnNumericString10, {{"1234567890", true}, {"12345678901", false}, {"12a", false}}},
        {SetColumnDonemAraligi, {{"2025/01-2025/03", true}, {"2025/1-2025/3", false}}},
        {[](TableColumn& column) { SetColumnString(column, 3); }, {{"abc", true}, {"abcd", false}}},
    };
    for (const auto& [make, cases] : kinds) {
        // Each kind gets a new column and model, so that no mask or length is left over from the
        // one before.
        TableColumn column("K", "K");
        make(column);
        TableModel grid;
        grid.SetColumns({column});
        for (const auto& [typed, taken] : cases) {
            bool parsed = true;
            try {
                // A typed text has to pass the column's format before it is stored. A refusal
                // arrives as an EKovrelWarning, caught here so that the remaining cases still run.
                grid.SetValueAt(0, 0, grid.FormatOf(0).Parse(typed));
            } catch (const EKovrelWarning&) {
                parsed = false;
            }
            EXPECT_EQ(parsed, taken) << typed.toStdString();
        }
    }
    // Identity numbers are text, so that a leading zero stays.
    TableColumn vkn("VKN", "VKN");
    SetColumnVKN(vkn);
    TableModel grid;
    grid.SetColumns({vkn});
    grid.SetValueAt(0, 0, grid.FormatOf(0).Parse("0123456789"));
    EXPECT_EQ(grid.ValueAt(0, 0), "0123456789");

    // A period range is a mask only: a length the column had stays.
    TableColumn donem("DONEM", "DONEM");
    // 2025/01-2025/03 is 15 characters long. The length is set before the call, since the point is
    // that the call leaves it alone.
    donem.MaxLength = 15;
    SetColumnDonemAraligi(donem);
    EXPECT_EQ(donem.MaxLength, 15);
}

TEST(GridDefaultRows, TheHighestRowOfEachGridCountsAsANumber)
{
    // A name reads as grid, row and column. In grdA row 10 wins, where a comparison of texts would
    // have put 9 last. The other names add no grid to the result: txtIndirimKDV has no separator,
    // the row of grdC is no number, and grdD gives no row.
    const std::map<QString, int> counts =
        GridDefaultRowCounts({"grdA#9#1", "grdA#10#2", "grdA#2#5", "grdB#3#1", "txtIndirimKDV", "grdC#x#1", "grdD#"});
    EXPECT_EQ(counts, (std::map<QString, int>{{"grdA", 10}, {"grdB", 3}}));
}

/// The parameters of a few cells, as the field parameters would compute them.
class FakeParameters : public CellParameters {
public:
    // Opens nothing and notes the request in `defined`, so that a test can compare the cell, the
    // value type and the kinds offered in one text. The kinds are written in the fixed order of
    // the list below, whatever order a column names them in.
    void DefineCellParameter(const QString& grid, int record, int column, const QString& valueType,
                             ParamTanimTipleri kinds, QWidget*) override
    {
        QStringList offered;
        for (const auto& [kind, name] : {std::pair{TParamTanimTipi::pttSabitDeger, "sabit"},
                                         {TParamTanimTipi::pttScript, "script"},
                                         {TParamTanimTipi::pttHesapKodu, "hesap"},
                                         {TParamTanimTipi::pttSql, "sql"}}) {
            if (kinds.Has(kind))
                offered << name;
        }
        // Records and columns arrive counted from 0, while parameter names count from 1: record 0,
        // column 6 is written as #1#7.
        defined
            << QString("%1#%2#%3 %4 %5").arg(grid).arg(record + 1).arg(column + 1).arg(valueType, offered.join(' '));
    }
    // A cell without an entry in `values` gives nullopt, which keeps "no parameter" apart from a
    // parameter whose value is empty.
    std::optional<QString> CellParameterValue(const QString& grid, int record, int column) override
    {
        const auto found = values.find(QString("%1#%2#%3").arg(grid).arg(record + 1).arg(column + 1));
        return found == values.end() ? std::nullopt : std::optional(found->second);
    }
    QString CellParameterDescription(const QString&, int, int) override { return "açıklama"; }

    // Keyed by grid#row#column, with row and column counted from 1. Tests fill it before they
    // press a value button.
    std::map<QString, QString> values;
    QStringList defined;
};

class DeclarationGridTest : public testing::Test {
protected:
    // Prepares the tables, the row description and the window, but not the DeclarationGrid, so
    // that a test can still change `row` before it calls Make().
    DeclarationGridTest()
    {
        rates.Columns.AddColumn("Kod", ftString, taLeftJustify, 40);
        rates.Columns.AddColumn("Oran", ftString, taLeftJustify, 40);
        // The ratio is text with a decimal comma. The rule of clTevkifat reads it from the Oran
        // field and gets the number 0.4.
        rates.Rows.AddRow("601", {"601", "0,4"});
        vatRates.Columns.AddColumn("Oran", ftString, taLeftJustify, 40);
        for (const char* rate : {"18", "20"})
            vatRates.Rows.AddRow(rate, {rate});

        row.name = "cxgrdtblvwTevUyglnmynIslmlr";
        // The order matters, since parameter names carry the column's number: counted from 1,
        // clMatrah is 2, clKDVOrani 3, clAdet 7 and clTarih 8. clVergi is worked out as clMatrah *
        // clKDVOrani / 100, and clTevkifat comes from the table entry of the code in clTur.
        row.columns = {
            {.name = "clAy", .caption = 5115, .lookup = "ayRehber"},
            {.name = "clMatrah", .kind = ValueKind::Amount, .parameters = kTumParametreler, .sumTarget = "txtMatrah"},
            {.name = "clKDVOrani", .kind = ValueKind::Choice, .lookup = "oranlar", .parameters = kSabitScriptSql},
            {.name = "clVergi",
             .kind = ValueKind::Amount,
             .computed = {.kind = ComputedRule::Percent, .inputs = {"clMatrah", "clKDVOrani"}},
             .sumTarget = "txtVergi"},
            {.name = "clTur", .lookup = "islemTurleri"},
            {.name = "clTevkifat",
             .kind = ValueKind::Rate,
             .computed =
                 {.kind = ComputedRule::LookupField, .inputs = {"clTur"}, .lookup = "islemTurleri", .field = "Oran"}},
            {.name = "clAdet", .kind = ValueKind::Integer, .parameters = {TParamTanimTipi::pttSql}},
            {.name = "clTarih", .kind = ValueKind::Date, .parameters = kSabitScriptSql},
        };
        Form{view}.AttachTo(window);
        window.show();
    }

    // The functions and the pointer handed out here refer to this fixture, so a grid made with
    // them must not outlive it.
    GridServices Services()
    {
        // Answers the three lookup names that the row uses; another name gives nullptr.
        return {.Rehber = [this](const QString& name) -> const TBynRehber* {
                    return name == rehber::AyRehber ? months.get()
                           : name == "islemTurleri" ? &rates
                           : name == "oranlar"      ? &vatRates
                                                    : nullptr;
                },
                .PickFromRehber =
                    [this](const QString& name, const Caption& caption) {
                        // Takes the place of the user's choice: the request is noted and the code
                        // 02 is returned at once, without a list on the screen.
                        picked << name + ": " + caption.Text();
                        return QString("02");
                    },
                .Parameters = &parameters};
    }

    DeclarationGrid& Make()
    {
        grid.emplace(view, row, Services());
        // Attached once the grid exists, so the sums seen by a test are those told after
        // construction.
        grid->OnSum += [this](const QString& target, Decimal sum) { sums[target] = sum; };
        return *grid;
    }

    TestWindow window;
    TableView& view = window.Add<TableView>("Matrah");
    const TBynRehberP months = SharedLookup(rehber::AyRehber);
    TBynRehber rates{"islemTurleri", "İşlem Türleri", 1, 0, 0};
    TBynRehber vatRates{"oranlar", "Oranlar", 0, 0, 0};
    GridRow row;
    FakeParameters parameters;
    // Empty until Make(). It is declared below the view, the tables, the row and the parameters
    // because members are destroyed in reverse order, and so the grid goes before what it works
    // with.
    std::optional<DeclarationGrid> grid;
    // Holds the last sum told for each target. Reading a target with [] adds it when it is
    // missing, so a check that the map is empty has to come before such reads.
    std::map<QString, Decimal> sums;
    QStringList picked;
};

TEST_F(DeclarationGridTest, ALookupColumnTakesOnlyTheCodesOfItsTableAndShowsTheirNames)
{
    DeclarationGrid& annex = Make();
    annex.EnsureRowCount(1);
    try {
        // The code must match as the table writes it: "3" is not completed to "03".
        view.InputCell("clAy", 0, "3");
        ADD_FAILURE() << "3 was taken";
    } catch (const EKovrelWarning& refused) {
        EXPECT_EQ(refused.Source.number, 3200);
    }
    EXPECT_TRUE(view.ValueAt("clAy", 0).IsNull());
    view.InputCell("clAy", 0, "03");
    EXPECT_EQ(view.TextAt("clAy", 0), "Mart");
    // Typing nothing clears the cell and is not refused. An empty code then has no text to show,
    // whereas a code of an unknown lookup still gets one.
    view.InputCell("clAy", 0, "");
    EXPECT_FALSE(annex.RehberGetDisplayText("ayRehber", "").has_value());
    EXPECT_TRUE(annex.RehberGetDisplayText("yokRehber", "03").has_value());

    // The lookup is this column's first button, number 0. The 02 that lands in the cell is the
    // fixture's fixed answer.
    view.ClickCellButton("clAy", 0, 0);
    EXPECT_EQ(view.ValueAt("clAy", 0), "02");
    EXPECT_EQ(picked, QStringList{"ayRehber: Ödeme Şekli Seçimi"});
}

TEST_F(DeclarationGridTest, F2OpensACodesListAndLeavesAParameterCellToTheAccounts)
{
    QStringList accounts;
    // Answers an account lookup with 100 and notes the request in `accounts`, so the test can tell
    // which of the two lookups F2 reached.
    const AnsweredAccountLookup lookup("100", &accounts);
    TKovForm declaration;
    TableView& cells = declaration.Add<TableView>("Matrah");
    // A grid of its own, on a declaration form instead of the fixture's plain window; the
    // services, and so `picked` and `parameters`, are still the fixture's.
    DeclarationGrid annex(cells, row, Services());
    annex.EnsureRowCount(1);
    Form{cells}.AttachTo(declaration);
    declaration.Show();
    cells.SetFocus();

    // The parameter buttons are for the mouse: F2 in an amount that has them is the accounts' lookup, as elsewhere.
    cells.SetCurrentCell("clMatrah", 0);
    PressKey(declaration, "F2");
    EXPECT_EQ(accounts, QStringList{"hesap"});
    EXPECT_TRUE(parameters.defined.isEmpty());
    EXPECT_EQ(cells.ValueAt("clMatrah", 0), Variant(100));

    cells.SetCurrentCell("clAy", 0);
    PressKey(declaration, "F2");
    EXPECT_EQ(picked, QStringList{"ayRehber: Ödeme Şekli Seçimi"});
    // Still the one entry from the amount cell: this F2 went to the code's list and not to the
    // accounts.
    EXPECT_EQ(accounts, QStringList{"hesap"});
    EXPECT_EQ(cells.ValueAt("clAy", 0), "02");
}

TEST_F(DeclarationGridTest, RowRulesAndSumsFollowTheUserCodeAndValueButtons)
{
    DeclarationGrid& annex = Make();
    annex.EnsureRowCount(2);
    view.InputCell("clMatrah", 0, "1000");
    // The percentage needs both of its inputs. While the rate is missing the tax stays null and is
    // not shown as 0.
    EXPECT_TRUE(view.ValueAt("clVergi", 0).IsNull());
    view.InputCell("clKDVOrani", 0, "18");
    // 1000 * 18 / 100 = 180.
    EXPECT_EQ(view.ValueAt("clVergi", 0), Variant(180));

    SetGridValue(view, 1, annex.ColumnIndex("clKDVOrani"), "20");
    // Row 2, column 2 is clMatrah in the second record. Its button 1 fetches the value, where
    // button 0 would define the parameter.
    parameters.values["cxgrdtblvwTevUyglnmynIslmlr#2#2"] = "500";
    view.ClickCellButton("clMatrah", 1, 1);
    // The rate was set by code and the base fetched by a button, yet the rule runs as it does for
    // typing: 500 * 20 / 100 = 100. The sums then take both records: 1000 + 500 = 1500 and 180 +
    // 100 = 280.
    EXPECT_EQ(view.ValueAt("clVergi", 1), Variant(100));
    EXPECT_EQ(sums["txtMatrah"], 1500);
    EXPECT_EQ(sums["txtVergi"], 280);

    // A code's ratio comes from its table, and sets off the rule that reads it.
    view.InputCell("clTur", 0, "601");
    EXPECT_EQ(view.ValueAt("clTevkifat", 0), Variant(0.4_d));

    // One value goes into the column in both records, and each tax follows its own rate: 18 + 20 =
    // 38.
    annex.SutunaDegerAta(annex.ColumnIndex("clMatrah"), 100);
    EXPECT_EQ(view.ValueAt("clVergi", 0), Variant(18));
    EXPECT_EQ(view.ValueAt("clVergi", 1), Variant(20));
    EXPECT_EQ(sums["txtVergi"], 38);
    // Taking records away changes the sums as well: 18 is left after the removal, and 0 rather
    // than an old figure after clearing.
    view.RemoveRecord(1);
    EXPECT_EQ(sums["txtVergi"], 18);
    annex.ClearGridRows();
    EXPECT_EQ(sums["txtVergi"], 0);
}

TEST_F(DeclarationGridTest, DuringASumsHoldRowsAreWorkedOutAtOnceAndTheTotalsOnceAtTheEnd)
{
    DeclarationGrid& annex = Make();
    int totals = 0;
    annex.OnTotals += [&totals] { ++totals; };
    annex.EnsureRowCount(3);
    // Drops whatever adding the records told, so that the hold alone is counted.
    totals = 0;
    {
        const DeclarationGrid::SumsHold hold(annex);
        // Holds may be nested. Both end at the same brace, yet the totals are told once there,
        // when the last of them is gone.
        const DeclarationGrid::SumsHold inner(annex);
        for (int record = 0; record < 3; ++record) {
            parameters.values[QString("cxgrdtblvwTevUyglnmynIslmlr#%1#2").arg(record + 1)] = "100";
            SetGridValue(view, record, annex.ColumnIndex("clKDVOrani"), "20");
            annex.FetchCellParameterValue(annex.ColumnIndex("clMatrah"), record);
            // The row's own rule does not wait for the hold: 100 * 20 / 100 = 20 is there at once.
            // What waits is the sum over the records.
            EXPECT_EQ(view.ValueAt("clVergi", record), Variant(20));
        }
        EXPECT_EQ(totals, 0);
        EXPECT_TRUE(sums.empty());
        // A step that reads the totals has them worked out, and the hold goes on.
        annex.SettleSums();
        EXPECT_EQ(totals, 1);
        EXPECT_EQ(sums["txtVergi"], 60);
        // The first tax becomes 40 at this point, but its sum stays at the settled 3 * 20 = 60
        // until the hold ends.
        SetGridValue(view, 0, annex.ColumnIndex("clMatrah"), 200);
        EXPECT_EQ(sums["txtVergi"], 60);
    }
    // One telling from SettleSums and one from the end of the hold. The sums now include the late
    // change: 200 + 100 + 100 = 400 and 40 + 20 + 20 = 80.
    EXPECT_EQ(totals, 2);
    EXPECT_EQ(sums["txtMatrah"], 400);
    EXPECT_EQ(sums["txtVergi"], 80);
    // A hold in which nothing changed tells nothing.
    {
        const DeclarationGrid::SumsHold idle(annex);
    }
    EXPECT_EQ(totals, 2);
}

TEST_F(DeclarationGridTest, APeriodCellAddsItsSeparatorsAsItsDigitsAreTyped)
{
    // `typing` shapes the text while it is being entered; `mask` says what the finished text must
    // look like.
    row.columns.Add({.name = "clDonem", .mask = DonemAraligiMask(), .typing = FormatDonemInput});
    Make().EnsureRowCount(1);
    view.SetFocus();
    view.SetCurrentCell("clDonem", 0);
    window.Type("2024012024");
    const auto* editor = qobject_cast<QLineEdit*>(window.focusWidget());
    ASSERT_TRUE(editor);
    // The ten digits gain their separators, including the last "/", which comes before a month
    // digit has been typed.
    EXPECT_EQ(editor->text(), "2024/01-2024/");
    window.Type("02");
    window.Key("Enter");
    EXPECT_EQ(view.ValueAt("clDonem", 0), "2024/01-2024/02");

    // Taking the "/" away brings it back; the caret stays at the end.
    view.SetCurrentCell("clDonem", 0);
    window.Type("2024");
    window.Key("Backspace");
    // Looked up again, because Enter ended the edit that the first pointer belonged to.
    editor = qobject_cast<QLineEdit*>(window.focusWidget());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), "2024/");
    EXPECT_EQ(editor->cursorPosition(), 5);
    window.Key("Escape");

    // A range written whole is taken as it stands.
    view.InputCell("clDonem", 0, "2025/03-2025/03");
    EXPECT_EQ(view.ValueAt("clDonem", 0), "2025/03-2025/03");
}

TEST(DeclarationGridRules, SharesOfATaxAndTheBaseOfATaxFollowTheirInputs)
{
    TestWindow window;
    TableView& view = window.Add<TableView>("Paylar");
    // The order of the inputs gives them their roles: base, rate, then share. clTevkifat reads
    // clVergi, itself a computed column, so one entry can set off a chain of rules. In clYuzde the
    // constant 1 takes the place of the second input, as a rate of one percent.
    const GridRow row{
        .name = "Paylar",
        .columns = {
            {.name = "clMatrah", .kind = ValueKind::Amount},
            {.name = "clOran", .kind = ValueKind::Amount},
            {.name = "clPay"},
            {.name = "clVergi",
             .kind = ValueKind::Amount,
             .computed = {.kind = ComputedRule::PercentLessShare, .inputs = {"clMatrah", "clOran", "clPay"}}},
            {.name = "clTevkifat",
             .kind = ValueKind::Amount,
             .computed = {.kind = ComputedRule::Share, .inputs = {"clVergi", "clPay"}}},
            {.name = "clBaz",
             .kind = ValueKind::Amount,
             .computed = {.kind = ComputedRule::BaseOfPercent, .inputs = {"clMatrah", "clOran"}}},
            {.name = "clYuzde",
             .kind = ValueKind::Amount,
             .computed = {.kind = ComputedRule::Percent, .inputs = {"clMatrah"}, .constant = "1"}},
            {.name = "clMiktar", .kind = ValueKind::Quantity},
        }};
    Form{view}.AttachTo(window);
    window.show();
    // Empty services are enough here, since no column of this row has a lookup or parameters.
    DeclarationGrid grid(view, row, GridServices{});
    EXPECT_EQ(view.ColumnAt("clMiktar").NDSType, ndstMiktar);
    grid.EnsureRowCount(1);
    view.InputCell("clMatrah", 0, "1000");
    EXPECT_EQ(view.ValueAt("clYuzde", 0), Variant(10));
    view.InputCell("clOran", 0, "20");
    // The base is worked back from the amount and its rate: 1000 * 100 / 20 = 5000.
    EXPECT_EQ(view.ValueAt("clBaz", 0), Variant(5000));
    view.InputCell("clPay", 0, "4/10");
    // The full tax is 1000 * 20 / 100 = 200. Less the share of 4/10 it is 120, and clTevkifat
    // takes 4/10 of that reduced figure, which is 48.
    EXPECT_EQ(view.ValueAt("clVergi", 0), Variant(120));
    EXPECT_EQ(view.ValueAt("clTevkifat", 0), Variant(48));
    // A share that does not read as one withholds nothing.
    view.InputCell("clPay", 0, "3/0");
    EXPECT_EQ(view.ValueAt("clVergi", 0), Variant(200));
    EXPECT_EQ(view.ValueAt("clTevkifat", 0), Variant(0));
    // A rate of 0 gives no base, where the division would fail.
    view.InputCell("clOran", 0, "0");
    EXPECT_TRUE(view.ValueAt("clBaz", 0).IsNull());
    EXPECT_EQ(view.ValueAt("clVergi", 0), Variant(0));

    // A share needs exactly one "/" with a number on each side; blanks around the numbers do no
    // harm. Other texts count as 0, even "0,4", which would read as a number by itself.
    for (const auto& [text, share] :
         {std::pair("9/10", 0.9_d), {" 2 / 10 ", 0.2_d}, {"0,4", 0}, {"a/10", 0}, {"1/2/3", 0}, {"", 0}})
        EXPECT_EQ(ComputedRule::ShareValue(text), share) << text;
}

TEST_F(DeclarationGridTest, ValueButtonsWriteByTheColumnsTypeAndParameterButtonsNameTheCell)
{
    MessageLog messages{[](const QString& problem) { ADD_FAILURE() << problem.toStdString(); }};
    DeclarationGrid& annex = Make();
    annex.EnsureRowCount(1);
    // The cases run in order on one record, so a refused value shows what an earlier case wrote:
    // the 12 after "12,5" is the old 12, not a rounded 12,5. 3000000000 does not fit in 32 bits
    // and is still taken whole. A rate that its table lacks, 8, empties the cell in place of the
    // 20.
    struct Case {
        QString column;
        QString text;
        Variant written;
    };
    // A value that does not fit the column leaves the cell as it was, and says so.
    for (const auto& [column, text, written] : std::vector<Case>{
             {"clAdet", "12", 12},
             {"clAdet", "12,5", 12},
             {"clAdet", "3000000000", 3000000000LL},
             {"clMatrah", "650,25", 650.25_d},
             {"clMatrah", "bilinmez", 650.25_d},
             {"clKDVOrani", "20", "20"},
             {"clKDVOrani", "8", Variant()},
             {"clTarih", "15.03.2025", QDateTime(QDate(2025, 3, 15), QTime())},
             {"clTarih", "bilinmez", QDateTime(QDate(2025, 3, 15), QTime())},
         }) {
        parameters.values["cxgrdtblvwTevUyglnmynIslmlr#1#" + QString::number(annex.ColumnIndex(column) + 1)] = text;
        annex.PressRowValueButtons();
        EXPECT_EQ(view.ValueAt(column, 0), written) << column.toStdString() << " " << text.toStdString();
        // These texts do not convert to the column's type, and the message says so.
        if (text == "12,5" || text == "bilinmez")
            EXPECT_TRUE(messages.Told(Message(12305))) << text.toStdString();
    }

    // Without a lookup, the parameter button comes first in both columns. The kinds offered are
    // those of the row description: clAdet allows sql alone.
    view.ClickCellButton("clAdet", 0, 0);
    view.ClickCellButton("clTarih", 0, 0);
    EXPECT_EQ(parameters.defined, (QStringList{"cxgrdtblvwTevUyglnmynIslmlr#1#7 Integer sql",
                                               "cxgrdtblvwTevUyglnmynIslmlr#1#8 DateTime sabit script sql"}));
    EXPECT_EQ(view.ColumnAt("clMatrah").Buttons.back().hintOf(0), "açıklama");
}

TEST_F(DeclarationGridTest, ADropDownOpensItsListOverTheCellAndTheEntryChosenGoesIntoIt)
{
    // Set before Make(), because the grid takes its columns and their buttons from the row
    // description.
    row.columns["clKDVOrani"].dropDown = true;
    DeclarationGrid& annex = Make();
    annex.EnsureRowCount(2);
    const int rate = annex.ColumnIndex("clKDVOrani");
    // The drop-down stands in front of the parameter buttons, and is the one that F2 presses.
    QStringList captions;
    for (const CellButton& button : view.ColumnAt(rate).Buttons)
        captions << button.caption.Text();
    EXPECT_EQ(captions, (QStringList{QChar(0x25BE), "P", "V"}));
    EXPECT_EQ(view.ColumnAt(rate).LookupButton(), 0);

    // It opens on the cell's value, over the cell.
    SetGridValue(view, 0, rate, "18");
    view.InputCell("clMatrah", 0, "1000");
    view.ClickCellButton(rate, 0, 0);
    // The list is a widget inside the view, there while the cell is being edited, so it can be
    // found among the view's children.
    const auto* list = view.findChild<QComboBox*>();
    ASSERT_TRUE(list && list->isVisible());
    EXPECT_TRUE(list->view()->isVisible());
    EXPECT_EQ(list->currentText(), "18");
    // Compares the centre, so that the box may be slightly taller or wider than the cell.
    EXPECT_TRUE(view.CellRect(rate, 0).contains(list->mapTo(&view, list->rect().center())));
    // From 18, one step down is 20, the order in which the fixture added the rates. Enter takes it
    // and the rule runs: 1000 * 20 / 100 = 200.
    PressKey(window, "Down");
    PressKey(window, "Enter");
    EXPECT_FALSE(view.IsEditing());
    EXPECT_EQ(view.ValueAt(rate, 0), "20");
    EXPECT_EQ(view.ValueAt("clVergi", 0), Variant(200));

    // Closed with no entry chosen, an empty cell stays empty.
    view.ClickCellButton(rate, 1, 0);
    ASSERT_TRUE(view.IsEditing());
    // Pressed twice: once for the open list and once for the editor beneath it.
    PressKey(window, "Escape");
    PressKey(window, "Escape");
    EXPECT_FALSE(view.IsEditing());
    EXPECT_TRUE(view.ValueAt(rate, 1).IsNull());
    // Button 1 is the parameter button here, since the drop-down has taken place 0.
    view.ClickCellButton(rate, 1, 1);
    EXPECT_EQ(parameters.defined, QStringList{"cxgrdtblvwTevUyglnmynIslmlr#2#3 String sabit script sql"});
}

TEST_F(DeclarationGridTest, FixedRowsComeBackWithTheirValuesAfterClearing)
{
    // The values of a fixed row fill the columns from the left, so the description has to stand
    // ahead of clMatrah.
    row.columns.Drop("clAy").Insert({.name = "clAciklama", .editable = false}, "clMatrah");
    row.fixedRows = {{"A. Brüt Satışlar", "0"}, {". 1. Yurtiçi Satışlar", "0"}};
    DeclarationGrid& annex = Make();
    annex.FillFixedRows();
    view.SetValueAt("clMatrah", 1, 25);
    EXPECT_EQ(sums["txtMatrah"], 25);
    // A second fill replaces the records and does not add to them: the count stays at 2, the 25 is
    // back to 0, and the sum follows.
    annex.FillFixedRows();
    ASSERT_EQ(view.RecordCount(), 2);
    EXPECT_EQ(view.ValueAt("clAciklama", 1), ". 1. Yurtiçi Satışlar");
    EXPECT_EQ(view.ValueAt("clMatrah", 1), 0);
    EXPECT_EQ(sums["txtMatrah"], 0);
    EXPECT_FALSE(view.AllowAppend);

    // The counts are looked up by the grid's name. This grid grows from 2 records to 4, and the 9
    // meant for another grid has no effect.
    annex.ApplyDefaultRowCounts({{"cxgrdtblvwTevUyglnmynIslmlr", 4}, {"cxgrdtblvwDiger", 9}});
    EXPECT_EQ(view.RecordCount(), 4);
}

TEST_F(DeclarationGridTest, TheMenuFillsTheClickedColumnOnce)
{
    DeclarationGrid& annex = Make();
    annex.EnsureRowCount(2);
    QMenu menu;
    // The menu is built once and used for the whole test. Its item finds the column when it is
    // triggered, so later clicks can send it elsewhere.
    view.BuildMenu(menu);
    const auto items = menu.findChildren<QAction*>("mnInternalSetterItem");
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0]->text(), Message(9711).Text());
    const QList<QAction*> actions = menu.actions();
    ASSERT_GE(actions.size(), 3);
    EXPECT_EQ(actions.back(), items[0]);
    EXPECT_TRUE(actions[actions.size() - 2]->isSeparator());
    // Without a clicked cell there is no column to fill, and nothing is asked.
    items[0]->trigger();
    EXPECT_TRUE(view.ValueAt("clMatrah", 0).IsNull());

    view.ClickCell("clMatrah", 1);
    // The trigger opens a box and does not return until it is closed, so the answer must be queued
    // beforehand.
    RunLater(qApp, [] {
        TBasisKovForm& box = *TBasisKovForm::Active();
        EXPECT_EQ(box.windowTitle(), Message(9711).Text());
        ASSERT_NE(box.Find<TLabel>("lblPrompt"), nullptr);
        EXPECT_EQ(box.Find<TLabel>("lblPrompt")->Text(), Message(3206).Text());
        TypeText(box, "1000");
        PressKey(box, "Enter");
    });
    items[0]->trigger();
    // The click chose the column, not the record: both records are filled although the second was
    // clicked, and the sum is 2 * 1000.
    EXPECT_EQ(view.ValueAt("clMatrah", 0), 1000);
    EXPECT_EQ(view.ValueAt("clMatrah", 1), 1000);
    EXPECT_EQ(sums["txtMatrah"], 2000);

    // The cell the right button opens the menu over is a clicked cell, the current one as another.
    QWidget* cells = view.findChild<QTableView*>()->viewport();
    // Opens no menu. The press on the right button alone must make the cell the clicked one, after
    // which the item is triggered directly.
    const auto fillOverCell = [&](const char* column, int record, const char* typed) {
        QTest::mousePress(cells, Qt::RightButton, {}, cells->mapFrom(&view, view.CellRect(column, record).center()));
        QTest::mouseRelease(cells, Qt::RightButton, {}, cells->mapFrom(&view, view.CellRect(column, record).center()));
        RunLater(qApp, [typed] {
            TBasisKovForm& box = *TBasisKovForm::Active();
            TypeText(box, typed);
            PressKey(box, "Enter");
        });
        items[0]->trigger();
    };
    fillOverCell("clMatrah", 1, "700");
    EXPECT_EQ(view.ValueAt("clMatrah", 0), 700);
    fillOverCell("clAdet", 0, "3");
    EXPECT_EQ(view.ValueAt("clAdet", 0), 3);
    EXPECT_EQ(view.ValueAt("clAdet", 1), 3);
    // The second fill went to clAdet and left the amounts at 700.
    EXPECT_EQ(view.ValueAt("clMatrah", 1), 700);
}

TEST_F(DeclarationGridTest, FillingAColumnTakesOnlyWhatItsCellsTakeTyped)
{
    MessageLog messages{[](const QString& problem) { ADD_FAILURE() << problem.toStdString(); }};
    DeclarationGrid& annex = Make();
    annex.EnsureRowCount(2);
    view.InputCell("clMatrah", 0, "1000");
    view.InputCell("clKDVOrani", 0, "18");
    QMenu menu;
    view.BuildMenu(menu);
    QAction& fill = *menu.findChild<QAction*>("mnInternalSetterItem");

    // The figure that the row's rule works out is no user's to overwrite.
    view.ClickCell("clVergi", 0);
    fill.trigger();
    EXPECT_TRUE(messages.Told(Message(15110).Format(view.ColumnAt("clVergi").Title.Text())));
    // Neither record changes: the computed 180 stays, and the record without inputs stays null.
    EXPECT_EQ(view.ValueAt("clVergi", 0), Variant(180));
    EXPECT_TRUE(view.ValueAt("clVergi", 1).IsNull());

    view.ClickCell("clMatrah", 0);
    RunLater(qApp, [&] {
        TBasisKovForm& box = *TBasisKovForm::Active();
        // The box has the same limits as a cell of the column, so an amount refuses the minus
        // sign. It stays open afterwards for another answer.
        EnterValue(*box.FindComponent("edtFloat"), "-5");
        PressKey(box, "Enter");
        ASSERT_EQ(messages.unclaimed.size(), 1);
        EXPECT_TRUE(messages.unclaimed.front().text.contains("\"-5\""))
            << messages.unclaimed.front().text.toStdString();
        // The message has been checked by its text here, so it is taken off the unclaimed ones by
        // hand.
        messages.unclaimed.clear();
        EXPECT_TRUE(box.Showing());
        EnterValue(*box.FindComponent("edtFloat"), "500");
        PressKey(box, "Enter");
        // If the last answer was refused, the box is closed here; otherwise the trigger would not
        // return and the test would hang.
        if (box.Showing())
            box.Close();
    });
    fill.trigger();
    EXPECT_EQ(view.ValueAt("clMatrah", 0), 500);
    EXPECT_EQ(view.ValueAt("clMatrah", 1), 500);
    // The rule runs for filled cells too: 500 * 18 / 100 = 90.
    EXPECT_EQ(view.ValueAt("clVergi", 0), Variant(90));
}

TEST_F(DeclarationGridTest, FillingALookupColumnTakesOnlyACodeOfItsTable)
{
    MessageLog messages{[](const QString& problem) { ADD_FAILURE() << problem.toStdString(); }};
    DeclarationGrid& annex = Make();
    annex.EnsureRowCount(2);
    QMenu menu;
    view.BuildMenu(menu);
    view.ClickCell("clAy", 0);
    RunLater(qApp, [&] {
        TBasisKovForm& box = *TBasisKovForm::Active();
        // A lookup column has its own title and no prompt label, where an amount is asked for
        // under message 9711 with one.
        EXPECT_EQ(box.windowTitle(), Message(9712).Text());
        EXPECT_EQ(box.FindComponent("lblPrompt"), nullptr);
        // An empty answer is no code of the table either.
        PressKey(box, "Enter");
        EXPECT_TRUE(messages.Told(3200));
        EXPECT_TRUE(box.Showing());
        // As in the cell, the code has to be written in full: "3" is refused and "03" is taken.
        EnterValue(*box.FindComponent("edtString"), "3");
        PressKey(box, "Enter");
        EXPECT_TRUE(messages.Told(3200));
        EXPECT_TRUE(box.Showing());
        EnterValue(*box.FindComponent("edtString"), "03");
        PressKey(box, "Enter");
        if (box.Showing())
            box.Close();
    });
    menu.findChild<QAction*>("mnInternalSetterItem")->trigger();
    EXPECT_EQ(view.TextAt("clAy", 0), "Mart");
    EXPECT_EQ(view.TextAt("clAy", 1), "Mart");
}

TEST_F(DeclarationGridTest, ADatePickerWritesThePickedDayAndATotalStandsUnderItsColumn)
{
    row.columns["clTarih"].datePicker = true;
    DeclarationGrid& annex = Make();
    annex.EnsureRowCount(1);
    // Queued first, because the click on the button opens the picker's box and waits for it.
    RunLater(qApp, [] {
        TBasisKovForm& box = *TBasisKovForm::Active();
        TypeText(box, "15.03.2025");
        PressKey(box, "Enter");
    });
    view.ClickCellButton("clTarih", 0, 0);
    EXPECT_EQ(view.ValueAt("clTarih", 0).AsDate(), QDate(2025, 3, 15));

    auto* total = new QLineEdit(&window);
    // Wide enough for the columns to be laid out in view; Settle then brings the layout up to date
    // before title positions are read.
    window.resize(1000, 300);
    view.Settle();
    SetControlLeftToColumn(*total, view, annex.ColumnIndex("clVergi"));
    const QRect before = view.TitleRect(annex.ColumnIndex("clKDVOrani"));
    // clVergi stands directly to the right of clKDVOrani. QRect's right edge is its last pixel,
    // left + width - 1, so one more pixel gives the left edge of the next column.
    EXPECT_EQ(total->x(), view.mapTo(&window, before.topRight()).x() + 1);
    EXPECT_EQ(total->width(), view.TitleRect(annex.ColumnIndex("clVergi")).width());
    const int left = total->x();
    const int hidden = view.TitleRect("clMatrah").width();
    view.ChangeColumn("clMatrah")->ColVisible = false;
    view.Settle();
    SetControlLeftToColumn(*total, view, annex.ColumnIndex("clVergi"));
    // With clMatrah gone, the columns to its right move left by its width, and the control goes
    // with them.
    EXPECT_EQ(total->x(), left - hidden);
    // A hidden column has no place to stand under, so the control keeps the one it had.
    SetControlLeftToColumn(*total, view, annex.ColumnIndex("clMatrah"));
    EXPECT_EQ(total->x(), left - hidden);
}

/// Whether the edit stands under the part of the column that the grid shows, as wide as it.
bool StandsUnder(const QWidget& edit, const TableView& view, int column)
{
    // The edit and the title may have different parents, so both are brought to screen coordinates
    // before they are compared.
    const QRect title = view.TitleRect(column).translated(view.mapToGlobal(QPoint()));
    const QRect below(edit.mapToGlobal(QPoint()), edit.size());
    // Only the left edge and the width count; how far below the grid the edit stands is left open.
    return below.left() == title.left() && below.width() == title.width();
}

/// The grid as the user sees it, once it has been drawn: the totals take their places as it is.
void Settle(TableView& view)
{
    view.Settle();
    // repaint draws at once, where update would merely queue the drawing. The events posted
    // meanwhile are then delivered before the caller measures.
    view.window()->repaint();
    QCoreApplication::processEvents();
}

TEST(ColumnTotals, ATotalGoesWithItsColumnAndShowsNothingWhileTheColumnIsHidden)
{
    TestWindow window;
    TableView& view = window.Add<TableView>("Grid");
    view.SetColumns({TableColumn("AD", "Ad"), TableColumn("MATRAH", "Matrah", ndstTutar),
                     TableColumn("VERGI", "Vergi", ndstTutar)});
    view.AppendRecord({"Alfa", 100, 20});
    auto* totals = new ColumnTotals(QString("Toplam"), view);
    auto& base = *new QLineEdit("100,00");
    auto& tax = *new QLineEdit("20,00");
    // Columns count from 0 here, so AD has no total and the two edits belong to MATRAH and VERGI.
    totals->Add(base, 1);
    totals->Add(tax, 2);
    Form{view, *totals}.AttachTo(window);
    window.resize(600, 300);
    window.show();
    Settle(view);
    EXPECT_TRUE(StandsUnder(base, view, 1));
    EXPECT_TRUE(StandsUnder(tax, view, 2));

    // The hidden column's total would stand where it was, over the column that takes its place.
    view.ChangeColumn("MATRAH")->ColVisible = false;
    Settle(view);
    EXPECT_TRUE(StandsUnder(tax, view, 2));
    // Either way of showing nothing will do: an edit without width, or one that is hidden within
    // the window.
    EXPECT_TRUE(base.width() == 0 || !base.isVisibleTo(&window)) << base.x() << " " << base.width();

    // Hiding must not lose the link between total and column: once the column is back, both edits
    // return to their places.
    view.ChangeColumn("MATRAH")->ColVisible = true;
    Settle(view);
    EXPECT_TRUE(StandsUnder(base, view, 1));
    EXPECT_TRUE(StandsUnder(tax, view, 2));
}

} // namespace
} // namespace tavelmor
