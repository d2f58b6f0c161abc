#include "ledger/distribution/distribution_shares.h"

#include "support/printers.h"

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

DistributionKey Key(const QString& source, const QString& target, Decimal percentage, Decimal quantity = 0)
{
    return {.source = source,
            .target = target,
            .credit = source + "-01-001",
            .percentage = percentage,
            .quantity = quantity,
            .description = target};
}

DistributionAmounts Local(Decimal amount)
{
    DistributionAmounts amounts;
    amounts.local[0] = amount;
    return amounts;
}

struct ShareCase {
    const char* name;
    DistributionKind kind;
    std::vector<DistributionKey> rows;
    Decimal balance;
    std::vector<Decimal> shares;
};

class Shares : public testing::TestWithParam<ShareCase> {};

TEST_P(Shares, FollowTheirRows)
{
    const ShareCase& test = GetParam();
    std::vector<DistributionKey> read = test.rows;
    if (test.kind == DistributionKind::Percentage)
        std::erase_if(read, [](const DistributionKey& row) { return row.percentage <= 0; });
    const std::vector<DistributionPair> pairs =
        ShareOut(read, test.rows, [&](const DistributionKey&) { return Local(test.balance); }, {.kind = test.kind});
    std::vector<Decimal> shares;
    for (const DistributionPair& pair : pairs)
        shares.push_back(pair.amounts.local[0]);
    EXPECT_EQ(shares, test.shares);
}

INSTANTIATE_TEST_SUITE_P(
    Distribution, Shares,
    testing::Values(
        // Three thirds that round to 100 give the remainder to the last row, so the source is emptied.
        ShareCase{"ThirdsTakeTheRemainder",
                  DistributionKind::Percentage,
                  {Key("770", "740", 33.33_d), Key("770", "750", 33.33_d), Key("770", "760", 33.33_d)},
                  300,
                  {99.99_d, 99.99_d, 100.02_d}},
        ShareCase{"UnevenThirds",
                  DistributionKind::Percentage,
                  {Key("770", "740", 33.3_d), Key("770", "750", 33.3_d), Key("770", "760", 33.4_d)},
                  100.01_d,
                  {33.30_d, 33.30_d, 33.41_d}},
        // What does not add up to 100 leaves the rest where it is, and every row is rounded by itself.
        ShareCase{"AnIncompleteGroupKeepsTheRest",
                  DistributionKind::Percentage,
                  {Key("770", "740", 30), Key("770", "750", 30)},
                  100.05_d,
                  {30.02_d, 30.02_d}},
        // A row of -10 % counts in the group, which so stays below 100.
        ShareCase{"ANegativeRowCountsInTheGroup",
                  DistributionKind::Percentage,
                  {Key("770", "740", 50), Key("770", "750", 50), Key("770", "760", -10)},
                  0.03_d,
                  {0.02_d, 0.02_d}},
        ShareCase{"EqualQuantities",
                  DistributionKind::Quantity,
                  {Key("770", "740", 0, 1), Key("770", "750", 0, 1), Key("770", "760", 0, 1)},
                  300,
                  {99.99_d, 99.99_d, 100.02_d}},
        // Halves of an odd kuruş: the last row takes what the first left, so the source holds nothing more.
        ShareCase{"QuantitiesOfAnOddKurus",
                  DistributionKind::Quantity,
                  {Key("770", "740", 0, 1), Key("770", "750", 0, 1)},
                  100.05_d,
                  {50.03_d, 50.02_d}},
        // A credit balance is emptied as exactly, the last row again taking what the first left.
        ShareCase{"QuantitiesOfACreditBalance",
                  DistributionKind::Quantity,
                  {Key("770", "740", 0, 1), Key("770", "750", 0, 1)},
                  -100.05_d,
                  {-50.03_d, -50.02_d}},
        // A row without quantity takes nothing, and the last row that has one takes what the others leave, wherever
        // the idle row stands: the source is emptied, not a kuruş more nor less.
        ShareCase{"ARowWithoutQuantity",
                  DistributionKind::Quantity,
                  {Key("770", "740", 0, 1), Key("770", "750", 0, 2), Key("770", "760", 0, 0)},
                  300,
                  {99.99_d, 200.01_d}},
        ShareCase{"AnIdleRowBesideHalvesOfAnOddKurus",
                  DistributionKind::Quantity,
                  {Key("770", "740", 0, 1), Key("770", "750", 0, 0), Key("770", "760", 0, 1)},
                  100.05_d,
                  {50.03_d, 50.02_d}},
        ShareCase{"AnIdleRowBesideThirds",
                  DistributionKind::Quantity,
                  {Key("770", "740", 0, 1), Key("770", "750", 0, 1), Key("770", "760", 0, 1), Key("770", "730", 0, 0)},
                  300,
                  {99.99_d, 99.99_d, 100.02_d}},
        // A row of a negative quantity, as one read from a balance that has turned to credit, takes nothing and
        // weighs nothing: the others share the source by their own quantities, where they took 100 % each and the last
        // -100 %, and 2 beside -2 divided by nothing.
        ShareCase{"ANegativeQuantityWeighsNothing",
                  DistributionKind::Quantity,
                  {Key("770", "740", 0, 1), Key("770", "750", 0, 1), Key("770", "760", 0, 1), Key("770", "730", 0, -2)},
                  300,
                  {99.99_d, 99.99_d, 100.02_d}},
        ShareCase{"TwoBesideMinusTwo",
                  DistributionKind::Quantity,
                  {Key("770", "740", 0, 2), Key("770", "750", 0, -2)},
                  300,
                  {300}},
        ShareCase{"NothingToShare", DistributionKind::Percentage, {Key("770", "740", 100)}, 0, {}}),
    [](const testing::TestParamInfo<ShareCase>& info) { return info.param.name; });

