/*
 * Checks how amounts are spelled out, scaled and converted between currencies, and how document
 * numbers, average terms and lookup answers are worked out. The wording tests run on a session
 * that holds the currency names and the language, and changing the language halfway affects the
 * calls after it. The rate tests need the test company's database, where they insert a small table
 * of rates that the expected figures can be worked out from.
 */
#include "core/lib/amount_in_words.h"
#include "core/lib/currency.h"
#include "core/lib/document_numbers.h"
#include "core/lib/standard_lookups.h"
#include "core/session/session.h"
#include "platform/errors.h"
#include "support/company_fixture.h"
#include "support/printers.h"

namespace tavelmor {
namespace {

/// A session whose lira and kuruş are named as a voucher writes them.
class AmountInWords : public testing::Test {
protected:
    AmountInWords()
    {
        session.TamParaBr = "TL";
        session.OndalikliParaBr = "Kr";
    }

    // The scope refers to the session and must be declared after it.
    TBasisClass session;
    const SessionScope scope{session};
};

TEST_F(AmountInWords, InThreeLanguages)
{
    // One thousand is plain "BİN", while a million and above take "BİR" in front. The fraction is
    // read as a number of hundredths, so 0.05 ends in "BEŞ", and 1.999 is rounded to 2 before it
    // is spelled.
    const std::pair<Decimal, const char*> turkish[] = {
        {0, "SIFIR"},
        {101, "YÜZBİR"},
        {1001, "BİNBİR"},
        {1001000, "BİRMİLYONBİN"},
        {101015, "YÜZBİRBİNONBEŞ"},
        {200'000'000'000'010, "İKİYÜZTRİLYONON"},
        {-12.5_d, "EKSİONİKİ,ELLİ"},
        {0.05_d, "SIFIR,BEŞ"},
        {1.999_d, "İKİ"},
    };
    for (const auto& [amount, words] : turkish)
        EXPECT_EQ(YaziIlePara(amount, 2), words);
    EXPECT_EQ(YaziIlePara(12.7_d, 0), "ONÜÇ");
    // Trillions are the largest group; a thousand of them throws.
    EXPECT_ANY_THROW(YaziIlePara(1'000'000'000'000'000, 0));
    EXPECT_EQ(TutarYaziIle(1234.56_d), "BİNİKİYÜZOTUZDÖRT TL ELLİALTI Kr");
    EXPECT_EQ(TutarYaziIle(1.999_d), "İKİ TL ");

    // A hundred is written without "One" where a thousand has it.
    EXPECT_EQ(YaziIleParaIng(false, 0, 1115), "OneThousandHundredFifteen");
    EXPECT_EQ(YaziIleParaIng(true, 2, 0.05_d), "Zero,Five");
    // With no places asked for, the digits of the fraction are spelled with their leading zero;
    // with two places 0.05 is just "Five".
    EXPECT_EQ(YaziIleParaIng(true, 0, 12.05_d), "Twelve,ZeroFive");
    EXPECT_EQ(YaziIleParaIng(true, 2, 0), "");
    session.DilNo = 4;
    EXPECT_EQ(YaziIlePara(1234, 0), "BİR MİN İKİ YÜZ OTUZ DÖRD");
}

TEST_F(AmountInWords, AVoucherLineInEveryCurrencyAndSign)
{
    // A negative amount carries its sign on both parts, even when the whole part is zero. -0.004
    // rounds to zero and loses the sign. Without kuruş the text still ends in a blank.
    const std::pair<Decimal, const char*> lira[] = {
        {123'456.78_d, "YÜZYİRMİÜÇBİNDÖRTYÜZELLİALTI TL YETMİŞSEKİZ Kr"},
        {1'000'000, "BİRMİLYON TL "},
        {0.05_d, "SIFIR TL BEŞ Kr"},
        {1'000.1_d, "BİN TL ON Kr"},
        {-123.45_d, "EKSİYÜZYİRMİÜÇ TL EKSİKIRKBEŞ Kr"},
        {-0.05_d, "EKSİSIFIR TL EKSİBEŞ Kr"},
        {-0.004_d, "SIFIR TL "},
        {1'001'001'001, "BİRMİLYARBİRMİLYONBİNBİR TL "},
        {1'000'000'001'000, "BİRTRİLYONBİN TL "},
    };
    for (const auto& [amount, words] : lira)
        EXPECT_EQ(TutarYaziIle(amount), words) << amount;
    // The fraction is counted in units of the last place: 12.5 at three places is 500 thousandths.
    // 12.001 keeps a fraction of zero, while a whole amount has none.
    const std::tuple<Decimal, int, const char*> foreign[] = {
        {1'250.5_d, 2, "BİNİKİYÜZELLİ,ELLİ"}, {100.1_d, 2, "YÜZ,ON"},      {0.999_d, 2, "BİR"},
        {12.001_d, 2, "ONİKİ,SIFIR"},         {12.5_d, 3, "ONİKİ,BEŞYÜZ"}, {1'000'000, 2, "BİRMİLYON"},
    };
    for (const auto& [amount, decimals, words] : foreign)
        EXPECT_EQ(YaziIlePara(amount, decimals), words) << amount;
    EXPECT_EQ(YaziIleParaIng(true, 2, 1'250.5_d), "OneThousandTwoHundredFifty,Fifty");
    // Without a fraction the amount is rounded to a whole, so the half lifts it to 1,001,001.
    EXPECT_EQ(YaziIleParaIng(false, 2, 1'001'000.5_d), "OneMillionOneThousandOne");
    session.DilNo = 4;
    // In this language a blank follows the tens and the larger words but not the final units,
    // hence the blank after 20 and 110 and none after 1234 above.
    EXPECT_EQ(YaziIlePara(20, 0), "İYİRMİ ");
    EXPECT_EQ(YaziIlePara(110, 0), "BİR YÜZ ON ");
}

TEST(DocumentNumbers, AdvanceWithoutComingRound)
{
    EXPECT_EQ(FaturaNoArttir("A0009"), "A0010");
    // The number keeps its width until the nines run out and then grows by a digit. At fifteen
    // characters it throws rather than grow or start again from zero.
    EXPECT_EQ(FaturaNoArttir("A999"), "A1000");
    EXPECT_EQ(FaturaNoArttir("ABC"), "ABC");
    EXPECT_ANY_THROW(FaturaNoArttir("ABC999999999999"));

    OrtalamaVade average;
    // A weight of zero gives 0 and no division by zero. Afterwards (10 x 100 + 21 x 100) / 200 is
    // 15.5, rounded to 16.
    EXPECT_EQ(average.Ekle(30, 0), 0);
    average.Ekle(10, 100);
    EXPECT_EQ(average.Ekle(21, 100), 16);
}

TEST(Amounts, OldLiraIsScaledDownAndNewLiraIsNot)
{
    TBasisClass session;
    const SessionScope scope(session);
    session.SetSirketYili(2004);
    // Units 1 to 4 divide by a thousand, a million, a billion and a trillion, then round halves
    // up: 2.5 becomes 3. Other units leave the scale alone but still round, so 12.5 becomes 13.
    const std::tuple<int, Decimal, Decimal> cases[] = {{1, 1'499, 1},         {2, 1'500'000, 2},
                                                       {3, 2'500'000'000, 3}, {4, 7'000'000'000'000, 7},
                                                       {9, 12.5_d, 13},       {-1, 2, 2}};
    for (const auto& [unit, amount, scaled] : cases)
        EXPECT_EQ(ScaleAmountByUnit(unit, amount), scaled) << unit;
    session.SetSirketYili(2005);
    EXPECT_EQ(ScaleAmountByUnit(2, 1'500'000), 1'500'000);
}

TEST(DocumentNumbers, ALookupAnswerSplitsIntoCodeAndDescription)
{
    // The description counts only when a second semicolon closes it.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {" 100 ; Kasa ;E", "100", "Kasa"}, {"100;Kasa", "100", ""}, {"100", "100", ""}, {"", "", ""}};
    for (const auto& [answer, code, description] : cases) {
        const RehberResult split = SplitRehberResult(answer);
        EXPECT_EQ(split.code, code);
        EXPECT_EQ(split.description, description);
    }
}

class Rates : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // JPY is quoted per 100. Each day has four rates, and the customer OZEL has his own for 1
        // to 10 February.
        Sql(R"(INSERT INTO KUR VALUES (1, 'USD', 1), (2, 'JPY', 100);
               INSERT INTO DOVIZ VALUES (1, '2025-01-31', 30, 31, 32, 33), (1, '2025-02-28', 40, 41, 42, 43),
                                        (2, '2025-01-31', 20, 21, 22, 23);
               INSERT INTO CASABITEK VALUES ('OZEL', 5);
               INSERT INTO CARIKUR VALUES ('OZEL', 1, '2025-02-01', '2025-02-10', 1, 2, 3, 4))");
        Session().Doviz_Cevrim = 2;
    }
};

TEST_F(Rates, FollowTheDayTheUnitAndTheCustomer)
{
    // The last rate on or before the day is used, or the earliest if there is none. Asking for the
    // exact day gives 0 instead.
    EXPECT_EQ(DovizKuruBul(1, "", {2025, 2, 27}), 31);
    EXPECT_EQ(DovizKuruBul(1, "", {2024, 1, 1}), 31);
    EXPECT_EQ(DovizKuruBulEx(1, true, "", {2025, 2, 27}), 0);
    EXPECT_EQ(DovizKuruBul(2, "", {2025, 3, 1}), 0.21_d);
    // Both ends of the customer's period count. A day later the general table is used again, still
    // at his fourth rate, not the session's second.
    EXPECT_EQ(DovizKuruBul(1, " OZEL", {2025, 2, 10}), 4);
    EXPECT_EQ(DovizKuruBul(1, "OZEL", {2025, 2, 11}), 33);

    // The February rate over the January one: 41 / 31, to eight places. March has no rate and
    // throws.
    EXPECT_EQ(EnflasyonKatsayisi(1, 1, 2025, 2025, 2), 1.32258065_d);
    EXPECT_THROW(EnflasyonKatsayisi(1, 1, 2025, 2025, 3), Exception);

    Session().Firma_Dov_Tipi = 1;
    // 3100 JPY at 0.21 are 651 lira, and at 31 to the company's currency that makes 21.
    EXPECT_EQ(FirmaDovizTutarHesapla(2, 3100, {2025, 1, 31}, 0, true).amount, 21);
    EXPECT_EQ(FirmaDovizTutarHesapla(0, 0, {2025, 2, 1}, 62, false).amount, 2);
    // No rate is dated 1 February, so with the exact day demanded no currency is returned.
    EXPECT_EQ(FirmaDovizTutarHesapla(0, 0, {2025, 2, 1}, 62, true).currency, 0);
}

} // namespace
} // namespace tavelmor
