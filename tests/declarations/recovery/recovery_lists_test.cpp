/*
 * Pins the contents of the code lists that the engine serves by name, and the arithmetic that
 * turns rates and totals into amounts. The first two tests ask an engine for lists, single fields
 * and display texts; the last two call free functions that need no engine. The halves meet in the
 * values: the rates and units are strings in the form the lists hold them, and the category codes
 * come from the same code space.
 */
#include "declarations/framework/lookup_keys.h"
#include "declarations/recovery/recovery_amounts.h"
#include "declarations/recovery/recovery_engine.h"
#include "declarations/recovery/recovery_lists.h"

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

// One lookup: the first three members are passed to GetRehberFieldValue in this order, and its
// answer must equal the last one exactly.
struct FieldCase {
    const char* list;
    const char* kod;
    const char* field;
    const char* expected;
};

TEST(RecoveryLists, EachEditionTakesItsVersionsRatesTextsAndBases)
{
    TPosetBeyannamesiEngine engine("000000000000001");
    // The same code is asked of several editions, so a mix-up between them shows: 021 costs 6,
    // then 8,6, then 10,7. Texts are compared to the character, including the double space in the
    // TurKodu8 text of 025. The decimal mark in carpan is not uniform: 8.6 has a point, while 022
    // in OncekiTurKodu has 3,84 with a comma.
    const FieldCase cases[] = {
        {rehber::TurKodu, "021", "Tutar", "6"},
        {rehber::TurKodu8, "021", "Tutar", "8,6"},
        {rehber::TurKodu9, "021", "Tutar", "10,7"},
        {rehber::TurKodu, "021", "carpan", "6"},
        {rehber::TurKodu8, "021", "carpan", "8.6"},
        {rehber::TurKodu9, "021", "carpan", "10.7"},
        {rehber::TurKodu, "065", "carpan", "1900"},
        {rehber::TurKodu9, "010", "Birim", "KR/KG"},
        {rehber::TurKodu9, "010", "Tutar", "800"},
        {rehber::TurKodu, "010", "grupkod", "2"},
        {rehber::TurKodu8, "010", "grupkod", "1"},
        {rehber::TurKodu9, "010", "grupkod", "2"},
        {rehber::TurKodu, "044", "dayanak12", "0"},
        {rehber::TurKodu, "001", "dayanak12", "1"},
        {rehber::TurKodu, "065", "dayanak10", "0"},
        {rehber::TurKodu, "065", "dayanak11", "1"},
        {rehber::TurKodu9, "065", "dayanak10", "1"},
        {rehber::TurKodu9, "065", "dayanak11", "0"},
        {rehber::TurKodu, "069", "depozito", "1"},
        {rehber::TurKodu, "022", "depozito", "1"},
        {rehber::TurKodu, "021", "depozito", "0"},
        {rehber::TurKodu, "014", "Grup", "ELEKTRİKLİ VE ELEKTRONİK EŞYA"},
        {rehber::TurKodu, "025", "Ürün", "PLASTİK İÇECEK AMBALAJLARI 0,7501-1,5 LİTRE ARASI"},
        {rehber::TurKodu8, "025", "Ürün", "PLASTİK İÇECEK AMBALAJLARI 0,7501-1,5  LİTRE ARASI"},
        {rehber::TurKodu9, "049", "Ürün", "CAM İÇECEK AMBALAJLARI 0,501-1 LİTRE ARASI"},
        {rehber::OncekiTurKodu, "022", "Tutar", "3,84"},
        {rehber::OncekiTurKodu, "022", "carpan", "3,84"},
        {rehber::OncekiTurKodu, "1022", "Tutar", "3,2"},
        {rehber::OncekiTurKodu, "1046", "carpan", "3.2"},
        {rehber::OncekiTurKodu, "1046", "Ürün", "Depozitolu CAM İÇECEK AMBALAJLARI 0,25 Litreye Kadar"},
        {rehber::OncekiTurKodu, "1022", "dayanak1", "0"},
        {rehber::OncekiTurKodu, "022", "dayanak1", "1"},
        {rehber::OncekiTurKodu, "060", "dayanak10", "1"},
        {rehber::OncekiTurKodu8, "022", "Tutar", "6"},
        {rehber::OncekiTurKodu9, "022", "Tutar", "8,6"},
        // A code or a column that the list lacks answers the code itself.
        {rehber::OncekiTurKodu8, "1022", "Tutar", "1022"},
        {rehber::OncekiTurKodu8, "021", "Tutar", "021"},
        {rehber::TurKodu, "021", "Fiyat", "021"},
        {rehber::IlKodlari, "034", "Aciklama", "İSTANBUL"},
    };
    for (const FieldCase& c : cases)
        EXPECT_EQ(engine.GetRehberFieldValue(c.list, c.kod, c.field), c.expected)
            << c.list << " " << c.kod << " " << c.field;
}

