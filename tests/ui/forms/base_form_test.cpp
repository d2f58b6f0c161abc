/*
 * Drives data-entry windows through a test fixture over a company database and checks what a user
 * would notice: life-cycle order, focus, captions, data buttons, saved geometry, lookups and
 * menus. Small form classes note the hooks and operations they receive, and the tests compare
 * those notes with the expected order. The fixture owns the data module, whose buttons and keys
 * act on the active window, so most checks depend on which window was opened or brought to the
 * front last. The session is shared state too: it holds the current program number, colours,
 * language and host, and a window reads it while it opens.
 */
#include "ui/forms/kov_form.h"

#include "core/db/query.h"
#include "core/lib/lookup.h"
#include "core/session/installation.h"
#include "platform/settings.h"
#include "platform/table/table_view.h"
#include "platform/turkish_text.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/menu.h"
#include "platform/widgets/user_input.h"
#include "support/account_lookup.h"
#include "support/company_fixture.h"
#include "support/printers.h"
#include "ui/controls/controls.h"
#include "ui/forms/data_import_error.h"
#include "ui/forms/data_module.h"
#include "ui/forms/desktop.h"
#include "ui/forms/form_data.h"
#include "ui/forms/form_extensions.h"
#include "ui/forms/form_placement.h"
#include "ui/grid/string_grid.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScreen>
#include <QTest>

#include <gmock/gmock.h>

namespace tavelmor {
namespace {

using testing::ElementsAre;

// Notes its life-cycle hooks in `steps` and the data operations it is told of in `operations`, so
// that a test can compare their order. `mayClose` is its answer to a request to close.
class TPlainForm : public TFormChild {
public:
    explicit TPlainForm(const ProgramContext& context) : TFormChild(context)
    {
        // The control references below are initialised before this body runs, so the layout can
        // take them. Kod and Ad are given a caption, which becomes a label of their own; Secim
        // carries its caption itself.
        Form{Field{"Kod", Kod}, Field{"Ad", Ad}, Secim, Liste}.AttachTo(*this);
    }

    TKovEdit& Kod = Add<TKovEdit>("Kod");
    TKovEdit& Ad = Add<TKovEdit>("Ad");
    TKovCheckBox& Secim = Add<TKovCheckBox>("Secim", "Seçim");
    TKovComboBox& Liste = Add<TKovComboBox>("Liste");
    QStringList steps;
    QList<TKovDS> operations;
    bool mayClose = true;

    // Notes the operation and does nothing with it, so a window without a query still shows that a
    // button or key reached it.
    void KovDSMes(TKovDS operation) override { operations += operation; }

protected:
    void FormCreate() override { steps += "create"; }
    void FormShow() override { steps += "show"; }
    void FormActivate() override { steps += "activate"; }
    void FormDeactivate() override { steps += "deactivate"; }
    bool FormCloseQuery() override { return mayClose; }
    void FormClose() override { steps += "close"; }
    void DoFormReady() override
    {
        // The base's part runs first, so "ready" is noted only after that has returned; the
        // expected order create, show, activate, ready rests on this.
        TFormChild::DoFormReady();
        steps += "ready";
    }
};

// A plain window with a query on MUGRUP bound to the navigator. The query opens in the
// constructor, so the window already stands on a record when it is first shown.
class TEntryForm : public TPlainForm {
public:
    explicit TEntryForm(const ProgramContext& context, NavigatorUse use = NavigatorUse::Full) : TPlainForm(context)
    {
        // The options and the navigator's binding are in place before Open, so they hold from the
        // first record on. The lock and key tests count on that start: one Next leads to group 10,
        // a second to group 11.
        Query.AfterOpenOpr = aoFirst;
        Query.DeleteWarning = false;
        BindNavigator(AddDataSource("Source", Query), use);
        Query.Open();
    }

    // The key of the current record, read afresh at each call. It is what a lock row's KEYDATA is
    // compared with: on group 10 it gives "10".
    TLogLinkDataArray GetLogKeyData() override { return {Query["GRUP_KOD"].AsString()}; }

    TXQuery& Query = AddQuery("Query", "MUGRUP", {"GRUP_KOD"});
};

/// A window whose layout asks for more room than any screen has.
class TTallForm : public TPlainForm {
public:
    using TPlainForm::TPlainForm;
    // Larger than the screen in both directions, so the window can only fit if opening it cuts the
    // size down.
    QSize sizeHint() const override { return {5000, 5000}; }
};

// Gives each test a company database and a data module of its own for module 12. Tests read the
// button states through this module rather than through a window.
class Windows : public CompanyTest {
protected:
    void SetUp() override
    {
        // The base must be set up first, since the statement after it needs the database.
        CompanyTest::SetUp();
        // Ties program 6 of module 12 to MUGRUP. Only a window opened as 12/6 therefore offers the
        // Lock button; the same form opened as 12/3 does not.
        Sql("INSERT INTO TBLLOCKEDDATA_MAPPING (MODUL_NO, PROGRAM_NO, TABLENAME) VALUES (12, 6, 'MUGRUP')");
        module = std::make_unique<TBasGFrmDM>(12, false);
    }

