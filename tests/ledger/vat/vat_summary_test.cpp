#include "ledger/vat/vat_summary.h"

#include "core/db/sql.h"
#include "core/session/core_thread.h"
#include "platform/errors.h"
#include "reporting/result/report_writer.h"
#include "support/company_fixture.h"
#include "support/printers.h"
#include "support/workbook_text.h"

namespace tavelmor {
namespace {

class VatSummary : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Books().AddBranch(testCompany, {.code = 1});
        Sql(R"(INSERT INTO TBLCASABIT (CARI_KOD) VALUES ('120-01'), ('320-01');
               INSERT INTO TBLCASABITEK (CARI_KOD) VALUES ('120-01'), ('320-01');
               INSERT INTO TBLKDVICMALPRM (ISLETME_KODU, MODULTIPI) VALUES (session_unit(), 'D'), (session_unit(), 'K'))");
        options.from = {2025, 1, 1};
        options.to = {2025, 12, 31};
    }

    /// A document of one stock line; side 1 sales, 2 purchases. Returns the line's key.
    /// A sales document moves goods out, a purchase document in, whether invoice or return.
    QString Invoice(int branch, char side, const QString& number, int type, int rate, int amount,
                    const QString& project = "NULL", int subTotal = 0)
    {
        const QString account = side == '1' ? "120-01" : "320-01";
        return Sql(QString(R"(INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, KDV,
                                                     FAT_ALTM1, PROJE_KODU)
                              VALUES (%1, '%2', '%3', '%4', '2025-02-01', %5, 1, %8, %7);
                              INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA, STHAR_GCKOD,
                                                    STHAR_BGTIP, STHAR_HTUR, STHAR_GCMIK, STHAR_BF, STHAR_NF,
                                                    STHAR_KDV, STHAR_MALFISK, SUBE_KODU)
                              VALUES ('M', '%3', '%2', '%4', '%9', 'F', 'H', 1, %6, %6, %10, 1, %1)
                              RETURNING INCKEYNO)")
                       .arg(branch)
                       .arg(side)
                       .arg(number, account)
                       .arg(type)
                       .arg(amount)
                       .arg(project)
                       .arg(subTotal)
                       .arg(side == '1' ? "C" : "G")
                       .arg(rate));
    }

    /// The rows of a sheet, their empty cells left out.
    QString Run(int sheet = 1)
    {
        ReportWriter report;
        WriteVatSummary(options, report);
        QStringList rows;
        for (const QString& row : WrittenRowTexts(report.Book.Sheet(sheet))) {
            if (!row.startsWith("KDV Oranı") && !row.startsWith("Alışlar|") && row != "Alışlar")
                rows << row;
        }
        return rows.join("; ");
    }

    /// Receipt lines, each row of values in the order branch, date, series, number, line, side, amount, rate, VAT,
    /// kind (G for a base, K for a line of VAT) and counterparty.
    void Receipts(const QString& rows)
    {
        Sql("INSERT INTO TBLDEKOTRA (SUBE_KODU, TARIH, SERI_NO, DEKONT_NO, SIRA_NO, B_A, TUTAR, KDV_ORAN, YEDEK3, "
            "GENEL_KDV, BFORMCARI_KODU) VALUES " +
            rows);
    }

    /// Whether a sheet's rows, as Run gives them, hold each of the texts; a failure names every one missing.
    static testing::AssertionResult Holds(const QString& sheet, std::initializer_list<const char*> texts)
    {
        QStringList missing;
        for (const char* text : texts) {
            if (!sheet.contains(QString::fromUtf8(text)))
                missing << text;
        }
        if (missing.isEmpty())
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "missing: " << missing.join("\n         ").toStdString() << "\nin: " << sheet.toStdString();
    }

    /// With the documents listed, whether the summary reads summary and the documents' sheet holds each of
    /// documents; a failure tells both.
    testing::AssertionResult ListsWithDocuments(const QString& summary, std::initializer_list<const char*> documents)
    {
        options.documents = true;
        const QString written = Run();
        const testing::AssertionResult held = Holds(Run(2), documents);
        if (written == summary && held)
            return testing::AssertionSuccess();
        testing::AssertionResult failure = testing::AssertionFailure();
        if (written != summary)
            failure << "summary: " << written.toStdString() << "\nexpected: " << summary.toStdString() << "\n";
        if (!held)
            failure << held.message();
        return failure;
    }

    VatSummaryOptions options;
};

TEST_F(VatSummary, CumulatedBranchesAreOneGroupWithItsTotals)
{
    Invoice(0, '1', "S1", 1, 20, 1000);
    Invoice(1, '1', "S2", 2, 20, 500);
    Invoice(1, '2', "A1", 2, 10, 100);
    EXPECT_EQ(Run(), "Şube Kodu|0; % 20|1.000,00|200,00; Toplam|1.000,00|200,00; Fark|200,00; KDV Toplamları; "
                     "Alış KDV Toplamı|0,00; Satış KDV Toplamı|200,00; "
                     "Şube Kodu|1; % 10|100,00|10,00|% 20|500,00|100,00; Toplam|100,00|10,00|Toplam|500,00|100,00; "
                     "Fark|90,00; KDV Toplamları; Alış KDV Toplamı|10,00; Satış KDV Toplamı|100,00");
    options.cumulative = true;
    EXPECT_EQ(Run(), "% 10|100,00|10,00|% 20|1.500,00|300,00; Toplam|100,00|10,00|Toplam|1.500,00|300,00; "
                     "Fark|290,00; KDV Toplamları; Alış KDV Toplamı|10,00; Satış KDV Toplamı|300,00");
    // Broken down by project, each project is named, and no branch under it.
    options.byProject = true;
    options.documents = true;
    EXPECT_TRUE(Run().startsWith("Proje Kodu; % 10|100,00|10,00|% 20|1.500,00|300,00;")) << Run().toStdString();
    EXPECT_FALSE(Run(2).contains("Şube Kodu")) << Run(2).toStdString();
}

