/*
 * Checks that flipping a status bar toggles its mirroring, while a bar under the commercial
 * document stays left to right.
 */
#include "ui/controls/controls_fixture.h"
#include "ui/controls/status_bar.h"

namespace tavelmor {
namespace {

using StatusBars = ControlsTest;

TEST_F(StatusBars, MirrorEverywhereButOnTheCommercialDocument)
{
    TKovStatusBar& bar = window.Add<TKovStatusBar>("StatusBar");
    EXPECT_FALSE(bar.IsFlipped());
    bar.FlipChildren();
    EXPECT_TRUE(bar.IsFlipped());
    EXPECT_EQ(bar.layoutDirection(), Qt::RightToLeft);
    bar.FlipChildren();
    EXPECT_FALSE(bar.IsFlipped());

    QWidget document;
    // The parent is a plain QWidget, so only this object name can mark it as the commercial
    // document.
    document.setObjectName("TGnlFatFrm");
    // Declared after its parent, the bar is destroyed first, so the parent never deletes a stack
    // object.
    TKovStatusBar fixed;
    fixed.setParent(&document);
    fixed.FlipChildren();
    EXPECT_FALSE(fixed.IsFlipped());
    EXPECT_EQ(fixed.layoutDirection(), Qt::LeftToRight);

    // A right-to-left session mirrors the whole window, and with it the bar, but not on the commercial document.
    TestWindow mirrored;
    TKovStatusBar& withWindow = mirrored.Add<TKovStatusBar>("StatusBar");
    mirrored.setLayoutDirection(Qt::RightToLeft);
    EXPECT_TRUE(withWindow.IsFlipped());
    document.setLayoutDirection(Qt::RightToLeft);
    EXPECT_FALSE(fixed.IsFlipped());
    // This bar joins a parent that is already right to left, rather than seeing it change.
    TKovStatusBar late;
    late.setParent(&document);
    EXPECT_FALSE(late.IsFlipped());
}

} // namespace
} // namespace tavelmor
