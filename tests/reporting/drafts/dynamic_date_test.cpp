/*
 * Checks the rule that turns a base date into another date, and the list that stores such rules as
 * JSON. A rule combines a date policy, which picks a day in the week, month or year, with a day
 * policy and a constant, which shift that day or name it. Calculate applies them to the base, and
 * the setters keep the three consistent with one another.
 */
#include "reporting/drafts/dynamic_date.h"

#include "platform/errors.h"

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

using enum TDatePolicy;
using enum TDayPolicy;

// The default time of 10:30 shows in a result whether the rule kept the base's time or replaced
// it.
QDateTime At(int year, int month, int day, QTime time = QTime(10, 30))
{
    return QDateTime(QDate(year, month, day), time);
}

TEST(DynamicDates, RulesComputeTheirDateFromTheBase)
{
    // The last day of a month or year ends at this moment. First days of a month or year and fixed
    // days start at midnight, while the bounds of a week keep the base's time.
    const QTime endOfDay(23, 59, 59, 999);
    const struct {
        TDatePolicy date;
        TDayPolicy day;
        // With dpConst this is the day itself, 5 being Friday and 7 Sunday within a week. With
        // dpPozitif or dpNegative it is the number of days added or taken away: the first of March
        // 2024 less 1 is 29 February.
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
        // The order matters: a new date policy can clear the day policy and the constant, and the
        // constant is limited by the policies already set.
        rule.SetDatePolicy(each.date);
        rule.SetDayPolicy(each.day);
        rule.SetConstValue(each.constant);
        EXPECT_EQ(rule.Calculate(each.base), each.expected) << int(each.date) << " " << int(each.day);
    }

    // February 2024 has 29 days, and day 30 is refused with an exception rather than moved into
    // March.
    TRaporTaslakDinamikTarih missingDay;
    missingDay.SetDatePolicy(dtpDayofMonth);
    missingDay.SetDayPolicy(dpConst);
    missingDay.SetConstValue(30);
    EXPECT_THROW(missingDay.Calculate(At(2024, 2, 3)), Exception);
}

TEST(DynamicDates, ADraftOpenedAtAMonthsEdgeAsksForTheDatesOfThatDay)
{
    // Sunday 31 January 2027, Monday 1 March 2027, Tuesday 29 February 2028 and Thursday 1 July 2027, the first day
    // of a fiscal year from July: this month, last month's last day, the week, the year, and fixed days.
    const QDateTime jan31 = At(2027, 1, 31, QTime(0, 0)), mar1 = At(2027, 3, 1, QTime(0, 0));
    const QDateTime leap = At(2028, 2, 29, QTime(0, 0)), jul1 = At(2027, 7, 1, QTime(0, 0));
    const struct {
        TDatePolicy date;
        TDayPolicy day;
        int constant;
        QDateTime base;
        QDate expected;
    } cases[] = {
        {dtpFirstDayofMonth, dpNone, 0, jan31, {2027, 1, 1}},
        {dtpLastDayofMonth, dpNone, 0, jan31, {2027, 1, 31}},
        {dtpFirstDayofMonth, dpNegative, 1, jan31, {2026, 12, 31}},
        {dtpFirstDayofWeek, dpNone, 0, jan31, {2027, 2, 1}},
        {dtpDayofWeek, dpConst, 7, jan31, {2027, 2, 7}},
        {dtpFirstDayofYear, dpNone, 0, jan31, {2027, 1, 1}},
        {dtpFirstDayofMonth, dpNegative, 1, mar1, {2027, 2, 28}},
        {dtpLastDayofMonth, dpNone, 0, mar1, {2027, 3, 31}},
        {dtpDayofMonth, dpConst, 31, mar1, {2027, 3, 31}},
        {dtpFirstDayofWeek, dpNone, 0, mar1, {2027, 3, 1}},
        {dtpLastDayofMonth, dpNone, 0, leap, {2028, 2, 29}},
        {dtpDayofMonth, dpConst, 29, leap, {2028, 2, 29}},
        {dtpFirstDayofMonth, dpNegative, 1, leap, {2028, 1, 31}},
        {dtpLastDayofMonth, dpPozitif, 1, leap, {2028, 3, 1}},
        {dtpFirstDayofWeek, dpNone, 0, leap, {2028, 2, 28}},
        {dtpLastDayofWeek, dpNone, 0, leap, {2028, 3, 5}},
        {dtpFirstDayofMonth, dpNegative, 1, jul1, {2027, 6, 30}},
        {dtpFirstDayofWeek, dpNone, 0, jul1, {2027, 6, 28}},
        {dtpDayofWeek, dpConst, 5, jul1, {2027, 7, 2}},
        {dtpFirstDayofYear, dpNone, 0, jul1, {2027, 1, 1}},
        {dtpLastDayofYear, dpNone, 0, jul1, {2027, 12, 31}},
    };
    // The July base still gives 1 January and 31 December 2027, so the year rules follow the
    // calendar year. 31 January, a Sunday, gives Monday 1 February as the first day of its week.
    for (const auto& each : cases) {
        TRaporTaslakDinamikTarih rule;
        rule.SetDatePolicy(each.date);
        rule.SetDayPolicy(each.day);
        rule.SetConstValue(each.constant);
        EXPECT_EQ(rule.Calculate(each.base).date(), each.expected)
            << int(each.date) << " " << int(each.day) << " " << each.base.toString().toStdString();
    }
    TRaporTaslakDinamikTarih thirtieth;
    thirtieth.SetDatePolicy(dtpDayofMonth);
    thirtieth.SetDayPolicy(dpConst);
    thirtieth.SetConstValue(30);
    EXPECT_EQ(thirtieth.Calculate(mar1).date(), QDate(2027, 3, 30));
    EXPECT_THROW(thirtieth.Calculate(leap), Exception);
}

TEST(DynamicDates, SettersKeepAConsistentRule)
{
    TRaporTaslakDinamikTarih rule;
    rule.SetDatePolicy(dtpDayofMonth);
    rule.SetDayPolicy(dpConst);
    rule.SetConstValue(40);
    EXPECT_EQ(rule.ConstValue(), 31);
    // A negative constant is ignored, not raised to a lower limit, so the 31 that 40 was cut to
    // stays.
    rule.SetConstValue(-3);
    EXPECT_EQ(rule.ConstValue(), 31);
    // A day of the month means nothing in a week, so this change drops the constant together with
    // its day policy.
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
    // The policies are stored as numbers, here 4 and 3, so reordering the enumerators would change
    // the meaning of stored drafts. Letters outside ASCII are escaped.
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
    // JSON without the expected list and text that is not JSON both give null, not an empty list
    // or an exception.
    EXPECT_FALSE(TRaporTaslakDinamikTarihList::Deserialize("{\"BASKA\":[]}"));
    EXPECT_FALSE(TRaporTaslakDinamikTarihList::Deserialize("değil"));
    // A missing row number reads as 0, which is a real row, so the -1 of a control's rule has to
    // be stored.
    EXPECT_EQ(TRaporTaslakDinamikTarih::Deserialize("{}")->KisitLbIndx, 0);
}

} // namespace
} // namespace tavelmor
