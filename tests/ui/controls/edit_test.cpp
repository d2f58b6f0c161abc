#include "ui/controls/controls_fixture.h"

#include "platform/errors.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/memo.h"

#include <QClipboard>

namespace tavelmor {
namespace {

class Edits : public ControlsTest {
protected:
    /// Pastes `text` where the caret stands, or over what is selected.
    void Paste(const char* text)
    {
        QApplication::clipboard()->setText(text);
        window.Key("Ctrl+V");
    }
    void PasteOverAll(const char* text)
    {
        window.Key("Ctrl+A");
        Paste(text);
    }
    /// `refused`, pasted over the whole of the focused `edit` or entered into it, leaves its text as it was.
    void ExpectRefused(TKovEdit& edit, const char* refused)
    {
        const QString before = edit.Text();
        PasteOverAll(refused);
        EXPECT_EQ(edit.Text(), before) << refused;
        EXPECT_THROW(edit.Input(refused), EConvertError) << refused;
        EXPECT_EQ(edit.Text(), before) << refused;
    }
};

TEST_F(Edits, NumbersAreFilteredAndGroupedAsTheyAreTyped)
{
    const EditOptions amount{.TypeOfField = taDouble, .Decimals = 2, .Comma = true};
    const EditOptions whole{.TypeOfField = taInteger, .Comma = true};
    const std::tuple<EditOptions, const char*, const char*, const char*> cases[] = {
        {amount, "1234567,5", "1.234.567,5", "1.234.567,50"},
        {amount, "1,239,x", "1,23", "1,23"},
        {amount, "-0,05", "-0,05", "-0,05"},
        {amount, "-1-2", "-12", "-12,00"},
        {amount, "12+", "12.000", "12.000,00"},
        {amount, "1,5+", "1.500", "1.500,00"},
        {whole, "12+,3", "123", "123"},
        {whole, "123456789", "1.234.567", "1.234.567"},
        // No amount column holds more than twenty digits before the point.
        {amount, "123456789012345678901234", "12.345.678.901.234.567.890", "12.345.678.901.234.567.890,00"},
        {amount, "99999999999999999999+", "99.999.999.999.999.999.999", "99.999.999.999.999.999.999,00"},
        {{.MaxLength = 3, .CharCase = ecUpperCase}, "işte", "İŞT", "İŞT"},
        // A character outside the basic plane counts once, and stays whole or out.
        {{.MaxLength = 3}, "a😀bc", "a😀b", "a😀b"},
        {{.MaxLength = 3}, "ab😀", "ab😀", "ab😀"},
        {{.MaxLength = 3}, "abc😀", "abc", "abc"},
    };
    int number = 0;
    for (const auto& [options, typed, whileTyping, afterExit] : cases) {
        auto& edit = Place(window.Add<TKovEdit>("e" + QString::number(++number), options));
        window.Type(typed);
        EXPECT_EQ(edit.Text().toStdString(), whileTyping);
        window.Key("Tab");
        EXPECT_EQ(edit.Text().toStdString(), afterExit);
    }
}

// A memo and a drop-down typed into, of three characters, count one outside the basic plane once, whether it is
// typed or put in by code, and stop what is typed past them whole.
TEST_F(Edits, AMemoAndATypedDropDownTakeTheirCharactersWhole)
{
    const std::pair<const char*, const char*> cases[] = {
        {"a😀bc", "a😀b"}, {"ab😀", "ab😀"}, {"abc😀", "abc"}, {"😀😀😀😀", "😀😀😀"}};
    int number = 0;
    const auto expectWhole = [&](const auto& make) {
        for (const auto& [typed, held] : cases) {
            auto& control = Place(make("c" + QString::number(++number)));
            window.Type(typed);
            EXPECT_EQ(control.Text().toStdString(), held) << typed;
            control.Input(QString::fromUtf8(typed) + "x");
            EXPECT_EQ(control.Text().toStdString(), held) << typed;
        }
    };
    expectWhole([&](const QString& name) -> TMemo& { return window.Add<TMemo>(name, TMemo::Options{.MaxLength = 3}); });
    expectWhole([&](const QString& name) -> TKovComboBox& {
        return window.Add<TKovComboBox>(name, {.Items = {"Evet"}, .Editable = true, .MaxLength = 3});
    });
}

TEST_F(Edits, AnAmountIsMendedInTheMiddlePastedAndRepeated)
{
    auto& edit = Place(window.Add<TKovEdit>("tutar", AmountEdit()));
    window.Type("100,25");
    window.Key("Home");
    window.Type("98");
    EXPECT_EQ(edit.Text(), "98.100,25");
    // Delete before a separator takes the digit after it, not the separator that the number puts back at once.
    window.Key("Delete");
    EXPECT_EQ(edit.Text(), "9.800,25");
    // Backspace after one takes the digit before it.
    window.Key("Home");
    window.Key("Right");
    window.Key("Right");
    window.Key("Backspace");
    EXPECT_EQ(edit.Text(), "800,25");

    PasteOverAll("1.234,567");
    EXPECT_EQ(edit.AsDecimal(), 1234.57_d);
    // A paste that is no number, or too big for any amount, leaves the amount as it was; so does one whose point
    // stands between no thousands, as a workbook of another language copies its amounts, which is no 12.345 or 1,23.
    // Typed whole, each is refused.
    for (const char* pasted : {"12 lira", "123456789012345678901", "1234.5", "1,234.50", "1.5"})
        ExpectRefused(edit, pasted);
    EXPECT_EQ(edit.AsDecimal(), 1234.57_d);
    // A digit pasted after the amount's own point is grouped with it again.
    window.Key("Home");
    window.Key("Right");
    window.Key("Right");
    Paste("9");
    EXPECT_EQ(edit.Text(), "19.234,57");
    PasteOverAll("1.234,57");
    EXPECT_EQ(edit.AsDecimal(), 1234.57_d);
    EXPECT_THROW(edit.Input("123456789012345678901"), EConvertError);

    window.Key("Tab");
    EnterValue(edit, "");
    edit.SetFocus();
    window.Key("Ctrl+Right");
    EXPECT_EQ(edit.Text(), "1.234,57");
    EXPECT_FALSE(edit.Focused());
}

// A field of digits only, as a telephone number, takes none other typed, pasted or entered; a digit pasted into a text
// that held another character before is taken.
TEST_F(Edits, AFieldOfDigitsTakesNoOtherCharacterPastedOrEntered)
{
    auto& edit = Place(window.Add<TKovEdit>("telefon", EditOptions{.MaxLength = 7}));
    edit.SetDigitsOnly(true);
    window.Type("21a6");
    EXPECT_EQ(edit.Text(), "216");
    for (const char* pasted : {"0 212", "212-55", "5x"})
        ExpectRefused(edit, pasted);
    EXPECT_EQ(edit.Text(), "216");
    PasteOverAll("2125551");
    EXPECT_EQ(edit.Text(), "2125551");
    edit.Input("");
    EXPECT_EQ(edit.Text(), "");

    edit.SetText("21 2");
    window.Key("End");
    Paste("5");
    EXPECT_EQ(edit.Text(), "21 25");
}

TEST_F(Edits, AByteOutOfRangeKeepsTheFocusAndEscapeRecallsAText)
{
    auto& byte = Place(window.Add<TKovEdit>("bayt", {.TypeOfField = taByte}));
    window.Type("256");
    window.Key("Tab");
    EXPECT_TRUE(byte.Focused());
    byte.Clear();

    auto& text = Place(window.Add<TKovEdit>("metin"));
    EnterValue(text, "ABC");
    text.SetFocus();
    window.Type("X");
    window.Key("Esc");
    EXPECT_EQ(text.selectedText(), "ABC");
}

TEST_F(Edits, TabIndentsAScriptAndMovesOnFromOtherText)
{
    auto& script = Place(window.Add<TMemo>("script", TMemo::Options{.Code = true, .TabIndents = true}));
    window.Type("a");
    window.Key("Tab");
    window.Type("b");
    EXPECT_EQ(script.Text(), "a\tb");
    EXPECT_EQ(window.ActiveName(), "script");
    window.Key("Ctrl+Tab");
    EXPECT_EQ(window.ActiveName(), "script_next");
    window.Key("Shift+Tab");
    window.Key("Ctrl+Shift+Tab");
    EXPECT_NE(window.ActiveName(), "script");

    auto& sql = Place(window.Add<TMemo>("sql", TMemo::Options{.Code = true}));
    window.Type("a");
    window.Key("Tab");
    EXPECT_EQ(sql.Text(), "a");
    EXPECT_EQ(window.ActiveName(), "sql_next");
}

TEST_F(Edits, ADateIsCompletedFromTodayAndChecked)
{
    auto& edit = Place(window.Add<TDateEdit>("tarih"));
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"15", "15.03.2024"},
        {"1.1.2025", "01.01.2025"},
        {"311225", "31.12.2025"},
        {"310120", "31.01.2024"},
        // A day or a month of one digit is not completed with today's second digit.
        {"1", "01.03.2024"},
        {"1.3", "01.03.2024"},
        {"29.2", "29.02.2024"}};
    for (const auto& [typed, shown] : cases) {
        edit.Clear();
        edit.SetFocus();
        window.Type(typed);
        window.Key("Tab");
        EXPECT_EQ(edit.Text().toStdString(), shown);
    }

