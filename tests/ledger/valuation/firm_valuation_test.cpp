/*
 * Checks the month-end valuation in company currency against a seeded database, and on its own the
 * split of a term difference over months. A run restates account balances by the index rates in
 * DOVIZ, takes stock movements on terms apart into cash value and term difference, and spreads
 * that difference as work rows in TBLZOBTAVFIS. The rows dated in the run's month are booked in
 * the same voucher. Voucher lines and work rows carry a key such as 202503DEGERLEME, by which a
 * rerun replaces them, so the tests often run twice and compare what is booked.
 */
#include "core/db/sql.h"
#include "ledger/valuation/firm_valuation.h"
#include "support/ledger_fixture.h"

namespace tavelmor {
namespace {

TEST(TermShares, SpreadTheDifferenceOverTheDaysOfEachMonthOfTheTerm)
{
    // Writes each share as the date it falls on and its amount, so that one comparison checks the
    // months, their order and the rounding to two decimals.
    const auto shares = [](Decimal amount, QDate from, int days) {
        QStringList texts;
        for (const auto& [month, share] : TermShares(amount, from, days, 2))
            texts << month.toString("dd.MM") + "=" + share.ToString(2);
        return texts.join(' ');
    };
    // The start day counts: 20 to 31 March are 12 days, April has 30, and the 3 left of the 45
    // fall in May. With an amount of 45 each day is worth 1, so the shares read as days.
    EXPECT_EQ(shares(45, {2025, 3, 20}, 45), "31.03=12.00 30.04=30.00 31.05=3.00");
    // The last day of a month puts nothing into it.
    EXPECT_EQ(shares(45, {2025, 3, 31}, 45), "30.04=30.00 31.05=15.00");
    // Rounded shares leave the remainder to the last, so that they add up to the difference.
    EXPECT_EQ(shares(10, {2025, 3, 20}, 45), "31.03=2.67 30.04=6.67 31.05=0.66");
    // A term of no days gives an empty list, not one share of the whole 10.
    EXPECT_EQ(shares(10, {2025, 3, 20}, 0), "");
}

// Holds the one data set that the tests start from and then change. Its amounts are small enough
// to follow by hand to the booked lines.
class FirmValuationTest : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        // The index goes from 100 at the end of February to 110 at the end of March, so a February
        // balance of 100 gains 10. Both lines of the February voucher carry 100, but only
        // 153-01-001 is marked 'U', and only that side is restated in the expected results. The
        // row of TBLZOBTAVAPRM names the accounts that the run posts to.
        Configure(R"(
            UPDATE TBLPARAM SET DOVIZ_TAKIBI = 'E', FIRMA_DOV_TIPI = 1;
            INSERT INTO kovrel.KUR VALUES (1, 'Dolar', 1);
            INSERT INTO DOVIZ (SIRA, TARIH, DOV_ALIS, DOV_SATIS) VALUES (1, '2025-02-28', 100, 100),
                                                                         (1, '2025-03-31', 110, 110);
            UPDATE TBLTAVAPRM SET DOVIZLI_TAVELMOR = 'I';
            UPDATE TBLMUPLAN SET OLCU_BIRIM = 'U' WHERE HESAP_KODU = '153-01-001';
            INSERT INTO TBLZOBTAVAPRM VALUES (1, '679-01-001', '689-01-001', '690-01-001', '191-01-001', '391-01-001',
                                              '590-01-001', '770-01-001', '600-01-001', '632-01-001', '771-01-001');
            INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO) VALUES (2025, 2, '000000000000001');
            INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, FIRMADOVTIP, FIRMADOVTUT)
            VALUES (2025, 2, '000000000000001', 1, '153-01-001', '2025-02-10', '1', 1, 100),
                   (2025, 2, '000000000000001', 2, '320-01-001', '2025-02-10', '2', 1, 100);
            -- A purchase of 110 at 45 days whose cash value is 100.
            INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI, TAV_DETAYKODU) VALUES ('S1', 'Tezgâh', 'D1');
            INSERT INTO TBLSTTAVDETAY (TAV_DETAYKOD, SUBE_KODU, ALIS_HESABI, SATIS_DIGER_8) VALUES
              ('D1', 0, '153-01-001', '990');
            INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_GCKOD, STHAR_HTUR, STHAR_TARIH, STHAR_GCMIK, STHAR_NF,
                                  FIRMA_DOVTUT, STHAR_ODEGUN, STHAR_ACIKLAMA, SUBE_KODU)
            VALUES ('S1', 'F1', 'G', 'J', '2025-03-20', 1, 110, 100, 45, 'ALIM', 0);
            -- Shares that earlier runs spread: into March of this year, and into March of the year before.
            INSERT INTO TBLZOBTAVFIS (HES_KOD, TARIH, BA, FIRMADOVTUT, ENTEGREFKEY, SUBE_KODU, EVRAKTARIHI, ACIKLAMA)
            VALUES ('153-01-001', '2025-03-31', '1', 5, '202502DEGERLEME', 0, '2025-02-05', 'ESKİ'),
                   ('153-01-001', '2024-03-31', '1', 40, '202402DEGERLEME', 0, '2024-02-05', 'GEÇEN YIL'))");
    }

    // Returns a fresh set of parameters for January to March 2025, so a test can change its copy,
    // as with allBranches, without touching the other runs.
    static FirmValuation Run()
    {
        return {.year = 2025, .firstMonth = 1, .lastMonth = 3, .date = {2025, 3, 31}, .rate = 10};
    }

    QString Booked()
    {
        // The 'X' in YEDEK6 marks the run's own vouchers, which keeps the seeded ones out of the
        // sums. Lines of one account and side are added up, so a voucher left behind by a rerun
        // would show as doubled amounts.
        return Sql(R"(SELECT F.HES_KOD, F.BA, trim_scale(SUM(F.FIRMADOVTUT)) FROM TBLTAVFIS F JOIN TBLTAVMAS M
                      ON M.YIL_KODU = F.YIL_KODU AND M.AY_KODU = F.AY_KODU AND M.MAS_FISNO = F.FISNO
                      WHERE M.YEDEK6 = 'X' GROUP BY F.HES_KOD, F.BA ORDER BY F.HES_KOD, F.BA)");
    }
};

