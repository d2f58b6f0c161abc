/*
 * Runs the register's rules on literal values, without a database fixture: how periods are
 * computed, how numbers are padded, which types are offered, how codes are shown and what stops an
 * entry from being stored. The tests share no state, so they can run in any order. The larger ones
 * walk a table of cases and print the case with a failure. Answers that the storing check needs
 * from outside are passed to it as functions, which lets a case choose them.
 */
#include "declarations/framework/register/register_rules.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

using enum TBeyannameTipi;

TEST(RegisterRules, APeriodEndsWhereItsKindAndStartSay)
{
    struct Case {
        std::optional<TBeyannameTipi> tipi;
        int donemTipi;
        YearMonth start;
        YearMonth end;
    };
    // A quarter ends two months after its start and carries over the year: 2025/11 gives 13, which
    // is month 1 of 2026. With btGeciciVergi and kind 0 the end is the last month of the calendar
    // quarter holding the start, so 4 gives 6 and 9 stays 9.
    const Case cases[] = {
        {btKDV1, 0, {2025, 12}, {2025, 12}}, // monthly
        {btKDV1, 1, {2025, 10}, {2025, 12}}, // the last quarter stays in its year
        {btKDV1, 1, {2025, 11}, {2026, 1}},  // a quarter from November ends in January
        {btKDV1, 1, {2025, 12}, {2026, 2}},         {btPoset, 1, {2025, 11}, {2026, 1}}, // quarterly is its only kind
        {btGeciciVergi, 1, {2025, 11}, {2025, 11}}, // a special period is typed, never computed
        {btGeciciVergi, 0, {2025, 4}, {2025, 6}},   {btGeciciVergi, 0, {2025, 9}, {2025, 9}}, // its quarter
        {std::nullopt, 1, {2025, 11}, {2025, 11}},                                            // no family chosen yet
    };
    for (const Case& c : cases) {
        const YearMonth end = ComputedEndPeriod(c.tipi, c.donemTipi, c.start);
        EXPECT_EQ(end.year, c.end.year) << c.start.month;
        EXPECT_EQ(end.month, c.end.month) << c.start.month;
    }
    // The pair that is typed here is the one for which ComputedEndPeriod above hands the start
    // back unchanged.
    EXPECT_TRUE(EndPeriodTyped(btGeciciVergi, 1));
    EXPECT_FALSE(EndPeriodTyped(btGeciciVergi, 0));
    EXPECT_FALSE(EndPeriodTyped(btKDV1, 1));
}

TEST(RegisterRules, AnOrdinaryProvisionalPeriodIsItsQuarter)
{
    // Period n runs from month 3n - 2 to 3n, so 3 gives 7 to 9.
    EXPECT_EQ(ProvisionalPeriodMonths(btGeciciVergi, 0, 1), (MonthRange{1, 3}));
    EXPECT_EQ(ProvisionalPeriodMonths(btGeciciVergi, 0, 3), (MonthRange{7, 9}));
    // Only 1 to 3 have a range; 4 has none, although the year has a fourth quarter.
    for (const int donem : {-1, 0, 4})
        EXPECT_EQ(ProvisionalPeriodMonths(btGeciciVergi, 0, donem), std::nullopt) << donem;
    EXPECT_EQ(ProvisionalPeriodMonths(btGeciciVergi, 1, 2), std::nullopt); // a special period is typed
    EXPECT_EQ(ProvisionalPeriodMonths(btKDV1, 0, 2), std::nullopt);
    // A period's first month: its quarter's, or for a special period the fiscal year's, unless that is January or
    // unset and the user's choice stands.
    const struct {
        int donemTipi, donem, fiscalFirstMonth;
        std::optional<int> first;
    } firsts[] = {{0, 2, 7, 4},
                  {0, 4, 1, std::nullopt},
                  {1, 1, 7, 7},
                  {1, 3, 10, 10},
                  {1, 1, 1, std::nullopt},
                  {1, 1, 0, std::nullopt},
                  {1, 1, 13, std::nullopt}};
    // In the first row the second quarter starts in month 4 and the fiscal month 7 is ignored. For
    // kind 1 the fiscal month decides whatever the period number, as 3 with 10 gives 10, and 13
    // counts as unset.
    for (const auto& c : firsts)
        EXPECT_EQ(ProvisionalFirstMonth(btGeciciVergi, c.donemTipi, c.donem, c.fiscalFirstMonth), c.first)
            << c.donemTipi << " " << c.donem << " " << c.fiscalFirstMonth;
    EXPECT_EQ(ProvisionalFirstMonth(btKDV1, 1, 1, 7), std::nullopt);
    // The way back, from a month to its period: 6 gives 2 and 9 gives 3, while 10 falls after the
    // third period and gives nothing.
    EXPECT_EQ(ProvisionalPeriodOf(btGeciciVergi, 0, 1), 1);
    EXPECT_EQ(ProvisionalPeriodOf(btGeciciVergi, 0, 6), 2);
    EXPECT_EQ(ProvisionalPeriodOf(btGeciciVergi, 0, 9), 3);
    EXPECT_EQ(ProvisionalPeriodOf(btGeciciVergi, 0, 10), std::nullopt);
    EXPECT_EQ(ProvisionalPeriodOf(btKDV1, 0, 4), std::nullopt);
}

