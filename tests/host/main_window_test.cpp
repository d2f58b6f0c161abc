#include "host/windows/main_window.h"
#include "support/company_fixture.h"
#include "ui/forms/form_placement.h"
#include "ui/forms/program_menu.h"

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

using DesktopMenu = CompanyTest;

// A user-defined program of the platform is numbered within its package: it is not the accounting program of the same
// number, and shows neither that program's picture nor its number.
TEST_F(DesktopMenu, AProgramShowsThePictureAndTheNumberOfItsOwnModule)
{
    const struct {
        ProgramMenuItem item;
        QString tip, image;
    } cases[] = {
        {{.Name = "ParametreKaytlar1__12__1"}, "Program 1", "0004"},
        {{.Name = "KDI__5000__1"}, "Program 5000/1", "0000"},
        {{.Name = "KDI__5000__2", .Hint = "0117"}, "Program 5000/2", "0117"},
        {{.Name = "StandartRaporlar_Mi"}, "", ""},
    };
    for (const auto& [item, tip, image] : cases) {
        SCOPED_TRACE(item.Name.toStdString());
        const ProgramLook look = LookOfProgram(item);
        EXPECT_EQ(look.statusTip, tip);
        EXPECT_EQ(look.imageCode, image);
    }
}

} // namespace
} // namespace tavelmor
