#include "core/db/sql.h"
#include "ledger/valuation/inflation_adjustment.h"
#include "support/ledger_fixture.h"
#include "support/other_station.h"

namespace tavelmor {
namespace {

class InflationAdjustmentTest : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        // The index rises by a fifth in March; the interest rate of the term lines is 3 a month.
        Configure(R"(
            UPDATE TBLPARAM SET DOVIZ_TAKIBI = 'E', FIRMA_DOV_TIPI = 1;
            INSERT INTO kovrel.KUR VALUES (1, 'Dolar', 1), (2, 'Faiz', 1);
            INSERT INTO DOVIZ (SIRA, TARIH, DOV_ALIS, DOV_SATIS) VALUES
              (1, '2025-02-28', 100, 100), (1, '2025-03-31', 120, 120), (2, '2025-03-31', 3, 3);
            UPDATE TBLTAVAPRM SET DOVIZLI_TAVELMOR = 'I', ENF_DUZ_HESKOD_BORC = '689-01-001',
                                  ENF_DUZ_HESKOD_ALACAK = '679-01-001', ORANDOVTIP = 2, AYLIKYILLIK = 'A';
            UPDATE TBLMUPLAN SET YEDEK5 = 'E' WHERE HESAP_KODU IN ('100-01-001', '153-01-001');
            UPDATE TBLMUPLAN SET YEDEK6 = 'E' WHERE HESAP_KODU = '100-01-001';
            INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO) VALUES
              (2025, 2, '000000000000001'), (2025, 3, '000000000000001');
            INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, FIRMADOVTIP, FIRMADOVTUT, YEDEK5)
            VALUES (2025, 2, '000000000000001', 1, '153-01-001', '2025-02-10', '1', 1, 50, NULL),
                   (2025, 2, '000000000000001', 2, '100-01-001', '2025-02-10', '2', 1, 50, NULL),
                   (2025, 3, '000000000000001', 1, '153-01-001', '2025-03-10', '1', 1, 103, 30),
                   (2025, 3, '000000000000001', 2, '320-01-001', '2025-03-10', '2', 1, 103, NULL))");
    }

    static InflationAdjustment Run(QChar letter = u'I')
    {
        return {.letter = letter, .year = 2025, .startMonth = 1, .endMonth = 3, .date = {2025, 3, 31}};
    }

    /// Letter "E" month by month, January to March, on books of their own: an opening voucher in January and a
    /// voucher in February holding `lines`, and an index that rises by a tenth a month from December's 100.
    /// A voucher of two lines: the amount to the first account's debit and the second's credit, on one date.
    struct Entry {
        int year;
        int month;
        const char* voucher;
        const char* debit;
        const char* credit;
        const char* date;
        int amount;
    };

    static QString LinesOf(std::initializer_list<Entry> entries)
    {
        QStringList lines;
        for (const Entry& entry : entries) {
            for (const auto& [row, account, side] : {std::tuple(1, entry.debit, "1"), std::tuple(2, entry.credit, "2")})
                lines << QString("(%1, %2, '%3', %4, '%5', '%6', '%7', %8)")
                             .arg(entry.year)
                             .arg(entry.month)
                             .arg(entry.voucher)
                             .arg(row)
                             .arg(account, entry.date, side)
                             .arg(entry.amount);
        }
        return lines.join(", ");
    }

    /// Books of their own, kept in currency with the index's rates at 0, over the fixture's settings: `settings` more,
    /// the index's `rates` (sequence, date, rate), the `vouchers` (year, month, number, kind) and their `entries`.
    void OwnBooks(const QString& settings, const QString& rates, const QString& vouchers,
                  std::initializer_list<Entry> entries)
    {
        const QString lines = LinesOf(entries);
        Sql(QString(R"(DELETE FROM TBLTAVFIS; DELETE FROM TBLTAVMAS; DELETE FROM DOVIZ;
               UPDATE TBLTAVAPRM SET DOVIZLI_TAVELMOR = 'E', ORANDOVTIP = 0%1;
               INSERT INTO DOVIZ (SIRA, TARIH, DOV_ALIS, DOV_SATIS) SELECT S, T, R, R FROM (VALUES %2) D(S, T, R);
               INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP) VALUES %3;
               INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR) VALUES %4)")
                .arg(settings.isEmpty() ? QString() : ", " + settings, rates, vouchers, lines));
        Configure({});
    }

    /// An opening in August of the year before and one in January, then a movement in each month from January to
    /// March, for the passes over a part of a fiscal year.
    void MonthsOfAYear(const QString& settings, const QString& rates)
    {
        OwnBooks(settings, rates,
                 "(2024, 8, '000000000000001', 'A'), (2025, 1, '000000000000001', 'A'), "
                 "(2025, 1, '000000000000002', 'M'), (2025, 2, '000000000000001', 'M'), "
                 "(2025, 3, '000000000000001', 'M')",
                 {{2024, 8, "000000000000001", "153-01-001", "500-01-001", "2024-08-01", 4000},
                  {2025, 1, "000000000000001", "153-01-001", "500-01-001", "2025-01-01", 1000},
                  {2025, 1, "000000000000002", "153-01-001", "320-01-001", "2025-01-15", 70},
                  {2025, 2, "000000000000001", "153-01-001", "320-01-001", "2025-02-10", 100},
                  {2025, 3, "000000000000001", "153-01-001", "320-01-001", "2025-03-10", 500}});
    }

    void RunMonthByMonth(std::initializer_list<Entry> entries)
    {
        OwnBooks("YEDEK8 = 'E'",
                 "(1, DATE '2024-12-31', 100), (1, DATE '2025-01-31', 110), (1, DATE '2025-02-28', 121), "
                 "(1, DATE '2025-03-31', 133.1)",
                 "(2025, 1, '000000000000001', 'A'), (2025, 2, '000000000000001', 'M')", entries);
        InflationAdjustment run = Run(u'E');
        run.monthByMonth = true;
        EnflasyonDuzeltmesiYap(run);
    }

    /// The restating voucher's lines: account, side, amount and description.
    QString RestatedLines()
    {
        return Sql(R"(SELECT F.HES_KOD, F.BA, trim_scale(F.TUTAR), F.ACIKLAMA FROM TBLTAVMAS M
                      JOIN TBLTAVFIS F ON F.AY_KODU = M.AY_KODU AND F.FISNO = M.MAS_FISNO
                      WHERE M.YEDEK6 = 'X' ORDER BY F.SIRA)");
    }

    QString Written()
    {
        return Sql(R"(SELECT M.MAS_FISNO, M.MASACIK1, F.HES_KOD, F.BA, trim_scale(F.FIRMADOVTUT), F.ACIKLAMA
                      FROM TBLTAVMAS M JOIN TBLTAVFIS F ON F.YIL_KODU = M.YIL_KODU AND F.AY_KODU = M.AY_KODU
                                                       AND F.FISNO = M.MAS_FISNO
                      WHERE M.YEDEK6 = 'X' ORDER BY M.MAS_FISNO, F.SIRA)");
    }
};

