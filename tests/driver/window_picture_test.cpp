#include "support/window_picture.h"

#include "support/test_window.h"
#include "ui/html/web_browser.h"

#include <QElapsedTimer>
#include <QImage>
#include <QTcpServer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

/// The colours of the view's part of the picture.
QSet<QRgb> ColoursOf(const QPixmap& picture, const QWidget& view)
{
    const QImage image = picture.toImage().convertToFormat(QImage::Format_RGB32);
    const QRect area(view.mapTo(view.window(), QPoint()), view.size());
    QSet<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            colours << image.pixel(x, y);
    return colours;
}

TEST(WindowPicture, ShowsThePageThatTheWindowShowsAsItOpens)
{
    TestWindow window;
    auto* view = new TKovWebBrowser;
    (new QVBoxLayout(&window))->addWidget(view);
    window.resize(500, 300);
    view->LoadFromString("<body style='background:#fff'><p style='font-size:40px;color:#d32222'>Fiş 000001</p></body>");
    window.show();
    EXPECT_GT(ColoursOf(WindowPicture(window), *view).size(), 1);

    // Another page is drawn anew, though its view showed the one before a moment ago.
    view->LoadFromString("<body style='background:#fff'></body>");
    EXPECT_EQ(ColoursOf(WindowPicture(window), *view).size(), 1);
}

TEST(WindowPicture, TakesAPageThatNeverEndsLoadingAsItStands)
{
    // A peer that takes the request and never answers it.
    QTcpServer peer;
    ASSERT_TRUE(peer.listen(QHostAddress::LocalHost));
    TestWindow window;
    auto* view = new TKovWebBrowser;
    (new QVBoxLayout(&window))->addWidget(view);
    window.show();
    view->NavigateUrl(QString("http://127.0.0.1:%1/").arg(peer.serverPort()));
    QElapsedTimer taken;
    taken.start();
    EXPECT_FALSE(WindowPicture(window).isNull());
    EXPECT_LT(taken.elapsed(), 10'000);
}

} // namespace
} // namespace tavelmor
