#include "ledger/maintenance/account_transfer.h"
#include "ledger/posting/e_ledger_lock.h"
#include "platform/errors.h"
#include "support/ledger_fixture.h"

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

TEST_F(AccountTransferTest, ChangesNothingWhenAPartFails)
{
    Sql(R"(CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'kilitli'; END $$;
           CREATE TRIGGER refuse BEFORE UPDATE ON TBLTAVAGEC FOR EACH ROW EXECUTE FUNCTION refuse())");
    EXPECT_THROW(TransferAccount(MarchOf2025()), Exception);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVFIS WHERE HES_KOD = '153-01-001'"), "0");
}

} // namespace
} // namespace tavelmor
