/*
 * Checks the arithmetic that turns entered amounts and grid sums into the result fields of a
 * return. Small returns are written as lists of field names with Decimal values; a list goes into
 * a new Kdv1Tutarlar, Hesapla works out the derived fields, and the expected ones are read back by
 * name. The last test has a loop of its own, since it calls DigerIndirimlerle between setting and
 * calculating.
 */
#include "declarations/vat1/kdv1_amounts.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace tavelmor {
namespace {

using Given = std::initializer_list<std::pair<const char*, Decimal>>;

// Hesapla runs once, after the last Set, so the derived fields come from the complete input. An
// empty list is allowed and calculates on a newly made object.
Kdv1Tutarlar Hesaplanmis(Given given)
{
    Kdv1Tutarlar tutarlar;
    for (const auto& [name, value] : given)
        tutarlar.Set(name, value);
    tutarlar.Hesapla();
    return tutarlar;
}

// Only the listed fields are compared, so an amount that a case leaves out goes unchecked.
// EXPECT_EQ lets the loop go on after a mismatch.
void Expect(const Kdv1Tutarlar& tutarlar, Given expected)
{
    for (const auto& [name, value] : expected)
        EXPECT_EQ(tutarlar[name], value) << name;
}

/// What is entered or summed, and what follows.
struct Case {
    const char* what;
    // An initializer_list refers to its elements without owning them. A Case must therefore be
    // used while the braces it was written in still live, as ExpectAll does within its call.
    Given given;
    Given expected;
};

// Each case is calculated on an object of its own, so no amount carries over to the next.
void ExpectAll(std::initializer_list<Case> cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Expect(Hesaplanmis(c.given), c.expected);
    }
}

// The bases add up, 1,000 + 500 = 1,500, but the optional 100 stays out of the computed VAT of
// 200. The VAT added back joins only the total: 200 + 30 = 230.
TEST(Kdv1Amounts, TheBaseTotalsLeaveTheOptionalFullWithholdingsTaxOut)
{
    const Kdv1Tutarlar t = Hesaplanmis({{"clTevUyglnmynIslmlrMatrah", 1000},
                                        {"clIstBagTamTevUygMatrah", 500},
                                        {"txtTevUyglnmynIslmlrVergiTop", 200},
                                        {"txtIstBagTamTevUygIslmlrVerTop", 100},
                                        {"txtIndirimKDV", 30}});
    Expect(t, {{"txtToplamMatrah", 1500}, {"txtHesaplananKVD", 200}, {"txtToplamKDV", 230}});
}

// What the VAT exceeds the deductions by is deferred first, up to the deferrable VAT, and the rest
// is payable. In the second case 260 + 40 - 100 leaves 200: 50 are deferred, 150 are payable, and
// without the 40 of the 7440 tax 110 remain for the period. A deferrable 250 against 200 defers
// just 200.
TEST(Kdv1Amounts, TheResultAccountsFollowTheComputedVatAndTheDeductions)
{
    // With larger deductions nothing is payable: 100 - 300 leaves 200 to carry forward. The refund
    // is the smaller of that excess and the refundable VAT, 150 in one case and 200 in the other,
    // and the 200 carried forward is not lessened by it.
    ExpectAll({
        {"a row of 1,000 at 20 % less a deduction of 50",
         {{"txtTevUyglnmynIslmlrVergiTop", 200}, {"txtIndirimlerToplami", 50}, {"txtSonHesTesHizKarBedYil", 5000}},
         {{"txtSonHesTecilEdilecekKDV", 0},
          {"txtSonHesOdenmesiGerekKDV", 150},
          {"txtSonHesBuDonOdeGerKDV", 150},
          {"txtSonHesIadeEdiGerKDV", 0},
          {"txtSonHesSonDonDevKDV", 0},
          {"txtSonHesTesHizKarBedYil", 5000}}},
        {"a deferrable VAT below what is payable, and the 7440 tax",
         {{"txtTevUyglnmynIslmlrVergiTop", 260},
          {"txt7440SayKanIslmlrVergiTop", 40},
          {"txtIndirimlerToplami", 100},
          {"txtIhrKayTesHesKDVTop", 50}},
         {{"txtSonHesTecilEdilecekKDV", 50},
          {"txtSonHesOdenmesiGerekKDV", 150},
          {"txtSonHes7440SayKanHesKDV", 40},
          {"txtSonHesBuDonOdeGerKDV", 110},
          {"txtSonHesIadeEdiGerKDV", 0}}},
        {"a deferrable VAT above what is payable",
         {{"txtTevUyglnmynIslmlrVergiTop", 300}, {"txtIndirimlerToplami", 100}, {"txtIhrKayTesHesKDVTop", 250}},
         {{"txtSonHesTecilEdilecekKDV", 200}, {"txtSonHesOdenmesiGerekKDV", 0}}},
        {"a deferrable VAT equal to what is payable",
         {{"txtTevUyglnmynIslmlrVergiTop", 300}, {"txtIndirimlerToplami", 100}, {"txtIhrKayTesHesKDVTop", 200}},
         {{"txtSonHesTecilEdilecekKDV", 200}, {"txtSonHesOdenmesiGerekKDV", 0}}},
        {"deductions above the VAT, the refund limited by what is refundable",
         {{"txtTevUyglnmynIslmlrVergiTop", 100}, {"txtIndirimlerToplami", 300}, {"txtTamIstYukKDVToplami", 150}},
         {{"txtIadeEdilebilirKDVToplami", 150}, {"txtSonHesIadeEdiGerKDV", 150}, {"txtSonHesSonDonDevKDV", 200}}},
        {"deductions above the VAT, all of the excess refundable",
         {{"txtTevUyglnmynIslmlrVergiTop", 100}, {"txtIndirimlerToplami", 300}, {"txtDigerIadeYukKDVToplami", 500}},
         {{"txtSonHesIadeEdiGerKDV", 200}, {"txtSonHesSonDonDevKDV", 200}}},
        // The VAT deducted before and added back is paid as the computed VAT is: 200 + 30 - 50.
        {"VAT added back, payable",
         {{"txtTevUyglnmynIslmlrVergiTop", 200}, {"txtIndirimKDV", 30}, {"txtIndirimlerToplami", 50}},
         {{"txtToplamKDV", 230}, {"txtSonHesOdenmesiGerekKDV", 180}, {"txtSonHesBuDonOdeGerKDV", 180}}},
        {"VAT added back, deferred up to the deferrable VAT",
         {{"txtTevUyglnmynIslmlrVergiTop", 200},
          {"txtIndirimKDV", 30},
          {"txtIndirimlerToplami", 50},
          {"txtIhrKayTesHesKDVTop", 200}},
         {{"txtSonHesTecilEdilecekKDV", 180}, {"txtSonHesOdenmesiGerekKDV", 0}}},
        {"VAT added back, lessening what is carried forward and refunded",
         {{"txtTevUyglnmynIslmlrVergiTop", 100},
          {"txtIndirimKDV", 30},
          {"txtIndirimlerToplami", 300},
          {"txtDigerIadeYukKDVToplami", 500}},
         {{"txtSonHesOdenmesiGerekKDV", 0}, {"txtSonHesIadeEdiGerKDV", 170}, {"txtSonHesSonDonDevKDV", 170}}},
    });
}