TEST(RegisterRules, ATypedNumberBecomesFifteenDigits)
{
    // Outer spaces are dropped and zeros are put in front up to fifteen digits, so empty text
    // becomes the key of all zeros and is not refused.
    EXPECT_EQ(BeyannameNoKey("123"), "000000000000123");
    EXPECT_EQ(BeyannameNoKey(""), "000000000000000");
    EXPECT_EQ(BeyannameNoKey("  "), "000000000000000");
    EXPECT_EQ(BeyannameNoKey(" 12 "), "000000000000012");
    EXPECT_EQ(BeyannameNoKey("000000000000042"), "000000000000042");
    // A letter, a sign or a sixteenth digit gives no key at all; nothing is cut off to make it
    // fit.
    EXPECT_EQ(BeyannameNoKey("12a"), std::nullopt);
    EXPECT_EQ(BeyannameNoKey("-1"), std::nullopt);
    EXPECT_EQ(BeyannameNoKey("1234567890123456"), std::nullopt);
}

TEST(RegisterRules, TheRegisterOffersTheFamiliesThatTakeNewDeclarations)
{
    // The flag decides whether btXXX is offered, while btGekap is left out either way. The size is
    // exact, so offering one more type by default must change it here.
    const QList<TBeyannameTipi> usual = SupportedBeyannameTypes(false);
    EXPECT_EQ(usual.front(), btKDV1);
    EXPECT_FALSE(usual.contains(btGekap));
    EXPECT_FALSE(usual.contains(btXXX));
    EXPECT_EQ(usual.size(), 8);
    EXPECT_TRUE(SupportedBeyannameTypes(true).contains(btXXX));
    EXPECT_FALSE(SupportedBeyannameTypes(true).contains(btGekap));
}

TEST(RegisterRules, ARowShowsItsCodesAsTexts)
{
    // Codes arrive as texts, and months count from 1: 11 shows as Kasım.
    const RegisterRowTexts kdv = RowTexts("0", "11", "1", "", "1", "3", "40");
    EXPECT_EQ(kdv.tipi, "Katma Değer Vergisi Beyannamesi (KDV1)");
    EXPECT_EQ(kdv.basAy, "Kasım");
    EXPECT_EQ(kdv.bitAy, "Ocak");
    EXPECT_EQ(kdv.donem, "1. Dönem (Ocak - Mart)");
    EXPECT_EQ(kdv.donemTipi, "Üç Aylık");
    EXPECT_EQ(kdv.durum, "Farklı Sürümde Kaydedildi - 40");

    // An empty kind falls back to the type's usual one, monthly for btKDV1 and quarterly for
    // btPoset. A kind that the type lacks shows as empty text.
    EXPECT_EQ(DonemTipiText(btKDV1, ""), "Aylık");
    EXPECT_EQ(DonemTipiText(btPoset, ""), "Üç Aylık");
    EXPECT_EQ(DonemTipiText(btPoset, "0"), "");
    EXPECT_EQ(DonemTipiText(btGeciciVergi, "1"), "Özel Hesap Dönemi");
    EXPECT_EQ(DonemTipiText(btKDV1, "2"), "");
    // Codes out of range, such as month 0, leave their text empty and do not fail the row.
    EXPECT_EQ(RowTexts("12", "0", "13", "4", "", "", "").tipi, "");
    EXPECT_EQ(RowTexts("12", "0", "13", "4", "", "", "").basAy, "");
    EXPECT_EQ(RowTexts("12", "0", "13", "4", "", "", "").donem, "");
}

