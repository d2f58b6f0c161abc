#include "platform/switches.h"
#include "platform/widgets/theme.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleFactory>

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

/// Applies the theme afresh, as a program started with these arguments does.
void StartWith(const QStringList& arguments)
{
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    qApp->setProperty("tavelmorTheme", false);
    ApplyTheme(arguments);
}

TEST(Theme, TheSwitchKeepsThePlatformsLook)
{
    for (const char* given : {"/notheme", "-NoTheme", "NOTHEME"}) {
        StartWith({"tavelmor", given});
        EXPECT_FALSE(qobject_cast<QProxyStyle*>(QApplication::style())) << given;
    }
    StartWith({"tavelmor", "NOTHEMES"});
    EXPECT_TRUE(qobject_cast<QProxyStyle*>(QApplication::style()));
    EXPECT_EQ(IndexOfSwitch({"a", " /Debug "}, "DEBUG"), 1);
}

} // namespace
} // namespace tavelmor