    edit.SetFocus();
    window.Type("31.02.2025");
    window.Key("Tab");
    EXPECT_TRUE(messages.Told(-2577));
    EXPECT_TRUE(edit.Focused());

    messages.AnswerNext(Answer::Yes);
    window.Type("01020025");
    window.Key("Tab");
    EXPECT_EQ(edit.AsDate(), QDate(2025, 2, 1));

    edit.AllowNullDate = false;
    EnterValue(edit, "");
    EXPECT_EQ(edit.AsDate(), Today());
}

TEST_F(Edits, AMonthOutsideTheYearComesBackAndCapsTheDay)
{
    auto& month = Place(window.Add<TKovrelAyKodu>("ay"));
    QStringList seen;
    month.OnExit += [&] { seen << month.Text(); };
    month.SetDateValue({2024, 3, 31});
    for (const char* wrong : {"13", "0", ""}) {
        month.Input(wrong);
        window.Key("Tab");
        EXPECT_TRUE(month.Focused());
        EXPECT_EQ(month.selectedText(), "03");
    }
    EXPECT_TRUE(EnterValue(month, "4"));
    EXPECT_EQ(seen.join('|'), "13|0||4");
    EXPECT_EQ(month.AsDayCode(), 30);
    EXPECT_EQ(month.AsLastDayDateOfMonth(), QDate(2024, 4, 30));

    auto& year = Place(window.Add<TKovrelYilKodu>("yil"));
    year.SetDateValue({2024, 2, 29});
    // Neither takes a minus sign, typed or pasted.
    for (TPeriodEdit* edit : std::initializer_list<TPeriodEdit*>{&month, &year}) {
        const QString before = edit->Text();
        edit->SetFocus();
        window.Key("Ctrl+A");
        window.Type("-");
        EXPECT_EQ(edit->Text(), before);
        Paste("-12");
        EXPECT_EQ(edit->Text(), before);
        EXPECT_THROW(edit->Input("-1"), EConvertError);
        window.Key("Tab");
    }
    EnterValue(year, "2023");
    EXPECT_EQ(year.AsDayCode(), 28);
    year.Clear();
    EXPECT_THROW(year.AsYearCode(), EConvertError);
}

