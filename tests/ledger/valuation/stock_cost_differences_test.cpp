#include "core/db/sql.h"
#include "ledger/valuation/stock_cost_differences.h"
#include "platform/errors.h"
#include "support/ledger_fixture.h"

namespace tavelmor {
namespace {

/// Three items bought through 153-01-001: S1 trade goods, S2 finished goods, S3 never moved; S4 through another
/// account. March's purchases set the month's average cost.
class StockCostDifferencesTest : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        Configure(R"(
            INSERT INTO TBLSTSABIT (STOK_KODU, TAV_DETAYKODU) VALUES ('S1', 'D1'), ('S2', 'D1'), ('S3', 'D1'),
                                                                      ('S4', 'D2');
            INSERT INTO TBLSTSABITEK (STOK_KODU, TUR) VALUES ('S1', 'T'), ('S2', 'M'), ('S3', 'T'), ('S4', 'T');
            INSERT INTO TBLSTTAVDETAY (TAV_DETAYKOD, SUBE_KODU, ALIS_HESABI) VALUES
              ('D1', 0, '153-01-001'), ('D1', 1, '153-01-001'), ('D2', 0, '153-02-001');
            INSERT INTO TBLSTHAR (STOK_KODU, STHAR_GCKOD, STHAR_GCMIK, STHAR_NF, STHAR_HTUR, STHAR_TARIH, SUBE_KODU)
            VALUES ('S1', 'G', 10, 20, 'A', '2025-03-05', 0), ('S1', 'G', 10, 50, 'N', '2025-03-06', 0),
                   ('S1', 'G', 90, 20, 'A', '2025-03-31', 0),
                   ('S2', 'G', 8, 40, 'A', '2025-02-10', 0), ('S2', 'C', 3, 40, 'A', '2025-03-12', 0),
                   ('S4', 'G', 1, 10, 'A', '2025-03-01', 0))");
    }

    QString Movements()
    {
        return Sql("SELECT STOK_KODU, trim_scale(STHAR_GCMIK), STHAR_GCKOD, STHAR_HTUR, STHAR_TARIH, "
                   "trim_scale(STHAR_NF), trim_scale(STHAR_BF), FISNO IS NULL FROM TBLSTHAR "
                   "WHERE STHAR_ACIKLAMA = 'ENF_DEGERLEME' ORDER BY INCKEYNO");
    }

    static int Spread(std::initializer_list<std::pair<QString, Decimal>> differences)
    {
        StockCostDifferences costs(2025, 3, {2025, 3, 31});
        for (const auto& [account, amount] : differences)
            costs.Add(account, amount);
        return costs.Write();
    }
};

// S1 holds 10 at 20 before the last day (the noted line and the last day's purchase do not count as held, though the
// purchase sets the cost); S2 holds 5 at February's 40. Each holds 200, and shares 100 alike; S3 holds nothing and
// takes what rounding leaves, nothing. A finished good carries its share in and out again.
TEST_F(StockCostDifferencesTest, SharesByTheValueHeldAtTheMonthsEnd)
{
    EXPECT_EQ(Spread({{"153-01-001", 100}}), 4);
    EXPECT_EQ(Movements(), "S1|0|G|E|2025-03-31|50|50|t; "
                           "S2|0.00000001|G|A|2025-03-31|50|50|t; S2|0.00000001|C|D|2025-03-31|50|50|t; "
                           "S3|0|G|E|2025-03-31|0|0|t");
}

TEST_F(StockCostDifferencesTest, TheSharesAddUpAndFollowTheSignOfTheDifference)
{
    Sql("INSERT INTO TBLSTHAR (STOK_KODU, STHAR_GCKOD, STHAR_GCMIK, STHAR_NF, STHAR_HTUR, STHAR_TARIH) "
        "VALUES ('S3', 'G', 1, 200, 'A', '2025-03-02')");
    // 200 each, S3 at its own cost of 200: a third of -100 apiece, the last taking the rest.
    Spread({{"153-01-001", -100}});
    EXPECT_EQ(Sql("SELECT STOK_KODU, trim_scale(STHAR_NF) FROM TBLSTHAR WHERE STHAR_ACIKLAMA = 'ENF_DEGERLEME' "
                  "AND STHAR_GCKOD = 'G' ORDER BY STOK_KODU"),
              "S1|-33.33333333; S2|-33.33333333; S3|-33.33333334");
}