TEST_F(InflationAdjustmentTest, RestatesTheCompanyCurrencyAndCancelsTheMonetaryAccountsOut)
{
    EXPECT_EQ(EnflasyonDuzeltmesiYap(Run()).size(), 3u);
    EXPECT_EQ(Written(),
              "000000000000002|TÜM HESAPLAR ÇEVRİM FARKI|100-01-001|2|10|ENFLASYONA GÖRE DÜZELTME; "
              "000000000000002|TÜM HESAPLAR ÇEVRİM FARKI|689-01-001|1|10| ENF. DÜZELTME; "
              "000000000000002|TÜM HESAPLAR ÇEVRİM FARKI|153-01-001|1|10|ENFLASYONA GÖRE DÜZELTME; "
              "000000000000002|TÜM HESAPLAR ÇEVRİM FARKI|679-01-001|2|10| ENF. DÜZELTME; "
              "000000000000003|PARASAL HESAPLAR ÇEVRİM FARKI|100-01-001|1|10|ENFLASYONA GÖRE DÜZELTME; "
              "000000000000003|PARASAL HESAPLAR ÇEVRİM FARKI|679-01-001|2|10| ENF. DÜZELTME; "
              // 103 due in 30 days at 3 a month holds 3 of interest.
              "000000000000004|VADELİ HESAPLAR ÇEVRİM FARKI(3)|153-01-001|2|3|ENFLASYONA GÖRE DÜZELTME VADE; "
              "000000000000004|VADELİ HESAPLAR ÇEVRİM FARKI(3)|689-01-001|1|3| ENF. DÜZELTME");
    // The same run again replaces its vouchers.
    EnflasyonDuzeltmesiYap(Run());
    EXPECT_EQ(Sql("SELECT COUNT(*), MIN(MAS_FISNO), MAX(MAS_FISNO) FROM TBLTAVMAS WHERE YEDEK6 = 'X'"),
              "3|000000000000002|000000000000004");
}

