#include "core/db/sql.h"
#include "core/session/core_thread.h"
#include "ledger/maintenance/account_transfer.h"
#include "ledger/posting/e_ledger_lock.h"
#include "ledger/posting/voucher_numbers.h"
#include "platform/errors.h"
#include "support/ledger_fixture.h"
#include "support/other_station.h"

#include <QDeadlineTimer>
#include <QThread>

#include <atomic>

namespace tavelmor {
namespace {

class AccountTransferTest : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        // March of two years, and a staging posting of each.
        Sql(R"(INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, SUBE_KODU)
                   VALUES (2024, 3, '000000000000001', 0), (2025, 3, '000000000000001', 0);
               INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, SUBE_KODU)
                   SELECT y, 3, '000000000000001', s, CASE s WHEN 1 THEN '120-01-001' ELSE '600-01-001' END,
                          make_date(y, 3, 10), s::text, 100, 0
                   FROM generate_series(2024, 2025) y, generate_series(1, 2) s;
               INSERT INTO TBLTAVAGEC (KOD, TARIH, MGECDK, TUTAR, SUBE_KODU)
                   VALUES ('120-01-001', '2024-03-10', 'CB', -100, 0), ('120-01-001', '2025-03-10', 'CB', -100, 0))");
    }

    AccountTransfer MarchOf2025() const
    {
        return {.oldAccount = "120-01-001",
                .newAccount = "153-01-001",
                .from = {2025, 3, 1},
                .to = {2025, 3, 31},
                .months = std::pair{3, 3}};
    }

    /// Holds March's numbers while `transfer` runs as another station and waits for them. Meanwhile a third station
    /// moves the transferred line of 2025 to `day` and holds the numbers of that day's month; once March is let go and
    /// something waits for that month, it takes March too where `thenMarch` says so, as a writer of both months
    /// would, and produces the e-ledger of `day`'s month. What the transfer raised, and whether something waited.
    std::pair<QString, bool> MoveLineWhileWaiting(const AccountTransfer& transfer, QDate day, bool thenMarch = false)
    {
        CloseELedger({2024, 12});
        std::atomic<bool> holding = false;
        std::atomic<bool> released = false;
        std::atomic<bool> waited = false;
        Transaction march;
        LockVoucherNumbers({2025, 3});
        OtherStation station(database, [transfer] { TransferAccount(transfer); });
        EXPECT_TRUE(station.Waited()) << "the transfer did not wait for March";
        TCoreThread mover([&] {
            Sql(QString("UPDATE TBLTAVFIS SET TARIH = '%1' WHERE YIL_KODU = 2025 AND SIRA = 1")
                    .arg(day.toString(Qt::ISODate)));
            Transaction transaction;
            LockVoucherNumbers(Period::Of(day));
            holding = true;
            while (!released)
                QThread::msleep(5);
            waited = WaitForLockWaiters(database);
            if (thenMarch)
                LockVoucherNumbers({2025, 3});
            RecordELedger(Period::Of(day));
            transaction.Commit();
        });
        mover.start();
        for (const QDeadlineTimer deadline(10'000); !holding && !deadline.hasExpired();)
            QThread::msleep(5);
        march.Rollback();
        released = true;
        EXPECT_NO_THROW(mover.Join());
        return {station.Finish(), waited};
    }
};

TEST_F(AccountTransferTest, ByMonthTakesTheYearOfItsPeriodOnly)
{
    EXPECT_EQ(TransferAccount(MarchOf2025()), 1);
    EXPECT_EQ(Sql("SELECT YIL_KODU, HES_KOD FROM TAVFIS WHERE SIRA = 1 ORDER BY 1"),
              "2024|120-01-001; 2025|153-01-001");
    EXPECT_EQ(Sql("SELECT TARIH, KOD FROM TAVAGEC ORDER BY 1"), "2024-03-10|120-01-001; 2025-03-10|153-01-001");
}

/// Lines of a month whose e-ledger has been produced stay on their account, and the run changes nothing: also where the
/// period's first day lies after that month, for a line of such a month dated later, and for a transfer by months.
TEST_F(AccountTransferTest, RefusesLinesOfAMonthWhoseELedgerIsProduced)
{
    CloseELedger({2025, 3});
    Sql("UPDATE TBLTAVFIS SET TARIH = '2025-04-02' WHERE YIL_KODU = 2025");
    AccountTransfer byDates = MarchOf2025();
    byDates.months.reset();
    byDates.from = {2025, 4, 1};
    byDates.to = {2025, 4, 30};
    for (const AccountTransfer& transfer : {MarchOf2025(), byDates}) {
        EXPECT_EQ(Refusal([&] { TransferAccount(transfer); }), ClosedPeriodText({2025, 3, 1}).Text());
        EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVFIS WHERE HES_KOD = '153-01-001'"), "0");
        EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVAGEC WHERE KOD = '153-01-001'"), "0");
    }
    Sql("DELETE FROM kovrel.TBLEDEFTER");
    CloseELedger({2025, 2});
    EXPECT_EQ(TransferAccount(byDates), 1);
}

/// A transfer that waits for the month's numbers while the month's e-ledger is produced is refused once it holds them,
/// by months and by dates alike, and every line stays on its account.
TEST_F(AccountTransferTest, IsRefusedInAMonthProducedWhileItWaitedForItsNumbers)
{
    AccountTransfer byDates = MarchOf2025();
    byDates.months.reset();
    for (const AccountTransfer& transfer : {MarchOf2025(), byDates}) {
        Sql("DELETE FROM kovrel.TBLEDEFTER");
        EXPECT_EQ(ProduceWhileWaiting({2025, 3}, [transfer] { TransferAccount(transfer); }),
                  ClosedPeriodText({2025, 3, 1}).Text());
        EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVFIS WHERE HES_KOD = '153-01-001'"), "0");
        EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVAGEC WHERE KOD = '153-01-001'"), "0");
    }
}

/// A line that another station moves into another month while the transfer waits for its month's numbers binds the
/// transfer to that month too: a month produced meanwhile is waited for and refused, and the line stays on its
/// account. A month before the one held, which the other station holds as it comes to the transfer's, is waited for
/// in the order of time, so that neither station waits for the other.
TEST_F(AccountTransferTest, HoldsTheMonthThatALineWasMovedIntoWhileItWaited)
{
    AccountTransfer spring = MarchOf2025();
    spring.months.reset();
    spring.from = {2025, 2, 1};
    spring.to = {2025, 4, 30};
    const struct {
        QDate day;
        bool thenMarch;
        QDate refused;
    } cases[] = {{{2025, 4, 2}, false, {2025, 3, 1}}, {{2025, 2, 20}, true, {2025, 2, 20}}};
    for (const auto& moved : cases) {
        SCOPED_TRACE(moved.day.toString(Qt::ISODate).toStdString());
        Sql("DELETE FROM kovrel.TBLEDEFTER; UPDATE TBLTAVFIS SET TARIH = '2025-03-10' WHERE YIL_KODU = 2025;"
            "UPDATE TBLTAVFIS SET HES_KOD = '120-01-001' WHERE SIRA = 1");
        const auto [refusal, waited] = MoveLineWhileWaiting(spring, moved.day, moved.thenMarch);
        EXPECT_TRUE(waited) << "the transfer did not wait for the month that the line was moved into";
        EXPECT_EQ(refusal, ClosedPeriodText(moved.refused).Text());
        EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVFIS WHERE HES_KOD = '153-01-001'"), "0");
    }
}

/// A voucher of an open month whose line is dated in a month whose e-ledger has been produced keeps that line, as the
/// voucher window keeps it: the line's date closes it, whatever its voucher's month.
TEST_F(AccountTransferTest, RefusesALineDatedInAProducedMonth)
{
    CloseELedger({2025, 3});
    Sql(R"(INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, SUBE_KODU) VALUES (2025, 4, '000000000000001', 0);
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, SUBE_KODU)
               VALUES (2025, 4, '000000000000001', 1, '120-01-001', '2025-03-31', '1', 50, 0))");
    AccountTransfer april = MarchOf2025();
    april.months = std::pair{4, 4};
    april.from = {2025, 4, 1};
    april.to = {2025, 4, 30};
    EXPECT_EQ(Refusal([&] { TransferAccount(april); }), ClosedPeriodText({2025, 3, 31}).Text());
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVFIS WHERE HES_KOD = '153-01-001'"), "0");
}

