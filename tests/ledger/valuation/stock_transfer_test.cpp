#include "core/db/sql.h"
#include "ledger/valuation/stock_transfer.h"
#include "support/ledger_fixture.h"

namespace tavelmor {
namespace {

/// 10 in and 2 out at 50 of an item whose purchase and sales account is 153-01-001, in March; a valuation movement
/// of another kind beside them.
class StockTransferTest : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        Configure(R"(
            UPDATE TBLTAVAPRM SET DOVIZLI_TAVELMOR = 'E', BASAY = 4, ENF_DUZ_HESKOD_BORC = '679-01-001',
                                  ENF_DUZ_HESKOD_ALACAK = '689-01-001';
            INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI, TAV_DETAYKODU) VALUES ('S1', 'Demir', 'D1');
            INSERT INTO TBLSTTAVDETAY (TAV_DETAYKOD, SUBE_KODU, ALIS_HESABI, SATIS_HESABI) VALUES
              ('D1', 0, '153-01-001', '153-01-001');
            INSERT INTO TBLSTHAR (STOK_KODU, STHAR_GCKOD, STHAR_GCMIK, STHAR_HTUR, STHAR_TARIH, FIRMA_DOVTUT,
                                  STHAR_ACIKLAMA, SUBE_KODU)
            VALUES ('S1', 'G', 10, 'A', '2025-03-05', 50, 'DEVIR', 0), ('S1', 'C', 2, 'A', '2025-03-20', 50, 'DEVIR', 0),
                   ('S1', 'G', 99, 'E', '2025-03-05', 7, 'DEGERLEME', 0))");
    }

    static StockTransfer Run() { return {.from = {2025, 3, 1}, .to = {2025, 3, 31}, .date = {2025, 3, 31}}; }

    QString Booked()
    {
        return Sql(
            "SELECT M.MASACIK1, M.FISTIP, F.HES_KOD, F.BA, trim_scale(F.TUTAR) FROM TBLTAVFIS F JOIN TBLTAVMAS M "
            "ON M.YIL_KODU = F.YIL_KODU AND M.AY_KODU = F.AY_KODU AND M.MAS_FISNO = F.FISNO "
            "WHERE F.AY_KODU = 3 ORDER BY F.FISNO, F.SIRA");
    }
};

TEST_F(StockTransferTest, BooksTheMovementsValueAgainstTheCounterAccountOfTheOtherSide)
{
    EXPECT_EQ(AktarimCalistir(Run()).vouchers.size(), 1u);
    EXPECT_EQ(Booked(), "STOK HAREKET AKTARIMI|M|153-01-001|1|400; STOK HAREKET AKTARIMI|M|689-01-001|2|400");

    // Kind E takes the value alone, without the quantity; a text that no movement has books nothing.
    StockTransfer expenses = Run();
    expenses.expenses = true;
    expenses.type = VoucherType::Opening;
    Sql("DELETE FROM TBLTAVMAS");
    AktarimCalistir(expenses);
    EXPECT_EQ(Booked(), "STOK HAREKET AKTARIMI|A|153-01-001|1|7; STOK HAREKET AKTARIMI|A|689-01-001|2|7");
    expenses.pattern = "ALIM";
    EXPECT_TRUE(AktarimCalistir(expenses).vouchers.empty());
}

TEST_F(StockTransferTest, NamesTheDetailCodesWhoseMovementsHaveNoAccount)
{
    // D2 has no sales account and D3 an empty purchase account: their movements are left out, and named; D4's come
    // to nothing and are not.
    Sql(R"(INSERT INTO TBLSTSABIT (STOK_KODU, TAV_DETAYKODU) VALUES ('S2', 'D2'), ('S3', 'D3'), ('S4', 'D4');
           INSERT INTO TBLSTTAVDETAY (TAV_DETAYKOD, SUBE_KODU, ALIS_HESABI, SATIS_HESABI) VALUES
             ('D2', 0, '153-01-001', NULL), ('D3', 0, '', '153-01-001'), ('D4', 0, NULL, NULL);
           INSERT INTO TBLSTHAR (STOK_KODU, STHAR_GCKOD, STHAR_GCMIK, STHAR_HTUR, STHAR_TARIH, FIRMA_DOVTUT,
                                 STHAR_ACIKLAMA, SUBE_KODU)
           VALUES ('S2', 'C', 1, 'A', '2025-03-10', 30, 'SATIS', 0), ('S3', 'G', 2, 'A', '2025-03-10', 5, 'ALIS', 0),
                  ('S4', 'G', 1, 'A', '2025-03-10', 0, 'ALIS', 0))");
    const StockTransferDone done = AktarimCalistir(Run());
    EXPECT_EQ(done.unbooked, QStringList({"D2 (Satış Hesabı)", "D3 (Alış Hesabı)"}));
    EXPECT_EQ(Booked(), "STOK HAREKET AKTARIMI|M|153-01-001|1|400; STOK HAREKET AKTARIMI|M|689-01-001|2|400");
}