TEST(RecoveryLists, TheEditionsAreBuiltByTheirExactNamesOnceAndShowFiveColumns)
{
    TPosetBeyannamesiEngine engine("000000000000001");
    const TBynRehber* eight = engine.GetRehber(rehber::TurKodu8);
    ASSERT_NE(eight, nullptr);
    // The list's own Name does not tell the editions apart: this one was fetched as TurKodu8 yet
    // is called TurKodu.
    EXPECT_EQ(eight->Name, "TurKodu");
    EXPECT_EQ(eight->Caption, "Lütfen Tür Kodunu Seçiniz");
    EXPECT_EQ(std::tuple(eight->DisplayColumnIndex, eight->Width, eight->Height, eight->Columns.Count()),
              std::tuple(2, 400, 500, 20));
    // Pointers are compared, not contents: a second request must return the same object, and
    // another edition must be a different one.
    EXPECT_EQ(engine.GetRehber(rehber::TurKodu8), eight);
    EXPECT_NE(engine.GetRehber(rehber::TurKodu), eight);
    int shown = 0;
    // Visible counts as 0 or 1, so the sum is the number of shown columns, 5 out of the 20.
    for (const TBynRehColumn& column : eight->Columns)
        shown += column.Visible;
    EXPECT_EQ(shown, 5);
    const std::pair<const char*, int> counts[] = {{rehber::TurKodu, 77},
                                                  {rehber::TurKodu9, 77},
                                                  {rehber::OncekiTurKodu, 62},
                                                  {rehber::OncekiTurKodu8, 31},
                                                  {rehber::OncekiTurKodu9, 31},
                                                  {rehber::IlKodlari, 82},
                                                  {rehber::Ulke, 2},
                                                  {rehber::Aylar, 12},
                                                  {rehber::Dayanak, 12}};
    for (const auto& [name, rows] : counts)
        EXPECT_EQ(engine.GetRehber(name)->Rows.Count(), rows) << name;
    // The editions keep the codes in one order.
    EXPECT_EQ(Keys(*engine.GetRehber(rehber::TurKodu9)), Keys(*engine.GetRehber(rehber::TurKodu)));
    // The 31 codes of the later list are the first 31 of the 62 in OncekiTurKodu, in the same
    // order.
    EXPECT_EQ(Keys(*engine.GetRehber(rehber::OncekiTurKodu9)),
              Keys(*engine.GetRehber(rehber::OncekiTurKodu)).mid(0, 31));
    // Names are matched exactly: a change of case or a trailing space finds no list, and the
    // answer is null.
    EXPECT_EQ(engine.GetRehber("turkodu"), nullptr);
    EXPECT_EQ(engine.GetRehber("IlKodlari "), nullptr);
    EXPECT_NE(engine.GetRehber("ulkekodlari"), nullptr);
    EXPECT_EQ(engine.GetRehberDisplayValue(rehber::TurKodu, "069"),
              "TUCA Depozitolu PLASTİK İÇECEK AMBALAJLARI 0,33 LİTREYE KADAR");
    EXPECT_EQ(engine.GetRehberDisplayValue(rehber::IlKodlari, "000"), "YURTDIŞI");
    // A code without a row is displayed as itself, whereas 000 above is a real row with its own
    // text.
    EXPECT_EQ(engine.GetRehberDisplayValue(rehber::IlKodlari, "082"), "082");
    EXPECT_EQ(engine.GetRehberDisplayValue(rehber::Dayanak, "12"), "GEKAP yönetmeliği Madde 5/16 kapsamında Piller");
}

TEST(RecoveryAmounts, ALinesRateReadsWithADecimalCommaInKurusOrLira)
{
    // Kurus rates are divided by 100: 470 x 3 = 1410 kurus = 14.1 lira, and 8,6 x 1000 = 8600
    // kurus = 86 lira. The deposit flag gives a zero amount, which differs from no amount at all.
    // The latter is the answer for a unit without a "/" part, for another currency, and for "065"
    // in both places, which is the form a failed list lookup returns.
    const std::tuple<const char*, const char*, qint64, bool, std::optional<Decimal>> cases[] = {
        {"470", "KR/KG", 3, false, 14.1_d},       {"8,6", "KR/ADET", 1000, false, Decimal(86)},
        {"19", "TL/ADET", 2, false, Decimal(38)}, {"19", "TL/ADET", 2, true, Decimal()},
        {"19", "TL", 2, false, std::nullopt},     {"065", "065", 2, false, std::nullopt},
        {"19", "USD/KG", 2, false, std::nullopt},
    };
    for (const auto& [rate, unit, quantity, depozito, amount] : cases)
        EXPECT_EQ(SatirTutari(rate, unit, quantity, depozito), amount) << rate << " " << unit;
    EXPECT_EQ(PlastikPosetBirimTutari(2024), 0.60_d);
    EXPECT_EQ(PlastikPosetBirimTutari(2025), 0.86_d);
    // A year without a known rate gives no value; the rate of the year before is not carried on.
    EXPECT_EQ(PlastikPosetBirimTutari(2026), std::nullopt);
}

TEST(RecoveryAmounts, ANegativeECarriesForwardWithoutLesseningWhatIsPayable)
{
    // Flattens the result to a tuple so that the three amounts are compared together.
    const auto result = [](PosetSonucu s) { return std::tuple(s.e, s.devreden, s.odenecek); };
    // Here e is the second argument plus the third minus the fourth: 100 + 0 - 150 = -50. The
    // shortfall of 50 is carried forward and the payable stays 860 instead of dropping to 810. At
    // exactly zero nothing is carried, and a positive e is added to the payable: 0 + 70 = 70.
    EXPECT_EQ(result(Sonuc(860, 100, 0, 150)), std::tuple(Decimal(-50), Decimal(50), Decimal(860)));
    EXPECT_EQ(result(Sonuc(860, 100, 0, 100)), std::tuple(Decimal(), Decimal(), Decimal(860)));
    EXPECT_EQ(result(Sonuc(0, 100, 20, 50)), std::tuple(Decimal(70), Decimal(), Decimal(70)));
    EXPECT_EQ(KategoriOf("001"), Kategori::Pil);
    EXPECT_EQ(KategoriOf("058"), Kategori::Ambalaj);
    EXPECT_EQ(KategoriOf("068"), Kategori::Lastik);
    // Being in a list does not give a code a category: 069 has a row in TurKodu and 1022 one in
    // OncekiTurKodu, yet both answer nothing.
    EXPECT_EQ(KategoriOf("069"), std::nullopt);
    EXPECT_EQ(KategoriOf("1022"), std::nullopt);
}

} // namespace
} // namespace tavelmor
