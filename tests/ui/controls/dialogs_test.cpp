#include "core/db/query.h"
#include "core/session/installation.h"
#include "core/session/session.h"
#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/settings.h"
#include "platform/widgets/guarded.h"
#include "support/company_fixture.h"
#include "support/printers.h"
#include "support/test_window.h"
#include "ui/controls/controls.h"
#include "ui/controls/distinct_combo.h"
#include "ui/controls/focus_on_page.h"
#include "ui/controls/fold_headers.h"
#include "ui/controls/form_settings.h"
#include "ui/controls/input_box.h"
#include "ui/controls/row_number_prompt.h"
#include "ui/controls/wait_dialog.h"

#include <QDialog>
#include <QScopedValueRollback>

#include <thread>

namespace tavelmor {
namespace {

/// The drop-down of the values of the column IL of the table YER, which the test fills.
struct PlaceCombo {
    PlaceCombo()
    {
        query.TableName = "YER";
        query.RecSQL("SELECT * FROM YER ORDER BY NO");
        Form{combo}.AttachTo(window);
    }

    TestWindow window;
    TXQuery& query = window.Add<TXQuery>("query");
    TDBDistCombo& combo = window.Add<TDBDistCombo>("IL", window.Add<TDataSource>("source", query));
};

class Dialogs : public CompanyTest {
protected:
    /// Acts in the next modal window, and closes it if that did not.
    static void InDialog(std::function<void(TBasisKovForm&)> act)
    {
        RunLater(qApp, [act] {
            TBasisKovForm& dialog = *TBasisKovForm::Active();
            EXPECT_NO_THROW(act(dialog));
            dialog.Close();
        });
    }

