#include "ui/html/dom_bridge.h"

#include "ui/forms/kov_form.h"
#include "ui/html/web_browser.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

/// Holds back the news that the focus left the page, as a busy machine delivers it late.
class HeldFocusOut : public QObject {
public:
    explicit HeldFocusOut(QWidget& browser) : views_(browser.findChildren<QWidget*>())
    {
        views_ << &browser;
        for (QWidget* view : views_)
            view->installEventFilter(this);
    }
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() != QEvent::FocusOut)
            return false;
        held_ << qobject_cast<QWidget*>(object);
        return true;
    }
    void Release()
    {
        for (QWidget* view : views_)
            view->removeEventFilter(this);
        for (QWidget* view : held_) {
            QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
            QApplication::sendEvent(view, &out);
        }
    }

private:
    QList<QWidget*> views_;
    QList<QWidget*> held_;
};

TEST(DomBridge, ReadsAndWritesElementsByIdInAnyCaseAllAtOnce)
{
    TKovWebBrowser browser;
    browser.LoadFromString(R"(<form id="frm1"><input id="txt1" value="12" title="Satış">
        <input id="Chb1" type="checkbox" checked><select id="Slc"><option value="E">E<option value="H" selected>H</select>
        <input id="txt2" disabled></form>)");
    DomPage page = browser.Dom().Read();
    EXPECT_EQ(page.Value("TXT1"), "12");
    EXPECT_EQ(page.Element("txt1").title, "Satış");
    EXPECT_EQ(page.Element("chb1").type, "checkbox");
    EXPECT_TRUE(page.Element("chb1").checked);
    EXPECT_EQ(page.Value("slc"), "H");
    EXPECT_TRUE(page.Element("txt2").disabled);
    EXPECT_FALSE(page.Has("txt3"));
    EXPECT_THROW(page.Value("txt3"), EDomElement);

    page.SetValue("Txt1", "1.234,5");
    page.SetChecked("chb1", false);
    page.SetAttribute("txt2", "Value", "<b>&</b>");
    page.SetBorderColor("txt1", "red");
    page.Focus("txt1");
    EXPECT_EQ(page.Value("txt1"), "1.234,5");
    browser.Dom().Write(page);
    EXPECT_FALSE(page.HasChanges());

    const DomPage again = browser.Dom().Read();
    EXPECT_EQ(again.Value("txt1"), "1.234,5");
    EXPECT_FALSE(again.Element("chb1").checked);
    EXPECT_EQ(again.Value("txt2"), "<b>&</b>");
    EXPECT_EQ(again.Element("txt1").borderColor, "red");
    EXPECT_EQ(again.ActiveId(), "txt1");
}

TEST(DomBridge, HandsOnThePagesCommandsOneAtATimeInTheirOrder)
{
    TKovWebBrowser browser;
    QStringList heard;
    browser.Dom().OnCommand += [&](const QString& command) {
        // A handler that reads the page runs the event loop; what comes meanwhile waits.
        browser.Dom().Read();
        heard << command;
    };
    browser.LoadFromString(QString("<script>%1</script><a id='ek' href='%EkAlan%Ek1 '>Ek 1</a>"
                                   "<input id='a' onblur=\"tavelmorCommand('ObjName=a')\" "
                                   "onfocusin=\"tavelmorCommand('ClearFrm=a')\"><input id='b' "
                                   "onfocusin=\"tavelmorCommand('ClearFrm=b')\">")
                               .arg(DomBridge::kCommandScript),
                           QUrl(kEmbeddedPage));
    // The page's own handlers run as the events reach them.
    browser.Evaluate(
        "const on = (id, kind) => document.getElementById(id).dispatchEvent(new FocusEvent(kind)); "
        "on('a', 'focusin'); on('a', 'blur'); on('b', 'focusin'); document.getElementById('ek').click(); ''");
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard.size() == 4; }));
    ASSERT_EQ(heard.size(), 4);
    EXPECT_EQ(heard.mid(0, 3), (QStringList{"ClearFrm=a", "ObjName=a", "ClearFrm=b"}));
    EXPECT_TRUE(heard[3].endsWith("%EkAlan%Ek1")) << heard[3].toStdString();
    EXPECT_EQ(browser.Dom().Handled(), 3);
    EXPECT_EQ(browser.Dom().Sent(), 3);

    // What the page sent and the window has not yet heard is handled before a button's work goes on.
    browser.Evaluate("document.getElementById('a').dispatchEvent(new FocusEvent('blur')); ''");
    browser.Dom().Flush();
    EXPECT_EQ(heard.size(), 5);
}

