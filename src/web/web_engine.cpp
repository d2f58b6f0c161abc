// Renders the pages of `TKovWebBrowser`.

#include "core/lib/environment.h"
#include "core/lib/text_helpers.h"
#include "platform/message_box.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "platform/widgets/nested_wait.h"
#include "ui/html/html_engine.h"
#include "ui/html/web_browser.h"

#include <QApplication>
#include <QBuffer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QWebEngineCookieStore>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include <unistd.h>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message SayfaGosterilemedi{15127};
} // namespace msg

const QString messagePrefix = "tavelmor-message:";
const QByteArray embeddedScheme = QUrl(kEmbeddedFiles).scheme().toLatin1();

/// Serves the program's embedded style sheets, scripts and pictures to its own pages, and nothing else.
class EmbeddedFiles : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        static const QStringList served{"css", "js", "png", "gif", "svg", "jpg"};
        const QString path = job->requestUrl().path(QUrl::FullyDecoded);
        QFile file(":" + path);
        const bool allowed = job->requestUrl().host() == QUrl(kEmbeddedFiles).host() && !path.contains("..") &&
                             served.contains(QFileInfo(path).suffix().toLower());
        if (!allowed || !file.open(QIODevice::ReadOnly))
            return job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        auto* reply = new QBuffer(job);
        reply->setData(file.readAll());
        job->reply(QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name().toLatin1(), reply);
    }
};

/// Cookies and cache, shared by all views. It goes with the application, after its views.
QWebEngineProfile& Profile()
{
    static QWebEngineProfile* const profile = [] {
        // The renderer's sandbox refuses to start for the superuser.
        if (geteuid() == 0)
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        // Known to the engine before it starts, so that relative addresses of a page based there resolve.
        QWebEngineUrlScheme scheme(embeddedScheme);
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
        scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme);
        QWebEngineUrlScheme::registerScheme(scheme);
        auto* made = new QWebEngineProfile("tavelmor", qApp);
        made->installUrlSchemeHandler(embeddedScheme, new EmbeddedFiles(made));
        made->setPersistentStoragePath(HomePath("web/storage"));
        made->setCachePath(HomePath("web/cache"));

        QWebEngineScript bridge;
        bridge.setInjectionPoint(QWebEngineScript::DocumentCreation);
        bridge.setWorldId(QWebEngineScript::MainWorld);
        bridge.setSourceCode(QString(R"(window.tavelmor =
            {postMessage: (log => data => log('%1' + JSON.stringify(data)))(console.info)};)")
                                 .arg(messagePrefix));
        made->scripts()->insert(bridge);
        return made;
    }();
    return *profile;
}

/// Serves everything but the user once, waiting for something to come.
void ServeOnce()
{
    // A wait begun while an event posted earlier is being delivered sleeps through the events queued behind that one:
    // the loop is woken only by what is posted later. The engine's own work is such an event, and the engine posts
    // no second one while the first waits, so its answer would wait for whatever else came.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
}

/// Starts an operation, and serves everything but the user until it has delivered its result, or until `gone` tells
/// that the page it works on has gone with the process that drew it: that page answers nothing any more.
template <class Result>
std::optional<Result> Await(const std::function<void(std::function<void(const Result&)>)>& start, const bool& gone)
{
    const auto result = std::make_shared<std::optional<Result>>();
    const NestedWait wait;
    start([result](const Result& value) { *result = value; });
    while (!*result && !gone)
        ServeOnce();
    return *result;
}

class Page : public QWebEnginePage {
public:
    Page(TKovWebBrowser& browser, QObject* parent) : QWebEnginePage(&Profile(), parent), browser_(browser) {}

    Event<> OnRefused;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override
    {
        bool cancel = false;
        if (isMainFrame && (!Guarded([&] { browser_.OnBeforeNavigate2(url, cancel); }) || cancel)) {
            OnRefused();
            return false;
        }
        return true;
    }

    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int, const QString&) override
    {
        if (message.startsWith(messagePrefix))
            Guarded([&] { browser_.OnWebMessageReceived(message.mid(messagePrefix.size())); });
    }

private:
    TKovWebBrowser& browser_;
};