TEST_F(VatSummary, AQuarterWhoseRatesChangedListsEachRateAsMetWithItsTotalsAndDifferences)
{
    // The head office sold at the old rates of 8 and 18 % before they became 10 and 20 %, and at 1 %; it bought at
    // 18 and 20 %, and took back goods sold at 20 %. Branch 1 sold at 8 % and at a rate of 7,999 %.
    Invoice(0, '1', "S1", 1, 18, 1000);
    Invoice(0, '1', "S2", 1, 20, 2000);
    Invoice(0, '1', "S3", 1, 10, 500);
    Invoice(0, '1', "S4", 1, 1, 300);
    Invoice(0, '1', "S5", 1, 8, 100);
    Invoice(0, '2', "A1", 2, 20, 1500);
    Invoice(0, '2', "A2", 2, 18, 400);
    Invoice(0, '2', "I1", 4, 20, 250);
    Invoice(1, '1', "S6", 1, 8, 100);
    Invoice(1, '1', "S7", 1, 8, 100);
    Sql("UPDATE TBLSTHAR SET STHAR_KDV = 7.999 WHERE FISNO = 'S7'");
    // Purchases 400 / 72 and 1.500 / 300: 1.900 / 372. Sales 300 / 3, 100 / 8, 500 / 50, 1.000 / 180, 2.000 / 400:
    // 3.900 / 641, 269 more than the purchases. The returned sale 250 / 50, all of it more than the returned
    // purchases, which have none. Branch 1: 8 % twice, the second rounded for its cell, 200 / 15,999.
    EXPECT_EQ(Run(), "Şube Kodu|0; % 18|400,00|72,00|% 1|300,00|3,00|% 20|250,00|50,00; "
                     "% 20|1.500,00|300,00|% 8|100,00|8,00; % 10|500,00|50,00; % 18|1.000,00|180,00; "
                     "% 20|2.000,00|400,00; Toplam|1.900,00|372,00|Toplam|3.900,00|641,00|Toplam|250,00|50,00; "
                     "Fark|269,00|Fark|50,00; KDV Toplamları; Alış KDV Toplamı|372,00; Satış KDV Toplamı|641,00; "
                     "Şube Kodu|1; % 8|100,00|8,00; % 8|100,00|8,00; Toplam|200,00|16,00; Fark|16,00; "
                     "KDV Toplamları; Alış KDV Toplamı|0,00; Satış KDV Toplamı|16,00");
}

TEST_F(VatSummary, ABlockWithoutVatHasNoTotalsAndEqualVatNoDifference)
{
    // Purchases at 0 % only: no totals of their own, and the sales' 200 exceeds their 0. Each return side 30.
    Invoice(0, '2', "A1", 2, 0, 100);
    Invoice(0, '1', "S1", 1, 20, 1000);
    Invoice(0, '1', "S2", 4, 10, 300);
    Invoice(0, '2', "A2", 4, 10, 300);
    options.zeroRates = true;
    EXPECT_EQ(Run(), "Şube Kodu|0; % 0|100,00|0,00|% 20|1.000,00|200,00|% 10|300,00|30,00|% 10|300,00|30,00; "
                     "Toplam|1.000,00|200,00|Toplam|300,00|30,00|Toplam|300,00|30,00; Fark|200,00; "
                     "KDV Toplamları; Alış KDV Toplamı|0,00; Satış KDV Toplamı|200,00");
}

TEST_F(VatSummary, ListingTheZeroRateTakesADocumentWithoutVatThatIsItsSidesOnly)
{
    // The head office's only purchase is free of VAT beside its sale; branch 1's only document a payment without VAT.
    Invoice(0, '1', "S1", 1, 20, 1000);
    Invoice(0, '2', "A1", 2, 0, 100);
    Sql(R"(UPDATE TBLFATUIRS SET KDV = 0 WHERE FATIRS_NO = 'A1';
           INSERT INTO TBLKASA (KSMAS_KOD, TARIH, IO, SIRA, TIP, FISNO, TUTAR, KDV_ORAN, YEDEK5, BFORMCARIKODU, CARI_TAV,
                                SUBE_KODU)
           VALUES ('K', '2025-03-03', 'C', 1, 'F', 'KF1', 300, 0, 0, '320-01', 'T', 1))");
    EXPECT_TRUE(Run().startsWith("Şube Kodu|0; % 20|1.000,00|200,00; Toplam|1.000,00|200,00; Fark|200,00; "))
        << Run().toStdString();
    EXPECT_FALSE(Run().contains("Şube Kodu|1")) << Run().toStdString();
    options.zeroRates = true;
    EXPECT_TRUE(ListsWithDocuments(
        "Şube Kodu|0; % 0|100,00|0,00|% 20|1.000,00|200,00; Toplam|1.000,00|200,00; Fark|200,00; KDV Toplamları; "
        "Alış KDV Toplamı|0,00; Satış KDV Toplamı|200,00; Şube Kodu|1; % 0|300,00|0,00; KDV Toplamları; "
        "Alış KDV Toplamı|0,00; Satış KDV Toplamı|0,00",
        {"Fatura|A1|320-01|01.02.2025|Açık Fatura|   |100,00|0,00|0,00|Fatura satırları",
         "|KF1|320-01|03.03.2025|Kasa Fişi|300,00|0,00|0,00|"}));
}

TEST_F(VatSummary, AnInvoiceNumberThatTwoBranchesUseCountsOnceForEach)
{
    // Each branch numbers its own invoices, so two of them may bill one customer under one number.
    Invoice(0, '1', "S1", 1, 20, 1000);
    Invoice(1, '1', "S1", 1, 20, 100);
    Invoice(0, '2', "I1", 4, 10, 300);
    Invoice(1, '2', "I1", 4, 10, 30);
    options.cumulative = true;
    // Each invoice is a document of its own.
    EXPECT_TRUE(
        ListsWithDocuments("% 20|1.100,00|220,00|% 10|330,00|33,00; Toplam|1.100,00|220,00|Toplam|330,00|33,00; "
                           "Fark|220,00|Fark|33,00; KDV Toplamları; Alış KDV Toplamı|0,00; Satış KDV Toplamı|220,00",
                           {"|1.000,00|200,00|20,00|Fatura satırları; Fatura|S1|120-01|01.02.2025|Kapalı "
                            "Fatura|   |100,00|20,00|20,00|Fatura satırları; Ara Toplam|1.100,00|220,00",
                            "Ara Toplam|330,00|33,00"}));
}

TEST_F(VatSummary, AClosedInvoiceTakesAnotherBranchsLinesOnlyWhereThatBranchHasNoInvoiceOfTheNumber)
{
    // Two branches' invoices of one number made from dispatch notes; and one whose lines came from another branch's
    // dispatch note, that branch having no invoice of the number.
    Invoice(0, '1', "S1", 1, 20, 1000);
    Invoice(1, '1', "S1", 1, 20, 100);
    Invoice(0, '1', "S2", 1, 10, 300);
    Sql("UPDATE TBLFATUIRS SET KAPATILMIS = 'X'; UPDATE TBLSTHAR SET SUBE_KODU = 1 WHERE FISNO = 'S2'");
    EXPECT_EQ(Run(), "Şube Kodu|0; % 10|300,00|30,00; % 20|1.000,00|200,00; Toplam|1.300,00|230,00; Fark|230,00; "
                     "KDV Toplamları; Alış KDV Toplamı|0,00; Satış KDV Toplamı|230,00; "
                     "Şube Kodu|1; % 20|100,00|20,00; Toplam|100,00|20,00; Fark|20,00; KDV Toplamları; "
                     "Alış KDV Toplamı|0,00; Satış KDV Toplamı|20,00");
    options.cumulative = true;
    options.documents = true;
    EXPECT_TRUE(Run().startsWith("% 10|300,00|30,00; % 20|1.100,00|220,00;")) << Run().toStdString();
    EXPECT_TRUE(Holds(Run(2), {"Ara Toplam|1.400,00|250,00"}));
}