/// A page may send while it is still loading, before its engine tells that it has loaded: those commands count for
/// that page, and so do the next ones, whenever the engine's word comes; a page loaded after it counts from nought.
TEST(DomBridge, CountsThePagesCommandsForThePageThatSentThemWhenTheyComeBeforeItsLoad)
{
    TKovWebBrowser browser;
    QStringList heard;
    browser.Dom().OnCommand += [&](const QString& command) { heard << command; };
    const QString page = QString("<script>%1</script><input id='a' onblur=\"tavelmorCommand('ObjName=a')\">"
                                 "<input id='b' onblur=\"tavelmorCommand('ObjName=a'); tavelmorCommand('ClearFrm=a')\">"
                                 "<script>tavelmorCommand('Yuklendi'); tavelmorCommand('Yuklendi');</script>"
                                 "<img src='data:image/gif;base64,R0lGODlhAQABAAAAACw='>")
                             .arg(DomBridge::kCommandScript);
    bool loaded = false;
    browser.OnNavigateComplated += [&](bool, int, const QString&) { loaded = true; };
    for (int load = 0; load < 20; ++load) {
        heard.clear();
        loaded = false;
        browser.LoadFromString(page, QUrl(kEmbeddedPage));
        ASSERT_TRUE(QTest::qWaitFor([&] { return loaded && heard.size() == 2; }));
        QTest::qWait(20);
        browser.Evaluate("document.getElementById('a').dispatchEvent(new FocusEvent('blur')); ''");
        ASSERT_TRUE(QTest::qWaitFor([&] { return heard.size() == 3; }));
        EXPECT_EQ(browser.Dom().Sent(), 3);
        EXPECT_EQ(browser.Dom().Handled(), 3) << "load " << load;
    }

    // A handler that drops what waited behind it counts those commands before its own.
    browser.Dom().OnCommand += [&](const QString& command) {
        if (command != "ObjName=a")
            return;
        browser.Dom().Read();
        browser.Dom().DropWaiting();
    };
    browser.Evaluate("document.getElementById('b').dispatchEvent(new FocusEvent('blur')); ''");
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard.size() == 4; }));
    QTest::qWait(50);
    EXPECT_EQ(browser.Dom().Sent(), 5);
    EXPECT_EQ(browser.Dom().Handled(), 5);
}

