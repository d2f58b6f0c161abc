#include "ledger/controls/cash_balance.h"
#include "ledger/controls/electronic_control.h"

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

QStringList Missing(const QStringList& numbers, size_t limit = 100)
{
    SequentialNumberWalker walker(dtEInvoice);
    std::vector<MissingNumber> missing;
    for (const QString& number : numbers)
        if (!walker.Add(number, "1", missing, limit))
            break;
    QStringList listed;
    for (const MissingNumber& number : missing)
        listed << number.number;
    return listed;
}

TEST(SequentialNumberWalkerTest, ListsTheGapsOfEachSeriesAtTheWidthOfTheNumberAfterThem)
{
    struct Case {
        QStringList numbers;
        QStringList missing;
    };
    const Case cases[] = {
        {{"ABC2024000000001", "ABC2024000000002", "ABC2024000000005"}, {"ABC2024000000003", "ABC2024000000004"}},
        // A new series starts the comparison anew, and one number on two rows is read once.
        {{"ABC2024000000009", "XYZ2024000000001", "XYZ2024000000001", "XYZ2024000000002"}, {}},
        // A shorter number that sorts after the series is below the one expected: nothing is invented.
        {{"ABC202400000009", "ABC20240000001", "ABC20240000003"}, {"ABC20240000002"}},
        // A number with no whole number in it is passed over.
        {{"ABC1", "ABCDEF", "ABC3"}, {"ABC2"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Missing(c.numbers), c.missing) << c.numbers.join(",").toStdString();
}

TEST(SequentialNumberWalkerTest, StopsAtTheLimit)
{
    EXPECT_EQ(Missing({"ABC1", "ABC9"}, 3), (QStringList{"ABC2", "ABC3", "ABC4"}));
}

} // namespace
} // namespace tavelmor

namespace tavelmor {
namespace {

TEST(CashDataTest, AMovementAtTheLimitPassesAndOneCentBeyondFailsButMovesTheBalance)
{
    struct Case {
        bool dovizli;
        const char* io;
        Decimal local, currency;
        bool within;
        Decimal balance;
    };
    const Case cases[] = {
        {false, "G", Decimal(500), Decimal(), true, Decimal(1000)},
        {false, "G", *Decimal::Parse("500.01"), Decimal(), false, *Decimal::Parse("1000.01")},
        {false, "C", Decimal(400), Decimal(), true, Decimal(100)},
        {false, "C", *Decimal::Parse("400.01"), Decimal(), false, *Decimal::Parse("99.99")},
        // A currency register is judged on its own currency.
        {true, "G", Decimal(5000), Decimal(600), false, Decimal(1100)},
        {false, "X", Decimal(5000), Decimal(), true, Decimal(500)},
    };
    for (const Case& c : cases) {
        TCashData cash{.Dovizli = c.dovizli,
                       .GelirLimTutar = Decimal(1000),
                       .GiderLimTutar = Decimal(100),
                       .KasaBakiye = Decimal(500)};
        EXPECT_EQ(cash.CheckCashBalanceStatus(c.io, c.local, c.currency), c.within) << c.io;
        EXPECT_EQ(cash.KasaBakiye, c.balance) << c.io;
    }
}

} // namespace
} // namespace tavelmor