TEST_F(FirmValuationTest, PostsTheRestatementTheTermDifferenceAndTheMonthsSharesOfItsOwnYear)
{
    EXPECT_EQ(ZobDegerlemeYap(Run()).size(), 1u);
    // 153-01-001 gets 10 of restatement, against 679-01-001, and 100 of cash value. With the term
    // difference of 10 on 191-01-001 that makes the 110 credited to 590-01-001. The 7.67 is
    // March's part: 5 from the February run plus 2.67 of this purchase. The 40 dated March 2024
    // stays out.
    const QString booked = "153-01-001|1|110; 191-01-001|1|10; 191-01-001|2|7.67; 590-01-001|2|110; "
                           "632-01-001|1|7.67; 679-01-001|2|10; 770-01-001|1|7.67; 771-01-001|2|7.67";
    EXPECT_EQ(Booked(), booked);
    // The 13 lines are 2 of the restatement, 3 of the purchase, and 4 for each of the two shares
    // that fall in March.
    EXPECT_EQ(Sql("SELECT MASACIK1, ENTEGREFKEY, COUNT(*) FROM TBLTAVMAS M JOIN TBLTAVFIS F ON F.AY_KODU = M.AY_KODU "
                  "AND F.FISNO = M.MAS_FISNO WHERE M.YEDEK6 = 'X' GROUP BY 1, 2"),
              "ENFLASYON DÜZELTME FİŞİ|202503DEGERLEME|13");
    // The difference of 10 over 45 days from 20 March: 12/45 gives 2.67, 30/45 gives 6.67, and May
    // takes the remaining 0.66.
    EXPECT_EQ(Sql("SELECT TARIH, trim_scale(FIRMADOVTUT) FROM TBLZOBTAVFIS WHERE ENTEGREFKEY = '202503DEGERLEME' "
                  "ORDER BY TARIH"),
              "2025-03-31|2.67; 2025-04-30|6.67; 2025-05-31|0.66");

    // A rerun replaces the run's voucher and its work rows.
    ZobDegerlemeYap(Run());
    EXPECT_EQ(Booked(), booked);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLTAVMAS WHERE YEDEK6 = 'X'"), "1");
    // Two rows seeded from earlier runs and three of this run; without the replacement there would
    // be eight.
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLZOBTAVFIS"), "5");
}