TEST_F(VatSummary, ReturnsStandBesideTheOtherSideAndSubTotalsComeFirst)
{
    options.invoiceParameters.sales.Set("NAKLIYE_KDV_ORANI", 18);
    Invoice(0, '1', "S1", 1, 20, 1000, "NULL", 50);
    Invoice(0, '2', "I1", 4, 20, 300);
    Invoice(0, '1', "I2", 4, 10, 80);
    EXPECT_EQ(Run(), "Şube Kodu|0; % 18|50,00|9,00|% 20|300,00|60,00|% 10|80,00|8,00; % 20|1.000,00|200,00; "
                     "Toplam|1.050,00|209,00|Toplam|300,00|60,00|Toplam|80,00|8,00; Fark|209,00|Fark|52,00; "
                     "KDV Toplamları; Alış KDV Toplamı|0,00; Satış KDV Toplamı|209,00");
}

TEST_F(VatSummary, AProjectRangeLimitsEverySource)
{
    Invoice(0, '1', "S1", 1, 20, 1000, "'P1'");
    Invoice(0, '1', "S2", 1, 20, 400, "'P2'");
    Sql(R"(INSERT INTO TBLKASA (KSMAS_KOD, TARIH, IO, SIRA, TIP, TUTAR, KDV_ORAN, YEDEK5, BFORMCARIKODU, CARI_TAV,
                                SUBE_KODU, PROJE_KODU)
           VALUES ('K', '2025-03-01', 'C', 1, 'F', 118, 18, 18, '320-01', 'T', 0, 'P2');
           INSERT INTO TBLDEKOTRA (SUBE_KODU, TARIH, SERI_NO, DEKONT_NO, SIRA_NO, B_A, TUTAR, KDV_ORAN, YEDEK3,
                                   GENEL_KDV, BFORMCARI_KODU, PROJE_KODU)
           VALUES (0, '2025-03-02', 'A', 1, 1, 'A', 200, 20, 40, 'G', '120-01', 'P2'))");
    options.projects = {"P1", "P1"};
    EXPECT_EQ(Run(), "Proje Kodu|P1-P1; Şube Kodu|0; % 20|1.000,00|200,00; Toplam|1.000,00|200,00; Fark|200,00; "
                     "KDV Toplamları; Alış KDV Toplamı|0,00; Satış KDV Toplamı|200,00");
    options.projects = {};
    options.byProject = true;
    EXPECT_EQ(Run(), "Proje Kodu|P1; Şube Kodu|0; % 20|1.000,00|200,00; Toplam|1.000,00|200,00; Fark|200,00; "
                     "KDV Toplamları; Alış KDV Toplamı|0,00; Satış KDV Toplamı|200,00; "
                     "Proje Kodu|P2; Şube Kodu|0; % 18|100,00|18,00|% 20|600,00|120,00; "
                     "Toplam|100,00|18,00|Toplam|600,00|120,00; Fark|102,00; "
                     "KDV Toplamları; Alış KDV Toplamı|18,00; Satış KDV Toplamı|120,00");
    // Broken down and restricted: a new project is named by its code, another branch of it by the range.
    Invoice(1, '1', "S3", 1, 10, 300, "'P1'");
    options.projects = {"P1", "P1"};
    EXPECT_EQ(Run(), "Proje Kodu|P1; Şube Kodu|0; % 20|1.000,00|200,00; Toplam|1.000,00|200,00; Fark|200,00; "
                     "KDV Toplamları; Alış KDV Toplamı|0,00; Satış KDV Toplamı|200,00; "
                     "Proje Kodu|P1-P1; Şube Kodu|1; % 10|300,00|30,00; Toplam|300,00|30,00; Fark|30,00; "
                     "KDV Toplamları; Alış KDV Toplamı|0,00; Satış KDV Toplamı|30,00");
}

TEST_F(VatSummary, DocumentsOfAnEmptyProjectAreOneProjectWithThoseWithoutOne)
{
    Invoice(0, '1', "S1", 1, 20, 1000);
    Invoice(0, '1', "S2", 1, 20, 500, "''");
    Invoice(0, '1', "S3", 1, 10, 100, "'P1'");
    Receipts("(0, '2025-03-02', 'A', 1, 1, 'A', 200, 20, 40, 'G', '120-01')");
    options.byProject = true;
    EXPECT_TRUE(ListsWithDocuments(
        "Proje Kodu|P1; Şube Kodu|0; % 10|100,00|10,00; Toplam|100,00|10,00; Fark|10,00; KDV Toplamları; "
        "Alış KDV Toplamı|0,00; Satış KDV Toplamı|10,00; "
        "Proje Kodu; Şube Kodu|0; % 20|1.700,00|340,00; Toplam|1.700,00|340,00; Fark|340,00; KDV Toplamları; "
        "Alış KDV Toplamı|0,00; Satış KDV Toplamı|340,00",
        {"Ara Toplam|1.700,00|340,00", "Ara Toplam|100,00|10,00"}));
}

