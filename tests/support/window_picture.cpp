#include "support/window_picture.h"

#include "ui/html/web_browser.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace tavelmor {

namespace {

/// Long enough for a page's first frame on a loaded machine, short enough not to stall a walk on a page that never
/// shows.
constexpr qint64 kDrawingPatienceMs = 5000;
/// A view that has just loaded another page shows the frame of the one before until the engine has drawn the new one,
/// a frame or two later.
constexpr qint64 kSteadyMs = 150;
constexpr int kTurnMs = 20;

/// Whether the picture holds nothing but one colour, the view's background.
bool Blank(const QImage& image)
{
    if (image.isNull())
        return true;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        if (std::any_of(line, line + image.width(), [first](QRgb pixel) { return pixel != first; }))
            return false;
    }
    return true;
}

/// A web view as the picture waits for it.
struct Awaited {
    QPointer<TKovWebBrowser> view;
    /// Known once its page has loaded: reading the page before would wait for the load, however long it takes.
    std::optional<bool> hasText;
    QImage last;
    QElapsedTimer steady;

    /// Whether its page has loaded and it has shown the same for a while, and something where the page holds text.
    bool Drawn()
    {
        if (!view || !view->isVisible())
            return true;
        if (view->Loading())
            return false;
        if (!hasText)
            hasText = !view->Text().trimmed().isEmpty();
        QImage now = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (now != last || !steady.isValid()) {
            last = std::move(now);
            steady.start();
            return false;
        }
        return steady.hasExpired(kSteadyMs) && !(*hasText && Blank(last));
    }
};

} // namespace

QPixmap WindowPicture(QWidget& window)
{
    QCoreApplication::processEvents();
    std::vector<Awaited> awaited;
    // The view has no meta-object of its own, so that findChildren would take any widget for one.
    for (QWidget* child : window.findChildren<QWidget*>())
        if (auto* view = dynamic_cast<TKovWebBrowser*>(child); view && view->isVisible())
            awaited.push_back({view, {}, {}, {}});
    QElapsedTimer waited;
    waited.start();
    while (!waited.hasExpired(kDrawingPatienceMs)) {
        std::erase_if(awaited, [](Awaited& view) { return view.Drawn(); });
        if (awaited.empty())
            break;
        // The engine's frames come as events; what the user would do waits for the picture.
        QEventLoop turn;
        QTimer::singleShot(kTurnMs, &turn, &QEventLoop::quit);
        turn.exec(QEventLoop::ExcludeUserInputEvents);
    }
    QPixmap picture = window.grab();
    // A list dropped down or a menu opened over the window is a window of its own, which the window's picture lacks.
    if (QWidget* popup = QApplication::activePopupWidget(); popup && popup->isVisible()) {
        QPainter painter(&picture);
        painter.drawPixmap(window.mapFromGlobal(popup->mapToGlobal(QPoint())), popup->grab());
    }
    return picture;
}

} // namespace tavelmor
