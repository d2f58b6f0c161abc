#include "core/db/sql.h"
#include "ledger/maintenance/voucher_merging.h"
#include "ledger/posting/voucher_writer.h"
#include "ledger/vouchers/voucher_deletion.h"
#include "ledger/vouchers/voucher_tags.h"
#include "support/ledger_fixture.h"
#include "support/other_station.h"

#include <QJsonObject>

namespace tavelmor {
namespace {

const QDate kMarch10(2025, 3, 10);

class VoucherMerging : public LedgerTest {
protected:
    /// Vouchers 1 and 2 of 10 March, of 100 and of 200.
    static void TwoVouchersOfMarch10()
    {
        for (int amount : {100, 200}) {
            Voucher voucher{.date = kMarch10};
            voucher.Add("100-01-001", amount);
            voucher.Add("600-01-001", -amount);
            WriteVoucher(voucher);
        }
    }
};

/// The year's opening merged into a new voucher, its old number deleted, still opens the year: the year change names
/// the new voucher, so that the year is not opened a second time.
TEST_F(VoucherMerging, TheYearsOpeningMergedStillOpensTheYear)
{
    const QDate opened(2025, 1, 1);
    for (int amount : {100, 200}) {
        Voucher voucher{.date = opened, .type = VoucherType::Opening};
        voucher.Add("100-01-001", amount);
        voucher.Add("600-01-001", -amount);
        WriteVoucher(voucher);
    }
    Sql(R"(INSERT INTO TBLDEVIRSIZLOG (BASTAR, BITTAR, ACILISFISNO, FISAY, FISYIL)
           VALUES ('2024-01-01', '2024-12-31', '000000000000001', 1, 2025))");
    const QList<VoucherKey> made = MergeVouchers({.type = VoucherType::Opening,
                                                  .day = opened,
                                                  .deleteOld = true,
                                                  .firstNumber = "000000000000001",
                                                  .lastNumber = "000000000000002"});
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(Sql(R"(SELECT L.FISAY, M.MAS_FISNO, M.FISTIP FROM TBLDEVIRSIZLOG L JOIN TBLTAVMAS M
                     ON (M.YIL_KODU, M.AY_KODU, M.MAS_FISNO) = (L.FISYIL, L.FISAY, L.ACILISFISNO))"),
              "1|" + made[0].number + "|A");
}

/// What another station saves while the run copies is neither lost with the old lines nor brought back by the copy:
/// the lines are held until the run ends, and the other station is refused.
TEST_F(VoucherMerging, HoldsTheLinesThatItMergesUntilItEnds)
{
    TwoVouchersOfMarch10();
    AdminConnection& other = database.AsSession();
    other.Execute("SET lock_timeout = '200ms'");
    QStringList refused;
    const auto attempt = [&](const QString& statement, const VoucherKey& key) {
        try {
            other.Execute(statement, {key.number});
        } catch (const SqlError&) {
            refused << statement.section(u' ', 0, 0);
        }
    };
    const QList<VoucherKey> made =
        MergeVouchers({.day = kMarch10,
                       .deleteOld = true,
                       .firstNumber = "000000000000001",
                       .lastNumber = "000000000000002",
                       .copying = [&](const VoucherKey& key) {
                           attempt("UPDATE TBLTAVFIS SET TUTAR = TUTAR + 1 WHERE FISNO = $1", key);
                           attempt("DELETE FROM TBLTAVMAS WHERE MAS_FISNO = $1", key);
                       }});
    EXPECT_EQ(refused, QStringList({"UPDATE", "DELETE", "UPDATE", "DELETE"}));
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(Sql("SELECT FISNO, string_agg(trim_scale(TUTAR)::text, ' ' ORDER BY SIRA) FROM TBLTAVFIS GROUP BY 1"),
              made[0].number + "|100 100 200 200");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLTAVMAS"), "1");
}

/// The old vouchers that the merge deletes take their tags with them; the merged voucher is a new one and has none.
TEST_F(VoucherMerging, TheOldVouchersThatItDeletesTakeTheirTags)
{
    TwoVouchersOfMarch10();
    GiveVoucherTags({{2025, 3}, "000000000000001"}, {QJsonObject{{"TAG", "kira"}}});
    GiveVoucherTags({{2025, 3}, "000000000000002"}, {QJsonObject{{"TAG", "avans"}}});
    const QList<VoucherKey> made = MergeVouchers(
        {.day = kMarch10, .deleteOld = true, .firstNumber = "000000000000001", .lastNumber = "000000000000002"});
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(Sql("SELECT MAS_FISNO FROM TBLTAVMAS"), made[0].number);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM HASHTAG"), "0");
}

/// The merge itself refuses a day of a month whose e-ledger has been produced, in the words of the windows that change
/// a month's vouchers, and leaves the vouchers as they were.
TEST_F(VoucherMerging, RefusesADayOfAMonthWhoseELedgerIsProduced)
{
    TwoVouchersOfMarch10();
    CloseELedger({2025, 3});
    EXPECT_EQ(Refusal([] {
                  MergeVouchers({.day = kMarch10,
                                 .deleteOld = true,
                                 .firstNumber = "000000000000001",
                                 .lastNumber = "000000000000002"});
              }),
              Message(-6231).Text());
    EXPECT_EQ(Sql("SELECT FISNO, string_agg(trim_scale(TUTAR)::text, ' ' ORDER BY SIRA) FROM TBLTAVFIS GROUP BY 1 "
                  "ORDER BY 1"),
              "000000000000001|100 100; 000000000000002|200 200");
}

/// A head office that merges its branches' vouchers is bound by the e-ledger that a branch produced of its own, by
/// branches as by numbers.
TEST_F(VoucherMerging, RefusesTheVouchersOfABranchWhoseOwnELedgerIsProduced)
{
    TwoVouchersOfMarch10();
    CloseBranchELedger(3, {2025, 3});
    Sql("UPDATE TBLTAVMAS SET SUBE_KODU = 3 WHERE MAS_FISNO = '000000000000002'; "
        "UPDATE TBLTAVFIS SET SUBE_KODU = 3 WHERE FISNO = '000000000000002'");
    for (const VoucherMerge& merge :
         {VoucherMerge{.day = kMarch10, .deleteOld = true, .branches = {0, 3}},
          VoucherMerge{
              .day = kMarch10, .deleteOld = true, .firstNumber = "000000000000001", .lastNumber = "000000000000002"}})
        EXPECT_EQ(Refusal([&] { MergeVouchers(merge); }), Message(-6231).Text());
    EXPECT_EQ(Sql("SELECT FISNO, string_agg(trim_scale(TUTAR)::text, ' ' ORDER BY SIRA) FROM TBLTAVFIS GROUP BY 1 "
                  "ORDER BY 1"),
              "000000000000001|100 100; 000000000000002|200 200");
    EXPECT_EQ(MergeVouchers({.day = kMarch10, .branches = {0}}).size(), 0);
}

/// The branch's voucher that a merge leaves as it is, the one voucher of its branch that is not to be moved, does not
/// stop the head office from merging its own.
TEST_F(VoucherMerging, MergesItsOwnVouchersBesideABranchsVoucherThatStays)
{
    TwoVouchersOfMarch10();
    CloseBranchELedger(3, {2025, 3});
    Sql("UPDATE TBLTAVMAS SET SUBE_KODU = 3 WHERE MAS_FISNO = '000000000000002'; "
        "UPDATE TBLTAVFIS SET SUBE_KODU = 3 WHERE FISNO = '000000000000002'");
    Voucher third{.date = kMarch10};
    third.Add("100-01-001", 300);
    third.Add("600-01-001", -300);
    WriteVoucher(third);
    const QList<VoucherKey> made = MergeVouchers({.day = kMarch10, .branches = {0, 3}});
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(Sql("SELECT FISNO, SUBE_KODU, string_agg(trim_scale(TUTAR)::text, ' ' ORDER BY SIRA) FROM TBLTAVFIS "
                  "GROUP BY 1, 2 ORDER BY 1"),
              "000000000000001|0|100 100; 000000000000002|3|200 200; 000000000000003|0|300 300; " + made[0].number +
                  "|0|100 100 300 300");
}

/// Branch by branch, a branch's lines are gathered wherever they stand: those that branch 1 added to the head office's
/// voucher 1 go into the branch's new voucher and leave the head office's lines behind, and the head office's lines in
/// the branch's voucher 2 stay there. By hand: branch 1's lines of the 10th are 1/3-4 (40), 2/1-2 (10) and 3/1-2
/// (20), into 4 in that order; 3 is left without lines and goes, 1 and 2 keep the head office's.
TEST_F(VoucherMerging, GathersABranchsLinesWhicheverVoucherHoldsThem)
{
    for (const QList<int>& amounts : QList<QList<int>>{{100, 40}, {10, 7}, {20}}) {
        Voucher voucher{.date = kMarch10};
        for (const int amount : amounts) {
            voucher.Add("100-01-001", amount);
            voucher.Add("600-01-001", -amount);
        }
        WriteVoucher(voucher);
    }
    Sql("INSERT INTO TBLSUBELER (SUBE_KODU, ISLETME_KODU, UNVAN) VALUES (1, 1, 'Ankara'); "
        "UPDATE TBLTAVMAS SET SUBE_KODU = 1 WHERE MAS_FISNO > '000000000000001'; "
        "UPDATE TBLTAVFIS SET SUBE_KODU = 1 WHERE (FISNO = '000000000000001' AND SIRA > 2) "
        "OR (FISNO = '000000000000002' AND SIRA < 3) OR FISNO = '000000000000003'");
    const QList<VoucherKey> made = MergeVouchers({.day = kMarch10, .deleteOld = true, .branches = {1}});
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0].number, "000000000000004");
    EXPECT_EQ(Sql("SELECT FISNO, SUBE_KODU, string_agg(trim_scale(TUTAR)::text, ' ' ORDER BY SIRA) FROM TBLTAVFIS "
                  "GROUP BY 1, 2 ORDER BY 1, 2"),
              "000000000000001|0|100 100; 000000000000002|0|7 7; 000000000000004|1|40 40 10 10 20 20");
    EXPECT_EQ(Sql("SELECT MAS_FISNO, SUBE_KODU, COALESCE(MASACIK1, '') FROM TBLTAVMAS ORDER BY 1"),
              "000000000000001|0|; 000000000000002|1|; "
              "000000000000004|1|000000000000001  000000000000002  000000000000003");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLTAVFISEK WHERE TAVFISNO = '000000000000004' AND SUBE_KODU = 1"), "6");
}

