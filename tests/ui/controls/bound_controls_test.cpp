/*
 * Drives data-bound edits, pickers, check boxes and lists with keystrokes and compares what they
 * show with what the record under them holds. The fixture puts a two-record memory data set behind
 * a data source in a bare window, and each test adds its own controls over those fields. A typed
 * key starts an edit of the record, leaving the control or posting carries the text into the
 * field, and moving to another record refreshes the controls. Dates depend on the base fixture's
 * clock, which stands on 20.03.2024. Lookups go to a fake that answers at once.
 */
#include "ui/controls/controls_fixture.h"

#include "platform/data/memory_data_set.h"
#include "platform/services.h"
#include "ui/controls/date_picker.h"
#include "ui/controls/list_box.h"
#include "ui/controls/memo.h"

namespace tavelmor {
namespace {

// Stands in for the lookup windows. A test sets `choice` before it clicks, an empty one playing
// the cancelled lookup, and reads from `restrictions` the conditions that reached the quick view,
// in order.
struct FakeLookups : LookupService {
    QString Choose(const LookupRequest&) override { return choice; }
    void QuickView(const QuickViewRequest& request) override { restrictions << request.Restriction; }
    QString choice;
    QStringList restrictions;
};

// The window comes from the base class, so it exists before the members here add themselves to it.
// Those initialisers run before the constructor body, which can therefore fill `rows` with the
// controls' source already in place.
class BoundControls : public ControlsTest {
protected:
    BoundControls()
    {
        rows.Open();
        // Each value serves a test: the apostrophe needs doubling in a literal, the third decimal
        // is lost in display, and 5 is bits 0 and 2, the first and third items of a check list.
        rows.AppendRecord({"O'NEIL", 1234.567_d, QDate(2024, 1, 5), "H", 5});
        // The nulls test empty display, and X is neither of the values that the choices on EH
        // know.
        rows.AppendRecord({"B", {}, {}, "X", 0});
        // Appending leaves the cursor away from the first record, where the tests expect to begin.
        rows.First();
    }

