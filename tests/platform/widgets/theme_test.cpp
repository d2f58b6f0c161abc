/*
 * Checks which style ApplyTheme installs for given arguments, and how that style draws list frames
 * and places group titles. The tests change the one QApplication that they share, so each begins
 * with StartWith, which undoes what an earlier call left. The drawing tests then measure real
 * output: pixels of a rendered list and the rectangle that the style returns for a title.
 */
#include "platform/switches.h"
#include "platform/widgets/theme.h"

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QListWidget>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

/// Applies the theme afresh, as a program started with these arguments does.
void StartWith(const QStringList& arguments)
{
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    // Like the style, this property stays on the application between tests, so both are reset
    // before ApplyTheme runs.
    qApp->setProperty("tavelmorTheme", false);
    ApplyTheme(arguments);
}

TEST(Theme, TheSwitchKeepsThePlatformsLook)
{
    for (const char* given : {"/notheme", "-NoTheme", "NOTHEME"}) {
        StartWith({"tavelmor", given});
        // The theme is a QProxyStyle around another style, so a failed cast means that plain
        // Fusion was left in place.
        EXPECT_FALSE(qobject_cast<QProxyStyle*>(QApplication::style())) << given;
    }
    // The whole word must match; a longer one that begins with the switch does not count.
    StartWith({"tavelmor", "NOTHEMES"});
    EXPECT_TRUE(qobject_cast<QProxyStyle*>(QApplication::style()));
    EXPECT_EQ(IndexOfSwitch({"a", " /Debug "}, "DEBUG"), 1);
}

// At 125 % and 150 %, as laptops are often set, a list keeps the line of its frame on every side, as at 100 %.
TEST(Theme, AListShowsItsFrameOnEverySideAtAnyScale)
{
    StartWith({"tavelmor"});
    QListWidget list;
    list.resize(120, 80);
    for (const qreal scale : {1.0, 1.25, 1.5}) {
        // The image is sized in device pixels: 120 by 80 becomes 150 by 100 at 1.25, and its right
        // edge is read at x = 149.
        QImage image((QSizeF(list.size()) * scale).toSize(), QImage::Format_RGB32);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::black);
        list.render(&image);
        const QColor inside = image.pixelColor(image.width() / 2, image.height() / 2);
        const std::pair<const char*, QPoint> edges[] = {{"left", {0, image.height() / 2}},
                                                        {"top", {image.width() / 2, 0}},
                                                        {"right", {image.width() - 1, image.height() / 2}},
                                                        {"bottom", {image.width() / 2, image.height() - 1}}};
        for (const auto& [side, point] : edges) {
            const QColor edge = image.pixelColor(point);
            EXPECT_LT(edge.lightness(), inside.lightness() - 40) << side << " at " << scale;
        }
    }
}

// A group's title stands inside its frame, set in from the edge that it starts at, in either direction.
TEST(Theme, AGroupsTitleStandsWithinItsFrameInEitherDirection)
{
    StartWith({"tavelmor"});
    QGroupBox group("İşletme ve Şube");
    group.resize(400, 80);
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        group.setLayoutDirection(direction);
        QStyleOptionGroupBox option;
        // Copies the direction from the widget, so it must follow setLayoutDirection.
        option.initFrom(&group);
        option.text = group.title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect title =
            group.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &group);
        EXPECT_TRUE(group.rect().contains(title)) << direction;
        // Measured from the side where the title starts: from right to left, a title ending at x =
        // 390 in the 400 wide box has an inset of 399 - 390 = 9.
        const int inset = direction == Qt::LeftToRight ? title.left() : group.width() - 1 - title.right();
        EXPECT_GT(inset, 0) << direction;
    }
}

} // namespace
} // namespace tavelmor
