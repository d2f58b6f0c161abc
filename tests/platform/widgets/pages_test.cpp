/*
 * Checks that a page control with more tabs than fit its width can show them all in several rows.
 * The fixture builds eight long-titled pages in a narrow window and measures the bar while it
 * still has one row. The tests then switch to several rows, let pending events run so that the bar
 * is laid out again, and compare its geometry with that height.
 */
#include "platform/widgets/pages.h"
#include "support/test_window.h"

#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace tavelmor {
namespace {

/// A page control narrower than its tabs, as a report with a page for each of its checks.
class ManyTabs : public testing::Test {
protected:
    ManyTabs()
    {
        for (int index = 0; index < 8; ++index)
            pages.AddPage(
                window.Add<TTabSheet>(QString("sayfa%1").arg(index), QString("Uzun Sayfa Başlığı %1").arg(index)));
        Form{pages}.AttachTo(window);
        window.resize(420, 300);
        window.show();
        QCoreApplication::processEvents();
        oneRow = pages.tabBar()->height();
    }

    void Click(int index)
    {
        // TabRect is in the bar's coordinates but the click goes to the window. It is read at each
        // click because rows change places.
        const QPoint at = pages.tabBar()->mapTo(&window, pages.TabRect(index).center());
        QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }

    /// Every shown tab lies within the bar, and none overlaps another.
    void ExpectAllShown() const
    {
        EXPECT_TRUE(pages.ShowsAllTabs());
        for (int index = 0; index < pages.count(); ++index) {
            // A hidden page's tab has an empty rectangle, so it has no place in the bar to check.
            if (!pages.PageAt(index)->Visible())
                continue;
            const QRect tab = pages.TabRect(index);
            EXPECT_TRUE(pages.tabBar()->rect().contains(tab)) << index;
            for (int other = 0; other < index; ++other)
                EXPECT_FALSE(tab.intersects(pages.TabRect(other))) << index << " and " << other;
        }
    }

    TestWindow window;
    TPageControl& pages = window.Add<TPageControl>("pages");
    int oneRow = 0;
};

TEST_F(ManyTabs, InOneRowSomeScrollOutOfSight)
{
    EXPECT_FALSE(pages.ShowsAllTabs());
}

TEST_F(ManyTabs, InSeveralRowsAllShowAndTheRowInFrontLiesNextToThePages)
{
    pages.SetMultiLine(true);
    QCoreApplication::processEvents();
    ExpectAllShown();
    EXPECT_GE(pages.tabBar()->height(), 3 * oneRow);
    EXPECT_LE(pages.tabBar()->width(), pages.width());

    // A tab of a row further up turns to its page, whose row then comes down next to the pages.
    const int last = pages.count() - 1;
    // The click proves something only if the last tab starts in a row above the first one's; y
    // grows downwards.
    ASSERT_LT(pages.TabRect(last).bottom(), pages.TabRect(0).top());
    Click(last);
    EXPECT_EQ(pages.ActivePageIndex(), last);
    // QRect's bottom is the last pixel row inside it, hence the height less one.
    EXPECT_EQ(pages.TabRect(last).bottom(), pages.tabBar()->height() - 1);
    ExpectAllShown();
    Click(0);
    EXPECT_EQ(pages.ActivePageIndex(), 0);
}

TEST_F(ManyTabs, HiddenPagesTakeNoRoomAndWhatFitsStaysInOneRow)
{
    pages.SetMultiLine(true);
    for (int index = 2; index < pages.count(); ++index)
        pages.PageAt(index)->SetVisible(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(pages.tabBar()->height(), oneRow);
    EXPECT_TRUE(pages.TabRect(5).isEmpty());
    ExpectAllShown();
    // Four tabs are shown again, which no longer fit one row.
    pages.PageAt(5)->SetVisible(true);
    pages.PageAt(6)->SetVisible(true);
    QCoreApplication::processEvents();
    EXPECT_GT(pages.tabBar()->height(), oneRow);
    ExpectAllShown();
}

} // namespace
} // namespace tavelmor