    /// The eight data buttons: first, prior, next, last, insert, delete, post, cancel.
    QString Buttons() const
    {
        QString states;
        // Relies on NavButton counting up from 0 to Cancel in the order named above. "11111100" is
        // thus a record being browsed, with post and cancel off; "00000011" is one being edited,
        // with only those two on.
        for (int button = 0; button <= int(NavButton::Cancel); ++button)
            states += module->ButtonEnabled(NavButton(button)) ? u'1' : u'0';
        return states;
    }

    // Held by pointer so that a test can destroy it early and see what becomes of the windows
    // still open.
    std::unique_ptr<TBasGFrmDM> module;
};

// Follows two windows through opening, refused closing and closing, and checks that the session's
// program number changes with the active window.
TEST_F(Windows, LiveInOrderAndTheSessionFollowsTheActiveOne)
{
    auto& first = OpenWindow<TPlainForm>({12, 3});
    EXPECT_THAT(first.steps, ElementsAre("create", "show", "activate", "ready"));
    EXPECT_TRUE(first.Kod.Focused());

    // A guarded pointer, as it must turn null once the window has been deleted.
    QPointer second = &OpenWindow<TPlainForm>({12, 5});
    EXPECT_EQ(Session().GetProgramNo(), 5);
    // A form with an empty context takes its program number from the session, here the 5 of the
    // window just opened.
    EXPECT_EQ(TPlainForm({}).KovPrgNo(), 5);

    // Two separate refusals: first the window's own answer, then the import flag while mayClose is
    // true again. Each is lifted before the next step, so that Esc can close the window.
    second->mayClose = false;
    EXPECT_FALSE(second->close());
    second->mayClose = true;
    second->SetImportDataFlag(true);
    EXPECT_FALSE(second->Close());
    second->SetImportDataFlag(false);
    PressKey(*second, "Esc");
    // Closing only posts the deletion. Sending the deferred deletions here makes it happen now,
    // without going back to an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(second);
    EXPECT_EQ(TBasisKovForm::Active(), &first);
    EXPECT_EQ(Session().GetProgramNo(), 3);
    // Skips the four steps of the opening. What is left is one loss of activation to the second
    // window and one return when that closed.
    EXPECT_THAT(first.steps.mid(4), ElementsAre("deactivate", "activate"));

    // A call put off a second time runs once, as the later one.
    QStringList calls;
    first.CallLater([&] { calls += "first"; });
    first.CallLater([&] { calls += "second"; });
    // Lets the event loop run once, which is when the call put off is made.
    QTest::qWait(0);
    EXPECT_EQ(calls, QStringList{"second"});
}

TEST_F(Windows, TheFocusColoursTheLabelOfAFieldAndACheckBoxItself)
{
    // Kept as 0x00BBGGRR: red.
    Session().AktifRenk = 0x000000FF;
    auto& window = OpenWindow<TPlainForm>({12, 3});
    Control* label = window.Kod.CompanionLabel();
    ASSERT_NE(label, nullptr);
    const auto colour = [](Control& control) { return control.Widget().palette().color(QPalette::WindowText); };
    const QColor plain = colour(window.Secim);
    // Ad takes the focus before Kod, so its label has been coloured once and must have gone back
    // to the plain colour, not merely have stayed plain.
    window.Ad.SetFocus();
    window.Kod.SetFocus();
    EXPECT_EQ(colour(*label), QColor(Qt::red));
    EXPECT_EQ(colour(*window.Ad.CompanionLabel()), plain);
    // The edits keep the same text colour whether focused or not; only the label marks the focus.
    EXPECT_EQ(colour(window.Kod), colour(window.Ad));

    // A check box has no companion label, so its own caption takes the colour, and the label of
    // the field just left returns to plain.
    window.Secim.SetFocus();
    EXPECT_EQ(colour(window.Secim), QColor(Qt::red));
    EXPECT_EQ(colour(*label), plain);
}

// Both settings are made before the window opens, because it takes its direction and font from the
// session at that point.
TEST_F(Windows, ARightToLeftSessionMirrorsItsWindowsAndAnAzerbaijaniOneGivesThemItsFont)
{
    // Set at login, they would reach the windows of every later test.
    const QScopedValueRollback rightToLeft(const_cast<Installation&>(Session().GetInstallation()).RightToLeft, true);
    const QScopedValueRollback language(Session().DilNo, 4);
    auto& window = OpenWindow<TPlainForm>({12, 3});
    EXPECT_EQ(window.layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(window.Kod.Widget().layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(window.Kod.Widget().font().families().value(0), "KovrelTahoma-AZ-Win7");
}

// An owned window is deleted with its owner, while an independent one stays in the module's list
// until the module itself goes.
TEST_F(Windows, GoWithTheirOwnerAndWithTheModule)
{
    auto& owner = OpenWindow<TPlainForm>({12, 3});
    const QPointer owned = &OpenWindow<TEntryForm>(owner.OwnedContext());
    const QPointer other = &OpenWindow<TEntryForm>({12, 5});
    delete &owner;
    EXPECT_FALSE(owned);
    EXPECT_EQ(module->OpenFormList(), QList<TBasisKovForm*>{other});
    module.reset();
    EXPECT_FALSE(other);
    EXPECT_EQ(TBasisKovForm::Active(), nullptr);
}

// Runs a dialog over an open window and checks that program number, query and buttons are those of
// the window beneath once it has ended.
TEST_F(Windows, ADialogGivesItsResultAndLeavesTheWindowBeneathAsItWas)
{
    auto& beneath = OpenWindow<TEntryForm>({12, 3});
    TEntryForm dialog({12, 8}, NavigatorUse::OnlyView);
    // The handler runs inside ShowModal, the only place to look at the session while the dialog is
    // up. Its Close also ends the modal loop; without it ShowModal would wait for a user.
    dialog.OnKovFormIsReady += [&] {
        EXPECT_EQ(Session().GetProgramNo(), 8);
        EXPECT_EQ(Buttons(), "11110000");
        dialog.Close(ModalResult::Ok);
    };
    EXPECT_EQ(dialog.ShowModal(), ModalResult::Ok);
    EXPECT_EQ(Session().GetProgramNo(), 3);
    EXPECT_EQ(module->GlobInQ(), &beneath.Query);
    EXPECT_EQ(Buttons(), "11111100");
    // The window beneath gets its state back without a second activation: the one counted here is
    // from its opening.
    EXPECT_EQ(beneath.steps.count("activate"), 1);

    Session().OrtamTipi = 1;
    EXPECT_THROW(dialog.ShowModal(), EKovrelWarning);
}

TEST_F(Windows, OneLargerThanTheScreenOpensWithItsTitleBarAndBordersOnIt)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // A widget's geometry leaves out the frame, so the decoration's margins are added; otherwise a
    // title bar above the screen's edge would go unnoticed.
    const auto framed = [](const QWidget& window) { return window.geometry().marginsAdded(WindowDecoration(window)); };
    // The same check is made twice, for a window shown normally and for one shown modally, as each
    // is opened by a different call.
    TTallForm window({12, 78});
    window.Show();
    EXPECT_TRUE(screen.contains(framed(window))) << framed(window).height() << " on " << screen.height();
    window.Close();

    TTallForm dialog({12, 79});
    dialog.OnKovFormIsReady += [&] {
        EXPECT_TRUE(screen.contains(framed(dialog))) << framed(dialog).height() << " on " << screen.height();
        dialog.Close(ModalResult::Ok);
    };
    EXPECT_EQ(dialog.ShowModal(), ModalResult::Ok);
}

/// A window whose controls need more room than a small window area has.
class TCrowdedForm : public TPlainForm {
public:
    using TPlainForm::TPlainForm;
    // Both measures exceed the 800 by 450 of the small desktop, so the area has to scroll rather
    // than squeeze the window.
    QSize minimumSizeHint() const override { return {900, 700}; }
};

/// A desktop whose window area is that of a small screen at a large scale.
class SmallDesktop : public IDesktop {
public:
    SmallDesktop() { area.resize(800, 450); }
    QWidget* WindowArea() override { return &area; }
    // The area wraps the window in a QMdiSubWindow and returns that. The wrapper becomes the
    // window's parent, which is what BringToFront looks for and what tests minimize or measure.
    QWidget* Embed(TBasisKovForm& window) override { return area.addSubWindow(&window); }
    void BringToFront(TBasisKovForm& window) override
    {
        area.setActiveSubWindow(dynamic_cast<QMdiSubWindow*>(window.parentWidget()));
    }
    void SetNavigatorButton(NavButton, bool) override {}

    QMdiArea area;
};

/// Makes the desktop the session's host, with its window area shown, until the guard it gives goes.
[[nodiscard]] auto HostedBy(SmallDesktop& desktop)
{
    // The guard clears the host when it is destroyed, so the caller must keep it in a variable
    // declared after the desktop. Locals go in reverse order, so the session lets go of the
    // desktop before the desktop is gone.
    Session().SetHost(&desktop);
    desktop.area.show();
    return qScopeGuard([] { Session().SetHost(nullptr); });
}

TEST_F(Windows, InASmallWindowAreaKeepTheRoomTheirControlsNeed)
{
    SmallDesktop desktop;
    const auto leave = HostedBy(desktop);
    TCrowdedForm window({12, 78});
    window.Show();
    EXPECT_GE(window.width(), 900);
    EXPECT_GE(window.height(), 700);
    // It starts at the area's top left, from where the area scrolls to the rest.
    EXPECT_EQ(window.parentWidget()->geometry().topLeft(), QPoint(0, 0));
    window.Close();
}

/// A desktop that notes what its windows tell it, for its bar of open windows.
class NotedDesktop : public SmallDesktop {
public:
    // Each note is the program number and the event's number. By the sequence tested below, 1 is
    // shown, 2 activated, 3 closed and 4 minimized, so "5 4" means that window 12/5 was minimized.
    void WindowEvent(TBasisKovForm& window, DesktopEvent event) override
    {
        heard += QString("%1 %2").arg(window.KovPrgNo()).arg(int(event));
    }

    QStringList heard;
};

TEST_F(Windows, TheDesktopHearsOfAWindowShownActivatedMinimizedAndClosedButNotOfAClosingRefused)
{
    NotedDesktop desktop;
    const auto leave = HostedBy(desktop);
    auto& first = OpenWindow<TPlainForm>({12, 3});
    auto& second = OpenWindow<TPlainForm>({12, 5});
    EXPECT_THAT(desktop.heard, ElementsAre("3 1", "3 2", "5 1", "5 2"));
    desktop.heard.clear();

    // Closing is refused once by the window and once by the import flag. The list must stay empty
    // after both, so the desktop is told only of a closing that really happens.
    second.mayClose = false;
    EXPECT_FALSE(second.Close());
    second.SetImportDataFlag(true);
    second.mayClose = true;
    EXPECT_FALSE(second.Close());
    second.SetImportDataFlag(false);
    EXPECT_THAT(desktop.heard, ElementsAre());
    second.parentWidget()->showMinimized();
    // Lets the change of state arrive before the window closes, so that "5 4" is noted ahead of "5
    // 3". The final "3 2" is the first window becoming active again.
    QCoreApplication::processEvents();
    EXPECT_TRUE(second.Close());
    EXPECT_THAT(desktop.heard, ElementsAre("5 4", "5 3", "3 2"));
    first.Close();
}

/// Where a window of 12/77 opens; it is left there, or where it is moved to, and closed.
QRect GeometryAtOpening(std::optional<QRect> movedTo = {})
{
    // Closing saves the layout, so each call returns what the call before it left and leaves its
    // own for the next. A test reads a move made in one call from the result of the following one.
    TPlainForm window({12, 77});
    window.Show();
    const QRect opened = window.geometry();
    window.setGeometry(movedTo.value_or(opened));
    window.Close();
    return opened;
}

TEST_F(Windows, OpenWhereTheyWereLeftUnlessAnotherVersionSavedIt)
{
    // The layout that another test of the window left is of another version, so the first opening is as designed.
    const QString layout = Session().GetInstallation().FormInfoDizini + "/12.77_TPlainForm_FormLayout/";
    // A saved version that differs from the module's makes the layout be ignored, which gives a
    // known start whatever was stored before.
    Settings::User().Write(layout + "ModulVer", "0.0");
    const QRect designed = GeometryAtOpening(QRect(40, 50, 500, 400));
    // Returns the place left by the line above and leaves the window at x 9000, off the screen;
    // the next call must still find it on the screen.
    EXPECT_EQ(GeometryAtOpening(QRect(9000, 50, 500, 400)), QRect(40, 50, 500, 400));
    EXPECT_TRUE(QGuiApplication::primaryScreen()->geometry().contains(GeometryAtOpening()));
    // One left partly beyond the right edge, as on a larger screen, comes back whole, at its height and size.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // On a screen whose right edge is 1919 the window starts at 1719 and ends at 2218, so 299
    // pixels are cut off. It must come back moved left only, still at y 50 and 500 by 400.
    GeometryAtOpening(QRect(screen.right() - 200, 50, 500, 400));
    const QRect back = GeometryAtOpening();
    EXPECT_TRUE(screen.contains(back));
    EXPECT_EQ(back.top(), 50);
    EXPECT_EQ(back.size(), QSize(500, 400));

    const QRect left(40, 50, 500, 400);
    GeometryAtOpening(left);
    // A window left minimized opens in its normal state at its place; one left maximized opens so.
    Settings::User().Write(layout + "Ws", 1);
    EXPECT_EQ(GeometryAtOpening(), left);
    Settings::User().Write(layout + "Ws", 2);
    {
        TPlainForm window({12, 77});
        window.Show();
        EXPECT_TRUE(window.isMaximized());
        window.Close();
    }
    // Closing the maximized window saved its state again, so the next one would open maximized
    // too.
    EXPECT_EQ(Settings::User().Read(layout + "Ws").AsInteger(), 2);

    Settings::User().Write(layout + "ModulVer", "0.0");
    EXPECT_EQ(GeometryAtOpening(), designed);
}

// Ctrl held on its own opens a window as designed; the Ctrl of a key that opens it, as Ctrl+K opens an account's card,
// keeps the layout that the user left.
TEST_F(Windows, OnlyACtrlHeldOnItsOwnOpensAWindowAsDesigned)
{
    const QRect left(40, 50, 500, 400);
    GeometryAtOpening(left);
    TPlainForm other({12, 5});
    other.Show();
    QWindow* keys = other.window()->windowHandle();
    // Ctrl and then K are held down together, as when a shortcut opens a window. The assertion
    // below makes sure that Ctrl really counts as held, or the comparison would prove nothing.
    QTest::keyPress(keys, Qt::Key_Control, Qt::ControlModifier);
    QTest::keyPress(keys, Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier));
    EXPECT_EQ(GeometryAtOpening(), left);
    QTest::keyRelease(keys, Qt::Key_K, Qt::ControlModifier);
    QTest::keyRelease(keys, Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(GeometryAtOpening(), left);

    QTest::keyPress(keys, Qt::Key_Control, Qt::ControlModifier);
    // With Ctrl alone down the saved place is passed over. Only a difference is asserted, since
    // the designed place depends on the screen.
    EXPECT_NE(GeometryAtOpening(), left);
    QTest::keyRelease(keys, Qt::Key_Control, Qt::NoModifier);
    other.Close();
}

// Of two windows of one kind, the one closed last says where the next opens, even where it was not moved.
TEST_F(Windows, TheLastOfTwoWindowsOfAKindToCloseSetsWhereTheNextOpens)
{
    const QRect left(40, 50, 500, 400);
    GeometryAtOpening(left);
    TPlainForm first({12, 77});
    TPlainForm second({12, 77});
    first.Show();
    second.Show();
    // The first window is still open and has saved nothing, so the second opens at the same stored
    // place.
    ASSERT_EQ(second.geometry(), left);
    first.setGeometry(QRect(300, 200, 600, 450));
    first.Close();
    // This closing overwrites the 300, 200 saved by the first window, although the second was
    // never moved. If only moved windows saved, the next would open at 300, 200.
    second.Close();
    TPlainForm next({12, 77});
    next.Show();
    EXPECT_EQ(next.geometry(), left);
    next.Close();
}

TEST_F(Windows, TheNavigatorFollowsTheQueryAndItsUse)
{
    // Each row gives the buttons while editing, then while browsing. NotInsert takes delete away
    // along with insert, whereas NotDelete takes only delete; Parameters and OnlyPost show the
    // same buttons in both states.
    const std::tuple<NavigatorUse, const char*, const char*> cases[] = {
        {NavigatorUse::Full, "00000011", "11111100"},       {NavigatorUse::NotInsert, "00000011", "11110000"},
        {NavigatorUse::NotDelete, "00000011", "11111000"},  {NavigatorUse::OnlyView, "00000000", "11110000"},
        {NavigatorUse::Parameters, "00000011", "00000011"}, {NavigatorUse::OnlyPost, "00000010", "00000010"},
    };
    for (const auto& [use, editing, browsing] : cases) {
        auto& window = OpenWindow<TEntryForm>({12, 3}, use);
        window.Query.Edit();
        EXPECT_EQ(Buttons(), editing);
        window.Query.Cancel();
        EXPECT_EQ(Buttons(), browsing);
        window.Close();
        // With the window closed no query is left for the navigator to follow, so all eight go
        // off, and the next case starts from there.
        EXPECT_EQ(Buttons(), "00000000");
    }
}

// Moving would drop what was typed into the record without a word, a new record's or a stored one's.
TEST_F(Windows, ARecordBeingTypedStaysWhereItIsWhenItsWindowComesBack)
{
    auto& entry = OpenWindow<TEntryForm>({12, 3});
    auto& other = OpenWindow<TPlainForm>({12, 5});
    // Starts a record, types into it, goes to the other window and back, then tries the four keys
    // that move between records. The state and the typed text must both survive.
    const auto typed = [&](const std::function<void()>& start, TDataSetState state) {
        entry.BringToFront();
        start();
        entry.Query["GRUP_ISIM"] = "Yazılan";
        other.BringToFront();
        entry.BringToFront();
        EXPECT_EQ(Buttons(), "00000011");
        for (const char* key : {"Ctrl+Home", "Ctrl+End", "PgUp", "PgDown"})
            PressKey(entry, key);
        EXPECT_EQ(entry.Query.State(), state);
        EXPECT_EQ(entry.Query["GRUP_ISIM"].AsString(), "Yazılan");
        // Drops the typed record, so that the second round begins on a record being browsed.
        entry.Query.Cancel();
    };
    typed([&] { entry.Query.Insert(); }, dsInsert);
    typed([&] { entry.Query.Edit(); }, dsEdit);
}

TEST_F(Windows, ButtonsAndKeysWorkOnTheActiveWindowOnly)
{
    auto& entry = OpenWindow<TEntryForm>({12, 3});
    // The key and the toolbar button each count as one Next, which leads from the first record
    // past group 10 to 11.
    PressKey(entry, "PgDown");
    ClickComponent(*entry.FindComponent("ToolBtnNext"));
    EXPECT_EQ(entry.Query["GRUP_KOD"].AsString(), "11");
    EXPECT_THAT(entry.operations, ElementsAre(TKovDS::Next, TKovDS::Next));

    auto& other = OpenWindow<TPlainForm>({12, 5});
    // Delete is tried by button and by key while the plain window is active. It notes a single
    // Delete, and group 11, on which the entry window still stands, must remain in the table.
    module->Press(NavButton::Delete);
    PressKey(other, "F7");
    EXPECT_THAT(other.operations, ElementsAre(TKovDS::Delete));
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM MUGRUP WHERE GRUP_KOD = '11'"), "1");

    entry.BringToFront();
    PressKey(entry, "F7");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM MUGRUP WHERE GRUP_KOD = '11'"), "0");
}

// The lock row is for program 6 and key 10, so it takes effect only in the 12/6 window and only on
// the record one Next away from the first.
TEST_F(Windows, ALockShowsInTheCaptionAndAFinalOneCannotBeChanged)
{
    Sql("INSERT INTO TBLLOCKEDDATAMAS (MODUL_NO, PROGRAM_NO, KEYDATA, USERID, KILIT_DURUMU) VALUES (12, 6, '10', 9, 4)");
    OpenWindow<TEntryForm>({12, 3});
    EXPECT_FALSE(module->ButtonEnabled(NavButton::Lock));

    auto& window = OpenWindow<TEntryForm>({.module = 12, .program = 6, .caption = "Gruplar"});
    EXPECT_TRUE(module->ButtonEnabled(NavButton::Lock));
    module->Press(NavButton::Next);
    EXPECT_EQ(window.GetCaption(), "Gruplar " + Message(-6199).Text());
    EXPECT_FALSE(module->ButtonEnabled(NavButton::Lock));
    module->Press(NavButton::Next);
    EXPECT_EQ(window.GetCaption(), "Gruplar");
    EXPECT_TRUE(module->ButtonEnabled(NavButton::Lock));

    // A mark in capitals is the same mark, as Turkish writes them: one mark stays, and none once unlocked.
    const QString mark = Message(-6199).Text();
    // Puts two marks in the caption and sets the lock twice: however many were there, exactly one
    // in its usual spelling remains. Turkish capitals differ from the common ones, with i becoming
    // İ, so a plain comparison ignoring case could miss them.
    window.SetCaption("Gruplar " + TurkishUpper(mark) + " " + TurkishUpper(mark));
    window.ChangeCaptionForLock(true);
    window.ChangeCaptionForLock(true);
    EXPECT_EQ(window.GetCaption(), "Gruplar " + mark);
    window.SetCaption("Gruplar " + TurkishUpper(mark));
    window.ChangeCaptionForLock(false);
    EXPECT_EQ(window.GetCaption(), "Gruplar");
}

// Moves to the locked group 10 while the import flag is on: caption and Lock button stay as for an
// unlocked record. Clearing the flag is what asks for the lock, with no further move.
TEST_F(Windows, WhileRowsAreImportedTheLockIsAskedOnceTheyAreIn)
{
    Sql("INSERT INTO TBLLOCKEDDATAMAS (MODUL_NO, PROGRAM_NO, KEYDATA, USERID, KILIT_DURUMU) VALUES (12, 6, '10', 9, 4)");
    auto& window = OpenWindow<TEntryForm>({.module = 12, .program = 6, .caption = "Gruplar"});
    window.SetImportDataFlag(true);
    module->Press(NavButton::Next);
    EXPECT_EQ(window.Query["GRUP_KOD"].AsString(), "10");
    EXPECT_EQ(window.GetCaption(), "Gruplar");
    EXPECT_TRUE(module->ButtonEnabled(NavButton::Lock));
    window.SetImportDataFlag(false);
    EXPECT_EQ(window.GetCaption(), "Gruplar " + Message(-6199).Text());
    EXPECT_FALSE(module->ButtonEnabled(NavButton::Lock));
}

TEST_F(Windows, KeysPadLookUpAndMoveOn)
{
    const AnsweredAccountLookup lookup("100-01");
    auto& window = OpenWindow<TPlainForm>({12, 3});
    TypeText(window, "42");
    // Ctrl+Return fills the text with zeros on the left, here 42 to 00042, and leaves the focus in
    // the field, as the next Return shows.
    PressKey(window, "Ctrl+Return");
    EXPECT_EQ(window.Kod.Text(), "00042");

    // With the setting off, Return leaves the focus where it is; with it on, it moves to Ad. F2
    // then writes the account into Ad because that has the focus.
    Session().EnterTusDestegi = false;
    PressKey(window, "Return");
    EXPECT_TRUE(window.Kod.Focused());
    Session().EnterTusDestegi = true;
    PressKey(window, "Return");
    PressKey(window, "F2");
    EXPECT_EQ(window.Ad.Text(), "100-01");

    const auto colourOf = [&](const char* label) { return window.Find<TLabel>(label)->palette().windowText().color(); };
    EXPECT_NE(colourOf("Ad_L"), window.palette().windowText().color());
    EXPECT_EQ(colourOf("Kod_L"), window.palette().windowText().color());
}

TEST_F(Windows, LookupKeysWriteIntoTheActiveControlButNotIntoAPlainGrid)
{
    QStringList asked;
    // Declared after `asked` and before the window, since both handlers write into that list and
    // must outlast the window that calls them.
    const AnsweredAccountLookup accounts("100-01", &asked, "F2");
    const FormCommandHandler subCodes(FormCommand::SubCodeLookup, [&](TBasisKovForm&, const QString& code) {
        asked << code;
        return "seçilen";
    });
    TKovForm window;
    auto& edit = window.Add<TKovEdit>("Kod");
    auto& grid = window.Add<TStrGrid>("Liste");
    grid.SetColumns({TableColumn("KOD", "Kod").Editable()});
    grid.AppendRecord({"eski"});
    Form{edit, grid}.AttachTo(window);
    window.Show();

    edit.SetFocus();
    edit.SetText("  AB12  ");
    PressKey(window, "Ctrl+B");
    // The handler is given the text without its outer spaces, and the edit ends up holding "AB12",
    // not the handler's "seçilen". With the edit empty the handler is not called at all, so one
    // entry remains.
    EXPECT_EQ(edit.Text(), "AB12");
    edit.SetText("");
    PressKey(window, "Ctrl+B");
    EXPECT_EQ(asked, QStringList{"AB12"});

    grid.SetFocus();
    PressKey(window, "F2");
    // In this grid the accounts are still asked, but the answer is only available as the lookup's
    // result; the cell keeps "eski", even though its column can be edited.
    EXPECT_EQ(asked.last(), "F2");
    EXPECT_EQ(LookupResultText(), "100-01");
    EXPECT_EQ(grid.ValueAt(0, 0).AsString(), "eski");
}

TEST_F(Windows, F2InAGridCellWithAButtonPressesItAndTheLookupWritesOnlyIntoACellThatTakesIt)
{
    QStringList asked;
    const AnsweredAccountLookup accounts("100-01", &asked);
    TKovForm window;
    auto& grid = window.Add<TableView>("Tablo");
    TableColumn code("KOD", "Kod");
    code.Buttons.push_back({.caption = "...", .click = [&](int record) { asked << QString("kod %1").arg(record); }});
    TableColumn locked("TUTAR", "Tutar");
    // The accounts are asked on this column as well, but their answer must not be written into it.
    locked.CanEdit = false;
    // A button that does other work than choosing the value leaves F2 to the accounts.
    TableColumn other("DIGER", "Diğer");
    other.Buttons.push_back({.caption = "P", .click = [&](int) { asked << "parametre"; }, .lookup = false});
    // A cell that is a list of its own drops it down.
    TableColumn rate("ORAN", "Oran");
    rate.Choices({{"10", "10"}, {"20", "20"}});
    grid.SetColumns(
        {code.Editable(), TableColumn("HESAP", "Hesap").Editable(), locked, other.Editable(), rate.Editable()});
    grid.AppendRecord({"A", "", "5", "", ""});
    Form{grid}.AttachTo(window);
    window.Show();
    grid.SetFocus();

    // The cell's own list, in place of the accounts; while its editor is open too.
    grid.SetCurrentCell("KOD", 0);
    PressKey(window, "F2");
    ASSERT_TRUE(grid.BeginEdit());
    PressKey(window, "F2");
    grid.CancelEdit();
    // One entry for F2 on the closed cell and one for F2 with its editor open, both for record 0.
    EXPECT_EQ(asked, (QStringList{"kod 0", "kod 0"}));

    asked.clear();
    grid.SetCurrentCell("HESAP", 0);
    PressKey(window, "F2");
    grid.SetCurrentCell("TUTAR", 0);
    PressKey(window, "F2");
    grid.SetCurrentCell("DIGER", 0);
    PressKey(window, "F2");
    // Three questions for three columns, but only two writes: HESAP and DIGER take "100-01", while
    // the locked TUTAR keeps its 5.
    EXPECT_EQ(asked, (QStringList{"hesap", "hesap", "hesap"}));
    EXPECT_EQ(grid.ValueAt("HESAP", 0).AsString(), "100-01");
    EXPECT_EQ(grid.ValueAt("TUTAR", 0).AsString(), "5");
    EXPECT_EQ(grid.ValueAt("DIGER", 0).AsString(), "100-01");

    asked.clear();
    grid.SetCurrentCell("ORAN", 0);
    PressKey(window, "F2");
    EXPECT_TRUE(grid.IsEditing());
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(Windows, ALinkFillsControlsAsTheUserWould)
{
    auto& window = OpenWindow<TPlainForm>({12, 3});
    window.Liste.addItems({"Bir", "İki"});
    QString seenOnExit;
    window.Kod.OnExit += [&] { seenOnExit = window.Kod.Text(); };
    // Names match whatever their case, so "KOD" finds Kod, and the unknown "Yok" is passed over.
    // "E" ticks the check box, and ItemIndex counts from 0, so 1 picks "İki".
    window.ApplyLink(R"({"Controls": [{"Name": "KOD", "Value": "100"}, {"Name": "Yok", "Value": "x"},
                                      {"Name": "Secim", "Value": "E"}, {"Name": "Liste", "Value": "1", "PropName": "ItemIndex"},
                                      {"Name": "Ad", "Value": " "}]})");
    // The exit handler saw the value, so the link enters and leaves the control as typing would,
    // and checks made on leaving a field run for it too.
    EXPECT_EQ(seenOnExit, "100");
    EXPECT_TRUE(window.Secim.Checked());
    EXPECT_EQ(window.Liste.Text(), "İki");
    EXPECT_TRUE(window.Ad.Focused());
    EXPECT_TRUE(window.isOnAfterLinkExecute());
    EXPECT_THROW(window.ApplyLink(R"({"Controls": [{"Name": "Secim", "Value": "yes"}]})"), EDataImportException);

    TPlainForm copy({});
    copy.Liste.addItems({"Bir", "İki"});
    // The names given are left out, again whatever their case, so the copy's check box stays "off"
    // while the text and the list entry are carried over. The copy needs the same list entries
    // beforehand.
    copy.SetFormKontrolVerisi(window.GetFormKontrolVerisi({"secim"}));
    EXPECT_EQ(copy.Kod.Text() + copy.Liste.Text() + copy.Secim.Text(), "100İkioff");

    // A hidden control is not kept, and what was kept for one that is now hidden stays out of it.
    window.Ad.SetVisible(false);
    EXPECT_FALSE(window.GetFormKontrolVerisi().contains("Ad"));
    TPlainForm hidden({});
    hidden.Kod.SetVisible(false);
    hidden.SetFormKontrolVerisi(window.GetFormKontrolVerisi());
    EXPECT_EQ(hidden.Kod.Text(), "");
    EXPECT_TRUE(hidden.Secim.Checked());
}

TEST_F(Windows, ARefusedValueRaisesOnlyDuringAnImport)
{
    auto& window = OpenWindow<TPlainForm>({12, 3});
    // Taking the focus back on leaving is how a field refuses its value. Outside an import this
    // passes quietly; during one it raises, the field is emptied and the focus goes to Kod.
    window.Ad.OnExit += [&] { window.Ad.SetFocus(); };
    const QString row = R"({"Controls": [{"Name": "Ad", "Value": "kötü"}]})";
    EXPECT_NO_THROW(window.SetControlValues(row, false));
    window.SetImportDataFlag(true);
    EXPECT_TRUE(window.FormData().GetData("importdataflag").AsBool());
    EXPECT_THROW(window.SetControlValues(row, false), EDataImportException);
    EXPECT_EQ(window.Ad.Text(), "");
    EXPECT_TRUE(window.Kod.Focused());
}

TEST_F(Windows, TheWindowMenuIsMadeOnceAndFollowsTheCommonTransactionType)
{
    auto& window = OpenWindow<TEntryForm>({12, 3});
    // Asking for the menu a second time must not add its entries again.
    const qsizetype entries = window.WindowMenu().actions().size();
    EXPECT_EQ(window.WindowMenu().actions().size(), entries);
    // Each entry that shows stands after a separator of its own.
    QAction* before = nullptr;
    for (QAction* action : window.WindowMenu().actions()) {
        if (!action->isVisible())
            continue;
        if (!action->isSeparator())
            EXPECT_TRUE(before && before->isSeparator()) << action->objectName().toStdString();
        before = action;
    }

    Session().OtomatikIslemTipi = true;
    // Asks for the menu anew at each call, as the caption is brought up to date then. The module's
    // reference code goes before the window's own type: with both set, "(R2)" replaces "(T1)".
    const auto caption = [&] { return window.WindowMenu().findChild<QAction*>("mnOrtakIslemTipi")->text(); };
    EXPECT_EQ(caption(), Message(-7228).Text());
    window.FormData().SetData("OrtakIslemTipi", "T1");
    EXPECT_EQ(caption(), Message(-7228).Text() + " (T1)");
    module->OrtakRefKod = "R2";
    EXPECT_EQ(caption(), Message(-7228).Text() + " (R2)");
}

TEST_F(Windows, AnAdministratorHoldingCtrlOpensAWindowWithoutItsScripts)
{
    Session().ScriptSystemActive = true;
    auto& plain = OpenWindow<TPlainForm>({12, 3});
    EXPECT_TRUE(plain.FormData().GetData("ScriptUygulanacak").AsBool());
    plain.Close();

    QTest::keyPress(plain.window()->windowHandle(), Qt::Key_Control, Qt::ControlModifier);
    ASSERT_TRUE(QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier));
    auto& held = OpenWindow<TPlainForm>({12, 3});
    // The key is released on the new window. Qt keeps the modifiers for the application, not for a
    // window, so this also ends the press made on the earlier one.
    QTest::keyRelease(held.window()->windowHandle(), Qt::Key_Control, Qt::NoModifier);
    EXPECT_FALSE(held.FormData().GetData("ScriptUygulanacak").AsBool());
    EXPECT_FALSE(held.CanRunScript());