/// A head office that moves its branches' lines is bound by the e-ledger that a branch produced of its own.
TEST_F(AccountTransferTest, RefusesTheLinesOfABranchWhoseOwnELedgerIsProduced)
{
    CloseBranchELedger(3, {2025, 3});
    Sql("UPDATE TBLTAVMAS SET SUBE_KODU = 3; UPDATE TBLTAVFIS SET SUBE_KODU = 3 WHERE SIRA = 1");
    EXPECT_EQ(Refusal([&] { TransferAccount(MarchOf2025()); }), ClosedPeriodText({2025, 3, 1}).Text());
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVFIS WHERE HES_KOD = '153-01-001'"), "0");
    Sql("UPDATE kovrel.TBLEDEFTER SET SUBE_KODU = 4");
    EXPECT_EQ(TransferAccount(MarchOf2025()), 1);
}

/// The new account is read again where the lines move: one made a group account or deleted since it was typed takes
/// no line.
TEST_F(AccountTransferTest, RefusesANewAccountThatIsNoLongerADetailAccount)
{
    for (const char* change : {"UPDATE TBLMUPLAN SET AGM = 'G' WHERE HESAP_KODU = '153-01-001'",
                               "DELETE FROM TBLMUPLAN WHERE HESAP_KODU = '153-01-001'"}) {
        Sql(change);
        EXPECT_EQ(Refusal([&] { TransferAccount(MarchOf2025()); }),
                  "Hesap kodu, hesap planında muavin hesap olarak bulunamadı.")
            << change;
        EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVFIS WHERE HES_KOD = '153-01-001'"), "0") << change;
    }
}

TEST_F(AccountTransferTest, ChangesNothingWhenAPartFails)
{
    Sql(R"(CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'kilitli'; END $$;
           CREATE TRIGGER refuse BEFORE UPDATE ON TBLTAVAGEC FOR EACH ROW EXECUTE FUNCTION refuse())");
    EXPECT_THROW(TransferAccount(MarchOf2025()), Exception);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVFIS WHERE HES_KOD = '153-01-001'"), "0");
}

} // namespace
} // namespace tavelmor
