#include "platform/table/title_breaks.h"

#include <QApplication>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace tavelmor {
namespace {

TEST(TitleBreaks, BreaksAtBlanksAndInsideAWordOnlyWhenAskedAndKeepsTheGivenLines)
{
    const QFontMetrics metrics(QApplication::font());
    const QString period = "Dönemi(YYYY/AA-YYYY/AA)";
    const int narrow = metrics.horizontalAdvance("(YYYY/AA-");
    EXPECT_EQ(TitleBreaks(period, true, metrics).Lines(narrow), QStringList({"Dönemi", "(YYYY/AA-", "YYYY/AA)"}));
    EXPECT_EQ(TitleBreaks(period, false, metrics).Lines(narrow), QStringList({period}));
    // A piece wider than the room keeps a line of its own; the lines given stay, an empty one too.
    const TitleBreaks given("Kdv Tutarı\n\nAlış", false, metrics);
    EXPECT_EQ(given.Lines(1), QStringList({"Kdv", "Tutarı", "", "Alış"}));
    EXPECT_EQ(given.LineCount(1), 4);
    EXPECT_EQ(given.Lines(10'000), QStringList({"Kdv Tutarı", "", "Alış"}));
    EXPECT_EQ(TitleBreaks("", true, metrics).Lines(100), QStringList({""}));
}

TEST(TitleBreaks, FindsTheNarrowestRoomForSoManyLines)
{
    const QFontMetrics metrics(QApplication::font());
    const TitleBreaks title("aaa bbb ccc ddd", false, metrics);
    EXPECT_EQ(title.WidestLineWithin(1), metrics.horizontalAdvance("aaa bbb ccc ddd"));
    const int two = title.WidestLineWithin(2);
    EXPECT_EQ(two, std::max(metrics.horizontalAdvance("aaa bbb"), metrics.horizontalAdvance("ccc ddd")));
    EXPECT_EQ(title.Lines(two), QStringList({"aaa bbb", "ccc ddd"}));
    EXPECT_GT(title.LineCount(two - 1), 2);
    // More lines than pieces leave each piece on its own.
    const auto width = [&](const char* text) { return metrics.horizontalAdvance(text); };
    EXPECT_EQ(title.WidestLineWithin(10), std::max({width("aaa"), width("bbb"), width("ccc"), width("ddd")}));
}

} // namespace
} // namespace tavelmor
