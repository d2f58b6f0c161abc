/*
 * Shows, reads, prints and saves HTML pages through an engine that comes from a separately loaded
 * library. Loading a page creates the engine on first use, in Engine; reading and printing make do
 * with what is there and give an empty or false result without it. Waits for the engine are
 * counted by a scope guard, and running scripts by a second counter that holds back the
 * DomBridge's commands until the last script has delivered. The engine's library and the page
 * layout are shared by all views of the process.
 */
#include "ui/html/web_browser.h"

#include "core/lib/desktop.h"
#include "core/lib/environment.h"
#include "core/lib/text_helpers.h"
#include "core/session/host.h"
#include "platform/errors.h"
#include "platform/services.h"
#include "platform/turkish_text.h"
#include "ui/html/dom_bridge.h"
#include "ui/html/html_engine.h"
#include "ui/workbook/print_job.h"

#include <QCoreApplication>
#include <QFileDevice>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLibrary>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

#include <dlfcn.h>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message PdfOlusturulamadi{-7428};
constexpr Message HtmlGoruntuleyiciYok{14923};
} // namespace msg

/// The engine's library lies beside this one, and stays loaded.
HtmlEngineFactory& Factory()
{
    if (!FindService<HtmlEngineFactory>()) {
        Dl_info self{};
        // The address of this very function leads to the file that holds it, so the engine's
        // library is found in the same folder, whatever the working directory is.
        dladdr(reinterpret_cast<void*>(&Factory), &self);
        QLibrary library(QFileInfo(QString::fromLocal8Bit(self.dli_fname)).absolutePath() + "/libtavelmor_web.so");
        library.setLoadHints(QLibrary::PreventUnloadHint);
        if (!library.load())
            throw Exception(msg::HtmlGoruntuleyiciYok.Format(library.errorString()));
    }
    return RequireService<HtmlEngineFactory>();
}

/// What the page set-up chose, for all pages of this run.
QPageLayout& PageLayout()
{
    constexpr qreal margin = 10;
    // Built on the first call and handed out by reference, so that PageSetup can assign to it and
    // later prints and PDFs follow.
    static QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, {margin, margin, margin, margin},
                              QPageLayout::Millimeter);
    return layout;
}

/// The page as a file holds it. The mark overrules whatever character set the page names.
QByteArray FileBytes(const QString& text, TKovWebBrowserSaveStyle style)
{
    // Only a whole page that is not empty gets the three bytes of the mark: "<p>a</p>" becomes 11
    // bytes as wbsAll and stays at 8 as wbsBodyHTML.
    return (style == wbsAll && !text.isEmpty() ? "\xEF\xBB\xBF" : "") + text.toUtf8();
}

} // namespace

// Only the empty layout is made here; Engine puts the view into it and passes the focus on to that
// view.
TKovWebBrowser::TKovWebBrowser() : Control(this)
{
    (new QVBoxLayout(this))->setContentsMargins({});
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::StrongFocus);
}

// Defined here because the header only declares HtmlEngine and DomBridge, and a unique_ptr needs
// the whole type to delete it.
TKovWebBrowser::~TKovWebBrowser() = default;

void TKovWebBrowser::PrepareEngine()
{
    // A turn for the library, a later one for the engine: the window answers between the two.
    constexpr int gapMs = 20;
    QTimer::singleShot(0, qApp, [] {
        try {
            Factory();
        } catch (const std::exception&) {
            // Nothing is remembered of the failure. The first page calls Factory again, and the
            // error is raised there.
            return;
        }
        QTimer::singleShot(gapMs, qApp, [] {
            try {
                RequireService<HtmlEngineFactory>().Prepare();
            } catch (const std::exception&) {
            }
        });
    });
}

HtmlEngine* TKovWebBrowser::Engine()
{
    if (engine_)
        return engine_.get();
    // After a failure engine_ stays empty, so each later call tries anew. With a handler for the
    // error the callers get null and must check for it; without one the exception goes on to them.
    try {
        engine_ = Factory().Create(*this);
    } catch (const Exception& error) {
        if (!OnErrorOccurred)
            throw;
        OnErrorOccurred(error.Message);
        return nullptr;
    }
    layout()->addWidget(&engine_->View());
    setFocusProxy(&engine_->View());
    // Callers get the engine only after this, so the cookies are gone before the first page is
    // requested.
    if (startsClean_)
        engine_->DeleteCookies();
    return engine_.get();
}

void TKovWebBrowser::NavigateToURL(const QString& url)
{
    NavigateUrl(url);
    WaitUntilReady();
}

bool TKovWebBrowser::NavigateToLocalFile(const QString& fileName)
{
    const QFileInfo file(fileName);
    // The address is parsed again in NavigateUrl, so it is passed fully encoded: "a b#1.html"
    // travels as "a%20b%231.html" and still names the same file. A folder counts as missing.
    if (file.isFile())
        NavigateToURL(QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded));
    return file.isFile();
}

