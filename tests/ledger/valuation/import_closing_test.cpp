#include "core/db/sql.h"
#include "ledger/valuation/adjustment_cancel.h"
#include "ledger/valuation/import_closing.h"
#include "support/ledger_fixture.h"

namespace tavelmor {
namespace {

/// Import file IT-1/A: a first-kind expense of 400 ($10) filed under IT-1 and another expense of 200, both in
/// January, on the file's account 159-01-001; its main lines of 300 and 700 on 153-01-001 and 153-01-002, and its
/// closing in March, which closes $5 of the file's $10. Its import invoice brought 200 of S1 and 100 of S2, bought
/// through 153-01-001. The index is the dollar's rate: 100 at the end of January, 125 of March.
class ImportClosingTest : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        Configure(R"(
            UPDATE TBLPARAM SET FIRMA_DOV_TIPI = 1;
            INSERT INTO kovrel.KUR VALUES (1, 'Dolar', 1) ON CONFLICT DO NOTHING;
            INSERT INTO DOVIZ (SIRA, TARIH, DOV_ALIS, DOV_SATIS) VALUES (1, '2025-01-31', 100, 100),
                                                                      (1, '2025-03-31', 125, 125);
            UPDATE TBLTAVAPRM SET DOVIZLI_TAVELMOR = 'E';
            INSERT INTO TBLMUPLAN (HESAP_KODU, AGM, HS_BLKZ, CALIS_TIP, HS_GRKOD, HS_ADI, CALIS_BAG) VALUES
              ('153-01-002', 'M', 'A', 'B', '15', 'Bakır', NULL), ('153-99', 'G', 'A', 'B', '15', 'Farklar', NULL),
              ('153-99-001', 'M', 'A', 'B', '15', 'Ticari Mal Enflasyon Farkı', 'F'),
              ('159', 'A', 'A', 'B', '15', 'Verilen Sipariş Avansları', NULL),
              ('159-01', 'G', 'A', 'B', '15', 'İthalat', NULL), ('159-01-001', 'M', 'A', 'B', '15', 'İthalat Dosyaları', NULL),
              ('159-99', 'G', 'A', 'B', '15', 'Farklar', NULL),
              ('159-99-001', 'M', 'A', 'B', '15', 'İthalat Enflasyon Farkı', 'F');
            UPDATE TBLMUPLAN SET ENF_FARK_HESKOD = '153-99-001' WHERE HESAP_KODU IN ('153-01-001', '153-01-002');
            UPDATE TBLMUPLAN SET ENF_FARK_HESKOD = '159-99-001' WHERE HESAP_KODU = '159-01-001';
            INSERT INTO TBLDEKOTRA (SUBE_KODU, SERI_NO, DEKONT_NO, TARIH, KOD, EXPORTREFNO, EXEXPENSETYPE, B_A, TUTAR,
                                    DOVTUT) VALUES
              (0, 'IT', 1, '2025-01-15', '159-01-001', 'IT-1', 1, 'B', 400, 10),
              (0, 'MS', 2, '2025-01-20', '159-01-001', 'IT-1/A', 2, 'B', 200, 0),
              (0, 'IT', 3, '2025-03-20', '153-01-001', 'IT-1/A', 0, 'B', 300, 0),
              (0, 'IT', 3, '2025-03-20', '153-01-002', 'IT-1/A', 0, 'B', 700, 0),
              (0, 'IT', 3, '2025-03-20', '159-01-001', 'IT-1/A', 0, 'A', 1600, 5);
            INSERT INTO TBLSTSABIT (STOK_KODU, TAV_DETAYKODU) VALUES ('S1', 'D1'), ('S2', 'D1');
            INSERT INTO TBLSTTAVDETAY (TAV_DETAYKOD, SUBE_KODU, ALIS_HESABI) VALUES ('D1', 0, '153-01-001');
            INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, EXPORTREFNO) VALUES
              (0, '2', 'F1', 'C1', '2025-03-10', 6, 'IT-1/A');
            INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA, STHAR_GCKOD, STHAR_GCMIK, STHAR_NF,
                                  STHAR_TARIH, SUBE_KODU)
            VALUES ('S1', 'F1', '2', 'C1', 'G', 10, 20, '2025-03-10', 0),
                   ('S2', 'F1', '2', 'C1', 'G', 5, 20, '2025-03-10', 0))");
    }

    static std::vector<VoucherKey> Run(int month = 3)
    {
        const QDate first(2025, month, 1);
        return IthalatKapatmaDuzelt({.year = 2025, .month = month, .date = first.addDays(first.daysInMonth() - 1)});
    }

    QString Lines()
    {
        return Sql("SELECT SIRA, HES_KOD, BA, trim_scale(TUTAR), ACIKLAMA2, HESAPISMI FROM TBLTAVFIS ORDER BY SIRA");
    }
};