// A run whose adjustment account of one side is missing refuses, saying which to define, once a line needs it: the
// other side's lines come first, and the earlier run's vouchers stay.
TEST_F(InflationAdjustmentTest, AMissingAdjustmentAccountRefusesTheRunAndKeepsTheEarlierOne)
{
    EnflasyonDuzeltmesiYap(Run());
    const QString written = Written();
    Configure("UPDATE TBLTAVAPRM SET ENF_DUZ_HESKOD_ALACAK = NULL");
    EXPECT_EQ(Refusal([] { EnflasyonDuzeltmesiYap(Run()); }),
              "Muhasebe parametrelerinde alacak düzeltme hesabı (ENF_DUZ_HESKOD_ALACAK) tanımlı değil. Hesabı "
              "tanımlayıp işlemi yineleyin.");
    EXPECT_EQ(Written(), written);
}

// Two stations running one adjustment at once write it once: the second waits for the first, and then replaces its
// vouchers as a run again does.
TEST_F(InflationAdjustmentTest, TwoStationsRunningAtOnceWriteOneAdjustment)
{
    Transaction first;
    EnflasyonDuzeltmesiYap(Run());
    OtherStation second(database, [] { EnflasyonDuzeltmesiYap(Run()); });
    EXPECT_TRUE(second.Waited());
    first.Commit();
    EXPECT_EQ(second.Finish(), "");
    EXPECT_EQ(Sql("SELECT COUNT(*), MIN(MAS_FISNO), MAX(MAS_FISNO) FROM TBLTAVMAS WHERE YEDEK6 = 'X'"),
              "3|000000000000002|000000000000004");
    EXPECT_EQ(Sql("SELECT SUM(FIRMADOVTUT) FROM TBLTAVFIS WHERE FISNO <> '000000000000001'"), "66");
}

TEST_F(InflationAdjustmentTest, LetterBRestatesTheLocalAmountsAfterTheCompanyCurrencyOnes)
{
    Sql("UPDATE TBLTAVFIS SET TUTAR = FIRMADOVTUT * 30 WHERE YIL_KODU = 2025");
    EnflasyonDuzeltmesiYap(Run(u'B'));
    // The local pass leaves the monetary account out, and takes the term lines' interest at the same rate.
    EXPECT_EQ(Sql(R"(SELECT M.MASACIK1, F.HES_KOD, F.BA, trim_scale(F.TUTAR), F.ACIKLAMA2 FROM TBLTAVMAS M
                     JOIN TBLTAVFIS F ON F.AY_KODU = M.AY_KODU AND F.FISNO = M.MAS_FISNO
                     WHERE M.YEDEK6 = 'X' AND F.TUTAR <> 0 ORDER BY M.MAS_FISNO, F.SIRA)"),
              "PARASAL OLMAYAN HESAPLAR ÇEVRİM FARKI|153-01-001|1|300|153-01-001; "
              "PARASAL OLMAYAN HESAPLAR ÇEVRİM FARKI|679-01-001|2|300|153-01-001; "
              "VADELİ HESAPLAR ÇEVRİM FARKI(3)|153-01-001|2|90|153-01-001; "
              "VADELİ HESAPLAR ÇEVRİM FARKI(3)|689-01-001|1|90|153-01-001");
}

