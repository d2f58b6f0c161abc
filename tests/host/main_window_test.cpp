#include "host/windows/main_window.h"
#include "ui/forms/form_placement.h"

#include <QScreen>

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

// On a laptop's screen, smaller than the room the main window asks for, the window out of its maximized state keeps
// its title bar and its borders on the screen.
TEST(MainWindow, LeavesRoomOnASmallScreenForItsTitleBar)
{
    MainWindow window;
    const QRect screen = window.screen()->availableGeometry();
    const QSize framed = window.size().grownBy(WindowDecoration(window));
    EXPECT_LE(framed.height(), screen.height());
    EXPECT_LE(framed.width(), screen.width());
}

} // namespace
} // namespace tavelmor
