#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QPageLayout;
class QPrinter;
class QWidget;

namespace tavelmor {

class TKovWebBrowser;

/// What `TKovWebBrowser` asks of the library that renders pages. Each call but `Load` and `SetHtml` returns when it is
/// done. The engine fires the browser's events.
class HtmlEngine {
public:
    virtual ~HtmlEngine() = default;

    virtual QWidget& View() = 0;
    virtual void Load(const QUrl& url) = 0;
    /// Relative addresses of the page are read against `base`; "tavelmor://kaynak/..." serves embedded files.
    virtual void SetHtml(const QString& html, const QUrl& base) = 0;
    virtual void WaitUntilLoaded() = 0;
    /// Whether `WaitUntilLoaded` would wait.
    virtual bool Loading() const = 0;
    virtual QUrl Url() const = 0;
    virtual QString Html() = 0;
    /// The value of a script's expression, as text.
    virtual QString Evaluate(const QString& script) = 0;
    virtual bool Print(QPrinter& printer) = 0;
    /// Empty after a failure.
    virtual QByteArray Pdf(const QPageLayout& layout) = 0;
    virtual void ClearCache() = 0;
    virtual void DeleteCookies() = 0;
};

/// Supplied by the library tavelmor_web as it is loaded.
struct HtmlEngineFactory {
    static constexpr const char* kServiceName = "HTML görüntüleyici";
    virtual ~HtmlEngineFactory() = default;
    virtual std::unique_ptr<HtmlEngine> Create(TKovWebBrowser& browser) = 0;
    /// Starts what every page shares, so that the first page made waits for nothing more.
    virtual void Prepare() {}
};

} // namespace tavelmor