TEST_F(StockTransferTest, AgainstTheBalanceBooksTheDifferenceOnItsOwnSide)
{
    // The fiscal year from April: March's balance reaches back to May of the year before.
    Sql(R"(INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO) VALUES (2024, 5, '000000000000001');
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR)
           VALUES (2024, 5, '000000000000001', 1, '153-01-001', '2024-05-10', '1', 1000),
                  (2024, 5, '000000000000001', 2, '320-01-001', '2024-05-10', '2', 1000))");
    StockTransfer run = Run();
    run.againstBalance = true;
    AktarimCalistir(run);
    // The value of 400 is 600 below the balance of 1.000: the stock account is credited.
    EXPECT_EQ(Booked(), "STOK HAREKET AKTARIMI|M|153-01-001|2|600; STOK HAREKET AKTARIMI|M|679-01-001|1|600");

    // A value equal to the balance books nothing.
    Sql("UPDATE TBLTAVFIS SET TUTAR = 800 WHERE YIL_KODU = 2024");
    Sql("DELETE FROM TBLTAVMAS WHERE AY_KODU = 3");
    Sql("UPDATE TBLSTHAR SET STHAR_GCMIK = 18 WHERE STHAR_GCKOD = 'G' AND STHAR_HTUR = 'A'");
    EXPECT_TRUE(AktarimCalistir(run).vouchers.empty());
}

TEST_F(StockTransferTest, WhereBranchesKeepTheirBooksTheHeadOfficeTakesItsOwnBranchAlone)
{
    // Branch 1 has moved 5 more in, and its stock account holds 100; the head office's views show both.
    Configure(R"(UPDATE TBLTAVAPRM SET YEDEK4 = 'E';
                 INSERT INTO TBLSUBELER (SUBE_KODU, ISLETME_KODU, UNVAN) VALUES (1, 1, 'Şube');
                 INSERT INTO TBLSTTAVDETAY (TAV_DETAYKOD, SUBE_KODU, ALIS_HESABI, SATIS_HESABI) VALUES
                   ('D1', 1, '153-01-001', '153-01-001');
                 INSERT INTO TBLSTHAR (STOK_KODU, STHAR_GCKOD, STHAR_GCMIK, STHAR_HTUR, STHAR_TARIH, FIRMA_DOVTUT,
                                       STHAR_ACIKLAMA, SUBE_KODU)
                 VALUES ('S1', 'G', 5, 'A', '2025-03-06', 50, 'DEVIR', 1);
                 INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, SUBE_KODU) VALUES (2025, 2, '000000000000001', 1);
                 INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, SUBE_KODU)
                 VALUES (2025, 2, '000000000000001', 1, '153-01-001', '2025-02-10', '1', 100, 1),
                        (2025, 2, '000000000000001', 2, '320-01-001', '2025-02-10', '2', 100, 1))");
    ASSERT_EQ(Sql("SELECT COUNT(*) FROM STHAR WHERE SUBE_KODU = 1"), "1");
    StockTransfer run = Run();
    run.againstBalance = true;
    AktarimCalistir(run);
    EXPECT_EQ(Booked(), "STOK HAREKET AKTARIMI|M|153-01-001|1|400; STOK HAREKET AKTARIMI|M|689-01-001|2|400");
}

} // namespace
} // namespace tavelmor