TEST_F(FirmValuationTest, AnotherBusinessUnitsRunUnderTheSameKeyStaysItsOwn)
{
    Books().AddBranch(testCompany, {.code = 1, .title = "İzmir", .unit = 2});
    // These rows have the same key, month and 'X' mark as the run's own, so only the branch tells
    // them apart. The work row under 202502DEGERLEME is dated in March, and would be booked here
    // if shares were picked by date alone.
    Sql(R"(INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, YEDEK6, SUBE_KODU)
             VALUES (2025, 3, '000000000000009', 'X', 1);
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, FIRMADOVTIP, FIRMADOVTUT,
                                  ENTEGREFKEY, SUBE_KODU)
             VALUES (2025, 3, '000000000000009', 1, '153-01-001', '2025-03-31', '1', 1, 8, '202503DEGERLEME', 1),
                    (2025, 3, '000000000000009', 2, '679-01-001', '2025-03-31', '2', 1, 8, '202503DEGERLEME', 1);
           INSERT INTO TBLZOBTAVFIS (HES_KOD, TARIH, BA, FIRMADOVTUT, ENTEGREFKEY, SUBE_KODU, EVRAKTARIHI, ACIKLAMA)
             VALUES ('153-01-001', '2025-04-30', '1', 3, '202503DEGERLEME', 1, '2025-03-02', 'İZMİR'),
                    ('153-01-001', '2025-03-31', '1', 4, '202502DEGERLEME', 1, '2025-02-02', 'İZMİR'))");
    ZobDegerlemeYap(Run());
    // Its voucher and its work rows stay, and its share of March is not booked here.
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLTAVFIS WHERE SUBE_KODU = 1"), "2");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLZOBTAVFIS WHERE SUBE_KODU = 1"), "2");
    // A booked share would carry the text of its work row, so a description ending in İZMİR would
    // give away one taken from the other unit.
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLTAVFIS WHERE ACIKLAMA LIKE '%İZMİR'"), "0");
}

// A sale on terms from the stock module, by hand: two pieces at 55 on 30 days whose cash price is 50 give 100 of sales
// and 10 of term difference, credited, against 110 on the management account; 16 of the 30 days fall in March, whose
// share of 5,33 goes to interest income, the rest of 4,67 to April.
TEST_F(FirmValuationTest, SplitsASaleOnTermsOnTheCreditSide)
{
    // Emptying the seeded movements, vouchers and work rows leaves the sale as the only source, so
    // no restatement and no earlier share mixes into the amounts.
    Configure(R"(DELETE FROM TBLSTHAR; DELETE FROM TBLZOBTAVFIS; DELETE FROM TBLTAVFIS; DELETE FROM TBLTAVMAS;
                 INSERT INTO TBLMUPLAN (HESAP_KODU, AGM, HS_BLKZ, CALIS_TIP, HS_GRKOD, HS_ADI)
                 VALUES ('601-01-001', 'M', 'G', 'A', '60', 'Yurt dışı satışlar');
                 UPDATE TBLSTTAVDETAY SET SATIS_HESABI = '601-01-001';
                 INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_GCKOD, STHAR_HTUR, STHAR_TARIH, STHAR_GCMIK, STHAR_NF,
                                       FIRMA_DOVTUT, STHAR_ODEGUN, STHAR_ACIKLAMA, SUBE_KODU)
                 VALUES ('S1', 'F9', 'C', 'J', '2025-03-16', 2, 55, 50, 30, 'SATIS', 0))");
    EXPECT_EQ(ZobDegerlemeYap(Run()).size(), 1u);
    // A share of a sale moves between two accounts only, 391-01-001 and 600-01-001, where one of a
    // purchase touches four. Both sides come to 115.33.
    EXPECT_EQ(Booked(), "391-01-001|1|5.33; 391-01-001|2|10; 590-01-001|1|110; 600-01-001|2|5.33; 601-01-001|2|100");
    EXPECT_EQ(Sql("SELECT HES_KOD, TARIH, BA, trim_scale(FIRMADOVTUT) FROM TBLZOBTAVFIS ORDER BY TARIH"),
              "601-01-001|2025-03-31|2|5.33; 601-01-001|2025-04-30|2|4.67");
    // DISTINCT gives a single row only if the stock lines all share one text, which ends with the
    // movement's own description and number.
    EXPECT_EQ(Sql("SELECT DISTINCT ACIKLAMA FROM TBLTAVFIS WHERE ACIKLAMA2 = 'STOK'"), "FTMIZ SATIS F9");
}