    static void Confirm(TBasisKovForm& dialog) { ClickComponent(*dialog.FindComponent("btnTamam")); }
};

TEST_F(Dialogs, TheInputBoxAnswersByType)
{
    InDialog(Confirm);
    EXPECT_EQ(ShowInputBox({.Type = iCombo, .List = {"A", "B"}}), (InputValues{"0", "A"}));

    InDialog([](TBasisKovForm& box) {
        EnterValue(*box.FindComponent("edtInteger2"), "9");
        Confirm(box);
    });
    EXPECT_EQ(ShowInputBox({.Type = iInteger, .InitialValue = "5", .Multiple = true}), (InputValues{5, 9}));

    InDialog([](TBasisKovForm& box) {
        TypeText(box, "Yeni");
        PressKey(box, "Enter");
    });
    EXPECT_EQ(AskText("Ad", "Eski"), "Yeni");

    InDialog([](TBasisKovForm& box) {
        Confirm(box);
        EXPECT_TRUE(box.Showing());
    });
    EXPECT_TRUE(ShowInputBox({.Validate = [](const InputValues&) { return false; }}).isEmpty());
}

// A part that its digits fill moves on by itself, and the separator typed after it is the one it passed: "10:30" is
// half past ten, not ten o'clock with 30 seconds, and the year of "5.3.2024" is 2024.
TEST_F(Dialogs, TheInputBoxTakesATimeOrAMomentAsItIsTypedWithItsSeparators)
{
    const std::tuple<TInputType, const char*, QDateTime> cases[] = {
        {iTime, "10:30", {EmptyDate(), {10, 30}}},
        {iTime, "9:05", {EmptyDate(), {9, 5}}},
        {iTime, "1030", {EmptyDate(), {10, 30}}},
        {iDateTime, "15.03.2024 10:30", {{2024, 3, 15}, {10, 30}}},
        {iDateTime, "5.3.2024 9:05:07", {{2024, 3, 5}, {9, 5, 7}}},
        {iDateTime, "1.12.2023", {{2023, 12, 1}, {13, 0}}},
    };
    for (const auto& [type, typed, answer] : cases) {
        InDialog([typed](TBasisKovForm& box) {
            TypeText(box, typed);
            Confirm(box);
        });
        EXPECT_EQ(ShowInputBox({.Type = type, .InitialValue = "01.01.2020 13:00:00"}), (InputValues{answer})) << typed;
    }
}

TEST_F(Dialogs, TheRowPromptClosesOnlyWithANumber)
{
    TfrmSiraOku prompt;
    InDialog([](TBasisKovForm& dialog) {
        PressKey(dialog, "Tab");
        EXPECT_TRUE(dialog.Showing());
        TypeText(dialog, "123456789");
        PressKey(dialog, "Tab");
    });
    EXPECT_EQ(prompt.ShowModal(), ModalResult::Ok);
    EXPECT_EQ(prompt.GetSira(), 1234567);
}

TEST_F(Dialogs, AFoldAndTheValuesComeBackWithTheWindow)
{
    for (const bool reopened : {false, true}) {
        TestWindow window;
        auto& area = window.Add<TPanel>("alan");
        auto& header = window.Add<TCRMSeperator>("baslik", area, "Sahalar");
        auto& name = window.Add<TKovEdit>("ad");
        auto& password = window.Add<TKovEdit>("sifre", {.Password = true});
        auto& settings = window.Add<TFormSettings>("ayar", {.SaveValues = true, .LoadValues = true});
        Form{name, password, header, area}.AttachTo(window);
        // The first window starts from nothing kept, whatever an earlier run in this process left.
        ASSERT_FALSE(settings.KeyName().isEmpty());
        if (!reopened)
            Settings::User().Remove(settings.KeyName());
        window.show();
        EXPECT_EQ(area.Visible(), !reopened);
        EXPECT_EQ(name.Text() + password.Text(), reopened ? "Ayşe" : "");

        ClickComponent(header);
        name.SetText("Ayşe");
        password.SetText("gizli");
        settings.SaveSettings();
    }
}

TEST_F(Dialogs, AFieldThatIsFocusedUnfoldsItsAreaAlone)
{
    TestWindow window;
    // Widgets that are no band lie beside the areas, before their bands and after them.
    std::vector<Control*> others;
    for (int i = 0; i < 20; ++i)
        others.push_back(&window.Add<TPanel>(QString("bos%1").arg(i)));
    auto& area = window.Add<TPanel>("alan");
    auto& field = window.Add<TKovEdit>("saha");
    auto& header = window.Add<TCRMSeperator>("baslik", area, "Sahalar");
    auto& otherArea = window.Add<TPanel>("kisit");
    auto& otherHeader = window.Add<TUretimCollapsiblePanel>("kisitbaslik", otherArea, "Kısıtlar");
    auto& hidden = window.Add<TPanel>("gizli");
    auto& hiddenField = window.Add<TKovEdit>("gizlisaha");
    auto& name = window.Add<TKovEdit>("ad");
    Column{field}.AttachTo(area);
    Column{hiddenField}.AttachTo(hidden);
    Form{name, header, area, otherHeader, otherArea, hidden}.AttachTo(window);
    for (int i = 0; i < 20; ++i)
        others.push_back(&window.Add<TPanel>(QString("son%1").arg(i)));
    window.show();
    header.SetIsPnlExpand(false);
    otherHeader.SetIsPnlExpand(false);
    hidden.SetVisible(false);
    name.SetFocus();

    FocusOnItsPage(field);
    EXPECT_TRUE(header.IsPnlExpand());
    EXPECT_TRUE(area.Visible());
    EXPECT_EQ(window.ActiveName(), "saha");
    EXPECT_FALSE(otherHeader.IsPnlExpand());
    EXPECT_FALSE(otherArea.Visible());

    // An area that no band folded stays as its window left it.
    FocusOnItsPage(hiddenField);
    EXPECT_FALSE(hidden.Visible());
    EXPECT_FALSE(otherArea.Visible());
}

TEST_F(Dialogs, AWindowComesBackWhereItWasEvenIfItWasLeftMaximised)
{
    QString key;
    {
        TestWindow window;
        auto& settings = window.Add<TFormSettings>("yer");
        window.show();
        window.setGeometry(100, 120, 400, 300);
        key = settings.KeyName() + "/Position/";
        settings.SaveSettings();
        window.setWindowState(Qt::WindowMaximized);
        settings.SaveSettings();
    }
    EXPECT_EQ(Settings::User().Read(key + "WindowState").AsString(), "MAXIMIZED");
    EXPECT_EQ(Settings::User().Read(key + "Width").AsInteger(), 400) << "the normal bounds stay";

    for (const auto& [stored, state] : {std::pair{"maximized", Qt::WindowMaximized}, {"büyük", Qt::WindowNoState}}) {
        Settings::User().Write(key + "WindowState", stored);
        TestWindow window;
        window.Add<TFormSettings>("yer");
        window.show();
        EXPECT_EQ(window.windowState(), state) << stored;
        EXPECT_EQ(window.geometry().topLeft(), QPoint(100, 120));
    }
}

TEST_F(Dialogs, TheDistinctListIsReadOnceAndLearnsWhatIsTyped)
{
    Sql("CREATE TABLE YER (NO int PRIMARY KEY, IL varchar(6));"
        "INSERT INTO YER VALUES (1, 'Van'), (2, 'Çorum'), (3, 'Van'), (4, NULL)");
    LetUsersRead("YER");
    PlaceCombo place;
    TXQuery& query = place.query;
    TDBDistCombo& combo = place.combo;

    EnterValue(combo, "Denizli");
    EXPECT_EQ(query["IL"].AsString(), "Denizl");
    Sql("INSERT INTO YER VALUES (5, 'Ordu')");
    combo.OnDropDown();
    EXPECT_EQ(combo.Items().join('|'), "Çorum|Denizl|Van");
    combo.SetFilter("NO > 2");
    combo.OnDropDown();
    EXPECT_EQ(combo.Items().join('|'), "Ordu|Van");

    // What is typed is cut to the column's length in characters, as the column counts them: one outside the basic
    // plane counts once and stays whole. A length of the drop-down's own, longer than the column's, lets more be
    // typed, which leaving it cuts.
    combo.SetMaxLength(10);
    for (const auto& [typed, kept] : {std::pair<QString, QString>{"Deniz\U0001F600", "Deniz\U0001F600"},
                                      {"Denizli\U0001F600", "Denizl"},
                                      {"Deni\U0001F600li", "Deni\U0001F600l"}}) {
        EnterValue(combo, typed);
        EXPECT_EQ(query["IL"].AsString(), kept) << typed.toStdString();
    }
}

// A text of spaces is as empty as no text: it is not offered, and it takes none of the places that the limit gives.
TEST_F(Dialogs, TheDistinctListOffersNoBlankAndGivesItsLimitToValues)
{
    Sql("CREATE TABLE YER (NO int PRIMARY KEY, IL varchar(6));"
        "INSERT INTO YER VALUES (1, 'Van'), (2, ''), (3, '  '), (4, NULL), (5, 'Çorum'), (6, 'Ordu'), (7, 'VAN')");
    LetUsersRead("YER");
    PlaceCombo place;
    TDBDistCombo& combo = place.combo;

    combo.OnDropDown();
    EXPECT_EQ(combo.Items().join('|'), "Çorum|Ordu|Van|VAN");
    combo.MaxDistincts = 2;
    combo.ClearItems();
    combo.OnDropDown();
    EXPECT_EQ(combo.Items().size(), 2) << combo.Items().join('|').toStdString();
    EXPECT_FALSE(combo.Items().join("").trimmed().isEmpty());
}

TEST_F(Dialogs, AFarsiSessionSeesItsOwnCalendarWhileCodeKeepsTheGregorian)
{
    EXPECT_EQ(LocalizationTavelmor::GetYilAyTextForCulture(2024, 3), ".03.2024");
    Session().KulturNo = cultureFarsi;
    EXPECT_EQ(LocalizationTavelmor::GetYilAyTextForCulture(1403, 3), ".1403.03");
    // Set at login, the flag would mirror the windows of every later test.
    const QScopedValueRollback rightToLeft(const_cast<Installation&>(Session().GetInstallation()).RightToLeft, true);
    TestWindow window;
    auto& date = window.Add<TDateEdit>("tarih", QDate(2024, 3, 20));
    auto& month = window.Add<TKovrelAyKodu>("ay");
    auto& year = window.Add<TKovrelYilKodu>("yil");
    Form{date, month, year}.AttachTo(window);
    EXPECT_EQ(date.displayText(), "01.01.1403");
    date.SetFocus();
    window.Type("02011403");
    window.Key("Tab");
    EXPECT_EQ(date.Text(), "21.03.2024");
    // The thirteenth month is no Farsi date: the edit keeps the user.
    date.SetFocus();
    window.Key("Ctrl+A");
    window.Type("01131403");
    window.Key("Tab");
    EXPECT_TRUE(messages.Told(-2577));
    EXPECT_EQ(window.ActiveName(), "tarih");
    window.Key("Ctrl+A");
    window.Type("02011403");
    window.Key("Tab");
    month.SetDateValue(date.AsDate());
    EXPECT_EQ(month.Text(), "01");
    EXPECT_EQ(month.AsDBMonthCode(), 4);

    // The year as typed is Farsi; the year kept for the database is that of the date.
    year.SetDateValue(date.AsDate());
    EXPECT_EQ(year.Text(), "1403");
    EnterValue(year, "1402");
    EXPECT_EQ(year.AsTextYearCode(), 1402);
    EXPECT_EQ(year.AsYearCode(), 2023);
    EXPECT_EQ(year.AsDBYearCode(), 1403);
}

TEST_F(Dialogs, TheWaitBoxWidensAndStepsAsideForADialog)
{
    const QPointer<TWaitDialog> box = &TWaitDialog::ShowWaitDialog({}, QString(80, 'x'));
    const int wide = box->width();
    EXPECT_GT(wide, 300);
    TWaitDialog::UpdateWaitMessage("kısa");
    EXPECT_EQ(box->width(), wide);

    QDialog question;
    question.setModal(true);
    question.show();
    EXPECT_FALSE(box->isVisible());
    question.hide();
    EXPECT_TRUE(box->isVisible());
    TWaitDialog::CloseAndFree();
    EXPECT_FALSE(box);
}

// A box made beside the windows would be drawn and deleted beside their own work.
TEST_F(Dialogs, AWaitBoxIsRefusedOffTheWindowsThread)
{
    bool refused = false;
    std::thread([&refused] {
        try {
            const TWaitDialog box({}, "x");
        } catch (const Exception&) {
            refused = true;
        }
    }).join();
    EXPECT_TRUE(refused);
}

} // namespace
} // namespace tavelmor