TEST(DomBridge, HearsTheCheckOfAFieldLeftForAButtonBeforeTheButtonGoesOn)
{
    QWidget window;
    auto* browser = new TKovWebBrowser;
    auto* button = new QPushButton("Kaydet");
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(browser);
    layout->addWidget(button);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QStringList heard;
    browser->Dom().OnCommand += [&](const QString& command) { heard << command; };
    browser->LoadFromString(QString("<script>%1</script><input id='a' onblur=\"tavelmorCommand('ObjName=a')\">")
                                .arg(DomBridge::kCommandScript),
                            QUrl(kEmbeddedPage));
    // The user enters the page's field.
    const auto enterField = [&] {
        browser->setFocus();
        browser->Evaluate("document.getElementById('a').focus(); ''");
        return QTest::qWaitFor([&] { return browser->Evaluate("String(document.hasFocus())") == "true"; });
    };
    ASSERT_TRUE(enterField());

    // The click leaves the field, and the button's work asks what the page sent before the page has heard of it.
    HeldFocusOut held(*browser);
    button->setFocus();
    browser->Dom().Flush();
    EXPECT_EQ(heard, QStringList{"ObjName=a"});
    // The page's own hearing of it, later, is no second leaving.
    held.Release();
    QTest::qWait(300);
    EXPECT_EQ(heard, QStringList{"ObjName=a"});

    // Nor does a page that has heard of it on time check the field twice.
    heard.clear();
    ASSERT_TRUE(enterField());
    button->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard.size() == 1; }));
    browser->Dom().Flush();
    QTest::qWait(300);
    EXPECT_EQ(heard, QStringList{"ObjName=a"});

    // Nor is a field in which the user stays left.
    heard.clear();
    ASSERT_TRUE(enterField());
    browser->Dom().Flush();
    EXPECT_EQ(browser->Evaluate("document.activeElement.id"), "a");
    EXPECT_TRUE(heard.isEmpty());
}

/// A tab change takes the page out of sight with its field in use, and the page's check of the field reaches the
/// window while the engine still has work queued behind it. The handler's read of the page must be answered by the
/// page alone: here nothing else happens that could turn the loop for it, until the watch, which only a read left
/// unanswered waits for.
TEST(DomBridge, AHandlersReadOfAPageJustTakenOutOfSightIsAnsweredAtOnce)
{
    QTabWidget window;
    auto* browser = new TKovWebBrowser;
    window.addTab(new QWidget, "Bölüm");
    window.addTab(browser, "Sayfa");
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    browser->LoadFromString(QString("<script>%1</script><input id='a' value='1' "
                                    "onblur=\"tavelmorCommand('ObjName=a')\">")
                                .arg(DomBridge::kCommandScript),
                            QUrl(kEmbeddedPage));
    QEventLoop loop;
    QElapsedTimer read;
    qint64 slowest = 0;
    int handled = 0;
    browser->Dom().OnCommand += [&](const QString&) {
        EXPECT_FALSE(browser->isVisible());
        read.start();
        const QString value = browser->Dom().Read().Value("a");
        browser->Evaluate(QString("document.getElementById('a').value = '%1'; ''").arg(value.toInt() + 1));
        slowest = std::max(slowest, read.elapsed());
        ++handled;
        loop.quit();
    };
    // The watch wakes a loop that waits in vain by an event of its own, so that the test ends and tells how long.
    QObject wakes;
    QTimer watch;
    watch.setSingleShot(true);
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
        QTimer::singleShot(0, &wakes, [] {});
        loop.quit();
    });
    constexpr int rounds = 20;
    for (int round = 0; round < rounds; ++round) {
        window.setCurrentIndex(1);
        browser->setFocus();
        browser->Evaluate("document.getElementById('a').focus(); ''");
        ASSERT_TRUE(QTest::qWaitFor([&] { return browser->Evaluate("String(document.hasFocus())") == "true"; }));
        window.setCurrentIndex(0);
        watch.start(5000);
        if (handled <= round)
            loop.exec();
        watch.stop();
        ASSERT_EQ(handled, round + 1) << "round " << round;
        ASSERT_LT(slowest, 1000) << "round " << round << ": the page's answer waited for another event";
    }
    EXPECT_EQ(browser->Dom().Read().Value("a"), QString::number(rounds + 1));
}

