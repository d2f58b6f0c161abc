#pragma once

#include "platform/widgets/control.h"

#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

class QIODevice;

namespace tavelmor {

class DomBridge;
class HtmlEngine;

/// Where a page finds the program's own files, "tavelmor://kaynak/declarations/pages/beyan.css" for
/// ":/declarations/pages/beyan.css": style sheets, scripts and pictures only. A page whose base is here reaches
/// nothing outside the program, and its own links and forms go nowhere until the window decides.
inline constexpr const char* kEmbeddedFiles = "tavelmor://kaynak/";
/// The address to give such a page as its base: a file's, since the engine never ends the load of a folder's.
inline constexpr const char* kEmbeddedPage = "tavelmor://kaynak/sayfa";

enum TKovWebBrowserSaveStyle { wbsAll, wbsBodyHTML, wbsBodyText };

/// The one HTML view. Its engine is loaded with the first page, so a window that merely holds one opens quickly.
/// Keys typed into the page reach the window's shortcuts too. Main thread only.
class TKovWebBrowser : public QWidget, public Control {
public:
    TKovWebBrowser();
    ~TKovWebBrowser() override;

    // These return when the page has loaded.

    void NavigateToURL(const QString& url);
    /// False, and nothing happens, when the file does not exist.
    bool NavigateToLocalFile(const QString& fileName);
    /// A file that is embedded in the program, as "ui/html/page.html".
    void NavigateToResource(const QString& path);
    /// The bytes are read as UTF-8 when they are valid, else as Windows-1254.
    void LoadFromStream(QIODevice& stream);
    void LoadFromFile(const QString& fileName);
    void LoadFromString(const QString& html);
    /// The page's relative addresses are read against `base`, which may be `kEmbeddedPage`.
    void LoadFromString(const QString& html, const QUrl& base);
    void WriteDoc(const QString& html);

    // These return at once; `OnNavigateComplated` follows.

    void NavigateUrl(const QString& url);
    void NavigateToString(const QString& html, const QUrl& base = {});
    void WaitUntilReady();
    /// Whether a page is on its way: what reads the page waits for it.
    bool Loading() const;
    QString LocatedUrl() const;

    /// Empty without a page. Streams and files get UTF-8.
    QString SaveToString(TKovWebBrowserSaveStyle style = wbsAll);
    void SaveToStream(QIODevice& stream, TKovWebBrowserSaveStyle style = wbsAll);
    void SaveToFile(const QString& fileName, TKovWebBrowserSaveStyle style = wbsAll);
    /// The page's text.
    QString Text() const override;
    /// What a script gives on the page, as text; empty without a page.
    QString Evaluate(const QString& script);
    /// Whether a script is being worked out: the engine answers no other script until it has delivered.
    bool Evaluating() const { return evaluating_ > 0; }
    /// Whether the window waits for the engine, for a script, a page to load, its text, a print or a PDF: the wait
    /// serves everything but the user meanwhile.
    bool WaitsForEngine() const { return waiting_ > 0; }
    /// The page's elements by id, and its commands.
    DomBridge& Dom();

    /// Asks for the printer; a web-style desktop is handed the page. False when nothing was printed.
    bool Print();
    bool PrintWODlg(bool showDialog);
    void PageSetup();
    bool PrintToPdf(const QString& fileName);
    /// The file that was written, a temporary one for an empty name. Empty after a failure, which `errors` is told.
    QString SaveAsPdf(const QString& fileName = {}, QStringList* errors = nullptr);

    void ClearCache();
    void DeleteAllCookies();
    void ClearBrowsingDataAll();
    /// While it is on the view starts without cookies.
    void SetClearCacheAndBrowsingData(bool clear);

    /// For a form's field: a blank gives "+", and all but letters, digits and "-._" the "%XX" of its UTF-8 bytes.
    static QString URLEncode(const QString& text);
    /// The first page of a run of the program loads the page engine and starts it, which holds the window for
    /// some 80 ms: a window that will show a page after some work of its own calls this as the work starts, and
    /// the engine is loaded and started on two later turns of the window's event loop, each holding it for a part
    /// of that time. What cannot be loaded is told by the first page, as before.
    static void PrepareEngine();

    QSize sizeHint() const override;

    bool ContextMenuEnabled = false;

    /// The page is about to go to an address; setting the flag stops it.
    Event<const QUrl&, bool&> OnBeforeNavigate2;
    /// Success, the HTTP status of a failure (else 200, or 0 without one), and the address.
    Event<bool, int, const QString&> OnNavigateComplated;
    /// What the page's script gave to `window.tavelmor.postMessage`, as JSON.
    Event<const QString&> OnWebMessageReceived;
    /// The process that drew the page ended before its time, as one that ran out of memory: the page shows nothing
    /// until it is loaded again, and what reads it meanwhile reads it as without a page. Without a handler the user
    /// is told.
    Event<> OnPageLost;
    /// The engine could not be started. Without a handler that is raised.
    Event<const QString&> OnErrorOccurred;

protected:
    /// Enter and Tab belong to the page.
    bool WantsKey(const KeyStroke& key) const override;
    /// A key that the page leaves goes on to the window after the engine's turn.
    bool event(QEvent* event) override;

private:
    /// Null when it cannot be started.
    HtmlEngine* Engine();

    std::unique_ptr<HtmlEngine> engine_;
    std::unique_ptr<DomBridge> dom_;
    /// Counts a wait for the engine while it lasts.
    [[nodiscard]] auto WaitForEngine();

    int evaluating_ = 0;
    int waiting_ = 0;
    bool startsClean_ = false;
};

using TKovWebView2Base = TKovWebBrowser;

} // namespace tavelmor
