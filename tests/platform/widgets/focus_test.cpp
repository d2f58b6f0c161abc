/*
 * Checks the order in which controls are left and entered, and who may stop a move, however the
 * move is started. The fixture shows a two-page form whose controls write "+name" on entry and
 * "-name" on exit into one log. Each test moves the focus by keys, mouse or code and compares the
 * log, which reading also empties. Handlers that a test adds run after the logging ones, so an
 * exit that is refused still leaves its "-a".
 */
#include "platform/errors.h"
#include "support/message_log.h"
#include "support/printers.h"
#include "support/test_window.h"
#include "ui/controls/controls.h"

#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace tavelmor {
namespace {

class Focus : public testing::Test {
protected:
    Focus()
    {
        Form{Tabs{pages, Page{first, Field{"A", a}, Panel{panel, b, c}}, Page{second, d}},
             OkCancel{[this] { log << "ok"; }, [this] { log << "cancel"; }}}
            .AttachTo(window);
        // The panel is logged as well, to show that a container is entered before its control and
        // left after it: a to b gives "-a +panel +b", and back "-b -panel +a".
        for (Control* control : std::initializer_list<Control*>{&a, &b, &c, &d, &panel}) {
            control->OnEnter += [this, control] { log << "+" + control->Name(); };
            control->OnExit += [this, control] { log << "-" + control->Name(); };
        }
        window.show();
        a.SetFocus();
        QCoreApplication::processEvents();
        // Focusing a has already logged its entry, which must not show up in a test's first
        // comparison.
        log.clear();
    }

    std::string Events() { return std::exchange(log, {}).join(' ').toStdString(); }
    // The click goes to the native window at a mapped position, so Qt picks the receiver and moves
    // the focus as it does for a user's click.
    void Mouse(QWidget& widget, QPoint at = {4, 4})
    {
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, widget.mapTo(&window, at));
        QCoreApplication::processEvents();
    }

    MessageLog messages{[](const QString& problem) { ADD_FAILURE() << problem.toStdString(); }};
    QStringList log;
    // Members are built in this order and destroyed in reverse: the controls below need the
    // window, and the log that their handlers write to outlives it.
    TestWindow window;
    // Declared out of order: the layout decides.
    TKovEdit& c = window.Add<TKovEdit>("c");
    TKovEdit& d = window.Add<TKovEdit>("d");
    TKovEdit& b = window.Add<TKovEdit>("b");
    TKovEdit& a = window.Add<TKovEdit>("a");
    TPanel& panel = window.Add<TPanel>("panel");
    TPageControl& pages = window.Add<TPageControl>("pages");
    TTabSheet& first = window.Add<TTabSheet>("first", "Bir");
    TTabSheet& second = window.Add<TTabSheet>("second", "İki");
};

TEST_F(Focus, KeysMouseAndCodeRunTheSameEvents)
{
    // The last way is Qt's own setFocus, not the control's SetFocus, and runs the event loop
    // before the log is read. Each round ends back on a, where the next one starts.
    const std::function<void()> ways[] = {[&] { window.Key("Tab"); }, [&] { window.Key("Enter"); }, [&] { Mouse(b); },
                                          [&] { b.SetFocus(); }, [&] { b.setFocus(), QTest::qWait(20); }};
    for (const auto& moveToB : ways) {
        moveToB();
        EXPECT_EQ(Events(), "-a +panel +b");
        EXPECT_EQ(window.focusWidget(), &b);
        window.Key("Shift+Tab");
        EXPECT_EQ(Events(), "-b -panel +a");
    }
}

TEST_F(Focus, ARefusedExitStopsEveryWayOutButCancel)
{
    a.OnExit += [&] { RaiseWarning("olmaz"); };
    const std::function<void()> ways[] = {
        [&] { window.Key("Tab"); }, [&] { Mouse(c); }, [&] { Mouse(*window.Find<TKovBitButton>("btnTamam")); },
        [&] { window.Key("Alt+T"); }, [&] { Mouse(*pages.tabBar(), pages.tabBar()->tabRect(1).center()); }};
    for (const auto& leave : ways) {
        leave();
        QTest::qWait(20);
        EXPECT_EQ(Events(), "-a");
        EXPECT_TRUE(messages.Told("olmaz"));
        EXPECT_EQ(window.focusWidget(), &a);
    }
    EXPECT_EQ(pages.ActivePage(), &first);
    // The log has no "-a": the cancel button works without running the exit handler that would
    // refuse.
    Mouse(*window.Find<TKovBitButton>("btnIptal"));
    EXPECT_EQ(Events(), "cancel");
}