/// A handler that waits in the event loop, as a modal window does, serves what the pages send meanwhile. Another
/// window's commands may be handled inside it, each once, by the window whose page sent it and on that page; what the
/// handler's own page sent waits until the handler is done. Each is counted for the page that sent it.
TEST(DomBridge, CommandsThatComeWithinAnotherWindowsHandlingStayWithTheirOwnPage)
{
    TKovWebBrowser first;
    TKovWebBrowser second;
    const QString page = QString("<script>%1</script><input id='x' value='%2'>"
                                 "<button id='c1' onclick=\"tavelmorCommand('1')\"></button>"
                                 "<button id='c2' onclick=\"tavelmorCommand('2')\"></button>");
    first.LoadFromString(page.arg(DomBridge::kCommandScript, "birinci"), QUrl(kEmbeddedPage));
    second.LoadFromString(page.arg(DomBridge::kCommandScript, "ikinci"), QUrl(kEmbeddedPage));
    QStringList heard;
    const auto of = [&](const QString& name) { return heard.filter(QRegularExpression('^' + name)); };
    QHash<const TKovWebBrowser*, int> within;
    int deepest = 0;
    const auto handle = [&](TKovWebBrowser& browser, const QString& name, const QString& command) {
        deepest = std::max(deepest, ++within[&browser]);
        // The first window's first command makes both pages send, and waits as a modal window would, in the event
        // loop, until the second window has handled both of its page's commands and the first page's has come.
        if (&browser == &first && command == "1") {
            first.Evaluate("document.getElementById('c2').click(); ''");
            second.Evaluate("for (const id of ['c1', 'c2']) document.getElementById(id).click(); ''");
            EXPECT_TRUE(QTest::qWaitFor([&] { return of("B").size() == 2; }));
            QTest::qWait(100);
        }
        heard << name + command + "=" + browser.Dom().Read().Value("x");
        --within[&browser];
    };
    first.Dom().OnCommand += [&](const QString& command) { handle(first, "A", command); };
    second.Dom().OnCommand += [&](const QString& command) { handle(second, "B", command); };
    first.Evaluate("document.getElementById('c1').click(); ''");
    ASSERT_TRUE(QTest::qWaitFor([&] { return heard.size() == 4; })) << heard.join(' ').toStdString();
    QTest::qWait(100);
    EXPECT_EQ(heard.size(), 4) << heard.join(' ').toStdString();
    EXPECT_EQ(of("A"), (QStringList{"A1=birinci", "A2=birinci"}));
    EXPECT_EQ(of("B"), (QStringList{"B1=ikinci", "B2=ikinci"}));
    // A window's handlers never run one inside another.
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(first.Dom().Handled(), 2);
    EXPECT_EQ(second.Dom().Handled(), 2);
}

/// The window system closes a window freed on closing while the window reads its page for a command. The window goes
/// once the command is handled: freed within the read, it would go from under the handler, which goes on with it.
TEST(DomBridge, AWindowClosedWhileItReadsItsPageGoesOnceItHasHandledTheCommand)
{
    auto* form = new TKovForm;
    const QPointer<TKovForm> window = form;
    auto* browser = new TKovWebBrowser;
    (new QVBoxLayout(form))->addWidget(browser);
    form->SetFreeOnClose(true);
    form->Show();
    browser->LoadFromString(QString("<script>%1</script><input id='a' value='1' onclick=\"tavelmorCommand('a')\">")
                                .arg(DomBridge::kCommandScript),
                            QUrl(kEmbeddedPage));
    int handled = 0;
    QStringList read;
    browser->Dom().OnCommand += [&](const QString&) {
        QTimer::singleShot(0, form, [&] { form->window()->windowHandle()->close(); });
        read << browser->Dom().Read().Value("a");
        EXPECT_TRUE(window) << "freed within the read";
        if (!window)
            return;
        EXPECT_FALSE(window->isVisible());
        DomPage page = browser->Dom().Read();
        page.SetValue("a", "2");
        browser->Dom().Write(page);
        read << browser->Dom().Read().Value("a");
        ++handled;
    };
    // As in the program, the command comes in the event loop, whose end lets the window go.
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        browser->Evaluate("document.getElementById('a').click(); ''");
        EXPECT_TRUE(QTest::qWaitFor([&] { return handled > 0 || !window; }));
        loop.quit();
    });
    loop.exec();
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(read, (QStringList{"1", "2"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window; }));
}

} // namespace
} // namespace tavelmor