// A business unit without branch 0, whose books are not kept by branch, files the run's voucher at its own branch,
// where its books show it and a rerun finds it to replace.
TEST_F(FirmValuationTest, AUnitWithoutBranchZeroKeepsTheVoucherInItsOwnBooks)
{
    Books().AddBranch(testCompany, {.code = 7, .title = "Başka İşletme", .unit = 2});
    // The posting accounts move to unit 2 with the data, since the run has to find them under the
    // unit of the branch that is logged in.
    Configure(R"(UPDATE TBLTAVMAS SET SUBE_KODU = 7; UPDATE TBLTAVFIS SET SUBE_KODU = 7;
                 UPDATE TBLSTHAR SET SUBE_KODU = 7; UPDATE TBLSTTAVDETAY SET SUBE_KODU = 7;
                 UPDATE TBLZOBTAVFIS SET SUBE_KODU = 7; UPDATE TBLZOBTAVAPRM SET ISLETME_KODU = 2;
                 UPDATE TBLPARAM SET DOVIZ_TAKIBI = 'E', FIRMA_DOV_TIPI = 1)");
    LoginAs(firstAdministrator, 7);
    const QString booked = "153-01-001|1|110; 191-01-001|1|10; 191-01-001|2|7.67; 590-01-001|2|110; "
                           "632-01-001|1|7.67; 679-01-001|2|10; 770-01-001|1|7.67; 771-01-001|2|7.67";
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(ZobDegerlemeYap(Run()).size(), 1u) << run;
        EXPECT_EQ(Booked(), booked) << run;
        EXPECT_EQ(Sql("SELECT M.SUBE_KODU, COUNT(*) FROM TBLTAVMAS M JOIN TBLTAVFIS F ON F.YIL_KODU = M.YIL_KODU "
                      "AND F.AY_KODU = M.AY_KODU AND F.FISNO = M.MAS_FISNO WHERE M.YEDEK6 = 'X' AND F.SUBE_KODU = 7 "
                      "GROUP BY 1"),
                  "7|13")
            << run;
        // Counted through TAVMAS, not the table TBLTAVMAS, to see the voucher as this unit's books
        // show it.
        EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVMAS WHERE YEDEK6 = 'X'"), "1") << run;
    }
}