TEST_F(Focus, AnExitHandlerSeesTheTargetAndMayKeepTheFocus)
{
    // During the exit ActiveControl already names the target, so a move to c passes while any
    // other is called back to a and reported as false.
    a.OnExit += [&] {
        if (window.ActiveControl() != &c)
            a.SetFocus();
    };
    EXPECT_FALSE(EnterValue(a, "x"));
    EXPECT_FALSE(b.SetFocus());
    EXPECT_FALSE(window.CommitActiveControl());
    EXPECT_TRUE(a.Focused());
    EXPECT_TRUE(c.SetFocus());
}

TEST_F(Focus, AClickIsLostOnlyWhenTheControlLeftKeepsTheFocus)
{
    // Leaving a sends the focus to c on its way, as a row number sends it to the row's title; c may refuse to go.
    bool cKeeps = false;
    a.OnExit += [&] {
        if (window.ActiveControl() != &c)
            c.SetFocus();
    };
    c.OnExit += [&] {
        if (cKeeps)
            c.SetFocus();
    };
    auto& ok = *window.Find<TKovBitButton>("btnTamam");
    const std::function<void()> clicks[] = {[&] { Mouse(ok); }, [&] { ClickComponent(ok); }};
    for (const auto& click : clicks) {
        a.SetFocus();
        Events();
        click();
        // The exit of a diverts to c, which enters the panel; c then lets go, the panel is left
        // and the click still reaches the button.
        EXPECT_EQ(Events(), "-a +panel +c -c -panel ok");
    }
    a.SetFocus();
    Events();
    Mouse(b);
    // Here b shares the panel with c, so the panel is not left in between.
    EXPECT_EQ(Events(), "-a +panel +c -c +b");
    EXPECT_EQ(window.focusWidget(), &b);
    a.SetFocus();
    EXPECT_TRUE(EnterValue(b, "12"));
    EXPECT_EQ(b.Text(), "12");

    a.SetFocus();
    cKeeps = true;
    Events();
    Mouse(ok);
    // Now c takes the focus back, so the click is dropped and "ok" is missing. The ways below
    // therefore start from c, not from a.
    EXPECT_EQ(Events(), "-a +panel +c -c +c");
    const std::function<void()> ways[] = {clicks[0], clicks[1], [&] { Mouse(b); },
                                          [&] { EXPECT_FALSE(EnterValue(b, "34")); }};
    for (const auto& leave : ways) {
        leave();
        EXPECT_EQ(Events(), "-c +c");
        EXPECT_EQ(window.focusWidget(), &c);
    }
    EXPECT_EQ(b.Text(), "12");
}

TEST_F(Focus, AControlWhoseEnterSendsTheFocusOnIsEnteredOnce)
{
    // As a hidden last field stores the record and sends the focus back to the first.
    b.OnEnter += [&] { c.SetFocus(); };
    EXPECT_FALSE(EnterValue(b, "x"));
    // A second "+b" would mean that the move was tried again after b's handler had sent the focus
    // on.
    EXPECT_EQ(Events(), "-a +panel +b -b +c");
    Mouse(b);
    EXPECT_EQ(Events(), "-c +b -b +c");
    EXPECT_EQ(b.Text(), "");
}

TEST_F(Focus, TabGoesToTheFieldThatTheExitEnabledOrPastTheOneItDisabled)
{
    b.SetEnabled(false);
    // The handler flips b, so Tab must choose its target after the exit has run: first b has just
    // become enabled and is taken, then it has just become disabled and c is next.
    a.OnExit += [&] { b.SetEnabled(!b.Enabled()); };
    window.Key("Tab");
    EXPECT_EQ(window.ActiveName(), "b");
    a.SetFocus();
    window.Key("Tab");
    EXPECT_EQ(window.ActiveName(), "c");
}

TEST_F(Focus, APageIsTurnedOnlyWithItsConsent)
{
    bool allow = false;
    pages.OnChanging += [&](bool& allowed) { allowed = allow; };
    pages.OnChange += [&] { log << "turned"; };
    EXPECT_FALSE(EnterValue(d, "x"));
    // The field is left before the page is asked, so a refusal has to enter a again.
    EXPECT_EQ(Events(), "-a +a");
    allow = true;
    window.Key("Ctrl+Tab");
    // With consent the page turns between the exit of the old field and the entry of the new one.
    EXPECT_EQ(Events(), "-a turned +d");
    EXPECT_EQ(pages.Text(), "İki");
    EXPECT_FALSE(a.CanFocus());
}

} // namespace
} // namespace tavelmor