/// Without deletion a single voucher is not merged with itself: the day's vouchers of the type are counted, of the
/// range or not. Voucher 1 alone in the range beside voucher 2 is copied into 3, and stays; alone on its day it is
/// left.
TEST_F(VoucherMerging, CopiesAVoucherOfTheRangeWhereTheDayHasOthers)
{
    TwoVouchersOfMarch10();
    const VoucherMerge first{.day = kMarch10, .firstNumber = "000000000000001", .lastNumber = "000000000000001"};
    const QList<VoucherKey> made = MergeVouchers(first);
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(Sql("SELECT FISNO, string_agg(trim_scale(TUTAR)::text, ' ' ORDER BY SIRA) FROM TBLTAVFIS GROUP BY 1 "
                  "ORDER BY 1"),
              "000000000000001|100 100; 000000000000002|200 200; " + made[0].number + "|100 100");
    Sql("DELETE FROM TBLTAVMAS WHERE MAS_FISNO <> '000000000000001'");
    EXPECT_TRUE(MergeVouchers(first).isEmpty());
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLTAVMAS"), "1");
}

/// In books numbered by day, the merged voucher takes the next number of its own day, not the month's highest one
/// plus one, which would lie in the 20th's numbers.
TEST_F(VoucherMerging, TakesTheNextNumberOfItsDayInBooksNumberedByDay)
{
    Configure("UPDATE TBLTAVAPRM SET GUNBAZFISNO = 'E'");
    for (const QDate day : {kMarch10, kMarch10, QDate(2025, 3, 20)}) {
        Voucher voucher{.date = day};
        voucher.Add("100-01-001", 100);
        voucher.Add("600-01-001", -100);
        WriteVoucher(voucher);
    }
    const QList<VoucherKey> made = MergeVouchers(
        {.day = kMarch10, .deleteOld = true, .firstNumber = "000000310000001", .lastNumber = "000000310999999"});
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(Sql("SELECT MAS_FISNO, COALESCE(MASACIK1, '') FROM TBLTAVMAS ORDER BY 1"),
              "000000310000003|000000310000001  000000310000002; 000000320000001|");
}