TEST_F(VatSummary, AReceiptsLinesOfTwoProjectsCountEachUnderItsOwn)
{
    // Receipt 9 buys 1.000 for P1 and 500 for P2, each with its VAT on its line; receipt 10 buys 400 for P1 with its
    // VAT of 80 on a line that names neither a project nor a counterparty, which goes with the receipt's only project;
    // that line still makes a group of no project, which holds nothing.
    Sql(R"(INSERT INTO TBLDEKOTRA (SUBE_KODU, TARIH, SERI_NO, DEKONT_NO, SIRA_NO, B_A, TUTAR, KDV_ORAN, YEDEK3,
                                   GENEL_KDV, BFORMCARI_KODU, PROJE_KODU)
           VALUES (0, '2025-03-02', 'R', 9, 1, 'B', 1000, 20, 200, 'G', '320-01', 'P1'),
                  (0, '2025-03-02', 'R', 9, 2, 'B', 500, 20, 100, 'G', '320-01', 'P2'),
                  (0, '2025-03-03', 'R', 10, 1, 'B', 400, 20, 0, 'G', '320-01', 'P1'),
                  (0, '2025-03-03', 'R', 10, 2, 'B', 80, NULL, 0, 'K', NULL, NULL))");
    options.byProject = true;
    EXPECT_TRUE(ListsWithDocuments(
        "Proje Kodu|P1; Şube Kodu|0; % 20|1.400,00|280,00; Toplam|1.400,00|280,00; Fark|280,00; KDV Toplamları; "
        "Alış KDV Toplamı|280,00; Satış KDV Toplamı|0,00; "
        "Proje Kodu|P2; Şube Kodu|0; % 20|500,00|100,00; Toplam|500,00|100,00; Fark|100,00; KDV Toplamları; "
        "Alış KDV Toplamı|100,00; Satış KDV Toplamı|0,00; "
        "Proje Kodu; Şube Kodu|0; KDV Toplamları; Alış KDV Toplamı|0,00; Satış KDV Toplamı|0,00",
        {"Dekont|320-01|02.03.2025|Dekont|1.000,00|200,00|20,00|Dekont kaydı; "
         "Dekont|320-01|03.03.2025|Dekont|400,00|80,00|20,00|Dekont kaydı; Ara Toplam|1.400,00|280,00",
         "Dekont|320-01|02.03.2025|Dekont|500,00|100,00|20,00|Dekont kaydı; Ara Toplam|500,00|100,00"}));
    // Restricted to P1 without a breakdown, P2's line is left out of the receipt.
    options.byProject = false;
    options.projects = {"P1", "P1"};
    EXPECT_TRUE(Run().contains("% 20|1.400,00|280,00; Toplam|1.400,00|280,00;")) << Run().toStdString();
}

TEST_F(VatSummary, CashAndReceiptLinesCountWhoseAccountHasNoExtensionRow)
{
    Sql(R"(DELETE FROM TBLCASABITEK;
           INSERT INTO TBLKASA (KSMAS_KOD, TARIH, IO, SIRA, TIP, TUTAR, KDV_ORAN, YEDEK5, BFORMCARIKODU, CARI_TAV,
                                SUBE_KODU)
           VALUES ('K', '2025-03-01', 'C', 1, 'F', 118, 18, 18, '320-01', 'T', 0))");
    Receipts("(0, '2025-03-02', 'A', 1, 1, 'A', 200, 20, 40, 'G', '120-01')");
    EXPECT_EQ(Run(), "Şube Kodu|0; % 18|100,00|18,00|% 20|200,00|40,00; Toplam|100,00|18,00|Toplam|200,00|40,00; "
                     "Fark|22,00; KDV Toplamları; Alış KDV Toplamı|18,00; Satış KDV Toplamı|40,00");
}

TEST_F(VatSummary, ACashRecordOfARateOfItsOwnCountsOnceBesideItsExpenseLines)
{
    // K1 is taxed at its own rate, whatever its expense lines say; K2 has none, and its lines give their rates.
    Sql(R"(INSERT INTO TBLKASA (KSMAS_KOD, TARIH, IO, SIRA, TIP, FISNO, TUTAR, KDV_ORAN, YEDEK5, BFORMCARIKODU, CARI_TAV,
                                SUBE_KODU)
           VALUES ('K', '2025-03-03', 'C', 1, 'F', 'K1', 360, 20, 60, '320-01', 'T', 0),
                  ('K', '2025-03-04', 'C', 2, 'F', 'K2', 350, 0, 50, '320-01', 'T', 0);
           INSERT INTO TBLKASAGIDER (KSMAS_KOD, KASATARIH, KASAIO, KASASIRA, SIRA, TUTAR, KDV_ORAN, KDVTUTAR)
           VALUES ('K', '2025-03-03', 'C', 1, 1, 240, 20, 40), ('K', '2025-03-03', 'C', 1, 2, 120, 20, 20),
                  ('K', '2025-03-04', 'C', 2, 1, 240, 20, 40), ('K', '2025-03-04', 'C', 2, 2, 110, 10, 10))");
    EXPECT_TRUE(ListsWithDocuments(
        "Şube Kodu|0; % 10|100,00|10,00; % 20|500,00|100,00; Toplam|600,00|110,00; Fark|110,00; "
        "KDV Toplamları; Alış KDV Toplamı|110,00; Satış KDV Toplamı|0,00",
        {"|K1|320-01|03.03.2025|Kasa Fişi|300,00|60,00|20,00|", "|K2|320-01|04.03.2025|Kasa Fişi|200,00|40,00|20,00|",
         "|K2|320-01|04.03.2025|Kasa Fişi|100,00|10,00|10,00|", "Ara Toplam|600,00|110,00"}));
    EXPECT_EQ(Run(2).count("|K1|"), 1) << Run(2).toStdString();
}

TEST_F(VatSummary, AVoidCashRecordAndItsReversalMakeNoGroup)
{
    // Branch 1's only document is a payment that its correction made void, beside the reversal that it wrote.
    Sql(R"(INSERT INTO TBLKASA (KSMAS_KOD, TARIH, IO, SIRA, TIP, FISNO, TUTAR, KDV_ORAN, YEDEK5, BFORMCARIKODU, CARI_TAV,
                                SUBE_KODU, GECERLI)
           VALUES ('K', '2025-03-03', 'C', 1, 'F', 'K1', 120, 20, 20, '320-01', 'T', 0, NULL),
                  ('L', '2025-03-04', 'C', 1, 'F', 'K2', 240, 20, 40, '320-01', 'T', 1, 'H'),
                  ('L', '2025-03-04', 'G', 1, 'F', 'K2', 240, 20, 40, '320-01', 'T', 1, 'H'))");
    EXPECT_TRUE(ListsWithDocuments("Şube Kodu|0; % 20|100,00|20,00; Toplam|100,00|20,00; Fark|20,00; "
                                   "KDV Toplamları; Alış KDV Toplamı|20,00; Satış KDV Toplamı|0,00",
                                   {"|K1|320-01|03.03.2025|Kasa Fişi|100,00|20,00|20,00|"}));
    EXPECT_FALSE(Run(2).contains("K2")) << Run(2).toStdString();
}