// The other expense in full, 200 × 0,25 = 50; the first-kind one in the closing's half, 400 × 0,25 / 2 = 50; each
// carried to the main lines as 15 and 35, and 153-01-001's shares to the file's items by their value.
TEST_F(ImportClosingTest, RestatesTheExpensesOntoTheMainLinesAndTheirStock)
{
    ASSERT_EQ(Run().size(), 1u);
    EXPECT_EQ(Sql("SELECT MAS_FISNO, MASACIK1, FISTIP, YEDEK6 FROM TBLTAVMAS"),
              "000000000000001|İTHALAT KAPATMA İŞLEMLERİ ENFLASYON DÜZELTMELERİ|M|X");
    EXPECT_EQ(Lines(), "1|159-99-001|2|50|159-01-001|IT-1/A; 2|153-99-001|1|15|153-01-001|IT-1/A; "
                       "3|153-99-001|1|35|153-01-002|IT-1/A; 4|159-99-001|2|50|159-01-001|IT-1/A; "
                       "5|153-99-001|1|15|153-01-001|IT-1/A; 6|153-99-001|1|35|153-01-002|IT-1/A");
    EXPECT_EQ(Sql("SELECT FISNO, STOK_KODU, STHAR_GCKOD, STHAR_TARIH, STHAR_HTUR, trim_scale(FIRMA_DOVTUT), "
                  "trim_scale(STHAR_DOVFIAT), FIRMA_DOVTIP FROM TBLSTHAR WHERE STHAR_ACIKLAMA = 'DEGERLEME' "
                  "ORDER BY INCKEYNO"),
              "IT-1/A|S1|G|2025-03-31|E|10|10|1; IT-1/A|S2|G|2025-03-31|E|5|5|1; "
              "IT-1/A|S1|G|2025-03-31|E|10|10|1; IT-1/A|S2|G|2025-03-31|E|5|5|1");
}

// A branch bought under F1 from C1 as well, 1.000 of S2 on another file: the file's 15 still go to its own invoice's
// items, 10 and 5, not to the branch's goods beside them.
TEST_F(ImportClosingTest, TheStockIsThatOfTheFilesOwnInvoiceWhereABranchBoughtUnderItsNumber)
{
    Sql(R"(INSERT INTO TBLSUBELER (SUBE_KODU, ISLETME_KODU, UNVAN)
               SELECT 1, ISLETME_KODU, 'Şube 1' FROM TBLSUBELER WHERE SUBE_KODU = 0;
           INSERT INTO TBLSTTAVDETAY (TAV_DETAYKOD, SUBE_KODU, ALIS_HESABI) VALUES ('D1', 1, '153-01-001');
           INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, EXPORTREFNO) VALUES
             (1, '2', 'F1', 'C1', '2025-03-12', 6, 'IT-2');
           INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA, STHAR_GCKOD, STHAR_GCMIK, STHAR_NF,
                                 STHAR_TARIH, SUBE_KODU)
           VALUES ('S2', 'F1', '2', 'C1', 'G', 50, 20, '2025-03-12', 1))");
    ASSERT_EQ(Run().size(), 1u);
    EXPECT_EQ(Sql("SELECT string_agg(STOK_KODU || ' ' || trim_scale(FIRMA_DOVTUT), '; ' ORDER BY INCKEYNO) "
                  "FROM TBLSTHAR WHERE STHAR_ACIKLAMA = 'DEGERLEME'")
                  .toStdString(),
              "S1 10; S2 5; S1 10; S2 5");
}

