#include "core/db/sql.h"
#include "core/lib/sql_text.h"
#include "platform/errors.h"
#include "platform/widgets/user_input.h"
#include "reporting/parameters/conditions.h"
#include "reporting/parameters/view_filter_frame.h"
#include "support/company_fixture.h"
#include "support/printers.h"
#include "ui/controls/edit.h"
#include "ui/forms/kov_form.h"

namespace tavelmor {
namespace {

class FilterFrame : public CompanyTest {
protected:
    static QList<ReportField> Fields() { return FieldsOf("TAVFIS", {"FISNO", "TUTAR"}, {"Fiş", "Tutar"}, "F"); }
};

TEST_F(FilterFrame, WhatIsTypedBecomesQuotedSqlAndComesBack)
{
    TKovForm window;
    auto& frame = window.Add<TViewKisit>("Kisit");
    Form{frame}.AttachTo(window);
    frame.Activate(Fields());
    window.Show();

    frame.AddFilter("FISNO", FilterOperator::In, "1, 'a,b', x') OR (1=1");
    TableView& grid = *window.Find<TableView>("ncGrid");
    window.FindComponent("mnAddRow")->Click();
    grid.InputCell("FLD", 1, "(");
    grid.InputCell("INV", 1, "değil");
    try {
        frame.Filter().SQLTxt();
        ADD_FAILURE() << "an unclosed bracket was taken";
    } catch (const EKovrelWarning& error) {
        EXPECT_EQ(error.Source, Message(14774));
    }
    grid.InputCell("FLD", 2, "Tutar");
    grid.InputCell("OP", 2, "arasında");
    grid.InputCell("VAL1", 2, "5");
    grid.InputCell("VAL2", 2, "1.200,5");
    window.Find<TableView>("ncOrder")->EditCell("ALLOW", 1, true);

    // A voucher number is a text, which a restriction takes in any case.
    const QString fisNo = TurkishCaselessSQL("F.FISNO");
    const QString sql = fisNo + " in ('1','a,b','x'') or (1=1') and (CASE WHEN (F.TUTAR between 5 and 1200.5) THEN 0 "
                                "ELSE 1 END = 1)";
    EXPECT_EQ(frame.Filter().SQLTxt(), sql);

    // The stored condition is not trusted: it is made anew from the state behind it.
    ViewFilter stored{Fields()};
    stored.SetFullData("1=1 OR " + frame.Filter().FullData());
    EXPECT_EQ(stored.SQLTxt(), sql);
    EXPECT_EQ(stored.OrderTxt(), "F.TUTAR");
    EXPECT_THROW(stored.SetFullData(frame.Filter().XMLData().replace("FISNO", "pg_sleep(9)")), EKovrelWarning);

    // A looked-up value takes the place of a bound, but not of a typed list, whose button does nothing and shows it.
    EXPECT_FALSE(grid.CellButtonsWork("VAL1", 0));
    EXPECT_TRUE(grid.CellButtonsWork("VAL1", 2));
    frame.OnNeedGuide += [](const ReportField&, QString& value) { value = "9"; };
    for (const int line : {0, 2})
        grid.ClickCellButton("VAL1", line);
    EXPECT_EQ(frame.Filter().SQLTxt(), fisNo + " in ('1','a,b','x'') or (1=1') and (CASE WHEN (F.TUTAR between 9 and "
                                               "1200.5) THEN 0 ELSE 1 END = 1)");
}

// A line whose field was never filled is not equal to a value, and stands outside what a negated bracket asks for.
TEST_F(FilterFrame, ALineWithoutTheValueIsNotIt)
{
    using enum FilterOperator;
    const FilterLine open{FilterLine::kOpen, None, {}, {}, false, true};
    const FilterLine close{FilterLine::kClose};
    const struct {
        QList<FilterLine> lines;
        const char* ids;
    } cases[] = {
        {{{0, NotEqual, "C"}}, "1 3"},
        {{open, {0, Equal, "C"}, close}, "1 3"},
        {{open, {0, Equal, "C"}, {0, Like, "A%", {}, true}, close}, "3"},
    };
    for (const auto& [lines, ids] : cases) {
        const ViewFilter filter{{{"Kod", "KOD"}}, lines};
        EXPECT_EQ(SelectTexts("SELECT ID FROM (VALUES (1, 'A''B'), (2, 'C'), (3, NULL)) T (ID, KOD) WHERE " +
                              filter.SQLTxt() + " ORDER BY ID")
                      .join(' '),
                  QString(ids))
            << qUtf8Printable(filter.SQLTxt());
    }
}

TEST_F(FilterFrame, ANameOrADescriptionSortsInTurkishOrderAndACodeByItsCharacters)
{
    ViewFilter filter{FieldsOf("TAVFIS", {"FISNO", "HES_KOD", "ACIKLAMA", "TUTAR"}, {}, "F")};
    filter.order = {{0}, {1, true}, {2, true}, {3}};
    // As the choices are kept, and as the statement takes them.
    EXPECT_EQ(filter.OrderTxt(), "F.FISNO , F.HES_KOD DESC , F.ACIKLAMA DESC , F.TUTAR");
    EXPECT_EQ(filter.OrderSql(), "F.FISNO , F.HES_KOD DESC , F.ACIKLAMA COLLATE turkish DESC , F.TUTAR");
    EXPECT_NO_THROW(Select("SELECT F.FISNO FROM TAVFIS F ORDER BY " + filter.OrderSql()));

    // A view's column sorts as the column it shows.
    const QList<ReportField> chart = FieldsOf("MUPLANSUBEOTR", {"HESAP_KODU", "HS_ADI", "HS_GRKOD"}, {});
    const Criteria byName{.fields = chart, .levels = {{1}, {0}, {2}}};
    EXPECT_EQ(byName.OrderBy(), " ORDER BY HS_ADI COLLATE turkish ASC, HESAP_KODU ASC, HS_GRKOD ASC");
}

TEST(FilterValues, AValueThatIsNoDateOrNumberIsRefusedAsTyped)
{
    EXPECT_EQ(FilterValueToSQL(ftFloat, "1.200,5"), "1200.5");
    for (const auto& [type, typed, refusal] : {std::tuple{ftDate, "31.02.2025", 14776}, {ftFloat, "12a", 14777}}) {
        try {
            FilterValueToSQL(type, typed);
            ADD_FAILURE() << typed;
        } catch (const EKovrelWarning& error) {
            EXPECT_EQ(error.Source, Message(refusal));
            EXPECT_TRUE(error.Message.startsWith(QString("\"%1\" bir ").arg(typed))) << error.Message.toStdString();
        }
    }
}

TEST_F(FilterFrame, LinesMoveByTheirButtonsAndALockedLineKeepsItsPlace)
{
    TKovForm window;
    auto& frame = window.Add<TViewKisit>("Kisit");
    Form{frame}.AttachTo(window);
    frame.FixFldList = {"FISNO"};
    const QString fisNo = TurkishCaselessSQL("F.FISNO");
    frame.Activate(Fields());
    window.Show();
    frame.AddFilter("FISNO", FilterOperator::Equal, "1");
    frame.AddFilter("TUTAR", FilterOperator::Greater, "5");
    frame.AddFilter("FISNO", FilterOperator::Equal, "2");

    TableView& grid = *window.Find<TableView>("ncGrid");
    auto& up = *window.Find<TKovSpeedButton>("BTN_MoveUp");
    auto& down = *window.Find<TKovSpeedButton>("BTN_MoveDown");
    grid.SetCurrentRecord(2);
    EXPECT_FALSE(down.isEnabled());
    up.click();
    EXPECT_EQ(frame.Filter().SQLTxt(), fisNo + " = '1' and " + fisNo + " = '2' and F.TUTAR > 5");
    EXPECT_EQ(grid.CurrentRow(), 1);
    // The first line on a fixed field neither moves nor lets another take its place.
    EXPECT_FALSE(up.isEnabled());
    grid.SetCurrentRecord(0);
    EXPECT_FALSE(down.isEnabled());
    PressKey(window, "Ctrl+Down");
    EXPECT_EQ(frame.Filter().SQLTxt(), fisNo + " = '1' and " + fisNo + " = '2' and F.TUTAR > 5");
    EXPECT_FALSE(window.FindComponent("mnInsRow")->Enabled());

    // Space on a field of the order takes it in and out.
    ClickComponent(*window.FindComponent("TS_Order"));
    TableView& order = *window.Find<TableView>("ncOrder");
    order.SetCurrentCell(1, 1);
    order.SetFocus();
    PressKey(window, "Space");
    EXPECT_EQ(frame.Filter().OrderTxt(), "F.TUTAR");
    PressKey(window, "Space");
    EXPECT_EQ(frame.Filter().OrderTxt(), "");
}

// Enter on the last line's last value goes on to the first line, and the keyboard stays in the grid; Tab from a cell
// not being edited still leaves it.
TEST_F(FilterFrame, EnterPastTheLastLineGoesOnToTheFirst)
{
    TKovForm window;
    auto& frame = window.Add<TViewKisit>("Kisit");
    auto& next = window.Add<TKovEdit>("Sonraki");
    Form{frame, next}.AttachTo(window);
    frame.Activate(Fields());
    window.Show();
    frame.AddFilter("FISNO", FilterOperator::Equal, "1");
    frame.AddFilter("TUTAR", FilterOperator::Greater, "5");

    TableView& grid = *window.Find<TableView>("ncGrid");
    grid.SetFocus();
    grid.SetCurrentCell("VAL1", 1);
    TypeText(window, "7");
    PressKey(window, "Enter");
    EXPECT_EQ(frame.Filter().SQLTxt(), TurkishCaselessSQL("F.FISNO") + " = '1' and F.TUTAR > 7");
    EXPECT_EQ(grid.CurrentRecord(), 0);
    EXPECT_EQ(grid.CurrentColumn(), grid.FindColumn("FLD"));
    EXPECT_FALSE(next.Focused());
    PressKey(window, "Tab");
    EXPECT_TRUE(next.Focused());
}

} // namespace
} // namespace tavelmor