TEST_F(VatSummary, TheKeptCashRestrictionLimitsTheSummaryAsItsDocuments)
{
    // Only register K1 is kept for the summary; K2's payment is left out of the totals as of the documents.
    Sql(R"(UPDATE TBLKDVICMALPRM SET GENELKISIT = 'KASA.KSMAS_KOD = ''K1''--<?xml version="1.0"?><METADATA><WHERE>'
               || '<ROW FLD="KSMAS_KOD" SLFD="KSMAS_KOD" OP="0" VAL1="K1" VAL2=""/></WHERE><ORDER/></METADATA>'
           WHERE MODULTIPI = 'K';
           INSERT INTO TBLKASA (KSMAS_KOD, TARIH, IO, SIRA, TIP, FISNO, TUTAR, KDV_ORAN, YEDEK5, BFORMCARIKODU, CARI_TAV,
                                SUBE_KODU)
           VALUES ('K1', '2025-03-03', 'C', 1, 'F', 'KF1', 120, 20, 20, '320-01', 'T', 0),
                  ('K2', '2025-03-04', 'C', 1, 'F', 'KF2', 240, 20, 40, '320-01', 'T', 0))");
    EXPECT_TRUE(
        ListsWithDocuments("Şube Kodu|0; % 20|100,00|20,00; Toplam|100,00|20,00; Fark|20,00; "
                           "KDV Toplamları; Alış KDV Toplamı|20,00; Satış KDV Toplamı|0,00",
                           {"|KF1|320-01|03.03.2025|Kasa Fişi|100,00|20,00|20,00|", "Ara Toplam|100,00|20,00"}));
    EXPECT_FALSE(Run(2).contains("KF2")) << Run(2).toStdString();
}

TEST_F(VatSummary, AReceiptOfTwoRatesCountsEachLineUnderItsOwnRate)
{
    Receipts(R"((0, '2025-03-02', 'A', 1, 1, 'A', 500, 20, 100, 'G', '120-01'),
                 (0, '2025-03-02', 'A', 1, 2, 'A', 200, 10, 20, 'G', '120-01'))");
    EXPECT_TRUE(
        ListsWithDocuments("Şube Kodu|0; % 10|200,00|20,00; % 20|500,00|100,00; Toplam|700,00|120,00; Fark|120,00; "
                           "KDV Toplamları; Alış KDV Toplamı|0,00; Satış KDV Toplamı|120,00",
                           {"Dekont|120-01|02.03.2025|Dekont|200,00|20,00|10,00|Dekont kaydı; "
                            "Dekont|120-01|02.03.2025|Dekont|500,00|100,00|20,00|Dekont kaydı; "
                            "Ara Toplam|700,00|120,00"}));
}

TEST_F(VatSummary, AReceiptsLinesCountAtTheirOwnRateAndThoseWithoutOneAtEachOfItsRates)
{
    // Receipt 1 books its VAT at each rate on a line of its own; receipt 2 on one line without a rate; receipt 3
    // gives the rate only on its line of VAT.
    Receipts(R"((0, '2025-03-02', 'A', 1, 1, 'A', 500, 20, 0, 'G', '120-01'),
                 (0, '2025-03-02', 'A', 1, 2, 'A', 200, 10, 0, 'G', '120-01'),
                 (0, '2025-03-02', 'A', 1, 3, 'A', 100, 20, 0, 'K', '120-01'),
                 (0, '2025-03-02', 'A', 1, 4, 'A', 20, 10, 0, 'K', '120-01'),
                 (0, '2025-03-05', 'A', 2, 1, 'A', 300, 20, 0, 'G', '120-01'),
                 (0, '2025-03-05', 'A', 2, 2, 'A', 60, 0, 0, 'K', '120-01'),
                 (0, '2025-03-06', 'A', 3, 1, 'A', 400, 0, 0, 'G', '120-01'),
                 (0, '2025-03-06', 'A', 3, 2, 'A', 80, 20, 0, 'K', '120-01'))");
    EXPECT_TRUE(
        ListsWithDocuments("Şube Kodu|0; % 10|200,00|20,00; % 20|1.200,00|240,00; Toplam|1.400,00|260,00; Fark|260,00; "
                           "KDV Toplamları; Alış KDV Toplamı|0,00; Satış KDV Toplamı|260,00",
                           {"Dekont|120-01|02.03.2025|Dekont|200,00|20,00|10,00|Dekont kaydı; "
                            "Dekont|120-01|02.03.2025|Dekont|500,00|100,00|20,00|Dekont kaydı; "
                            "Dekont|120-01|05.03.2025|Dekont|300,00|60,00|20,00|Dekont kaydı; "
                            "Dekont|120-01|06.03.2025|Dekont|400,00|80,00|20,00|Dekont kaydı; "
                            "Ara Toplam|1.400,00|260,00"}));
    // Where the zero rate is listed, the lines without a rate stand at it alone.
    options.zeroRates = true;
    EXPECT_TRUE(Run().startsWith("Şube Kodu|0; % 0|400,00|60,00; % 10|200,00|20,00; % 20|800,00|180,00; "
                                 "Toplam|1.400,00|260,00;"))
        << Run().toStdString();
}

TEST_F(VatSummary, AReceiptsLineThatFitsSeveralRowsOrNoneOfItsOwnCountsOnceAtTheFirst)
{
    // Receipt 1 books the VAT of two rates on one line without a rate; receipt 2 has a base line without a rate
    // beside two rates; receipt 3 has one rate and its VAT on a line naming neither rate nor counterparty; receipt 4
    // bills two customers at one rate with one line of VAT for both; receipt 5 books its VAT on a line naming no
    // counterparty at a rate that none of its bases has.
    Sql("INSERT INTO TBLCASABIT (CARI_KOD) VALUES ('120-02')");
    Receipts(R"((0, '2025-03-01', 'A', 1, 1, 'A', 100, 20, 0, 'G', '120-01'),
                 (0, '2025-03-01', 'A', 1, 2, 'A', 100, 10, 0, 'G', '120-01'),
                 (0, '2025-03-01', 'A', 1, 3, 'A', 30, 0, 0, 'K', NULL),
                 (0, '2025-03-02', 'A', 2, 1, 'A', 100, 20, 20, 'G', '120-01'),
                 (0, '2025-03-02', 'A', 2, 2, 'A', 50, 0, 0, 'G', '120-01'),
                 (0, '2025-03-02', 'A', 2, 3, 'A', 100, 10, 10, 'G', '120-01'),
                 (0, '2025-03-03', 'A', 3, 1, 'A', 300, 10, 0, 'G', '120-01'),
                 (0, '2025-03-03', 'A', 3, 2, 'A', 30, NULL, 0, 'K', NULL),
                 (0, '2025-03-04', 'A', 4, 1, 'A', 100, 20, 0, 'G', '120-01'),
                 (0, '2025-03-04', 'A', 4, 2, 'A', 200, 20, 0, 'G', '120-02'),
                 (0, '2025-03-04', 'A', 4, 3, 'A', 60, 20, 0, 'K', NULL),
                 (0, '2025-03-05', 'A', 5, 1, 'A', 100, 20, 0, 'G', '120-01'),
                 (0, '2025-03-05', 'A', 5, 2, 'A', 18, 18, 0, 'K', NULL))");
    options.documents = true;
    const struct {
        bool zeroRates;
        const char* summary;
    } cases[] = {
        {false, "Şube Kodu|0; % 10|550,00|70,00; % 20|600,00|98,00; Toplam|1.150,00|168,00;"},
        // The zero rate listed takes the base line without a rate; the lines of VAT naming none stay where they were.
        {true, "Şube Kodu|0; % 0|50,00|0,00; % 10|500,00|70,00; % 20|600,00|98,00; Toplam|1.150,00|168,00;"},
    };
    for (const auto& c : cases) {
        options.zeroRates = c.zeroRates;
        EXPECT_TRUE(Run().startsWith(c.summary)) << Run().toStdString();
        EXPECT_TRUE(
            Holds(Run(2), {"Dekont|120-01|01.03.2025|Dekont|100,00|30,00|10,00|",
                           "Dekont|120-01|01.03.2025|Dekont|100,00|0,00|20,00|",
                           "Dekont|120-01|03.03.2025|Dekont|300,00|30,00|10,00|",
                           "Dekont|120-01|04.03.2025|Dekont|100,00|60,00|20,00|",
                           "Dekont|120-02|04.03.2025|Dekont|200,00|0,00|20,00|",
                           "Dekont|120-01|05.03.2025|Dekont|100,00|18,00|20,00|", "Ara Toplam|1.150,00|168,00"}))
            << "zero rates " << c.zeroRates;
    }
}

