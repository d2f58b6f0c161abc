#include "support/test_window.h"
#include "ui/controls/controls.h"

#include <gtest/gtest.h>

#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

namespace tavelmor {
namespace {

int X(const QWidget& window, const QWidget& widget)
{
    return widget.mapTo(&window, QPoint()).x();
}

void Show(QWidget& window)
{
    window.show();
    QCoreApplication::processEvents();
}

TKovEdit& Edit(TestWindow& window, const QString& name, int width)
{
    return window.Add<TKovEdit>(name, {.Width = width});
}

// The same line in two boxes one above the other: the year, the month, then a voucher number whose caption differs.
TEST(Layout, LinesOfBoxesAboveEachOtherLineUpInColumns)
{
    TestWindow window;
    TKovEdit& year1 = Edit(window, "yil1", 4);
    TKovEdit& month1 = Edit(window, "ay1", 2);
    TKovEdit& number1 = Edit(window, "no1", 12);
    TKovEdit& year2 = Edit(window, "yil2", 4);
    TKovEdit& month2 = Edit(window, "ay2", 2);
    TKovEdit& number2 = Edit(window, "no2", 12);
    TLabel& caption1 = window.Add<TLabel>("no1_lbl", "Kaynak Fiş Numarası");
    TLabel& caption2 = window.Add<TLabel>("no2_lbl", "Fiş No");
    Form{
        Group{"Kaynak", Row{Field{"Yıl", year1}, Field{"Ay", month1}, caption1, number1}},
        Group{"Hedef", Row{Field{"Yıl", year2}, Field{"Dönem Ayı", month2}, caption2, number2}},
    }
        .AttachTo(window);
    Show(window);

    EXPECT_EQ(X(window, year1), X(window, year2));
    EXPECT_EQ(X(window, month1), X(window, month2));
    EXPECT_EQ(X(window, number1), X(window, number2));
    EXPECT_LT(X(window, caption2) + caption2.QLabel::sizeHint().width(), X(window, number2));
}

// Rows of one column whose first fields differ in width, and a row whose first item is a plain caption.
TEST(Layout, RowsOfAColumnLineUpInColumns)
{
    TestWindow window;
    TKovEdit& code = Edit(window, "kod", 4);
    TKovEdit& name = Edit(window, "ad", 10);
    TKovEdit& from = Edit(window, "bas", 10);
    TKovEdit& to = Edit(window, "bit", 10);
    TKovEdit& kind = Edit(window, "tur", 3);
    TKovEdit& number = Edit(window, "no", 6);
    TLabel& numberCaption = window.Add<TLabel>("no_lbl", "Numara");
    TKovCheckBox& all = window.Add<TKovCheckBox>("hepsi", "Hepsi");
    Form{
        Row{Field{"Kod", code}, Field{"Ad", name}},
        Row{Field{"Tarih Aralığı", from, to}, Field{"Fiş Tipi", kind}},
        Row{numberCaption, number, all},
    }
        .AttachTo(window);
    Show(window);

    EXPECT_EQ(X(window, code), X(window, from));
    EXPECT_EQ(X(window, code), X(window, number));
    EXPECT_EQ(X(window, name), X(window, kind));
    EXPECT_EQ(X(window, name.CompanionLabel()->Widget()), X(window, kind.CompanionLabel()->Widget()));
    // The first row waits for the wider range of the second.
    EXPECT_GT(X(window, name), X(window, to) + to.width());
}

// Boxes of one shape side by side give their captions one width; boxes of other shapes keep their own.
TEST(Layout, BoxesOfOneShapeSideBySideShareCaptionWidths)
{
    TestWindow window;
    TKovEdit& left = Edit(window, "sol", 8);
    TKovEdit& right = Edit(window, "sag", 8);
    TKovEdit& alone = Edit(window, "tek", 8);
    TKovEdit& extra1 = Edit(window, "ek1", 8);
    TKovEdit& extra2 = Edit(window, "ek2", 8);
    TGroupBox& leftBox = window.Add<TGroupBox>("solKutu", "Bir");
    TGroupBox& rightBox = window.Add<TGroupBox>("sagKutu", "İki");
    TGroupBox& otherBox = window.Add<TGroupBox>("baskaKutu", "Üç");
    Form{
        Row{Group{leftBox, Field{"Ad", left}}, Group{rightBox, Field{"Vergi Dairesi Adı", right}},
            Group{otherBox, Field{"Kısa", alone}, Row{extra1, extra2}}},
    }
        .AttachTo(window);
    Show(window);

    EXPECT_EQ(X(leftBox, left), X(rightBox, right));
    EXPECT_LT(X(otherBox, alone), X(rightBox, right));
}

// A long caption broken into lines once the window is laid out, as the law's captions of a declaration are, leaves
// the captions aligned with it as narrow as it has become, instead of as wide as its one line was.
TEST(Layout, ACaptionBrokenIntoLinesLaterNarrowsTheCaptionsAlignedWithIt)
{
    TestWindow window;
    TKovEdit& shorter = Edit(window, "kisa", 8);
    TKovEdit& longer = Edit(window, "uzun", 8);
    Form{Field{"Kısa", shorter}, Field{QString("Uzun bir açıklama ").repeated(12), longer}}.AttachTo(window);
    Show(window);
    auto& caption = static_cast<QLabel&>(longer.CompanionLabel()->Widget());
    const int oneLine = caption.width();
    caption.setWordWrap(true);
    caption.setMinimumWidth(oneLine / 4);
    QCoreApplication::processEvents();

    EXPECT_EQ(X(window, shorter), X(window, longer));
    EXPECT_LT(shorter.CompanionLabel()->Widget().width(), oneLine / 2);
    EXPECT_LT(window.minimumSizeHint().width(), oneLine / 2);
}

// A field that more of its row follows takes the width of the widest in its place; when a control of that place is
// hidden, its row no longer holds the others apart, also in another box.
TEST(Layout, AHiddenFieldNoLongerWidensItsColumn)
{
    TestWindow window;
    TKovEdit& narrow = Edit(window, "dar", 4);
    TKovEdit& wide = Edit(window, "genis", 20);
    TKovEdit& after1 = Edit(window, "sonra1", 4);
    TKovEdit& after2 = Edit(window, "sonra2", 4);
    Form{
        Group{"Bir", Row{Field{"Bir", narrow}, Field{"İki", after1}}},
        Group{"İki", Row{Field{"Üç", wide}, Field{"Dört", after2}}},
    }
        .AttachTo(window);
    Show(window);
    const int aligned = X(window, after1);
    EXPECT_EQ(aligned, X(window, after2));

    wide.SetVisible(false);
    QCoreApplication::processEvents();
    EXPECT_LT(X(window, after1), aligned);
}

/// `count` wide fields one under another, laid out in `window` in a scrolling column or in a plain one.
void Fields(TestWindow& window, int count, bool scrolling)
{
    LayoutItems fields;
    for (int i = 0; i < count; ++i)
        fields.push_back(Field{QString("Alan %1").arg(i), Edit(window, QString("alan%1").arg(i), 90)});
    if (scrolling)
        Form{Scroll{Column(std::move(fields))}}.AttachTo(window);
    else
        Form{Column(std::move(fields))}.AttachTo(window);
}

// A scrolling column asks for the whole of its content, where the screen has the room for it, so that its window
// opens as large as it would without the scroll: taller and wider than Qt's own hint of a scroll area, which stops at
// some 24 lines and 36 characters' heights.
TEST(Layout, AScrollAsksForTheWholeOfWhatItHolds)
{
    TestWindow scrolling;
    TestWindow plain;
    Fields(scrolling, 30, true);
    Fields(plain, 30, false);
    ASSERT_GT(plain.sizeHint().height(), 30 * scrolling.fontMetrics().height());

    EXPECT_EQ(scrolling.sizeHint(), plain.sizeHint());
    scrolling.resize(scrolling.sizeHint());
    Show(scrolling);
    const auto* area = scrolling.findChild<QScrollArea*>();
    ASSERT_TRUE(area);
    EXPECT_EQ(area->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
}

// A column taller than the screen asks for no more than the screen's height, and the width of its scroll bar on top
// of its content's, so that it scrolls only up and down.
TEST(Layout, AScrollTallerThanTheScreenScrollsOnlyUpAndDown)
{
    TestWindow scrolling;
    TestWindow plain;
    Fields(scrolling, 80, true);
    Fields(plain, 80, false);
    const QSize screen = scrolling.screen()->availableGeometry().size();
    ASSERT_GT(plain.sizeHint().height(), screen.height());

    const auto* area = scrolling.findChild<QScrollArea*>();
    ASSERT_TRUE(area);
    EXPECT_LE(area->sizeHint().height(), screen.height());
    scrolling.resize(scrolling.sizeHint().boundedTo(screen));
    Show(scrolling);
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(scrolling.width(), plain.sizeHint().width() + area->verticalScrollBar()->sizeHint().width());
}

} // namespace
} // namespace tavelmor