// Where the import invoices are matched by month, the file's goods are those of the invoices filed under IT-1, the
// part before the "/", and dated in March: S1 of F2 takes both of 153-01-001's shares, 15 and 15, filed under IT-1;
// February's F3 and the invoice of IT-1/A take none. The cancel of March takes them with the voucher.
TEST_F(ImportClosingTest, WhereInvoicesAreMatchedByMonthTheGoodsAreThoseOfTheFilesMonth)
{
    SetSpecialParameter("DEKONT", "VESK_ITHALAT", "1");
    Sql(R"(INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, EXPORTREFNO) VALUES
             (0, '2', 'F2', 'C2', '2025-03-15', 6, 'IT-1'), (0, '2', 'F3', 'C3', '2025-02-15', 6, 'IT-1');
           INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA, STHAR_GCKOD, STHAR_GCMIK, STHAR_NF,
                                 STHAR_TARIH, SUBE_KODU)
           VALUES ('S1', 'F2', '2', 'C2', 'G', 4, 25, '2025-03-15', 0), ('S2', 'F3', '2', 'C3', 'G', 10, 30,
                   '2025-02-15', 0))");
    ASSERT_EQ(Run().size(), 1u);
    EXPECT_EQ(Sql("SELECT FISNO, STOK_KODU, STHAR_GCKOD, trim_scale(FIRMA_DOVTUT) FROM TBLSTHAR "
                  "WHERE STHAR_ACIKLAMA = 'DEGERLEME' ORDER BY INCKEYNO"),
              "IT-1|S1|G|15; IT-1|S1|G|15");
    EXPECT_EQ(DuzeltmeFisleriniIptalEt({2025, 3}).movements, 2);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLSTHAR WHERE STHAR_ACIKLAMA = 'DEGERLEME'"), "0");
}

// Shares that do not divide evenly still add up: 100 × 0,25 over 1, 1 and 1 gives 8,33, 8,33 and 8,34.
TEST_F(ImportClosingTest, TheMainLinesTakeWhatTheExpensesGaveToTheCent)
{
    Sql(R"(DELETE FROM TBLDEKOTRA WHERE EXEXPENSETYPE = 1 OR (EXEXPENSETYPE = 0 AND B_A = 'B');
           UPDATE TBLDEKOTRA SET TUTAR = 100 WHERE EXEXPENSETYPE = 2;
           INSERT INTO TBLDEKOTRA (SUBE_KODU, SERI_NO, TARIH, KOD, EXPORTREFNO, EXEXPENSETYPE, B_A, TUTAR)
           SELECT 0, 'IT', '2025-03-20', '153-01-002', 'IT-1/A', 0, 'B', 1 FROM generate_series(1, 3))");
    Run();
    EXPECT_EQ(Sql("SELECT string_agg(trim_scale(TUTAR)::text, ' ' ORDER BY SIRA), "
                  "SUM(CASE BA WHEN '1' THEN TUTAR ELSE -TUTAR END) FROM TBLTAVFIS"),
              "25 8.33 8.33 8.34|0");
}

TEST_F(ImportClosingTest, NothingIsRestatedWithinTheExpensesMonthOrWithoutMainLines)
{
    Sql("UPDATE TBLDEKOTRA SET TARIH = '2025-01-25' WHERE TARIH = '2025-03-20'");
    EXPECT_TRUE(Run(1).empty());
    Sql("UPDATE TBLDEKOTRA SET TARIH = '2025-03-20' WHERE TARIH = '2025-01-25'");
    Sql("DELETE FROM TBLDEKOTRA WHERE EXEXPENSETYPE = 0 AND B_A = 'B'");
    EXPECT_TRUE(Run().empty());
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLTAVFIS"), "0");
}