// March once more after a mended line, 100 further: S2, the finished good, took nothing in during March but the
// 0,00000001 that carried its share of 500, and still holds 5 at February's 40, not at 500 apiece.
TEST_F(StockCostDifferencesTest, TheSharesOfARunBeforeSetNoCost)
{
    Spread({{"153-01-001", 1000}});
    Spread({{"153-01-001", 100}});
    EXPECT_EQ(Sql("SELECT STOK_KODU, trim_scale(STHAR_NF) FROM TBLSTHAR WHERE STHAR_ACIKLAMA = 'ENF_DEGERLEME' "
                  "AND STHAR_GCKOD = 'G' ORDER BY INCKEYNO"),
              "S1|500; S2|500; S3|0; S1|50; S2|50; S3|0");
}

TEST_F(StockCostDifferencesTest, NothingIsSpreadWhereNoItemIsBought)
{
    // An account without items, and a counter line's empty account.
    EXPECT_EQ(Spread({{"153-09-001", 100}, {"", 100}}), 0);
    EXPECT_EQ(Movements(), "");
    // S4 is its account's only item: all of it.
    EXPECT_EQ(Spread({{"153-02-001", 7}}), 1);
    EXPECT_EQ(Movements(), "S4|0|G|E|2025-03-31|7|7|t");
}

TEST_F(StockCostDifferencesTest, WhereCostsTakeTheBranchesTogetherTheirTransfersMoveNothing)
{
    // S2 sends its 5 to another branch.
    Sql("INSERT INTO TBLSTHAR (STOK_KODU, STHAR_GCKOD, STHAR_GCMIK, STHAR_NF, STHAR_HTUR, STHAR_TARIH, SUBE_KODU, "
        "C_YEDEK6) VALUES ('S2', 'C', 5, 40, 'B', '2025-03-15', 0, 'D')");
    const auto shares = [this] {
        Spread({{"153-01-001", 100}});
        const QString found = Sql("SELECT STOK_KODU, trim_scale(STHAR_NF) FROM TBLSTHAR WHERE STHAR_ACIKLAMA = "
                                  "'ENF_DEGERLEME' AND STHAR_GCKOD = 'G' ORDER BY STOK_KODU");
        Sql("DELETE FROM TBLSTHAR WHERE STHAR_ACIKLAMA = 'ENF_DEGERLEME'");
        return found;
    };
    EXPECT_EQ(shares(), "S1|100; S2|0; S3|0");
    Configure("INSERT INTO TBLSTOKPARAM (ISLETME_KODU, C_YEDEK2) VALUES (1, 'E')");
    EXPECT_EQ(shares(), "S1|50; S2|50; S3|0");
}

// S1 and S2 sold out before the month's last day, S3 never bought: the difference has no cost to go to, and the run is
// refused rather than book it on the account alone; so it is where what one holds the other owes.
TEST_F(StockCostDifferencesTest, ItemsThatHoldNothingStopTheRun)
{
    const auto refused = [this](const char* movements) {
        Sql(movements);
        try {
            Spread({{"153-02-001", 7}, {"153-01-001", -100}});
            ADD_FAILURE() << "spread over items that hold nothing";
        } catch (const Exception& error) {
            EXPECT_TRUE(error.Message.startsWith("153-01-001 hesabından alınan stok kartları ay sonunda değer "
                                                 "taşımıyor: 100,00 tutarındaki"))
                << error.Message.toStdString();
        }
    };
    refused("INSERT INTO TBLSTHAR (STOK_KODU, STHAR_GCKOD, STHAR_GCMIK, STHAR_NF, STHAR_HTUR, STHAR_TARIH) "
            "VALUES ('S1', 'C', 10, 20, 'A', '2025-03-20'), ('S2', 'C', 5, 40, 'A', '2025-03-20')");
    // S1 holds 200 and S3 is 5 short at its cost of 40.
    refused("INSERT INTO TBLSTHAR (STOK_KODU, STHAR_GCKOD, STHAR_GCMIK, STHAR_NF, STHAR_HTUR, STHAR_TARIH) "
            "VALUES ('S1', 'G', 10, 20, 'A', '2025-03-21'), ('S3', 'G', 5, 40, 'A', '2025-03-01'), "
            "('S3', 'C', 10, 40, 'A', '2025-03-02')");
    EXPECT_EQ(Movements(), "");
}

TEST_F(StockCostDifferencesTest, AnItemWithoutItsKindStopsTheRun)
{
    Sql("DELETE FROM TBLSTSABITEK WHERE STOK_KODU = 'S2'");
    try {
        Spread({{"153-01-001", 100}});
        ADD_FAILURE() << "spread without S2's kind";
    } catch (const Exception& error) {
        EXPECT_TRUE(error.Message.startsWith("S2 stok kartının ek bilgisi")) << error.Message.toStdString();
    }
}

} // namespace
} // namespace tavelmor