// Where the books are kept by branch, the head office's run of its own books leaves what a branch's run of the same
// month wrote: its voucher, its work rows and the company amounts it took off the lines it split.
TEST_F(FirmValuationTest, TheHeadOfficesOwnRunLeavesABranchsRunOfTheMonth)
{
    Books().AddBranch(testCompany, {.code = 1, .title = "Ankara"});
    // Gives branch 1 a purchase of its own, F2, and the posted voucher whose lines it splits,
    // under the key 01AF2.
    Configure(R"(UPDATE TBLTAVAPRM SET YEDEK4 = 'E';
                 UPDATE TBLPARAM SET DOVIZ_TAKIBI = 'E', FIRMA_DOV_TIPI = 1;
                 INSERT INTO TBLSTTAVDETAY (TAV_DETAYKOD, SUBE_KODU, ALIS_HESABI, SATIS_DIGER_8) VALUES
                   ('D1', 1, '153-01-001', '990');
                 INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_GCKOD, STHAR_HTUR, STHAR_TARIH, STHAR_GCMIK, STHAR_NF,
                                       FIRMA_DOVTUT, STHAR_ODEGUN, STHAR_ACIKLAMA, SUBE_KODU)
                 VALUES ('S1', 'F2', 'G', 'J', '2025-03-20', 1, 55, 50, 45, 'ANKARA', 1);
                 INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, SUBE_KODU) VALUES (2025, 3, '000000000000005', 1);
                 INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, FIRMADOVTIP, FIRMADOVTUT,
                                        ENTEGREFKEY, SUBE_KODU)
                 VALUES (2025, 3, '000000000000005', 1, '153-01-001', '2025-03-20', '1', 1, 50, '01AF2', 1),
                        (2025, 3, '000000000000005', 2, '320-01-001', '2025-03-20', '2', 1, 50, '01AF2', 1))");
    LoginAs(firstAdministrator, 1);
    ASSERT_EQ(ZobDegerlemeYap(Run()).size(), 1u);
    // Three figures in one row: the branch's voucher lines, the sum of its work rows, and the
    // company amounts left on the lines of F2. Comparing the row as a whole catches a change in
    // any of them.
    const QString branch =
        R"(SELECT (SELECT COUNT(*) FROM TBLTAVFIS WHERE SUBE_KODU = 1 AND ENTEGREFKEY = '202503DEGERLEME'),
                                     (SELECT trim_scale(SUM(FIRMADOVTUT)) FROM TBLZOBTAVFIS WHERE SUBE_KODU = 1),
                                     (SELECT trim_scale(SUM(FIRMADOVTUT)) FROM TBLTAVFIS WHERE ENTEGREFKEY = '01AF2'))";
    const QString written = Sql(branch);
    // Makes sure that the branch's run wrote lines at all; otherwise the comparisons below would
    // hold with nothing to protect.
    EXPECT_NE(written.left(2), "0|");
    LoginAs(firstAdministrator, headOfficeBranch);
    ASSERT_EQ(ZobDegerlemeYap(Run()).size(), 1u);
    EXPECT_EQ(Sql(branch), written);
    // Run for every branch, and again: each branch's voucher once, as its own run wrote it.
    FirmValuation all = Run();
    all.allBranches = true;
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(ZobDegerlemeYap(all).size(), 2u) << run;
        // The amounts left under 01AF2 are the same after each rerun, so they are not taken off a
        // second time.
        EXPECT_EQ(Sql(branch), written) << run;
        EXPECT_EQ(Sql("SELECT SUBE_KODU, COUNT(*) FROM TBLTAVMAS WHERE YEDEK6 = 'X' GROUP BY 1 ORDER BY 1"), "0|1; 1|1")
            << run;
    }
}

TEST_F(FirmValuationTest, AMissingIndexLeavesEverythingAsItWas)
{
    ZobDegerlemeYap(Run());
    const QString before = Booked();
    // Without the February index the restatement cannot be worked out. The February share of 5
    // goes too, so a run that got as far as booking again would show 2.67 in place of 7.67.
    Sql("DELETE FROM DOVIZ WHERE TARIH = '2025-02-28'; DELETE FROM TBLZOBTAVFIS WHERE ENTEGREFKEY = '202502DEGERLEME'");
    EXPECT_TRUE(Refusal([] { ZobDegerlemeYap(Run()); }).contains("enflasyon endeksi"));
    EXPECT_EQ(Booked(), before);
    // The three work rows of the first run are still there, so the refusal also undid or came
    // before their removal.
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLZOBTAVFIS WHERE ENTEGREFKEY = '202503DEGERLEME'"), "3");
}

} // namespace
} // namespace tavelmor