// Worked out by hand on an index of many places, kept at five: March's 2.711,34219 over January's 2.563,98765 is
// 1,05747, over February's 2.601,5 it is 1,04222. File IT-7/B closes $26 of the $65 of its expenses that count:
// $50 of first-kind expenses filed under IT-7 (one after the closing's day does not count) and $15 of others filed
// under IT-7/B (one filed under IT-7 does not count, March's counts with nothing to restate). So 1.234,56 × 0,05747
// and 789,01 × 0,04222 in the share 26 / 65 give 28,38 and 13,32; 333,33 × 0,04222 gives 14,07. The main lines of
// 1.000, 2.000 and 333,33 take 4,22, 8,44 and 1,41 of it, and 12,51, 25,02 and 4,17 of the first; 153-01-001's
// shares go to the invoice's items by their values of 205, 99,99 and 7,07. In April the index falls to 2.700,1, a
// factor of 0,99585: March's expense of 500 on file IT-8 gives back 2,075, 2,08, and the stock goes out.
TEST_F(ImportClosingTest, WorkedOutByHandOnAnAwkwardFile)
{
    Sql(R"(DELETE FROM TBLDEKOTRA; DELETE FROM TBLSTHAR; DELETE FROM TBLFATUIRS; DELETE FROM DOVIZ WHERE SIRA = 1;
           INSERT INTO DOVIZ (SIRA, TARIH, DOV_ALIS, DOV_SATIS) VALUES (1, '2025-01-31', 2563.98765, 0),
             (1, '2025-02-28', 2601.5, 0), (1, '2025-03-31', 2711.34219, 0), (1, '2025-04-30', 2700.1, 0);
           INSERT INTO TBLDEKOTRA (SUBE_KODU, SERI_NO, TARIH, KOD, EXPORTREFNO, EXEXPENSETYPE, B_A, TUTAR, DOVTUT) VALUES
             (0, 'IT', '2025-01-15', '159-01-001', 'IT-7', 1, 'B', 1234.56, 30),
             (0, 'IT', '2025-02-10', '159-01-001', 'IT-7', 1, 'B', 789.01, 20),
             (0, 'IT', '2025-03-25', '159-01-001', 'IT-7', 1, 'B', 5000, 100),
             (0, 'MS', '2025-02-20', '159-01-001', 'IT-7/B', 2, 'B', 333.33, 10),
             (0, 'MS', '2025-02-20', '159-01-001', 'IT-7', 3, 'B', 999, 1000),
             (0, 'MS', '2025-03-05', '159-01-001', 'IT-7/B', 2, 'B', 50, 5),
             (0, 'IT', '2025-03-20', '153-01-001', 'IT-7/B', 0, 'B', 1000, 0),
             (0, 'IT', '2025-03-20', '153-01-002', 'IT-7/B', 0, 'B', 2000, 0),
             (0, 'IT', '2025-03-20', '153-01-002', 'IT-7/B', 0, 'B', 333.33, 0),
             (0, 'IT', '2025-03-20', '159-01-001', 'IT-7/B', 0, 'A', 1300, 26),
             (0, 'MS', '2025-03-12', '159-01-001', 'IT-8', 2, 'B', 500, 0),
             (0, 'IT', '2025-04-10', '153-01-001', 'IT-8', 0, 'B', 1000, 0),
             (0, 'IT', '2025-04-10', '159-01-001', 'IT-8', 0, 'A', 1500, 0);
           INSERT INTO TBLSTSABIT (STOK_KODU, TAV_DETAYKODU) VALUES ('S3', 'D1');
           INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, EXPORTREFNO) VALUES
             (0, '2', 'F7', 'C1', '2025-03-10', 6, 'IT-7/B'), (0, '2', 'F8', 'C1', '2025-04-05', 6, 'IT-8');
           INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA, STHAR_GCKOD, STHAR_GCMIK, STHAR_NF,
                                 STHAR_TARIH, SUBE_KODU)
           VALUES ('S1', 'F7', '2', 'C1', 'G', 10, 20.5, '2025-03-10', 0), ('S2', 'F7', '2', 'C1', 'G', 3, 33.33,
                   '2025-03-10', 0), ('S3', 'F7', '2', 'C1', 'G', 7, 1.01, '2025-03-10', 0),
                  ('S1', 'F8', '2', 'C1', 'G', 1, 10, '2025-04-05', 0))");
    ASSERT_EQ(Run().size(), 1u);
    EXPECT_EQ(Sql("SELECT string_agg(HES_KOD || ' ' || BA || ' ' || trim_scale(TUTAR), '; ' ORDER BY SIRA) "
                  "FROM TBLTAVFIS"),
              "159-99-001 2 14.07; 153-99-001 1 4.22; 153-99-001 1 8.44; 153-99-001 1 1.41; 159-99-001 2 28.38; "
              "159-99-001 2 13.32; 153-99-001 1 12.51; 153-99-001 1 25.02; 153-99-001 1 4.17");
    EXPECT_EQ(Sql("SELECT string_agg(STOK_KODU || ' ' || STHAR_GCKOD || ' ' || trim_scale(FIRMA_DOVTUT), '; ' "
                  "ORDER BY INCKEYNO) FROM TBLSTHAR WHERE STHAR_ACIKLAMA = 'DEGERLEME'"),
              "S1 G 2.77; S2 G 1.35; S3 G 0.1; S1 G 8.22; S2 G 4.01; S3 G 0.28");
    ASSERT_EQ(Run(4).size(), 1u);
    EXPECT_EQ(Sql("SELECT string_agg(HES_KOD || ' ' || BA || ' ' || trim_scale(TUTAR), '; ' ORDER BY SIRA) "
                  "FROM TBLTAVFIS WHERE AY_KODU = 4"),
              "159-99-001 1 2.08; 153-99-001 2 2.08");
    EXPECT_EQ(Sql("SELECT STOK_KODU, STHAR_GCKOD, trim_scale(FIRMA_DOVTUT) FROM TBLSTHAR "
                  "WHERE STHAR_ACIKLAMA = 'DEGERLEME' AND FISNO = 'IT-8'"),
              "S1|C|2.08");
}

} // namespace
} // namespace tavelmor