TEST_F(InflationAdjustmentTest, LetterNTakesTheInflationIndexAndThenTheExchangeDifferences)
{
    // The index of currency 3 rises by a tenth; the dollar's would give a fifth.
    Sql(R"(INSERT INTO kovrel.KUR VALUES (3, 'TÜFE', 1);
           INSERT INTO DOVIZ (SIRA, TARIH, DOV_ALIS, DOV_SATIS) VALUES (3, '2025-02-28', 200, 200),
                                                                        (3, '2025-03-31', 220, 220);
           UPDATE TBLTAVAPRM SET DOVIZLI_TAVELMOR = 'N', ENFTAVDOVTIP = 3, ORANDOVTIP = 0,
                                 CEVRIM_GELIR = '679-01-001', CEVRIM_GIDER = '689-01-001';
           UPDATE TBLTAVFIS SET TUTAR = FIRMADOVTUT * 30 WHERE YIL_KODU = 2025)");
    Configure({});
    InflationAdjustment run = Run(u'N');
    run.exchange = ExchangeValuation{.year = 2025, .month = 3, .rate = 25, .date = {2025, 3, 31}};
    EXPECT_EQ(EnflasyonDuzeltmesiYap(run).size(), 2u);
    // 1.500 by a tenth on the non-monetary account; the monetary 100-01-001 owes 1.500 liras, 60 dollars at 25, but
    // is booked at 50: 10 dollars more owed, a loss.
    EXPECT_EQ(Written(),
              "000000000000002|PARASAL OLMAYAN HESAPLAR ÇEVRİM FARKI|153-01-001|1|0|ENFLASYONA GÖRE DÜZELTME; "
              "000000000000002|PARASAL OLMAYAN HESAPLAR ÇEVRİM FARKI|679-01-001|2|0|153-01-001 ENF. DÜZELTME; "
              "000000000000003|DÖVİZ ÇEVRİM FARKI|100-01-001|2|10|DÖVİZ ÇEVRİM FARKI; "
              "000000000000003|DÖVİZ ÇEVRİM FARKI|689-01-001|1|10|DÖVİZ ÇEVRİM FARKI");
    EXPECT_EQ(Sql("SELECT trim_scale(SUM(TUTAR)), MIN(ENTEGREFKEY) FROM TBLTAVFIS WHERE ENTEGREFKEY LIKE '12%'"),
              "300|122025030100000ENFLASYONDUZELTME");
}

TEST_F(InflationAdjustmentTest, MonthByMonthRestatesEachMonthUpToTheLast)
{
    RunMonthByMonth({{2025, 1, "000000000000001", "153-01-001", "500-01-001", "2025-01-01", 1000},
                     {2025, 2, "000000000000001", "153-01-001", "320-01-001", "2025-02-10", 100}});
    // The opening balance from December on, January's movements (none) from January, February's from February.
    EXPECT_EQ(Sql(R"(SELECT M.MASACIK1, F.HES_KOD, F.BA, trim_scale(F.TUTAR), F.ACIKLAMA FROM TBLTAVMAS M
                     JOIN TBLTAVFIS F ON F.AY_KODU = M.AY_KODU AND F.FISNO = M.MAS_FISNO
                     WHERE M.YEDEK6 = 'X' ORDER BY F.SIRA)"),
              "PARASAL OLMAYAN HESAPLAR ÇEVRİM FARKI (12/2024)|153-01-001|1|331|ENFLASYONA GÖRE DÜZELTME (12/2024); "
              "PARASAL OLMAYAN HESAPLAR ÇEVRİM FARKI (12/2024)|679-01-001|2|331|153-01-001 ENF. DÜZELTME (12/2024); "
              "PARASAL OLMAYAN HESAPLAR ÇEVRİM FARKI (12/2024)|153-01-001|1|10|ENFLASYONA GÖRE DÜZELTME (2/2025); "
              "PARASAL OLMAYAN HESAPLAR ÇEVRİM FARKI (12/2024)|679-01-001|2|10|153-01-001 ENF. DÜZELTME (2/2025)");
}

