/*
 * Checks that one shared hint window is created on demand, keeps its size and place whatever text
 * it is given, and starts empty again after it has been freed.
 */
#include "reporting/dialogs/hint_window.h"

#include <QCursor>

namespace tavelmor {
namespace {

TEST(HintWindow, IsOneWindowWhoseSizeNoTextChanges)
{
    TKovrelHintWindow& first = TKovrelHintWindow::Instance();
    EXPECT_EQ(&TKovrelHintWindow::Instance(), &first);

    QCursor::setPos(300, 200);
    first.ShowHintWindow("Muhasebe\r\nHesap Kartı\r\n[ 100 ]", 100, 50);
    const QRect shown = first.geometry();
    EXPECT_EQ(shown.size(), QSize(170, 40));
    first.ShowHintWindow(QString("Çok uzun bir açıklama ").repeated(40), 100, 50);
    EXPECT_EQ(first.geometry(), shown);
    EXPECT_TRUE(first.isVisible());

    TKovrelHintWindow::FreeAndNil();
    EXPECT_FALSE(TKovrelHintWindow::Exists());
    // FreeAndNil may run with no window left; the next Instance() call builds a new one.
    TKovrelHintWindow::FreeAndNil();
    EXPECT_TRUE(TKovrelHintWindow::Instance().text().isEmpty());
    TKovrelHintWindow::FreeAndNil();
}

} // namespace
} // namespace tavelmor