TEST_F(VatSummary, AReceiptOfTwoCounterpartiesListsEachWithItsOwnLines)
{
    // Two receipts of two suppliers' bills: one with the VAT on the lines, one with a line of VAT for one supplier.
    Sql("INSERT INTO TBLCASABIT (CARI_KOD) VALUES ('320-02')");
    Receipts(R"((0, '2025-03-02', 'A', 1, 1, 'B', 500, 20, 100, 'G', '320-01'),
                 (0, '2025-03-02', 'A', 1, 2, 'B', 200, 20, 40, 'G', '320-02'),
                 (0, '2025-03-02', 'A', 2, 1, 'B', 300, 10, 0, 'G', '320-01'),
                 (0, '2025-03-02', 'A', 2, 2, 'B', 100, 10, 0, 'G', '320-02'),
                 (0, '2025-03-02', 'A', 2, 3, 'B', 40, 10, 0, 'K', '320-01'))");
    EXPECT_TRUE(ListsWithDocuments(
        "Şube Kodu|0; % 10|400,00|40,00; % 20|700,00|140,00; Toplam|1.100,00|180,00; Fark|180,00; "
        "KDV Toplamları; Alış KDV Toplamı|180,00; Satış KDV Toplamı|0,00",
        {"Dekont|320-01|02.03.2025|Dekont|500,00|100,00|20,00|", "Dekont|320-02|02.03.2025|Dekont|200,00|40,00|20,00|",
         "Dekont|320-01|02.03.2025|Dekont|300,00|40,00|10,00|", "Dekont|320-02|02.03.2025|Dekont|100,00|0,00|10,00|",
         "Ara Toplam|1.100,00|180,00"}));
}

TEST_F(VatSummary, AReceiptNumberThatTwoBranchesUseIsTwoReceipts)
{
    Receipts(R"((0, '2025-03-02', 'A', 1, 1, 'A', 500, 20, 100, 'G', '120-01'),
                 (1, '2025-03-03', 'A', 1, 1, 'A', 200, 20, 40, 'G', '120-01'))");
    options.documents = true;
    EXPECT_EQ(Run(), "Şube Kodu|0; % 20|500,00|100,00; Toplam|500,00|100,00; Fark|100,00; KDV Toplamları; "
                     "Alış KDV Toplamı|0,00; Satış KDV Toplamı|100,00; "
                     "Şube Kodu|1; % 20|200,00|40,00; Toplam|200,00|40,00; Fark|40,00; KDV Toplamları; "
                     "Alış KDV Toplamı|0,00; Satış KDV Toplamı|40,00");
    options.cumulative = true;
    EXPECT_TRUE(Run().startsWith("% 20|700,00|140,00;")) << Run().toStdString();
    EXPECT_TRUE(Holds(Run(2), {"Dekont|120-01|02.03.2025|Dekont|500,00|100,00|20,00|Dekont kaydı; "
                               "Dekont|120-01|03.03.2025|Dekont|200,00|40,00|20,00|Dekont kaydı; "
                               "Ara Toplam|700,00|140,00"}));
}

TEST_F(VatSummary, ReceiptsGroupedByAColumnThatSomeLinesLeaveEmptyKeepEveryLine)
{
    // Receipt 1 has no slip number; receipt 2 none on its base line and an empty one on its line of VAT; receipt 3
    // has one. None of them holds the number of another type that the second grouping adds.
    Receipts(R"((0, '2025-03-02', 'A', 1, 1, 'A', 500, 20, 100, 'G', '120-01'),
                 (0, '2025-03-03', 'A', 2, 1, 'A', 300, 10, 0, 'G', '120-01'),
                 (0, '2025-03-03', 'A', 2, 2, 'A', 30, 10, 0, 'K', '120-01'),
                 (0, '2025-03-04', 'A', 3, 1, 'A', 200, 20, 40, 'G', '120-01'))");
    Sql("UPDATE TBLDEKOTRA SET FISNO = CASE DEKONT_NO WHEN 3 THEN 'F-3' WHEN 2 THEN NULLIF(SIRA_NO, 1)::text END");
    Sql("UPDATE TBLDEKOTRA SET FISNO = '' WHERE FISNO = '2'");
    const struct {
        const char* grouping;
        const char* third;
    } cases[] = {
        {"DEKOTRA.SERI_NO,DEKOTRA.DEKONT_NO,DEKOTRA.FISNO", "Dekont|F-3|120-01|04.03.2025|"},
        {"DEKOTRA.YEDEK9", "Dekont|120-01|04.03.2025|"},
    };
    for (const auto& c : cases) {
        Sql(QString("UPDATE TBLKDVICMALPRM SET GRUP = '%1' WHERE MODULTIPI = 'D'").arg(c.grouping));
        for (const bool zeroRates : {false, true}) {
            options.zeroRates = zeroRates;
            EXPECT_TRUE(ListsWithDocuments(
                "Şube Kodu|0; % 10|300,00|30,00; % 20|700,00|140,00; Toplam|1.000,00|170,00; Fark|170,00; "
                "KDV Toplamları; Alış KDV Toplamı|0,00; Satış KDV Toplamı|170,00",
                {"Dekont|120-01|02.03.2025|Dekont|500,00|100,00|20,00|Dekont kaydı; "
                 "Dekont|120-01|03.03.2025|Dekont|300,00|30,00|10,00|Dekont kaydı; ",
                 c.third, "Ara Toplam|1.000,00|170,00"}))
                << c.grouping << (zeroRates ? ", the zero rate listed" : "");
        }
    }
}