    // Not where the Ctrl is a key's, such as the Ctrl+K that opens an account's card.
    QTest::keyPress(held.window()->windowHandle(), Qt::Key_Control, Qt::ControlModifier);
    QTest::keyPress(held.window()->windowHandle(), Qt::Key_K, Qt::ControlModifier);
    auto& opened = OpenWindow<TPlainForm>({12, 3});
    QTest::keyRelease(opened.window()->windowHandle(), Qt::Key_K, Qt::ControlModifier);
    QTest::keyRelease(opened.window()->windowHandle(), Qt::Key_Control, Qt::NoModifier);
    EXPECT_TRUE(opened.FormData().GetData("ScriptUygulanacak").AsBool());
}

TEST_F(Windows, AScriptsMenuIsReplacedWhole)
{
    auto& window = OpenWindow<TPlainForm>({12, 3});
    // Each line is a name and a caption, divided at the first equals sign only, so the second
    // caption keeps its own: "İki = 2".
    window.BuildUserOperationsMenu(false, "mnBir=Bir\r\nmnIki=İki = 2");
    window.BuildUserOperationsMenu(false, "mnIki=İki = 2");
    EXPECT_EQ(window.FindComponent("mnBir"), nullptr);
    EXPECT_EQ(window.FindComponent("mnIki")->Text(), "İki = 2");
    // A text of blanks counts as no menu, so the menu itself is removed and not just its entries.
    window.BuildUserOperationsMenu(false, "  ");
    EXPECT_EQ(window.FindComponent("pmCustomPerForm"), nullptr);
}

} // namespace
} // namespace tavelmor