void TKovWebBrowser::NavigateToResource(const QString& path)
{
    NavigateToURL("qrc:/" + path);
}

void TKovWebBrowser::LoadFromStream(QIODevice& stream)
{
    LoadFromString(DecodeText(stream.readAll()));
}

void TKovWebBrowser::LoadFromFile(const QString& fileName)
{
    LoadFromString(ReadTextFile(fileName));
}

void TKovWebBrowser::LoadFromString(const QString& html)
{
    LoadFromString(html, {});
}

void TKovWebBrowser::LoadFromString(const QString& html, const QUrl& base)
{
    NavigateToString(html, base);
    WaitUntilReady();
}

void TKovWebBrowser::WriteDoc(const QString& html)
{
    LoadFromString(html);
}

void TKovWebBrowser::NavigateUrl(const QString& url)
{
    // fromUserInput also takes an address typed without its scheme and supplies one.
    if (HtmlEngine* engine = Engine())
        engine->Load(QUrl::fromUserInput(url));
}

// The return type is deduced, so this definition must stand above its first use in the file.
// Callers keep the guard in a named variable, since a temporary would end the wait at once. It is
// a count, not a flag, because one wait can begin inside another.
auto TKovWebBrowser::WaitForEngine()
{
    ++waiting_;
    return qScopeGuard([this] { --waiting_; });
}

void TKovWebBrowser::NavigateToString(const QString& html, const QUrl& base)
{
    if (HtmlEngine* engine = Engine())
        engine->SetHtml(html, base);
}

void TKovWebBrowser::WaitUntilReady()
{
    // Also the way out after an engine that could not be started and whose error went to a
    // handler: the loading calls then return without a page.
    if (!engine_)
        return;
    const auto wait = WaitForEngine();
    engine_->WaitUntilLoaded();
}

bool TKovWebBrowser::Loading() const
{
    return engine_ && engine_->Loading();
}

QString TKovWebBrowser::LocatedUrl() const
{
    return engine_ ? engine_->Url().toString() : QString();
}

QString TKovWebBrowser::SaveToString(TKovWebBrowserSaveStyle style)
{
    if (!engine_)
        return {};
    const auto wait = WaitForEngine();
    if (style == wbsAll)
        return engine_->Html();
    // The "?." lets a document without a body pass without a script error.
    return engine_->Evaluate(style == wbsBodyHTML ? "document.body?.innerHTML" : "document.body?.innerText");
}

void TKovWebBrowser::SaveToStream(QIODevice& stream, TKovWebBrowserSaveStyle style)
{
    const QByteArray bytes = FileBytes(SaveToString(style), style);
    if (stream.write(bytes) != bytes.size()) {
        // Only a file has a name to put in the message; other streams are called "HTML".
        const auto* file = qobject_cast<QFileDevice*>(&stream);
        RaiseUnwritable(file ? file->fileName() : QString("HTML"), stream.errorString());
    }
}

void TKovWebBrowser::SaveToFile(const QString& fileName, TKovWebBrowserSaveStyle style)
{
    QFile file(fileName);
    // Unbuffered, so that the count which write returns already tells of a full disk. With a
    // buffer the failure could come as late as the closing of the file, where nothing checks it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        RaiseUnwritable(fileName, file.errorString());
    // A disk that is full refuses the bytes of a file that it let open.
    if (const QByteArray bytes = FileBytes(SaveToString(style), style); file.write(bytes) != bytes.size())
        RaiseUnwritable(fileName, file.errorString());
}

QString TKovWebBrowser::Evaluate(const QString& script)
{
    if (!engine_)
        return {};
    const auto wait = WaitForEngine();
    // With a script inside another the count goes 1, 2, 1, 0, and only the step to 0 wakes the
    // bridge. Dispatch is posted rather than called, so the caller has its result before a handler
    // runs; the guard does this after an exception too.
    ++evaluating_;
    const auto done = qScopeGuard([this] {
        // The page's commands that came meanwhile are handled once the script has delivered.
        if (--evaluating_ == 0 && dom_)
            QTimer::singleShot(0, this, [this] { dom_->Dispatch(); });
    });
    return engine_->Evaluate(script);
}

DomBridge& TKovWebBrowser::Dom()
{
    // The bridge starts to listen in its constructor, so commands that a page sends before the
    // first call of Dom are not queued.
    if (!dom_)
        dom_ = std::make_unique<DomBridge>(*this);
    return *dom_;
}

QString TKovWebBrowser::Text() const
{
    return const_cast<TKovWebBrowser*>(this)->SaveToString(wbsBodyText);
}