TEST(Distribution, SharesOfOneTargetAndCreditAddUp)
{
    const std::vector<DistributionKey> rows{Key("770", "740", 100), Key("780", "740", 50)};
    std::vector<DistributionKey> sameCredit = rows;
    sameCredit[1].credit = sameCredit[0].credit;
    const auto balanceOf = [](const DistributionKey& row) { return Local(row.source == "770" ? 300 : 80); };

    const std::vector<DistributionPair> pairs = ShareOut(sameCredit, sameCredit, balanceOf, {});
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].amounts.local[0], 340);
    EXPECT_EQ(pairs[0].description, "ORAN : 50");
    EXPECT_EQ(ShareOut(rows, rows, balanceOf, {}).size(), 2u);
}

TEST(Distribution, SourcesAreToldApartByReferenceAndProjectWhereThoseCount)
{
    DistributionKey first = Key("770", "740", 100);
    DistributionKey second = first;
    second.sourceReference = "R2";
    second.sourceProject = "P2";
    EXPECT_TRUE(SameSource(first, second, {}));
    EXPECT_FALSE(SameSource(first, second, {.references = true}));
    // Projects in use tell pairs apart, but sources only where the balances are taken per project.
    EXPECT_TRUE(SameSource(first, second, {.projects = true}));
    EXPECT_FALSE(SameSource(first, second, {.projects = true, .byProject = true}));
}

TEST(Distribution, CompanyAmountsTakeTheirRemainderToo)
{
    // 33,33 % of 10,00 is 3,33, and the last row takes the 6,67 left; halves of 10,01 are 5,01 and 5,00, by percentage
    // and by quantity, and never 5,01 twice.
    struct {
        DistributionKind kind;
        std::vector<DistributionKey> rows;
        Decimal company;
        std::vector<Decimal> shares;
    } cases[] = {
        {DistributionKind::Percentage, {Key("770", "740", 33.33_d), Key("770", "750", 66.67_d)}, 10, {3.33_d, 6.67_d}},
        {DistributionKind::Percentage, {Key("770", "740", 50), Key("770", "750", 50)}, 10.01_d, {5.01_d, 5}},
        {DistributionKind::Quantity,
         {Key("770", "740", 0, 1), Key("770", "750", 0, 0), Key("770", "760", 0, 1)},
         10.01_d,
         {5.01_d, 5}},
        // Without 100 % no row takes the rest: each share is rounded as it is posted.
        {DistributionKind::Percentage, {Key("770", "740", 30), Key("770", "750", 30)}, 10.05_d, {3.02_d, 3.02_d}}};
    for (const auto& test : cases) {
        DistributionAmounts balance = Local(100);
        balance.company[0] = test.company;
        const std::vector<DistributionPair> pairs =
            ShareOut(test.rows, test.rows, [&](const DistributionKey&) { return balance; }, {.kind = test.kind});
        std::vector<Decimal> shares;
        for (const DistributionPair& pair : pairs)
            shares.push_back(pair.amounts.company[0]);
        EXPECT_EQ(shares, test.shares) << test.company.ToString().toStdString();
    }
}

} // namespace
} // namespace tavelmor
