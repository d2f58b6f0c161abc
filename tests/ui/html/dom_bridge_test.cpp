#include "ui/html/dom_bridge.h"

#include "ui/html/web_browser.h"

#include <QTest>

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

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

} // namespace
} // namespace tavelmor