bool TKovWebBrowser::Print()
{
    if (!engine_ || !IsDesktopWebStyle())
        return PrintWODlg(true);
    const QString file = GetTempDir() + NewGuidStr() + ".html";
    SaveToFile(file);
    SendWebActionData({webActionDownload, file});
    // True here means that the page was handed over, not that it was printed. The file stays,
    // since only its path was sent.
    return true;
}

bool TKovWebBrowser::PrintWODlg(bool showDialog)
{
    if (!engine_)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(PageLayout());
    // Without the dialog the page goes to the default printer. Changes made in the dialog hold for
    // this print alone; only PageSetup writes to the shared layout.
    if (showDialog) {
        QPrintDialog dialog(&printer, this);
        ProposeFileName(dialog);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    // Begins after the dialog, so WaitsForEngine is not true while the user is still choosing.
    const auto wait = WaitForEngine();
    return engine_->Print(printer);
}

void TKovWebBrowser::PageSetup()
{
    QPrinter printer;
    printer.setPageLayout(PageLayout());
    if (QPageSetupDialog(&printer, this).exec() == QDialog::Accepted)
        PageLayout() = printer.pageLayout();
}

bool TKovWebBrowser::PrintToPdf(const QString& fileName)
{
    return !SaveAsPdf(fileName).isEmpty();
}

QString TKovWebBrowser::SaveAsPdf(const QString& fileName, QStringList* errors)
{
    try {
        const auto wait = WaitForEngine();
        // A view without a page is treated like an engine that failed: both give empty bytes.
        const QByteArray pdf = engine_ ? engine_->Pdf(PageLayout()) : QByteArray();
        if (pdf.isEmpty())
            RaiseWarning(msg::PdfOlusturulamadi);
        const QString file = fileName.isEmpty() ? QString(GetTempDir() + NewGuidStr() + ".pdf") : fileName;
        WriteFileBytes(file, pdf);
        return file;
    } catch (const Exception& error) {
        // Without a list the message is dropped, and the empty name is the only sign of the
        // failure.
        if (errors)
            *errors += error.Message;
        return {};
    }
}

void TKovWebBrowser::ClearCache()
{
    // Starts the engine if there is none yet, unlike SetClearCacheAndBrowsingData.
    if (HtmlEngine* engine = Engine())
        engine->ClearCache();
}

void TKovWebBrowser::DeleteAllCookies()
{
    if (HtmlEngine* engine = Engine())
        engine->DeleteCookies();
}

void TKovWebBrowser::ClearBrowsingDataAll()
{
    ClearCache();
    DeleteAllCookies();
}

void TKovWebBrowser::SetClearCacheAndBrowsingData(bool clear)
{
    // Without an engine the wish is only noted, and Engine carries it out when it makes one.
    startsClean_ = clear;
    if (clear && engine_)
        engine_->DeleteCookies();
}

QString TKovWebBrowser::URLEncode(const QString& text)
{
    // The blank is left out of the encoding and then turned into "+", while a real "+" has already
    // become "%2B", so the two cannot be confused: "a b+c~" gives "a+b%2Bc%7E".
    return QString::fromLatin1(QUrl::toPercentEncoding(text, " ", "~").replace(' ', '+'));
}

bool TKovWebBrowser::WantsKey(const KeyStroke&) const
{
    return engine_ != nullptr;
}

bool TKovWebBrowser::event(QEvent* event)
{
    // The engine hands back a key that the page leaves, as Escape, from inside its own turn, during which it cannot
    // answer a reading of the page: the window, which reads the page for such a key (closing asks whether to keep
    // what was typed), would wait for the engine for ever. The window gets the key once the engine's turn has ended,
    // busy meanwhile as it is while it handles what the page sent.
    if (event->type() == QEvent::KeyPress && parentWidget()) {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        // The key is copied because Qt's event is gone once this call returns, long before the
        // timer runs.
        const auto left = std::make_shared<QKeyEvent>(QEvent::KeyPress, key.key(), key.modifiers(), key.text(),
                                                      key.isAutoRepeat(), key.count());
        QTimer::singleShot(0, this, [this, left] {
            // The window may close on this key and delete the view, after which the property must
            // not be touched. The parent is looked up again, as the view may have been moved since
            // the key came.
            const QPointer<TKovWebBrowser> alive = this;
            setProperty("busy", true);
            if (parentWidget())
                QCoreApplication::sendEvent(parentWidget(), left.get());
            if (alive)
                setProperty("busy", false);
        });
        // Reported as handled, else Qt would pass the key to the parent itself and the window
        // would get it twice.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

QSize TKovWebBrowser::sizeHint() const
{
    return {WidthOfCharacters(*this, 90), 24 * fontMetrics().height()};
}

} // namespace tavelmor