// A caller's transaction that changed February's purchase and took back January's opening has both restated as they
// stand in it: the balances that the run reads hold its lines.
TEST_F(InflationAdjustmentTest, MonthByMonthInACallersTransactionRestatesItsLines)
{
    RunMonthByMonth({{2025, 1, "000000000000001", "153-01-001", "500-01-001", "2025-01-01", 1000},
                     {2025, 2, "000000000000001", "153-01-001", "320-01-001", "2025-02-10", 100}});
    Transaction caller;
    Execute("UPDATE TBLTAVFIS SET TUTAR = 200 WHERE AY_KODU = 2");
    Execute("DELETE FROM TBLTAVFIS WHERE AY_KODU = 1");
    InflationAdjustment run = Run(u'E');
    run.monthByMonth = true;
    EnflasyonDuzeltmesiYap(run);
    QStringList lines;
    for (const DbRow& row : Select(R"(SELECT F.HES_KOD, F.BA, trim_scale(F.TUTAR) AS TUTAR FROM TBLTAVMAS M
                                      JOIN TBLTAVFIS F ON F.AY_KODU = M.AY_KODU AND F.FISNO = M.MAS_FISNO
                                      WHERE M.YEDEK6 = 'X' ORDER BY F.SIRA)"))
        lines << row["HES_KOD"].AsString() + "|" + row["BA"].AsString() + "|" + row["TUTAR"].AsString();
    EXPECT_EQ(lines.join("; "), "153-01-001|1|20; 679-01-001|2|20");
}

TEST_F(InflationAdjustmentTest, MonthByMonthLeavesAnAccountWhoseBalanceIsGoneByTheLastMonth)
{
    // The goods of the opening balance are sold in February to a supplier's credit: their account has moved in two
    // months and holds nothing at the end of March, and only the supplier's February movement is restated.
    Sql("UPDATE TBLMUPLAN SET YEDEK5 = 'E' WHERE HESAP_KODU = '320-01-001'");
    RunMonthByMonth({{2025, 1, "000000000000001", "153-01-001", "500-01-001", "2025-01-01", 1000},
                     {2025, 2, "000000000000001", "320-01-001", "153-01-001", "2025-02-10", 1000}});
    EXPECT_EQ(RestatedLines(), "320-01-001|1|100|ENFLASYONA GÖRE DÜZELTME (2/2025); "
                               "679-01-001|2|100|320-01-001 ENF. DÜZELTME (2/2025)");
}

TEST_F(InflationAdjustmentTest, MonthByMonthFromALaterMonthRestatesTheYearUpToItFirst)
{
    // April to June of a fiscal year that begins in January: what the year holds at the end of April, February's and
    // April's movements, from April's index; May's movements from May's; June's stay as they are.
    Sql(R"(DELETE FROM TBLTAVFIS; DELETE FROM TBLTAVMAS; DELETE FROM DOVIZ;
           UPDATE TBLTAVAPRM SET DOVIZLI_TAVELMOR = 'E', YEDEK8 = 'E', ORANDOVTIP = 0;
           INSERT INTO DOVIZ (SIRA, TARIH, DOV_ALIS, DOV_SATIS) VALUES
             (1, '2025-04-30', 100, 100), (1, '2025-05-31', 125, 125), (1, '2025-06-30', 150, 150);
           INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP) VALUES (2025, 2, '000000000000001', 'M'),
             (2025, 4, '000000000000001', 'M'), (2025, 5, '000000000000001', 'M'), (2025, 6, '000000000000001', 'M');
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR)
           SELECT Y, A, '000000000000001', S, H, make_date(Y, A, 10), B, T FROM (VALUES
             (2025, 2, 1, '153-01-001', '1', 1000), (2025, 2, 2, '500-01-001', '2', 1000),
             (2025, 4, 1, '153-01-001', '1', 200), (2025, 4, 2, '320-01-001', '2', 200),
             (2025, 5, 1, '153-01-001', '1', 100), (2025, 5, 2, '320-01-001', '2', 100),
             (2025, 6, 1, '153-01-001', '1', 50), (2025, 6, 2, '320-01-001', '2', 50)) L(Y, A, S, H, B, T))");
    Configure({});
    EnflasyonDuzeltmesiYap(
        {.letter = u'E', .year = 2025, .startMonth = 4, .endMonth = 6, .date = {2025, 6, 30}, .monthByMonth = true});
    EXPECT_EQ(RestatedLines(),
              "153-01-001|1|600|ENFLASYONA GÖRE DÜZELTME (4/2025); 679-01-001|2|600|153-01-001 ENF. DÜZELTME (4/2025); "
              "153-01-001|1|20|ENFLASYONA GÖRE DÜZELTME (5/2025); 679-01-001|2|20|153-01-001 ENF. DÜZELTME (5/2025)");
}