TEST(RegisterRules, TheChecksBeforeStoringGoInTheirOrder)
{
    // An entry that passes every check; the cases below start from it. Index 0 is a valid month
    // choice here.
    const RegisterEntry sound{.tipi = btKDV1,
                              .vergiDaireNo = "034251",
                              .basYil = "2025",
                              .bitYil = "2025",
                              .basAyIndex = 0,
                              .bitAyIndex = 0,
                              .beyannameNo = "000000000000001"};
    const auto check = [](const RegisterEntry& entry, bool right = true, bool office = true) {
        return CheckBeforePost(
            entry, [right](TBeyannameTipi) { return right; }, [office](const QString&) { return office; });
    };
    EXPECT_EQ(check(sound), std::nullopt);

    struct Case {
        const char* what;
        RegisterEntry entry;
        bool right;
        bool office;
        RegisterField field;
        int message;
    };
    // Each change works on its own copy, so no case sees another's edits.
    const auto with = [&](auto change) {
        RegisterEntry entry = sound;
        change(entry);
        return entry;
    };
    // The first row breaks two rules at once, and the refusal names the type, which shows that the
    // right is checked before the tax office. An unfilled year, "____", counts as missing, while
    // 2003 is a year but too early and gets its own message.
    const Case cases[] = {
        {"no right, before all else", with([](auto& e) { e.vergiDaireNo.clear(); }), false, true,
         RegisterField::BeyannameTipi, 3560},
        {"no tax office", with([](auto& e) { e.vergiDaireNo = " "; }), true, true, RegisterField::VergiDaireNo, 0},
        {"no start year", with([](auto& e) { e.basYil = "____"; }), true, true, RegisterField::BasYil, 0},
        {"before 2004", with([](auto& e) { e.basYil = "2003"; }), true, true, RegisterField::BasYil, 3405},
        {"typed end year before the start", with([](auto& e) {
             e.tipi = btGeciciVergi;
             e.bitYilEnabled = true;
             e.bitYil = "2024";
         }),
         true, true, RegisterField::BitYil, 2936},
        {"typed end month before the start", with([](auto& e) {
             // With both years at 2025 the months decide, and index 2 lies before 5. The flag is
             // what brings the end into the check: the last expectation of this test has the same
             // indexes without it and passes.
             e.bitYilEnabled = true;
             e.basAyIndex = 5;
             e.bitAyIndex = 2;
         }),
         true, true, RegisterField::BitAy, 2936},
        {"no number", with([](auto& e) { e.beyannameNo = " "; }), true, true, RegisterField::BeyannameNo, 0},
        {"office not active", sound, true, false, RegisterField::VergiDaireNo, 0},
    };
    for (const Case& c : cases) {
        const auto refusal = check(c.entry, c.right, c.office);
        // Stops here when nothing was refused, since the next lines read through the optional.
        ASSERT_TRUE(refusal) << c.what;
        EXPECT_EQ(refusal->field, c.field) << c.what;
        EXPECT_EQ(refusal->message.Source().number, c.message) << c.what;
    }
    // An end that is computed is never checked against the start.
    EXPECT_EQ(check(with([](auto& e) {
                  e.basAyIndex = 5;
                  e.bitAyIndex = 2;
              })),
              std::nullopt);
}

} // namespace
} // namespace tavelmor
