#include "core/db/sql.h"
#include "ledger/maintenance/closing_transfer.h"
#include "ledger/posting/e_ledger_lock.h"
#include "ledger/vouchers/voucher_deletion.h"
#include "support/ledger_fixture.h"
#include "support/other_station.h"

#include <QDeadlineTimer>
#include <QThread>

namespace tavelmor {
namespace {

class ClosingTransferTest : public LedgerTest {
protected:
    /// That many closing vouchers of two lines in the month.
    void Seed(int month, int vouchers)
    {
        Sql(QString(R"(INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP, MASACIK2, SUBE_KODU)
                           SELECT 2025, %1, lpad(n::text, 15, '0'), 'K', 'KAPANIS', 0 FROM generate_series(1, %2) n;
                       INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, SUBE_KODU)
                           SELECT 2025, %1, MAS_FISNO, s, CASE s WHEN 1 THEN '600-01-001' ELSE '690-01-001' END,
                                  make_date(2025, %1, 28), s::text, 10, 0
                           FROM TBLTAVMAS, generate_series(1, 2) s WHERE AY_KODU = %1)")
                .arg(month)
                .arg(vouchers));
    }

    qint64 Statements(int month, int expected)
    {
        const qint64 before = StatementCount();
        EXPECT_EQ(TransferClosingVouchers({{2025, month}, "KAPANIS", "000000000000001"}).size(), expected);
        return StatementCount() - before;
    }
};

/// The copies would be new vouchers of a month whose e-ledger has been produced: the carry is refused naming that
/// month, not the month chosen, and neither a copy nor a carried mark is left. A source month that is
/// closed while the next one is open is carried.
TEST_F(ClosingTransferTest, RefusesANextMonthWhoseELedgerIsProduced)
{
    Seed(3, 2);
    CloseELedger({2025, 4});
    EXPECT_EQ(Refusal([] {
                  TransferClosingVouchers({{2025, 3}, "KAPANIS", "000000000000001"});
              }),
              ClosedPeriodText({2025, 4, 1}).Text());
    EXPECT_EQ(Sql("SELECT COUNT(*), COUNT(YEDEK2) FROM TBLTAVMAS"), "2|0");
    Sql("DELETE FROM kovrel.TBLEDEFTER");
    CloseELedger({2025, 3});
    EXPECT_EQ(TransferClosingVouchers({{2025, 3}, "KAPANIS", "000000000000001"}).size(), 2);
}

/// A carry that waits for the next month's numbers while that month's e-ledger is produced is refused once it holds
/// them.
TEST_F(ClosingTransferTest, RefusesANextMonthProducedWhileTheCarryWaitedForItsNumbers)
{
    Seed(3, 2);
    EXPECT_EQ(ProduceWhileWaiting({2025, 4},
                                  [] {
                                      TransferClosingVouchers({{2025, 3}, "KAPANIS", "000000000000001"});
                                  }),
              ClosedPeriodText({2025, 4, 1}).Text());
    EXPECT_EQ(Sql("SELECT COUNT(*), COUNT(YEDEK2) FROM TBLTAVMAS"), "2|0");
}

/// A carry that waits for another station's work on the numbers of the month carried, or of the next month, says which
/// month it waits for, and once it holds them shows again what it carries.
TEST_F(ClosingTransferTest, SaysWhichMonthItWaitsForAndNoMoreOnceTheWaitHasEnded)
{
    Seed(3, 1);
    AdminConnection& other = database.AsSession();
    const QString thisMonth = Message(14532).Text();
    const QString nextMonth = Message(14960).Text();
    for (const auto& [held, awaited] : {std::pair{"2025/3", thisMonth}, {"2025/4", nextMonth}}) {
        SCOPED_TRACE(held);
        Sql("DELETE FROM TBLTAVMAS WHERE AY_KODU = 4; DELETE FROM TBLTAVFIS WHERE AY_KODU = 4; "
            "UPDATE TBLTAVMAS SET YEDEK2 = NULL");
        other.Execute("BEGIN");
        other.Value(
            QString("SELECT pg_advisory_xact_lock(hashtextextended(current_schema() || '.FISNO %1', 0))").arg(held));
        QStringList said;
        const auto carried =
            TransferClosingVouchers({{2025, 3}, "KAPANIS", "000000000000001"}, [&](const QString& text) {
                said << text;
                // The other station ends its work once the carry says that it waits, whatever it says.
                if (said.size() == 1)
                    other.Execute("COMMIT");
            });
        EXPECT_EQ(carried.size(), 1);
        EXPECT_EQ(said, QStringList({awaited, "KAPANIS"}));
    }
}

/// A head office that carries its branches' closing vouchers is bound by the e-ledger that a branch produced of its
/// own for the next month.
TEST_F(ClosingTransferTest, RefusesTheVouchersOfABranchWhoseOwnNextMonthIsProduced)
{
    Seed(3, 2);
    CloseBranchELedger(3, {2025, 4});
    Sql("UPDATE TBLTAVMAS SET SUBE_KODU = 3 WHERE MAS_FISNO = '000000000000002'; "
        "UPDATE TBLTAVFIS SET SUBE_KODU = 3 WHERE FISNO = '000000000000002'");
    const auto carry = [] { return TransferClosingVouchers({{2025, 3}, "KAPANIS", "000000000000001"}).size(); };
    EXPECT_EQ(Refusal(carry), ClosedPeriodText({2025, 4, 1}).Text());
    EXPECT_EQ(Sql("SELECT COUNT(*), COUNT(YEDEK2) FROM TBLTAVMAS"), "2|0");
    Sql("UPDATE kovrel.TBLEDEFTER SET SUBE_KODU = 4");
    EXPECT_EQ(carry(), 2);
}

TEST_F(ClosingTransferTest, MoreVouchersTakeNoMoreStatements)
{
    Seed(1, 2);
    Seed(3, 300);
    EXPECT_EQ(Statements(3, 300), Statements(1, 2));
    EXPECT_EQ(Sql("SELECT AY_KODU, COUNT(*), SUM(CASE BA WHEN '2' THEN TUTAR END) FROM TAVFIS WHERE AY_KODU IN (2, 4) "
                  "GROUP BY 1 ORDER BY 1"),
              "2|4|20; 4|600|3000");
}

/// Another station cancels one of the month's closing vouchers during the carry. A deletion that has begun is waited
/// for, and its voucher is not carried; one that comes while the carry holds the vouchers waits for it, and then
/// deletes the voucher as the carry left it, marked as carried. Neither refuses the other or deadlocks with it.
TEST_F(ClosingTransferTest, GoesThroughAVoucherThatAnotherStationCancelsMeanwhile)
{
    const VoucherKey second{{2025, 3}, "000000000000002"};
    const auto carry = [] { TransferClosingVouchers({{2025, 3}, "KAPANIS", "000000000000001"}); };
    const auto books = [this] {
        return Sql(R"(SELECT string_agg(RIGHT(MAS_FISNO, 1) || COALESCE(YEDEK2, '-'), ' ' ORDER BY MAS_FISNO)
                      FROM TBLTAVMAS WHERE AY_KODU = 3)") +
               " / " + Sql(R"(SELECT RIGHT(FISNO, 1), string_agg(BA, ' ' ORDER BY SIRA) FROM TBLTAVFIS
                              WHERE AY_KODU = 4 GROUP BY FISNO ORDER BY 1)");
    };

    // The deletion first: the carry waits for it, and carries the two vouchers that stay.
    Seed(3, 3);
    {
        std::unique_ptr<OtherStation> run;
        DeleteVoucher(second, {.requireAsRead = [&] { run = std::make_unique<OtherStation>(database, carry); }});
        EXPECT_TRUE(run->Waited());
        EXPECT_EQ(run->Finish(), "");
        EXPECT_EQ(books(), "1X 3X / 1|2 1; 2|2 1");
    }
    Sql("DELETE FROM TBLTAVMAS");

    // The carry first. A voucher saved meanwhile under the carry's first number, and then given up, stops the carry
    // once it holds the month's vouchers, until it may copy them; the deletion comes then.
    Seed(3, 3);
    {
        Transaction saving;
        Execute("INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP, SUBE_KODU) "
                "VALUES (2025, 4, '000000000000001', 'M', 0)");
        OtherStation run(database, carry);
        ASSERT_TRUE(run.Waited());
        OtherStation deletion(database, [&] { DeleteVoucher(second); });
        EXPECT_TRUE(WaitForLockWaiters(database, 2));
        saving.Rollback();
        EXPECT_EQ(run.Finish(), "");
        EXPECT_EQ(deletion.Finish(), "");
        EXPECT_EQ(books(), "1X 3X / 1|2 1; 2|2 1; 3|2 1");
    }
}

} // namespace
} // namespace tavelmor