// The refund is the smaller of the non-deferrable VAT and a fifth of the price less
// txtIhrKayTesKDVOdeTemEdiMal: (10,000 - 2,000) / 5 = 1,600, cut to 1,000 in the first case. The
// VAT borne less the refund gives the difference, 2,500 - 1,600 = 900, held at 0 for 100 - 2,000.
// The non-deferrable VAT is 900 - (1,000 - 400) = 300, and 0 where 500 meets 600.
TEST(Kdv1Amounts, TheExportAmountsFollowEachOtherInOneRun)
{
    // The non-deferrable VAT, the refund at export and the difference of the VAT borne are all of this run, so the
    // carried-forward VAT reads the refund just worked out.
    ExpectAll({
        {"the refund at export limited by the non-deferrable VAT",
         {{"txtIhrKayTesBedeliToplami", 10000},
          {"txtIhrKayTesKDVOdeTemEdiMal", 2000},
          {"txtIhrKayTesHesKDVTop", 1000},
          {"txtIhrKayTesYuklenilenKDV", 2500}},
         {{"txtIhrKayTesTecEdiKDV", 1000},
          {"txtIhrKayTesTecEdilmyckKDV", 1000},
          {"txtIhrKayTesIadeEdilecekKDV", 1000},
          {"txtIhrKayTesYukVerFar", 1500}}},
        {"the refund at export of a fifth of the price",
         {{"txtIhrKayTesBedeliToplami", 10000},
          {"txtIhrKayTesKDVOdeTemEdiMal", 2000},
          {"txtIhrKayTesHesKDVTop", 2000},
          {"txtIhrKayTesYuklenilenKDV", 2500}},
         {{"txtIhrKayTesTecEdilmyckKDV", 2000},
          {"txtIhrKayTesIadeEdilecekKDV", 1600},
          {"txtIhrKayTesYukVerFar", 900},
          // 2,000 not deferred and 1,600 refunded leave 400 to carry forward.
          {"txtSonHesSonDonDevKDV", 400}}},
        {"a VAT borne below the refund shows no difference",
         {{"txtIhrKayTesBedeliToplami", 10000}, {"txtIhrKayTesHesKDVTop", 2000}, {"txtIhrKayTesYuklenilenKDV", 100}},
         {{"txtIhrKayTesIadeEdilecekKDV", 2000}, {"txtIhrKayTesYukVerFar", 0}}},
        {"the non-deferrable VAT less what the return leaves payable",
         {{"txtTevUyglnmynIslmlrVergiTop", 1000}, {"txtIndirimlerToplami", 400}, {"txtIhrKayTesHesKDVTop", 900}},
         {{"txtIhrKayTesTecEdilmyckKDV", 300}}},
        {"a non-deferrable VAT of 0 when the return leaves more payable",
         {{"txtTevUyglnmynIslmlrVergiTop", 1000}, {"txtIndirimlerToplami", 400}, {"txtIhrKayTesHesKDVTop", 500}},
         {{"txtIhrKayTesTecEdilmyckKDV", 0}}},
        {"deductions as large as the VAT leave all of the deferrable VAT",
         {{"txtTevUyglnmynIslmlrVergiTop", 1000}, {"txtIndirimlerToplami", 1000}, {"txtIhrKayTesHesKDVTop", 500}},
         {{"txtIhrKayTesTecEdilmyckKDV", 500}}},
    });
}