TEST_F(InflationAdjustmentTest, MonthByMonthAcrossTheYearEndReadsEachMonthInItsOwnYear)
{
    // The fiscal year begins in October: October to February runs from 2024 into 2025. The November of 2025 belongs
    // to the next fiscal year. October's movement is due in 30 days, at 3 a month.
    Sql(R"(DELETE FROM TBLTAVFIS; DELETE FROM TBLTAVMAS; DELETE FROM DOVIZ;
           UPDATE TBLTAVAPRM SET DOVIZLI_TAVELMOR = 'E', YEDEK8 = 'E', BASAY = 10;
           INSERT INTO DOVIZ (SIRA, TARIH, DOV_ALIS, DOV_SATIS) VALUES (1, '2024-09-30', 100, 100),
             (1, '2024-10-31', 125, 125), (1, '2024-11-30', 250, 250), (1, '2024-12-31', 400, 400),
             (1, '2025-01-31', 400, 400), (1, '2025-02-28', 500, 500), (2, '2025-02-28', 3, 3);
           INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP) VALUES
             (2024, 10, '000000000000001', 'A'), (2024, 10, '000000000000002', 'M'), (2024, 11, '000000000000001', 'M'),
             (2025, 1, '000000000000001', 'M'), (2025, 2, '000000000000001', 'M'), (2025, 11, '000000000000001', 'M');
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, YEDEK5) VALUES
             (2024, 10, '000000000000001', 1, '153-01-001', '2024-10-01', '1', 1000, NULL),
             (2024, 10, '000000000000001', 2, '500-01-001', '2024-10-01', '2', 1000, NULL),
             (2024, 10, '000000000000002', 1, '153-01-001', '2024-10-15', '1', 103, 30),
             (2024, 10, '000000000000002', 2, '320-01-001', '2024-10-15', '2', 103, NULL),
             (2024, 11, '000000000000001', 1, '153-01-001', '2024-11-15', '1', 100, NULL),
             (2024, 11, '000000000000001', 2, '320-01-001', '2024-11-15', '2', 100, NULL),
             (2025, 1, '000000000000001', 1, '153-01-001', '2025-01-15', '1', 200, NULL),
             (2025, 1, '000000000000001', 2, '320-01-001', '2025-01-15', '2', 200, NULL),
             (2025, 2, '000000000000001', 1, '153-01-001', '2025-02-15', '1', 300, NULL),
             (2025, 2, '000000000000001', 2, '320-01-001', '2025-02-15', '2', 300, NULL),
             (2025, 11, '000000000000001', 1, '153-01-001', '2025-11-15', '1', 7000, NULL),
             (2025, 11, '000000000000001', 2, '320-01-001', '2025-11-15', '2', 7000, NULL))");
    Configure({});
    Session().LogSystemActive = true;
    EnflasyonDuzeltmesiYap(
        {.letter = u'E', .year = 2025, .startMonth = 10, .endMonth = 2, .date = {2025, 2, 28}, .monthByMonth = true});
    // Up to February's 500: the opening balance from September's 100, October's movements from 125 (and the
    // interest of the term line once), November's from 250, December's none, January's from 400; February's own
    // stay as they are.
    EXPECT_EQ(Sql(R"(SELECT M.YIL_KODU, M.AY_KODU, M.MASACIK1, F.BA, trim_scale(F.TUTAR), F.ACIKLAMA
                     FROM TBLTAVMAS M JOIN TBLTAVFIS F ON F.YIL_KODU = M.YIL_KODU AND F.AY_KODU = M.AY_KODU
                                                      AND F.FISNO = M.MAS_FISNO
                     WHERE M.YEDEK6 = 'X' AND F.HES_KOD = '153-01-001' ORDER BY M.MAS_FISNO, F.SIRA)"),
              "2025|2|PARASAL OLMAYAN HESAPLAR ÇEVRİM FARKI (9/2024)|1|4000|ENFLASYONA GÖRE DÜZELTME (9/2024); "
              "2025|2|PARASAL OLMAYAN HESAPLAR ÇEVRİM FARKI (9/2024)|1|309|ENFLASYONA GÖRE DÜZELTME (10/2024); "
              "2025|2|VADELİ HESAPLAR ÇEVRİM FARKI(3)|2|3|ENFLASYONA GÖRE DÜZELTME VADE; "
              "2025|2|PARASAL OLMAYAN HESAPLAR ÇEVRİM FARKI (11/2024)|1|100|ENFLASYONA GÖRE DÜZELTME (11/2024); "
              "2025|2|PARASAL OLMAYAN HESAPLAR ÇEVRİM FARKI (1/2025)|1|50|ENFLASYONA GÖRE DÜZELTME (1/2025)");
    // Each of the five passes says so in the log.
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM KOVRELLOG WHERE YENIKAYIT LIKE '%İşlem başladı. Ay: 10 - 02]%'"), "5");
}