    TMemoryDataSet& rows = window.Add<TMemoryDataSet>(
        "rows",
        std::vector<TFieldDef>{
            {"KOD", ftString, 8}, {"TUTAR", ftFloat}, {"TARIH", ftDateTime}, {"EH", ftString, 1}, {"BITS", ftInteger}});
    TDataSource& source = window.Add<TDataSource>("source", rows);
    FakeLookups lookups;
    // Declared after `lookups`, to which it refers: members are destroyed in reverse order, so the
    // registration ends before the fake does.
    ScopedService<LookupService> service{lookups};
};

TEST_F(BoundControls, PassingThroughChangesNothing)
{
    Form{window.Add<TDBNEdit>("KOD", source),
         window.Add<TDBNumber>("TUTAR", source, {.NDSType = ndstTutar}),
         window.Add<TDBNEdit>("t2", source, {.DataField = "TUTAR", .DisplayFormat = "#,##0.0"}),
         window.Add<TDBNEdit>("TARIH", source),
         window.Add<TDBDateTime>("t3", source, {.DataField = "TARIH"}),
         window.Add<TKovDbCheckBox>("EH", source, "Evet"),
         window.Add<TMemo>("m", source, {.DataField = "KOD"})}
        .AttachTo(window);
    // One string per record: the amount with two decimals, the same amount with one, and the date.
    // On the record of nulls the amount and the date are empty, while the display format turns the
    // null into 0,0.
    for (const char* shown : {"1.234,57|1.234,6|05.01.2024", "|0,0|"}) {
        // One Tab for each of the seven controls. Had any of them written back its rounded text,
        // 1234.567 would have become 1234.57 and the record would be in edit.
        for (int stop = 0; stop < 7; ++stop)
            window.Key("Tab");
        const auto text = [&](const char* name) { return window.FindComponent(name)->Text().toStdString(); };
        EXPECT_EQ(text("TUTAR") + "|" + text("t2") + "|" + text("TARIH"), shown);
        EXPECT_FALSE(rows.Editing());
        rows.Next();
    }
}

TEST_F(BoundControls, TypingStartsAnEditAndIsStoredOnExitOrPost)
{
    auto& code = Place(window.Add<TDBNEdit>("KOD", source));
    QString atExit;
    // Records the field at the moment of the exit event, which shows that the text is stored
    // before the handler runs.
    code.OnExit += [&] { atExit = rows["KOD"].AsString(); };
    window.Type("yanlış");
    EXPECT_TRUE(rows.Editing());
    window.Key("Esc");
    EXPECT_EQ(code.Text(), "O'NEIL");
    // Ten characters for a field of eight: the last two are dropped, leaving 01234567.
    window.Type("0123456789");
    Place(window.Add<TDBNumber>("TUTAR", source, {.Decimals = 2}));
    EXPECT_EQ(atExit, "01234567");

    window.Type("1500,5");
    // The amount still has the focus here, so posting itself must fetch the text that no exit has
    // stored.
    rows.Post();
    EXPECT_EQ(rows["TUTAR"].AsDecimal(), 1500.5_d);
}

TEST_F(BoundControls, ANumberTooLargeForItsFieldKeepsTheFocusAndIsRefusedByTheFieldsNameOnPost)
{
    auto& bits = Place(window.Add<TDBNEdit>("BITS", source));
    // Above 2147483647, the largest 32-bit integer, so the text cannot become the field's value
    // and the 5 stays.
    window.Type("9999999999");
    window.Key("Tab");
    EXPECT_TRUE(bits.Focused());
    EXPECT_EQ(rows["BITS"].AsInteger(), 5);
    try {
        rows.Post();
        ADD_FAILURE() << "posted";
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.Message, "BITS alanına \"9999999999\" değeri girilemez.");
    }
}

TEST_F(BoundControls, ARecordThatCannotBeEditedKeepsWhatItShows)
{
    source.AutoEdit = false;
    auto& code = Place(window.Add<TDBNEdit>("KOD", source));
    window.Type("x");
    EXPECT_EQ(code.Text(), "O'NEIL");
    // 5 is binary 101, so A and C are ticked. Ticking B would make 7, but with no edit allowed the
    // tick is taken back.
    auto& bits = Place(window.Add<TDBCheckListBox>("BITS", source, {.Items = {"A", "B", "C"}}));
    bits.item(1)->setCheckState(Qt::Checked);
    EXPECT_EQ(bits.Text(), "A,C");
    EXPECT_FALSE(rows.Editing());
}

TEST_F(BoundControls, ADateIsCompletedRefusedOrBlanked)
{
    auto& date = Place(window.Add<TDBNEdit>("TARIH", source));
    window.Type("31.02.2025");
    window.Key("Tab");
    EXPECT_TRUE(date.Focused());
    EXPECT_EQ(rows["TARIH"].AsDate(), QDate(2024, 1, 5));
    // A day alone is completed from the clock, not from the field: 15 becomes 15.03.2024, though
    // the field holds a day in January. The refused text is replaced without being cleared first.
    window.Type("15");
    window.Key("Tab");
    EXPECT_EQ(rows["TARIH"].AsDate(), QDate(2024, 3, 15));
    date.SetFocus();
    window.Key("Space");
    window.Key("Tab");
    EXPECT_TRUE(rows["TARIH"].IsNull());
}

TEST_F(BoundControls, ThePickerKeepsItsDayForANullAndBringsBackItsLastValue)
{
    auto& picker = Place(window.Add<TDBDateTime>("TARIH", source));
    picker.Input("20.02.2024");
    window.Key("Tab");
    EXPECT_EQ(rows["TARIH"].AsDate(), QDate(2024, 2, 20));
    rows.Post();
    rows.Next();
    // The picker goes on showing a day for the null, so what it shows is not proof of what the
    // field holds; the next check makes sure that showing it wrote nothing.
    EXPECT_EQ(picker.AsDateTime(), QDate(2024, 2, 20).startOfDay()) << "a null date shows the day it showed";
    EXPECT_FALSE(rows.Editing());

    rows.Edit();
    rows["TARIH"] = QDate(2023, 7, 1);
    picker.SetFocus();
    // Ctrl+Right puts the last value entered, 20.02.2024, over the 01.07.2023 that code wrote to
    // the field, and moves on to the next control.
    window.Key("Ctrl+Right");
    EXPECT_EQ(window.ActiveName(), "TARIH_next");
    EXPECT_EQ(rows["TARIH"].AsDate(), QDate(2024, 2, 20));

    picker.SetReadOnly(true);
    picker.SetFocus();
    window.Key("Up");
    EXPECT_EQ(picker.AsDate(), QDate(2024, 2, 20));
}

TEST_F(BoundControls, ADateTypedIntoThePickerAfterHomeIsTakenWhole)
{
    auto& picker = Place(window.Add<TDBDateTime>("TARIH", source));
    for (const auto& [typed, taken] : {std::pair{"15.06.2025", QDate(2025, 6, 15)},
                                       {"3.4.2025", QDate(2025, 4, 3)},
                                       {"28022025", QDate(2025, 2, 28)}}) {
        picker.SetFocus();
        // Home takes the caret to the day, so that the typing begins with the first part whichever
        // part was current.
        window.Key("Home");
        window.Type(typed);
        window.Key("Tab");
        EXPECT_EQ(rows["TARIH"].AsDate(), taken) << typed;
    }
}

// An impossible day or month typed into the picker is told, as the date edits tell it, and its part is marked to be
// typed again, the date as it was, where 13 for a month took March, 32 for a day the 2nd, and a month of 0 left by its
// separator the one that the picker held, without a word.
TEST_F(BoundControls, AnImpossibleDayOrMonthTypedIntoThePickerIsToldAndTypedAgain)
{
    auto& picker = Place(window.Add<TDBDateTime>("TARIH", source));
    // `shown` is the date right after the refusal, and `again` continues from the refused part.
    // For 15.13 the day 15 is already taken and the month stays January, so 12.2025 goes on from
    // the month and gives 15.12.2025.
    const struct {
        const char* typed;
        QDate shown;
        const char* again;
        QDate taken;
    } cases[] = {
        {"15.13", QDate(2025, 1, 15), "12.2025", QDate(2025, 12, 15)},
        {"32", QDate(2025, 1, 5), "30.01.2025", QDate(2025, 1, 30)},
        {"15.00", QDate(2025, 1, 15), "10.2025", QDate(2025, 10, 15)},
        {"15.0.", QDate(2025, 1, 15), "7.2025", QDate(2025, 7, 15)},
    };
    for (const auto& c : cases) {
        picker.SetValue(QDate(2025, 1, 5).startOfDay());
        picker.SetFocus();
        window.Key("Home");
        window.Type(c.typed);
        EXPECT_TRUE(messages.Told(Message(-2577))) << c.typed;
        EXPECT_EQ(picker.AsDate(), c.shown) << c.typed;
        window.Type(c.again);
        window.Key("Tab");
        EXPECT_EQ(rows["TARIH"].AsDate(), c.taken) << c.typed;
    }
    // In February the 3 moves the caret on to the month: the 2 after it still makes the day of 32.
    picker.SetValue(QDate(2025, 2, 15).startOfDay());
    picker.SetFocus();
    window.Key("Home");
    window.Type("32");
    EXPECT_TRUE(messages.Told(Message(-2577)));
    EXPECT_EQ(picker.AsDate(), QDate(2025, 2, 15));
    window.Type("30.01.2025");
    window.Key("Tab");
    EXPECT_EQ(rows["TARIH"].AsDate(), QDate(2025, 1, 30));
}

// A real date typed whole is taken as typed, though its day does not fit the month and year shown while it is typed,
// and a date that cannot be, as 31.02, is told and its day typed again, where the picker took the last day of the
// month without a word.
TEST_F(BoundControls, ADayTypedBeforeItsMonthAndYearIsHeldUntilTheDateIsWhole)
{
    auto& picker = Place(window.Add<TDBDateTime>("TARIH", source));
    // `shown` matters as much as `typed`: 29.02.2024 over a date in 2025 passes through
    // 29.02.2025, which does not exist, before its year makes it real.
    const struct {
        QDate shown;
        const char* typed;
        QDate taken;
    } real[] = {
        {QDate(2025, 1, 5), "29.02.2024", QDate(2024, 2, 29)},
        {QDate(2025, 1, 5), "29022024", QDate(2024, 2, 29)},
        {QDate(2025, 1, 5), "31.12.2025", QDate(2025, 12, 31)},
        {QDate(2025, 4, 5), "31.5.2025", QDate(2025, 5, 31)},
        {QDate(2024, 2, 5), "29.03.2025", QDate(2025, 3, 29)},
        // February holds no 30 or 31: the 3 typed first does not yet end the day.
        {QDate(2025, 2, 15), "31.03.2025", QDate(2025, 3, 31)},
        {QDate(2025, 2, 15), "30012025", QDate(2025, 1, 30)},
        {QDate(2024, 2, 15), "31.1.2025", QDate(2025, 1, 31)},
        {QDate(2025, 2, 15), "03.1.2025", QDate(2025, 1, 3)},
        {QDate(2025, 2, 15), "3.1.2025", QDate(2025, 1, 3)},
        {QDate(2025, 2, 15), "0311.2025", QDate(2025, 11, 3)},
    };
    for (const auto& c : real) {
        picker.SetValue(c.shown.startOfDay());
        picker.SetFocus();
        window.Key("Home");
        window.Type(c.typed);
        window.Key("Tab");
        EXPECT_FALSE(messages.Told(Message(-2577))) << c.typed;
        EXPECT_EQ(rows["TARIH"].AsDate(), c.taken) << c.typed;
    }
    // Only the day is typed again, over a picker that began in January: 28 after 31.02.2025 gives
    // 28.02.2025, so the month and year already typed are kept.
    const struct {
        const char* typed;
        const char* again;
        QDate taken;
    } impossible[] = {
        {"31.02.2025", "28", QDate(2025, 2, 28)},
        {"29.02.2025", "01", QDate(2025, 2, 1)},
        {"31.04.2025", "30", QDate(2025, 4, 30)},
        {"31.04", "30", QDate(2025, 4, 30)},
    };
    for (const auto& c : impossible) {
        picker.SetValue(QDate(2025, 1, 5).startOfDay());
        picker.SetFocus();
        window.Key("Home");
        window.Type(c.typed);
        // 31.04 is five characters long and has no year, so it is told only when the picker is
        // left; the year 2025 then comes from the date shown before.
        if (QString(c.typed).size() > 5)
            EXPECT_TRUE(messages.Told(Message(-2577))) << c.typed << " as its year is typed";
        window.Key("Tab");
        EXPECT_TRUE(messages.Told(Message(-2577))) << c.typed << " as it is left";
        EXPECT_TRUE(picker.Focused()) << c.typed;
        window.Type(c.again);
        window.Key("Tab");
        EXPECT_EQ(rows["TARIH"].AsDate(), c.taken) << c.typed;
    }
}

TEST_F(BoundControls, ChoicesStoreTheirValues)
{
    // The combo, the radio group and the check box share the field EH, so a change made in one
    // must show in the other two.
    auto& combo = window.Add<TKovComboBox>("EH", source, {.Items = {"Evet", "Hayır"}, .Values = {"E", "H"}});
    auto& radio =
        window.Add<TRadioGroup>("radio", source, {.Items = {"Evet", "Hayır"}, .Values = {"E", "H"}, .DataField = "EH"});
    auto& check = window.Add<TKovDbCheckBox>("check", source, "Evet", DBCheckBoxOptions{.DataField = "EH"});
    auto& bits = window.Add<TDBCheckListBox>("BITS", source, {.Items = {"A", "B", "C"}});
    Form{combo, radio, check, bits}.AttachTo(window);
    const auto shown = [&] {
        return QStringList{rows["EH"].AsString(), combo.Text(), radio.Text(), check.Text()}.join('|').toStdString();
    };
    EXPECT_EQ(shown(), "H|Hayır|Hayır|off");
    EnterValue(combo, "evet");
    EXPECT_EQ(shown(), "E|Evet|Evet|on");
    window.Key("Right");
    EXPECT_EQ(shown(), "H|Hayır|Hayır|off");
    window.Key("Tab");
    window.Key("Space");
    EXPECT_EQ(shown(), "E|Evet|Evet|on");
    // Letter case and the kind of separator do not matter: all three items are ticked, 1 + 2 + 4 =
    // 7.
    EnterValue(bits, "a,B c");
    EXPECT_EQ(rows["BITS"].AsInteger(), 7);

    rows.Post();
    rows.Next();
    // A value outside the list is shown as it stands by the combo, with no item selected, and by
    // no radio button. The check box reads "off" here too, so only its partial state tells X from
    // H.
    EXPECT_EQ(shown(), "X|X||off");
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_EQ(check.checkState(), Qt::PartiallyChecked);
}

TEST_F(BoundControls, ACheckBoxReadsBackItsValuesAsItsFieldHoldsThem)
{
    // "Evet" and "Hayır" on a field of one letter are stored as "E" and "H".
    auto& check = window.Add<TKovDbCheckBox>("check", source, "Onay", DBCheckBoxOptions{"Evet", "Hayır", "EH"});
    Form{check}.AttachTo(window);
    EXPECT_EQ(check.checkState(), Qt::Unchecked);
    ASSERT_TRUE(check.SetFocus());
    window.Key("Space");
    rows.Post();
    rows.Next();
    EXPECT_EQ(check.checkState(), Qt::PartiallyChecked) << "X is neither";
    rows.Prior();
    EXPECT_EQ(rows["EH"].AsString(), "E");
    EXPECT_EQ(check.checkState(), Qt::Checked);
}

TEST_F(BoundControls, TheQuickViewGetsTheValueAsALiteral)
{
    auto& code = Place(window.Add<TDBNEdit>("KOD", source));
    // Quoted or bare, and in either letter case, the placeholder gives the same literal, with the
    // apostrophe doubled and no second pair of quotes.
    for (const char* restriction : {"WHERE K='$val'", "WHERE K=$VAL"}) {
        code.QuickView = {.Tables = "T", .Restriction = restriction};
        window.Key("Ctrl+Down");
    }
    auto& bits = Place(window.Add<TDBNEdit>("BITS", source));
    bits.QuickView = {.Tables = "T", .Restriction = "WHERE N=$VAL"};
    window.Key("Ctrl+Down");
    // Not a number, so this last key press adds no restriction: the expected text has three, the
    // integer's without quotes.
    bits.SetText("1 OR 1=1");
    window.Key("Ctrl+Down");
    EXPECT_EQ(lookups.restrictions.join('|'), "WHERE K='O''NEIL'|WHERE K='O''NEIL'|WHERE N=5");
}

TEST_F(BoundControls, ALookupWritesItsChoiceAndACancelledOneNothing)
{
    auto& code = window.Add<TDBNEdit>("KOD", source);
    Form{Field{"Kod", code, LookupButton{code, LookupRequest{.Table = "T", .Columns = {{"KOD"}}}}}}.AttachTo(window);
    // The empty second choice must leave the 100 of the first in the edit.
    for (const char* choice : {"100", ""}) {
        lookups.choice = choice;
        ClickComponent(*window.FindComponent("KOD_Rehber"));
        EXPECT_EQ(code.Text(), "100");
    }
    rows.Post();
    EXPECT_EQ(rows["KOD"].AsString(), "100");
}

TEST_F(BoundControls, AListInColumnsFillsThemFromTopToBottomAndSharesTheWidth)
{
    QStringList items;
    for (int item = 1; item <= 30; ++item)
        items << QString("Sütun %1").arg(item);
    auto& list = window.Add<TCheckListBox>("GRUP", ListOptions{.Items = items, .Lines = 3, .Columns = 3});
    Form{list}.AttachTo(window);
    window.resize(400, 110);
    window.show();
    // Item rectangles are read next, so the layout is done now rather than when events are next
    // handled.
    list.doItemsLayout();
    const auto at = [&](int index) { return list.visualItemRect(list.item(index)).topLeft(); };
    // Hides the fixture's `rows` in this test: here it counts the items in the first column, which
    // end where an item's left edge differs from the first one's.
    int rows = 1;
    while (rows < items.size() && at(rows).x() == at(0).x())
        ++rows;
    // Down the first column, then the next beside it, a third of the width apart, and more to scroll to.
    const int width = list.contentsRect().width() / 3;
    // Stops the test before `at(3 * rows)` could ask for an item past the thirtieth: with at most
    // 9 to a column the highest index is 27.
    ASSERT_LT(rows, 10);
    EXPECT_GT(rows, 1);
    EXPECT_GT(at(1).y(), at(0).y());
    EXPECT_EQ(at(rows).y(), at(0).y());
    EXPECT_EQ(at(rows).x() - at(0).x(), width);
    EXPECT_EQ(at(2 * rows).x() - at(0).x(), 2 * width);
    // The fourth column starts too far right to fit whole in the view, so it is reached by
    // scrolling.
    EXPECT_GT(at(3 * rows).x() - at(0).x(), list.viewport()->width() - width);
    // Ticking still works as in one column.
    list.SetChecked(4, true);
    EXPECT_EQ(list.CheckedItems(), QStringList{"Sütun 5"});
}

} // namespace
} // namespace tavelmor