// The refundable VAT is 80 + 10 = 90; the 60 of the partial exemptions stays out. The
// consideration counts both kinds, 300 + 400 = 700, and goes on into the month's figure: 1,000 +
// 50 + 700 = 1,750.
TEST(Kdv1Amounts, ExemptionsGiveTheRefundableVatAndTheConsideration)
{
    const Kdv1Tutarlar t = Hesaplanmis({{"clTevUyglnmynIslmlrMatrah", 1000},
                                        {"txtSonHesOzelMatDahOlmBed", 50},
                                        {"txtKisIstTesVeHizTutTop", 300},
                                        {"txtKisIstYukKDVToplami", 60},
                                        {"txtTamIstTesVeHizTutTop", 400},
                                        {"txtTamIstYukKDVToplami", 80},
                                        {"txtIstBagTamTevYukKDVToplami", 10}});
    Expect(t,
           {{"txtIstisnaTopTesVeHizTut", 700}, {"txtIadeEdilebilirKDVToplami", 90}, {"txtSonHesTesHizKarBedAy", 1750}});
    // Nothing entered: every amount is 0.
    Expect(Hesaplanmis({}), {{"txtIstisnaTopTesVeHizTut", 0}, {"txtSonHesSonDonDevKDV", 0}});
}

TEST(Kdv1Amounts, EachStepWorksFromTheRoundedAmountsBeforeIt)
{
    // Constructed with 2, the object keeps two decimals, and Set already rounds to them before
    // Hesapla runs.
    Kdv1Tutarlar t(2);
    t.Set("clTevUyglnmynIslmlrMatrah", 0.6666_d);
    EXPECT_EQ(t["clTevUyglnmynIslmlrMatrah"], 0.67_d);
    t.Hesapla();
    EXPECT_EQ(t["txtToplamMatrah"], 0.67_d);
}

// In the first row the 200 comes off the 700 twice, 700 - 2 x 200 = 300; with 100 of other
// deductions that makes 400, and 1,000 - 400 = 600 is payable. The total has a floor of its own:
// 100 - 300 gives 0 while the 100 carried forward stays.
TEST(Kdv1Tutarlar, FromVersion40TheDeductionsAreTheOtherOnesAndThoseCarriedForward)
{
    struct Row {
        const char* what;
        Given given;
        Given expected;
    };
    const Row rows[] = {
        {"an invoice taken out lessens what is carried forward",
         {{"clOncDonIndKDVTut", 700},
          {"clOncDonIndKDVTut5", 200},
          {"txtDigIndmlrToplam", 100},
          {"txtTevUyglnmynIslmlrVergiTop", 1000}},
         {{"txtOncDonIndKDV", 300},
          {"txtDigIndmlrIndTop", 400},
          {"txtIndirimlerToplami", 400},
          {"txtSonHesOdenmesiGerekKDV", 600}}},
        {"never below 0", {{"clOncDonIndKDVTut", 200}, {"clOncDonIndKDVTut5", 200}}, {{"txtOncDonIndKDV", 0}}},
        {"nor the total, whichever grid changed last",
         {{"clOncDonIndKDVTut", 100}, {"txtDigIndmlrToplam", -300}},
         {{"txtOncDonIndKDV", 100}, {"txtDigIndmlrIndTop", 0}}},
        {"the special base counts in the base and the VAT",
         {{"clTevUyglnmynIslmlrMatrah", 1000},
          {"txtTevUyglnmynIslmlrVergiTop", 200},
          {"clOzelMatrah", 900},
          {"txtOzelMatTesEdIslmlrVergiTop", 180}},
         {{"txtToplamMatrah", 1900}, {"txtHesaplananKVD", 380}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Kdv1Tutarlar tutarlar;
        for (const auto& [name, value] : row.given)
            tutarlar.Set(name, value);
        // Hesaplanmis lacks this call, so the rows cannot go through ExpectAll. No row sets
        // txtIndirimlerToplami, so the 400 expected there has to be derived from the other
        // amounts.
        tutarlar.DigerIndirimlerle();
        tutarlar.Hesapla();
        Expect(tutarlar, row.expected);
    }
}

} // namespace
} // namespace tavelmor