TEST_F(InflationAdjustmentTest, OnePassAcrossTheYearEndReadsTheFirstMonthsInTheYearBefore)
{
    // The fiscal year begins in January, and the period runs from October of 2024 to February of 2025: February's
    // pass restates October to January, not the November of 2025 that follows the period.
    OwnBooks("BASAY = 1", "(1, DATE '2025-01-31', 400), (1, DATE '2025-02-28', 500)",
             "(2024, 10, '000000000000001', 'M'), (2025, 1, '000000000000001', 'M'), "
             "(2025, 11, '000000000000001', 'M')",
             {{2024, 10, "000000000000001", "153-01-001", "320-01-001", "2024-10-15", 100},
              {2025, 1, "000000000000001", "153-01-001", "320-01-001", "2025-01-15", 200},
              {2025, 11, "000000000000001", "153-01-001", "320-01-001", "2025-11-15", 7000}});
    EnflasyonDuzeltmesiYap({.letter = u'E', .year = 2025, .startMonth = 10, .endMonth = 2, .date = {2025, 2, 28}});
    // 300 by January's 400 to February's 500.
    EXPECT_EQ(RestatedLines(), "153-01-001|1|75|ENFLASYONA GÖRE DÜZELTME; 679-01-001|2|75|153-01-001 ENF. DÜZELTME");
}

TEST_F(InflationAdjustmentTest, WhereBranchesKeepTheirBooksTheHeadOfficeValuesItsOwnBranchAlone)
{
    // Branch 1 has bought 500 of stock in February, and 206 on a term of 30 days in March against 200 in the company
    // currency: the head office's views show its lines too.
    Configure(R"(UPDATE TBLTAVAPRM SET YEDEK4 = 'E', CEVRIM_GELIR = '679-01-001', CEVRIM_GIDER = '689-01-001';
                 INSERT INTO TBLSUBELER (SUBE_KODU, ISLETME_KODU, UNVAN) VALUES (1, 1, 'Şube');
                 INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, SUBE_KODU) VALUES
                   (2025, 2, '000000000000002', 1), (2025, 3, '000000000000002', 1);
                 INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, FIRMADOVTIP, FIRMADOVTUT,
                                        TUTAR, YEDEK5, SUBE_KODU)
                 VALUES (2025, 2, '000000000000002', 1, '153-01-001', '2025-02-10', '1', 1, 500, 15000, NULL, 1),
                        (2025, 2, '000000000000002', 2, '100-01-001', '2025-02-10', '2', 1, 500, 15000, NULL, 1),
                        (2025, 3, '000000000000002', 1, '153-01-001', '2025-03-10', '1', 1, 206, 0, 30, 1),
                        (2025, 3, '000000000000002', 2, '320-01-001', '2025-03-10', '2', 1, 200, 0, NULL, 1);
                 UPDATE TBLTAVFIS SET TUTAR = FIRMADOVTUT * 30 WHERE SUBE_KODU = 0)");
    ASSERT_EQ(Sql("SELECT COUNT(*) FROM TAVFIS WHERE SUBE_KODU = 1"), "4");

    // The inflation run restates and discounts the head office's lines alone.
    EnflasyonDuzeltmesiYap(Run());
    EXPECT_EQ(Written(),
              "000000000000003|TÜM HESAPLAR ÇEVRİM FARKI|100-01-001|2|10|ENFLASYONA GÖRE DÜZELTME; "
              "000000000000003|TÜM HESAPLAR ÇEVRİM FARKI|689-01-001|1|10| ENF. DÜZELTME; "
              "000000000000003|TÜM HESAPLAR ÇEVRİM FARKI|153-01-001|1|10|ENFLASYONA GÖRE DÜZELTME; "
              "000000000000003|TÜM HESAPLAR ÇEVRİM FARKI|679-01-001|2|10| ENF. DÜZELTME; "
              "000000000000004|PARASAL HESAPLAR ÇEVRİM FARKI|100-01-001|1|10|ENFLASYONA GÖRE DÜZELTME; "
              "000000000000004|PARASAL HESAPLAR ÇEVRİM FARKI|679-01-001|2|10| ENF. DÜZELTME; "
              "000000000000005|VADELİ HESAPLAR ÇEVRİM FARKI(3)|153-01-001|2|3|ENFLASYONA GÖRE DÜZELTME VADE; "
              "000000000000005|VADELİ HESAPLAR ÇEVRİM FARKI(3)|689-01-001|1|3| ENF. DÜZELTME");

    // The exchange run values the head office's 1.500 liras against its 50 dollars, and leaves the branch's voucher
    // out of balance to the branch.
    Sql("DELETE FROM TBLTAVMAS WHERE YEDEK6 = 'X'");
    DovizCevrimFarkiYaz({.year = 2025, .month = 3, .rate = 25, .date = {2025, 3, 31}});
    EXPECT_EQ(Written(), "000000000000003|DÖVİZ ÇEVRİM FARKI|100-01-001|2|10|DÖVİZ ÇEVRİM FARKI; "
                         "000000000000003|DÖVİZ ÇEVRİM FARKI|689-01-001|1|10|DÖVİZ ÇEVRİM FARKI");
}