TEST_F(VatSummary, AReceiptsLinesWithoutARateCountOnceWithThoseAtTheZeroRate)
{
    // Where the zero rate is listed, a receipt's lines without a rate stand at it with those at 0 %, once.
    Receipts(R"((0, '2025-03-02', 'A', 1, 1, 'A', 100, NULL, 0, 'G', '120-01'),
                 (0, '2025-03-02', 'A', 1, 2, 'A', 50, 0, 0, 'G', '120-01'),
                 (0, '2025-03-02', 'A', 1, 3, 'A', 200, 20, 40, 'G', '120-01'))");
    options.zeroRates = true;
    EXPECT_TRUE(ListsWithDocuments("Şube Kodu|0; % 0|150,00|0,00; % 20|200,00|40,00; Toplam|350,00|40,00; Fark|40,00; "
                                   "KDV Toplamları; Alış KDV Toplamı|0,00; Satış KDV Toplamı|40,00",
                                   {"Dekont|120-01|02.03.2025|Dekont|150,00|0,00|0,00|Dekont kaydı; "
                                    "Dekont|120-01|02.03.2025|Dekont|200,00|40,00|20,00|Dekont kaydı; "
                                    "Ara Toplam|350,00|40,00"}));
}

TEST_F(VatSummary, AReceiptsLineOfTheOtherSideListsNoneOfItsBase)
{
    // A sale on a receipt: the customer's line of the whole at 0 %, the revenue and its VAT on lines of their own.
    // Listing the zero rate, the customer's line is a row of the purchases, which holds nothing of the sale.
    Receipts(R"((0, '2025-03-15', 'C', 7, 1, 'B', 1200, 0, 0, NULL, '120-01'),
                 (0, '2025-03-15', 'C', 7, 2, 'A', 1000, 20, 0, 'G', '120-01'),
                 (0, '2025-03-15', 'C', 7, 3, 'A', 200, 20, 0, 'K', '120-01'))");
    options.zeroRates = true;
    options.documents = true;
    EXPECT_TRUE(Run().contains("Toplam|1.000,00|200,00; Fark|200,00; KDV Toplamları; Alış KDV Toplamı|0,00;"))
        << Run().toStdString();
    const QString documents = Run(2);
    EXPECT_TRUE(Holds(documents, {"Dekont|120-01|15.03.2025|Dekont|1.000,00|200,00|20,00|Dekont kaydı; "
                                  "Ara Toplam|1.000,00|200,00"}));
    EXPECT_EQ(documents.count("Dekont|120-01|15.03.2025"), 1) << documents.toStdString();
}

TEST_F(VatSummary, AReceiptsLinesCountOnlyAtTheRowsOfTheirOwnSide)
{
    // A sale on a receipt whose customer's line carries the receipt's rate, beside the bank's fee of 100 with its VAT
    // of 20 on the same receipt: the sale is 1.000 and 200 of the sales, the fee 100 and 20 of the purchases.
    Receipts(R"((0, '2025-03-15', 'C', 8, 1, 'B', 1200, 20, 0, NULL, '120-01'),
                 (0, '2025-03-15', 'C', 8, 2, 'A', 1000, 20, 0, 'G', '120-01'),
                 (0, '2025-03-15', 'C', 8, 3, 'A', 200, 20, 0, 'K', '120-01'),
                 (0, '2025-03-15', 'C', 8, 4, 'B', 100, 20, 20, 'G', '120-01'))");
    EXPECT_TRUE(ListsWithDocuments(
        "Şube Kodu|0; % 20|100,00|20,00|% 20|1.000,00|200,00; Toplam|100,00|20,00|Toplam|1.000,00|200,00; Fark|180,00; "
        "KDV Toplamları; Alış KDV Toplamı|20,00; Satış KDV Toplamı|200,00",
        {"Dekont|120-01|15.03.2025|Dekont|1.000,00|200,00|20,00|Dekont kaydı; Ara Toplam|1.000,00|200,00",
         "Dekont|120-01|15.03.2025|Dekont|100,00|20,00|20,00|Dekont kaydı; Ara Toplam|100,00|20,00"}));
}

TEST_F(VatSummary, TheKeptReceiptRestrictionLimitsTheVatOnALineAsItsBase)
{
    // Only account 770 is kept: the line of 760 and the VAT that it carries are left out together.
    Sql(R"(UPDATE TBLKDVICMALPRM SET GENELKISIT = 'DEKOTRA.KOD = ''770''--<?xml version="1.0"?><METADATA><WHERE>'
               || '<ROW FLD="KOD" SLFD="KOD" OP="0" VAL1="770" VAL2=""/></WHERE><ORDER/></METADATA>'
           WHERE MODULTIPI = 'D')");
    Receipts(R"((0, '2025-02-14', 'C', 3, 1, 'B', 500, 20, 100, 'G', '320-01'),
                 (0, '2025-02-14', 'C', 3, 2, 'B', 300, 20, 60, 'G', '320-01'))");
    Sql("UPDATE TBLDEKOTRA SET KOD = CASE SIRA_NO WHEN 1 THEN '770' ELSE '760' END");
    EXPECT_TRUE(ListsWithDocuments("Şube Kodu|0; % 20|500,00|100,00; Toplam|500,00|100,00; Fark|100,00; "
                                   "KDV Toplamları; Alış KDV Toplamı|100,00; Satış KDV Toplamı|0,00",
                                   {"Dekont|320-01|14.02.2025|Dekont|500,00|100,00|20,00|Dekont kaydı; "
                                    "Ara Toplam|500,00|100,00"}));
}

TEST_F(VatSummary, WithheldVatIsCountedWithoutItsSignAndOnlyOnStockLines)
{
    options.withholding = true;
    options.documents = true;
    for (PARAM* side : {&options.invoiceParameters.sales, &options.invoiceParameters.purchase}) {
        side->Set("MAL_FAZLASI_ISKONTOSU", "E");
        side->Set("MAL_FAZLASI_KDVSI", "E");
        side->Set("MALFAZKDVSIBRUTNET", "B");
    }
    const QString first = Invoice(0, '1', "S1", 1, 20, 1000);
    const QString second = Invoice(0, '1', "S2", 1, 20, 500);
    Sql(QString(R"(INSERT INTO TBLKALEMDETAY (REFINCKEYNO, TABLOTIPI, STHAR_TEVKIFAT, F_YEDEK1, F_YEDEK2)
                   VALUES (%1, '1', -100, 5, 10), (%2, '1', 50, 5, 10))")
            .arg(first, second));
    EXPECT_EQ(Run(1), "Şube Kodu|0; % 20|3.000,00|600,00|150,00|450,00; Toplam|3.000,00|600,00|150,00|450,00; "
                      "Fark|600,00; KDV Toplamları; Alış KDV Toplamı|0,00; Satış KDV Toplamı|600,00");
    // Each invoice's line, then its free goods, which withhold nothing.
    EXPECT_TRUE(Holds(Run(2), {"Fatura|S1|120-01|01.02.2025|Kapalı Fatura|   |1.000,00|200,00|20,00|100,00|100,00|"
                               "Fatura satırları; Fatura|S1|120-01|01.02.2025|Kapalı Fatura|   |1.000,00|200,00|"
                               "20,00|0,00|200,00|Fatura satırları",
                               "Ara Toplam|3.000,00|600,00|150,00|450,00"}));
    EXPECT_EQ(Run(3), "20%|5/10|1.500,00|150,00");
}

