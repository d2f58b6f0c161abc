#include "reporting/drafts/dynamic_date.h"

#include "platform/errors.h"

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

using enum TDatePolicy;
using enum TDayPolicy;

QDateTime At(int year, int month, int day, QTime time = QTime(10, 30))
{
    return QDateTime(QDate(year, month, day), time);
}

TEST(DynamicDates, RulesComputeTheirDateFromTheBase)
{
    const QTime endOfDay(23, 59, 59, 999);
    const struct {
        TDatePolicy date;
        TDayPolicy day;
        int constant;
        QDateTime base;
        QDateTime expected;
    } cases[] = {
        {dtpNone, dpNone, 0, At(2024, 6, 2), At(2024, 6, 2)},
        // A Sunday belongs to the week that follows it.
        {dtpFirstDayofWeek, dpNone, 0, At(2024, 6, 2), At(2024, 6, 3)},
        {dtpLastDayofWeek, dpNone, 0, At(2024, 6, 2), At(2024, 6, 9)},
        {dtpFirstDayofWeek, dpNone, 0, At(2024, 5, 29), At(2024, 5, 27)},
        {dtpDayofWeek, dpConst, 5, At(2024, 5, 29), At(2024, 5, 31, QTime(0, 0))},
        {dtpDayofWeek, dpConst, 7, At(2024, 5, 29), At(2024, 6, 2, QTime(0, 0))},
        {dtpLastDayofMonth, dpPozitif, 1, At(2024, 2, 10), At(2024, 3, 1, endOfDay)},
        {dtpFirstDayofMonth, dpNegative, 1, At(2024, 3, 10), At(2024, 2, 29, QTime(0, 0))},
        {dtpFirstDayofYear, dpNone, 0, At(2024, 3, 10), At(2024, 1, 1, QTime(0, 0))},
        {dtpLastDayofYear, dpNone, 0, At(2024, 3, 10), At(2024, 12, 31, endOfDay)},
        {dtpDayofMonth, dpConst, 15, At(2024, 2, 3), At(2024, 2, 15, QTime(0, 0))},
    };
    for (const auto& each : cases) {
        TRaporTaslakDinamikTarih rule;
        rule.SetDatePolicy(each.date);
        rule.SetDayPolicy(each.day);
        rule.SetConstValue(each.constant);
        EXPECT_EQ(rule.Calculate(each.base), each.expected) << int(each.date) << " " << int(each.day);
    }

    TRaporTaslakDinamikTarih missingDay;
    missingDay.SetDatePolicy(dtpDayofMonth);
    missingDay.SetDayPolicy(dpConst);
    missingDay.SetConstValue(30);
    EXPECT_THROW(missingDay.Calculate(At(2024, 2, 3)), Exception);
}

TEST(DynamicDates, SettersKeepAConsistentRule)
{
    TRaporTaslakDinamikTarih rule;
    rule.SetDatePolicy(dtpDayofMonth);
    rule.SetDayPolicy(dpConst);
    rule.SetConstValue(40);
    EXPECT_EQ(rule.ConstValue(), 31);
    rule.SetConstValue(-3);
    EXPECT_EQ(rule.ConstValue(), 31);
    rule.SetDatePolicy(dtpDayofWeek);
    EXPECT_EQ(rule.DayPolicy(), dpNone);
    EXPECT_EQ(rule.ConstValue(), 0);
    rule.SetDayPolicy(dpConst);
    rule.SetConstValue(9);
    EXPECT_EQ(rule.ConstValue(), 7);
    rule.SetDayPolicy(dpNone);
    EXPECT_EQ(rule.ConstValue(), 0);
}

TEST(DynamicDates, AListIsStoredAsAsciiJsonAndReadBack)
{
    TRaporTaslakDinamikTarihList list;
    TRaporTaslakDinamikTarih& rule = list.Add();
    rule.ControlName = "Tarih__1";
    rule.Description = "Başlangıç";
    rule.SetDatePolicy(dtpLastDayofMonth);
    rule.SetDayPolicy(dpNegative);
    rule.SetConstValue(2);
    rule.KisitLbIndx = 3;
    rule.Tag = 1;
    const QString text = list.Serialize();
    EXPECT_EQ(text,
              R"({"DINAMIKTARIH":[{"ClassName":"","ConstValue":2,"ControlName":"Tarih__1",)"
              R"("DatePolicy":4,"DayPolicy":3,"Description":"Ba\u015flang\u0131\u00e7","KisitLbIndx":3,"Tag":1}]})");
    const auto back = TRaporTaslakDinamikTarihList::Deserialize(text);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Items.size(), 1u);
    EXPECT_EQ(back->Items[0]->Description, "Başlangıç");
    EXPECT_EQ(back->Items[0]->ConstValue(), 2);
    EXPECT_EQ(back->Items[0]->DayPolicy(), dpNegative);
    EXPECT_EQ(back->Items[0]->Tag, 1);
    EXPECT_FALSE(TRaporTaslakDinamikTarihList::Deserialize("{\"BASKA\":[]}"));
    EXPECT_FALSE(TRaporTaslakDinamikTarihList::Deserialize("değil"));
    EXPECT_EQ(TRaporTaslakDinamikTarih::Deserialize("{}")->KisitLbIndx, 0);
}

} // namespace
} // namespace tavelmor