/// Another station cancels one of the day's vouchers during the merge. A deletion that has begun is waited for, and its
/// voucher stays out of the merge; one that comes once the merge holds the vouchers waits for it, and then finds its
/// voucher merged and deletes nothing. Neither refuses the other or deadlocks with it, and the balances are those of
/// the lines that stay.
TEST_F(VoucherMerging, GoesThroughAVoucherThatAnotherStationCancelsMeanwhile)
{
    const auto write = [] {
        QList<VoucherKey> keys;
        for (int amount : {100, 200, 300}) {
            Voucher voucher{.date = kMarch10};
            voucher.Add("100-01-001", amount);
            voucher.Add("600-01-001", -amount);
            keys << *WriteVoucher(voucher);
        }
        return keys;
    };
    const auto merge = [](std::function<void(const VoucherKey&)> copying = {}) {
        return MergeVouchers({.day = kMarch10,
                              .deleteOld = true,
                              .firstNumber = "000000000000001",
                              .lastNumber = "000000000000009",
                              .copying = [&](const VoucherKey& key) {
                                  if (copying)
                                      std::exchange(copying, nullptr)(key);
                              }});
    };

    // The deletion first: the merge waits for it, and takes the two vouchers that stay.
    {
        const QList<VoucherKey> keys = write();
        std::unique_ptr<OtherStation> run;
        DeleteVoucher(keys[1],
                      {.requireAsRead = [&] { run = std::make_unique<OtherStation>(database, [&] { merge(); }); }});
        EXPECT_TRUE(run->Waited());
        EXPECT_EQ(run->Finish(), "");
        EXPECT_EQ(CashAndSalesBooks(), "4 / 4|100 100 300 300 / 400|0; 0|400");
    }
    Sql("DELETE FROM TBLTAVMAS");

    // The merge first: the deletion waits for it, and is refused once the voucher has been merged.
    {
        const QList<VoucherKey> keys = write();
        std::unique_ptr<OtherStation> deletion;
        merge([&](const VoucherKey&) {
            deletion = std::make_unique<OtherStation>(database, [&] { DeleteVoucher(keys[1]); });
        });
        ASSERT_TRUE(deletion);
        EXPECT_TRUE(deletion->Waited());
        const QString refusal = deletion->Finish();
        EXPECT_TRUE(refusal.contains("numaralı fiş bulunamadı")) << refusal.toStdString();
        EXPECT_EQ(CashAndSalesBooks(), "4 / 4|100 100 200 200 300 300 / 600|0; 0|600");
    }
}

} // namespace
} // namespace tavelmor