TEST_F(VatSummary, FreeGoodsAreTaxedOnTheGrossOrTheVudPrice)
{
    // A line of 100 with one piece free, its vud price then taken in its currency where it was priced in one.
    Invoice(0, '1', "S1", 1, 20, 100);
    Sql("UPDATE TBLSTHAR SET STHAR_BF = 120");
    const struct {
        const char* kind;
        int currencyPrice;
        const char* rates;
    } cases[] = {
        {"B", 0, "% 20|220,00|44,00"},   // the gross price, for base and VAT
        {"N", 0, "% 20|200,00|40,00"},   // the vud price
        {"N", 150, "% 20|200,00|40,00"}, // the currency price only where vud and gross agree
        {"H", 0, "% 20|100,00|20,00"},   // no VAT on free goods
    };
    for (const auto& c : cases) {
        options.invoiceParameters.sales.Set("MAL_FAZLASI_ISKONTOSU", "E");
        options.invoiceParameters.sales.Set("MAL_FAZLASI_KDVSI", "E");
        options.invoiceParameters.sales.Set("MALFAZKDVSIBRUTNET", c.kind);
        Sql(QString("UPDATE TBLSTHAR SET STHAR_DOVFIAT = %1").arg(c.currencyPrice));
        EXPECT_TRUE(Run().startsWith(QString("Şube Kodu|0; ") + c.rates)) << c.kind << " " << Run().toStdString();
    }
    Sql("UPDATE TBLSTHAR SET STHAR_BF = 100, STHAR_DOVFIAT = 150");
    options.invoiceParameters.sales.Set("MALFAZKDVSIBRUTNET", "N");
    // Line and free goods both at the currency price; the free goods' VAT still on the vud price.
    EXPECT_TRUE(Run().startsWith("Şube Kodu|0; % 20|300,00|50,00")) << Run().toStdString();
}

TEST_F(VatSummary, MoreGroupsTakeNoMoreStatements)
{
    options.documents = true;
    const auto statements = [this] {
        const qint64 before = StatementCount();
        Run();
        return StatementCount() - before;
    };
    Invoice(0, '1', "S1", 1, 20, 1000);
    const qint64 oneGroup = statements();
    Invoice(1, '1', "S2", 1, 20, 500);
    Invoice(1, '2', "A1", 1, 10, 100);
    EXPECT_EQ(statements(), oneGroup);
}

TEST_F(VatSummary, AStopAskedForWhileTheSheetsAreWrittenEndsTheRun)
{
    Invoice(0, '1', "S1", 1, 20, 1000);
    Invoice(1, '2', "A1", 1, 10, 100);
    for (const bool documents : {false, true}) {
        options.documents = documents;
        ReportWriter report;
        // The statements are all read before the first row is written; the stop is there before any of them.
        TCoreThread run([&] {
            QThread::currentThread()->requestInterruption();
            WriteVatSummary(options, report);
        });
        run.start();
        EXPECT_THROW(run.Join(), EAbort) << documents;
        EXPECT_EQ(report.Book.NumSheets(), 1) << documents;
    }
}

TEST_F(VatSummary, AnEmptyPeriodListedWithDocumentsHasTheDocumentsSheetWithItsTitleAlone)
{
    options.documents = true;
    ReportWriter report;
    WriteVatSummary(options, report);
    ASSERT_EQ(report.Book.NumSheets(), 2);
    EXPECT_EQ(report.Book.Sheet(1).SheetName, "KDV Icmal");
    EXPECT_EQ(report.Book.Sheet(2).SheetName, "KDV Icmal Detaylar");
    EXPECT_EQ(WrittenRowTexts(report.Book.Sheet(2)), QStringList{"KDV İcmali Belge Detayları"});
}

TEST_F(VatSummary, DocumentsGoOnOnANewSheetWhereOneIsFull)
{
    for (int number = 1; number <= 9; ++number)
        Invoice(number % 2, '1', QString("S%1").arg(number), 1, 20, 100 * number);
    options.documents = true;
    ReportWriter report;
    report.Book.MaxRow = 10;
    WriteVatSummary(options, report);
    ASSERT_GE(report.Book.NumSheets(), 3);
    QStringList documents;
    for (int sheet = 2; sheet <= report.Book.NumSheets(); ++sheet) {
        EXPECT_LE(report.Book.Sheet(sheet).LastRow(), 10) << sheet;
        documents << WrittenRowTexts(report.Book.Sheet(sheet));
    }
    for (int number = 1; number <= 9; ++number)
        EXPECT_EQ(documents.filter(QRegularExpression(QString("^Fatura\\|S%1\\|").arg(number))).size(), 1) << number;
    // A block that goes on on the next sheet is totalled whole under its last document.
    EXPECT_EQ(documents.filter(QRegularExpression("^Ara Toplam\\|[1-9]")),
              (QStringList{"Ara Toplam|2.000,00|400,00", "Ara Toplam|2.500,00|500,00"}));
    // Each block's titles stand on the sheet of its first document.
    for (int sheet = 2; sheet <= report.Book.NumSheets(); ++sheet) {
        const QStringList rows = WrittenRowTexts(report.Book.Sheet(sheet));
        EXPECT_FALSE(rows.last().startsWith("Satışlar") || rows.last().startsWith("Belge Kaynağı")) << sheet;
    }
}

TEST_F(VatSummary, AKeptGroupingOnAColumnThatReceiptsLackIsRefused)
{
    Invoice(0, '1', "S1", 1, 20, 1000);
    Sql("UPDATE TBLKDVICMALPRM SET GRUP = 'DEKOTRA.SERI_NO,1=1) OR (1=1' WHERE MODULTIPI = 'D'");
    EXPECT_THROW(Run(), EKovrelWarning);
}

} // namespace
} // namespace tavelmor