TEST_F(InflationAdjustmentTest, APeriodOfTheOpeningMonthAloneRestatesWhatTheYearOpenedWith)
{
    OwnBooks({}, "(1, DATE '2024-12-31', 100), (1, DATE '2025-01-31', 110)",
             "(2025, 1, '000000000000001', 'A'), (2025, 1, '000000000000002', 'M'), (2025, 2, '000000000000001', 'M')",
             {{2025, 1, "000000000000001", "153-01-001", "500-01-001", "2025-01-01", 1000},
              {2025, 1, "000000000000002", "153-01-001", "320-01-001", "2025-01-15", 70},
              {2025, 2, "000000000000001", "153-01-001", "320-01-001", "2025-02-10", 100}});
    // January alone: the opening voucher's 1.000 by December's index to January's, and neither January's nor
    // February's movements.
    EnflasyonDuzeltmesiYap({.letter = u'E', .year = 2025, .startMonth = 1, .endMonth = 1, .date = {2025, 1, 31}});
    EXPECT_EQ(RestatedLines(), "153-01-001|1|100|ENFLASYONA GÖRE DÜZELTME; 679-01-001|2|100|153-01-001 ENF. DÜZELTME");
}

TEST_F(InflationAdjustmentTest, APeriodOfOneLaterMonthRestatesTheFiscalYearsBalanceBeforeIt)
{
    // The opening's 1.000 and January's 70 are restated into February's money; February's own 100 is February's
    // money already, and March's 500 lies after the period.
    const QString rates = "(1, DATE '2025-01-31', 100), (1, DATE '2025-02-28', 110)";
    MonthsOfAYear("BASAY = 1", rates);
    EnflasyonDuzeltmesiYap({.letter = u'E', .year = 2025, .startMonth = 2, .endMonth = 2, .date = {2025, 2, 28}});
    EXPECT_EQ(RestatedLines(), "153-01-001|1|107|ENFLASYONA GÖRE DÜZELTME; 679-01-001|2|107|153-01-001 ENF. DÜZELTME");

    // In a fiscal year from August, February alone takes the year's months from August of the year before.
    MonthsOfAYear("BASAY = 8", rates);
    EnflasyonDuzeltmesiYap({.letter = u'E', .year = 2025, .startMonth = 2, .endMonth = 2, .date = {2025, 2, 28}});
    EXPECT_EQ(RestatedLines(), "153-01-001|1|507|ENFLASYONA GÖRE DÜZELTME; 679-01-001|2|507|153-01-001 ENF. DÜZELTME");
}

TEST_F(InflationAdjustmentTest, OnePassRestatesThePeriodsMonthsBeforeItsLast)
{
    // One pass to March restates by March's index what the period holds before March: the months from its first, or
    // from its first of the year before where it begins there. A period of March alone takes the fiscal year's months
    // before March; the months before the period's first are those of runs of their own.
    const QString rates = "(1, DATE '2025-02-28', 100), (1, DATE '2025-03-31', 110)";
    const struct {
        int basay;
        int startMonth;
        int restated;
    } cases[] = {
        // A year from January: the opening's 1.000, January's 70 and February's 100; from February, February's alone.
        {1, 1, 117},
        {1, 2, 10},
        {1, 3, 117},
        // A year from August: from August, its 4.000 of the year before too; from October, October to February.
        {8, 8, 517},
        {8, 10, 117},
        {8, 1, 117},
        {8, 2, 10},
        {8, 3, 517}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("BASAY %1, from month %2").arg(c.basay).arg(c.startMonth).toStdString());
        MonthsOfAYear(QString("BASAY = %1").arg(c.basay), rates);
        EnflasyonDuzeltmesiYap(
            {.letter = u'E', .year = 2025, .startMonth = c.startMonth, .endMonth = 3, .date = {2025, 3, 31}});
        EXPECT_EQ(RestatedLines(), QString("153-01-001|1|%1|ENFLASYONA GÖRE DÜZELTME; "
                                           "679-01-001|2|%1|153-01-001 ENF. DÜZELTME")
                                       .arg(c.restated));
    }
}

} // namespace
} // namespace tavelmor
