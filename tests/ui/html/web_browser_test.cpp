/*
 * Runs a live browser widget through loading, saving, printing, messages and input, and checks the
 * text, files, events and errors that come out. Each test makes its own browser and loads its page
 * from a string before it relies on the content. What reaches the window through the event loop,
 * such as a message or a lost process, is awaited with a time limit.
 */
#include "ui/html/web_browser.h"

#include "platform/errors.h"
#include "platform/turkish_text.h"
#include "support/dialog_script.h"
#include "support/printers.h"
#include "ui/forms/kov_form.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace tavelmor {
namespace {

TEST(WebBrowser, LoadsAPageAndGivesItBackAsTextFileAndPdf)
{
    TKovWebBrowser browser;
    EXPECT_EQ(browser.SaveToString(), "");
    browser.LoadFromString("<meta charset='windows-1254'><p>Fiş <b>ışık</b></p>");
    EXPECT_EQ(browser.SaveToString(wbsBodyHTML), "<p>Fiş <b>ışık</b></p>");

    const QTemporaryDir folder;
    const QString page = folder.filePath("a #1.html");
    // Nothing has been written to the fresh folder yet, so this must fail. The # in the name would
    // start a fragment if the path went into a URL unescaped.
    EXPECT_FALSE(browser.NavigateToLocalFile(page));
    browser.SaveToFile(page);
    // Replaces the page with a very long one, so the text read after the next navigation can only
    // come from the saved file.
    browser.LoadFromString(QString(3'000'000, u' ') + "uzun");
    EXPECT_EQ(browser.Text(), "uzun");
    EXPECT_TRUE(browser.NavigateToLocalFile(page));
    EXPECT_EQ(browser.Text(), "Fiş ışık");

    // Quote, spaces, dashes and $(y) would break the name if it passed through a shell or a split
    // argument list.
    EXPECT_TRUE(ReadFileBytes(browser.SaveAsPdf(folder.filePath("\" --x $(y).pdf"))).startsWith("%PDF"));
    QStringList errors;
    // /dev/null is no folder, so no file can be made under it: the failure shows as an empty path
    // and one entry in the list.
    EXPECT_EQ(browser.SaveAsPdf("/dev/null/a.pdf", &errors), "");
    EXPECT_EQ(errors.size(), 1);
}

// Printing a page to a file proposes a PDF file in the dialog's folder, where it proposed the folder alone, to which
// nothing can be printed.
TEST(WebBrowser, ThePrintDialogProposesAFileToPrintTo)
{
    TKovWebBrowser browser;
    browser.LoadFromString("<p>Fiş</p>");
    QString proposed;
    ReadFileProposedByNextDialog(proposed);
    EXPECT_FALSE(browser.PrintWODlg(true));
    EXPECT_TRUE(proposed.endsWith("/print.pdf")) << proposed.toStdString();
}

TEST(WebBrowser, APageThatCannotBeWrittenIsToldInTheProgramsWords)
{
    TKovWebBrowser browser;
    browser.LoadFromString("<p>Fiş</p>");
    // Opened, but refusing every byte: by its name, and as a file that the caller opened.
    QFile full("/dev/full");
    // Unbuffered, so a refused write fails at once; QFile's buffer would otherwise take the bytes
    // and fail only when flushed.
    ASSERT_TRUE(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    for (const auto& save : std::initializer_list<std::function<void()>>{[&] { browser.SaveToFile("/dev/full"); },
                                                                         [&] { browser.SaveToStream(full); }}) {
        try {
            save();
            ADD_FAILURE() << "written";
        } catch (const EFileError& error) {
            EXPECT_EQ(error.Source.number, 14342) << qPrintable(error.Message);
            EXPECT_TRUE(error.Message.contains("/dev/full")) << qPrintable(error.Message);
            EXPECT_FALSE(error.Details.isEmpty());
        }
    }
}

TEST(WebBrowser, HearsThePageAndMayStopIt)
{
    TKovWebBrowser browser;
    QStringList heard;
    browser.OnWebMessageReceived += [&](const QString& json) { heard += json; };
    // Cancels by host, so the load from a string goes through and the later address is stopped.
    browser.OnBeforeNavigate2 += [](const QUrl& url, bool& cancel) { cancel = url.host() == "ornek.invalid"; };
    browser.LoadFromString("<script>tavelmor.postMessage({a: 'ş'})</script>kal");
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard == QStringList{R"({"a":"ş"})"}; }));
    browser.NavigateToURL("http://ornek.invalid/");
    EXPECT_EQ(browser.Text(), "kal");
    EXPECT_EQ(TKovWebBrowser::URLEncode("a b&ı~"), "a+b%26%C4%B1%7E");
}

TEST(WebBrowser, APageWhoseProcessEndsIsTold)
{
    TKovWebBrowser browser;
    int lost = 0;
    browser.OnPageLost += [&] { ++lost; };
    browser.LoadFromString("<p>Sayfa</p>");
    EXPECT_EQ(lost, 0);
    browser.NavigateUrl("chrome://crash");
    EXPECT_TRUE(QTest::qWaitFor([&] { return lost == 1; }, 20'000));
    // What reads the page meanwhile is answered as without a page, where it waited for ever for one that was gone.
    EXPECT_EQ(browser.Evaluate("'x'"), "");
    EXPECT_EQ(browser.Text(), "");
    EXPECT_EQ(browser.SaveAsPdf(), "");
    browser.LoadFromString("<p>Yeniden</p>");
    EXPECT_EQ(browser.Text(), "Yeniden");
}

TEST(WebBrowser, ARightClickShowsTheMenuOnlyWhereItIsEnabled)
{
    for (const bool enabled : {false, true}) {
        TKovWebBrowser browser;
        browser.ContextMenuEnabled = enabled;
        browser.resize(400, 300);
        browser.show();
        browser.LoadFromString("<p style='font-size: 40px'>Sayfa</p>");
        // The widget that takes the mouse lies one or two focus proxies down; the deeper one is
        // used where it exists.
        QWidget* page = browser.focusProxy()->focusProxy() ? browser.focusProxy()->focusProxy() : browser.focusProxy();
        QTest::mouseClick(page, Qt::RightButton, {}, QPoint(50, 30));
        // With the menu disabled, the wait must run its full two seconds and give false.
        EXPECT_EQ(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000), enabled);
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
    }
}

TEST(WebBrowser, KeysInThePageReachTheWindow)
{
    struct : TKovForm {
        void FormKeyDown(KeyStroke& key) override { seen += key.Is(Qt::Key_F9); }
        int seen = 0;
    } window;
    auto& browser = window.Add<TKovWebBrowser>("Sayfa");
    Form{browser}.AttachTo(window);
    window.Show();
    browser.LoadFromString("<h1>Beyanname</h1><input autofocus>");
    browser.SetFocus();
    // Sent to the innermost widget, not to the window: a count of 1 shows that the key is passed
    // up, and just once.
    QTest::keyClick(browser.focusProxy()->focusProxy(), Qt::Key_F9);
    EXPECT_EQ(window.seen, 1);
}

} // namespace
} // namespace tavelmor
