#include "declarations/framework/lookup_table.h"

#include "core/session/commercial_session.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

/// A table of codes and names in the shape the declaration screens use: the name is shown for a code.
TBynRehber Cities(std::initializer_list<TBynRehberRowVal> rows)
{
    TBynRehber table("iller", "", 1, 300, 400);
    table.Columns.AddColumn("Kod", ftString, taLeftJustify, 75);
    table.Columns.AddColumn("Ad", ftString, taLeftJustify, 225);
    table.Columns.AddColumn("Bölge", ftString, taRightJustify, 0);
    for (const TBynRehberRowVal& row : rows)
        table.Rows.AddRow(row.value(0), row);
    return table;
}

QStringList Keys(const std::vector<const QStringList*>& rows)
{
    QStringList keys;
    for (const QStringList* row : rows)
        keys << row->at(0);
    return keys;
}

TEST(LookupTable, AnswersForItsCodesExactlyAndGivesOtherCodesBackAsThemselves)
{
    const TBynRehber table = Cities({{"03", "AFYON", "Ege"}, {"06", "ANKARA"}, {"34"}});
    EXPECT_EQ(table.GetDisplayValue("03"), "AFYON");
    EXPECT_EQ(table.GetFieldValue("03", "Bölge"), "Ege");
    EXPECT_EQ(table.GetFieldValue("03", "Kod"), "03");
    // Keys match as they stand: no trimming, no leading zeros dropped.
    for (const QString& code : {"3", "03 ", "003", ""}) {
        EXPECT_FALSE(table.ValidateRehberValue(code)) << code.toStdString();
        EXPECT_EQ(table.GetDisplayValue(code), code);
        EXPECT_EQ(table.GetFieldValue(code, "Ad"), code);
    }
    EXPECT_TRUE(table.ValidateRehberValue("34"));
    // A row too short for the column, and a column that is not there, give the code.
    EXPECT_EQ(table.GetDisplayValue("34"), "34");
    EXPECT_EQ(table.GetFieldValue("06", "Bölge"), "06");
    EXPECT_EQ(table.GetFieldValue("03", "İl"), "03");

    const TBynRehber empty = Cities({});
    EXPECT_EQ(empty.GetDisplayValue("03"), "03");
    EXPECT_FALSE(empty.ValidateRehberValue("03"));
    EXPECT_TRUE(empty.SortRowList().empty());
}

TEST(LookupTable, FindsAColumnAsTheDatabaseComparesNames)
{
    const TBynRehber table = Cities({{"03", "AFYON", "Ege"}});
    EXPECT_EQ(table.Columns.FindColumnIndex(" ad "), 1);
    EXPECT_EQ(table.Columns.FindColumnIndex("BÖLGE\t"), 2);
    EXPECT_EQ(table.Columns.FindColumnIndex("Adı"), -1);
    EXPECT_EQ(table.GetFieldValue("03", " ad "), "AFYON");

    // On Oracle the case of a name counts, its blanks do not.
    TG_VClass session({.type = dtOracle});
    const SessionScope scope(session);
    EXPECT_EQ(table.Columns.FindColumnIndex(" ad "), -1);
    EXPECT_EQ(table.Columns.FindColumnIndex(" Ad "), 1);
    EXPECT_EQ(table.GetFieldValue("03", " ad "), "03");
}

TEST(LookupTable, SortsNumbersAsNumbersAndOtherCodesAsTexts)
{
    TBynRehber numbers = Cities({{"10"}, {"9"}, {"010"}, {"-2"}});
    const QStringList sorted = Keys(numbers.SortRowList());
    EXPECT_EQ(sorted.mid(0, 2), QStringList({"-2", "9"}));
    EXPECT_EQ(QSet<QString>(sorted.begin() + 2, sorted.end()), QSet<QString>({"10", "010"}));

    EXPECT_EQ(Keys(Cities({{"A9"}, {"a10"}, {"B1"}, {"Ç1"}, {"C1"}}).SortRowList()),
              QStringList({"a10", "A9", "B1", "C1", "Ç1"}));
    // By another column, and not at all; the table keeps the order of adding.
    numbers.Columns.SortByColIndex = -1;
    EXPECT_EQ(Keys(numbers.SortRowList()), QStringList({"10", "9", "010", "-2"}));
    TBynRehber byName = Cities({{"1", "ÇORUM"}, {"2", "ADANA"}, {"3", "CEYHAN"}});
    byName.Columns.SortByColIndex = 1;
    EXPECT_EQ(Keys(byName.SortRowList()), QStringList({"2", "3", "1"}));
    EXPECT_EQ(Keys(byName.Rows.List()), QStringList({"1", "2", "3"}));
    // A row without a value in the sort column cannot be placed.
    byName.Rows.AddRow("4", {"4"});
    EXPECT_THROW(byName.SortRowList(), Exception);
}

TEST(LookupTable, RefusesAKeyTwiceAndKeepsTheFirstRow)
{
    TBynRehber table = Cities({{"03", "AFYON"}});
    EXPECT_THROW(table.Rows.AddRow("03", {"03", "AĞRI"}), EDuplicateListKey);
    EXPECT_EQ(table.GetDisplayValue("03"), "AFYON");
    EXPECT_EQ(table.Rows.Count(), 1);

    // What leaves the dictionary leaves its list.
    table.Rows.AddRow("06", {"06", "ANKARA"});
    table.Rows.AddRow("07", {"07", "ANTALYA"});
    EXPECT_TRUE(table.Rows.Remove("06"));
    EXPECT_FALSE(table.Rows.Remove("06"));
    EXPECT_EQ(Keys(table.Rows.List()), QStringList({"03", "07"}));
    table.Rows.ClearList();
    EXPECT_TRUE(table.Rows.List().empty());
    EXPECT_FALSE(table.ValidateRehberValue("03"));
}

} // namespace
} // namespace tavelmor