// A refusal names the field by the caption beside it: in a column of numbered lines each line's own, and for the
// second edit of a pair, which has none of its own, the pair's.
TEST_F(Edits, ARefusalNamesTheCaptionBesideItsField)
{
    const EditOptions whole{.TypeOfField = taInteger};
    TKovEdit& line6 = window.Add<TKovEdit>("tip__6", whole);
    TKovEdit& line7 = window.Add<TKovEdit>("tip__7", whole);
    TKovEdit& area = window.Add<TKovEdit>("tel__1", whole);
    TKovEdit& number = window.Add<TKovEdit>("tel__2", whole);
    Form{Field{"Satır 6", line6}, Field{"Satır 7", line7}, Field{"Telefon:", area, number}}.AttachTo(window);
    const std::pair<TKovEdit*, const char*> cases[] = {
        {&line6, "Satır 6 alanına \"x\" değeri girilemez."},
        {&line7, "Satır 7 alanına \"x\" değeri girilemez."},
        {&number, "Telefon alanına \"x\" değeri girilemez."},
    };
    for (const auto& [edit, told] : cases) {
        try {
            edit->Input("x");
            ADD_FAILURE() << edit->Name().toStdString() << " took a letter";
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.Message.toStdString(), told);
        }
    }
}

} // namespace
} // namespace tavelmor