class WebEngine : public QWebEngineView, public HtmlEngine {
public:
    explicit WebEngine(TKovWebBrowser& browser) : browser_(browser)
    {
        auto* shown = new Page(browser, this);
        setPage(shown);
        shown->OnRefused += [this] { loading_ = false; };
        connect(shown, &QWebEnginePage::loadingChanged, this, &WebEngine::LoadingChanged);
        connect(shown, &QWebEnginePage::renderProcessTerminated, this,
                [this](QWebEnginePage::RenderProcessTerminationStatus status) {
                    loading_ = false;
                    lost_ = true;
                    // A window that does not tell it itself would show an empty page, and save nothing of it, without
                    // a word.
                    if (status != QWebEnginePage::NormalTerminationStatus)
                        Guarded([&] {
                            if (browser_.OnPageLost)
                                browser_.OnPageLost();
                            else
                                Warn(msg::SayfaGosterilemedi);
                        });
                });
    }

    ~WebEngine() override
    {
        page()->disconnect(this);
        RemovePageFile();
    }

    QWidget& View() override { return *this; }
    QUrl Url() const override { return url(); }

    void Load(const QUrl& address) override
    {
        // A script, a mail address or a jump within the page loads nothing that could be waited for.
        const bool samePage = address.hasFragment() && address.matches(url(), QUrl::RemoveFragment);
        loading_ = address.isValid() && !samePage && address.scheme() != "javascript" && address.scheme() != "mailto";
        if (loading_)
            lost_ = false;
        load(address);
    }

    void SetHtml(const QString& html, const QUrl& base) override
    {
        RemovePageFile();
        lost_ = false;
        // A page travels as an address, of at most two megabytes; a longer one goes through a file.
        constexpr qsizetype longestInline = 600'000;
        const QByteArray bytes = html.toUtf8();
        if (bytes.size() <= longestInline) {
            loading_ = true;
            settings()->resetAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls);
            return setHtml(html.isEmpty() ? " " : html, base);
        }
        pageFile_ = GetTempDir() + NewGuidStr() + ".html";
        WritePrivateFile(pageFile_, "\xEF\xBB\xBF" + bytes);
        settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        Load(QUrl::fromLocalFile(pageFile_));
    }

    void WaitUntilLoaded() override
    {
        const NestedWait wait;
        while (loading_)
            ServeOnce();
    }

    bool Loading() const override { return loading_; }

    QString Html() override
    {
        WaitUntilLoaded();
        return Await<QString>([this](auto deliver) { page()->toHtml(deliver); }, lost_).value_or(QString());
    }

    QString Evaluate(const QString& script) override
    {
        WaitUntilLoaded();
        return Await<QVariant>(
                   [&](auto deliver) { page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, deliver); },
                   lost_)
            .value_or(QVariant())
            .toString();
    }

    bool Print(QPrinter& printer) override
    {
        WaitUntilLoaded();
        return Await<bool>(
                   [&](auto deliver) {
                       connect(this, &QWebEngineView::printFinished, this, deliver, Qt::SingleShotConnection);
                       print(&printer);
                   },
                   lost_)
            .value_or(false);
    }

    QByteArray Pdf(const QPageLayout& layout) override
    {
        WaitUntilLoaded();
        return Await<QByteArray>([&](auto deliver) { printToPdf(deliver, layout); }, lost_).value_or(QByteArray());
    }

    void ClearCache() override { Profile().clearHttpCache(); }
    void DeleteCookies() override { Profile().cookieStore()->deleteAllCookies(); }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        if (browser_.ContextMenuEnabled)
            QWebEngineView::contextMenuEvent(event);
    }

private:
    void LoadingChanged(const QWebEngineLoadingInfo& load)
    {
        // A load that is stopped has made way for the next.
        if (load.status() == QWebEngineLoadingInfo::LoadStartedStatus ||
            (load.status() == QWebEngineLoadingInfo::LoadStoppedStatus && page()->isLoading()))
            return;
        loading_ = false;
        constexpr int httpOk = 200;
        const bool success = load.status() == QWebEngineLoadingInfo::LoadSucceededStatus;
        const bool answered = load.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain;
        const int status = answered ? load.errorCode() : success ? httpOk : 0;
        Guarded([&] { browser_.OnNavigateComplated(success, status, url().toString()); });
    }

    void RemovePageFile()
    {
        if (!pageFile_.isEmpty())
            QFile::remove(std::exchange(pageFile_, {}));
    }

    TKovWebBrowser& browser_;
    QString pageFile_;
    bool loading_ = false;
    /// The process that drew the page has ended, and no page has been asked for since.
    bool lost_ = false;
};

struct WebEngineFactory : HtmlEngineFactory {
    std::unique_ptr<HtmlEngine> Create(TKovWebBrowser& browser) override
    {
        Profile();
        return std::make_unique<WebEngine>(browser);
    }
    void Prepare() override { Profile(); }
};

const Provide<HtmlEngineFactory, WebEngineFactory> provide;

} // namespace

} // namespace tavelmor
