#include "ledger/bforms/bform_excel.h"
#include "ledger/bforms/bform_gathering.h"
#include "ledger/bforms/bform_xml.h"
#include "platform/turkish_text.h"

#include "core/db/connection.h"
#include "core/db/snapshot_reader.h"
#include "core/db/sql.h"
#include "core/session/login.h"
#include "support/company_fixture.h"
#include "support/other_station.h"
#include "support/printers.h"
#include "support/workbook_text.h"
#include "ui/excel/sheet_reader.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace tavelmor {
namespace {

class BFormGathering : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Sql(R"(INSERT INTO TBLBFORMMAS (MVERGINUMARASI, BFORMULIMIT) VALUES ('9876543210', 5000))");
        options.from = {2025, 3, 1};
        options.to = {2025, 3, 31};
    }

    void Party(const QString& code, const QString& name, const QString& taxNumber, const QString& country = "TR")
    {
        Sql(QString(R"(INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM, VERGI_NUMARASI, ULKE_KODU)
                       VALUES ('%1', '%2', NULLIF('%3', ''), '%4');
                       INSERT INTO TBLCASABITEK (CARI_KOD) VALUES ('%1'))")
                .arg(code, name, taxNumber, country));
    }

    /// A purchase (side 2) or sale (1) invoice of that total with its VAT.
    void Invoice(const QString& side, const QString& number, const QString& account, const QString& total,
                 const QString& vat, const QString& date = "2025-03-10")
    {
        Sql(QString(R"(INSERT INTO TBLFATUIRS (FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, GENELTOPLAM, KDV, BFORM)
                       VALUES ('%1', '%2', '%3', '%6', %4, %5, 'E'))")
                .arg(side, number, account, total, vat, date));
    }

    /// March's purchases: Alfa's two of 3.000 (3.540 with VAT) reach the limit of 5.000 together, Beta's one of 2.000
    /// stays below it.
    void AlfaAboveTheLimitAndBetaBelow()
    {
        Party("320-ALFA", "Alfa Ltd", "1234567890");
        Party("320-BETA", "Beta", "5555555555");
        Invoice("2", "A1", "320-ALFA", "3540", "540");
        Invoice("2", "A2", "320-ALFA", "3540", "540");
        Invoice("2", "B1", "320-BETA", "2360", "360");
    }

    struct JournalLine {
        QString date, side, amount, account, document, mark;
    };

    /// March's voucher 1 with these lines, numbered in turn, on the expense account 770.
    void JournalLines(std::initializer_list<JournalLine> lines)
    {
        QStringList rows;
        int number = 0;
        for (const JournalLine& line : lines)
            rows << QString("(2025, 3, '1', %1, '770', '%2', '%3', %4, '%5', '%6', '%7')")
                        .arg(++number)
                        .arg(line.date, line.side, line.amount, line.account, line.document, line.mark);
        Sql(R"(INSERT INTO TBLMUPLAN (HESAP_KODU, AGM, HS_ADI) VALUES ('770', 'M', 'Genel Yönetim Giderleri');
               INSERT INTO TAVMAS (YIL_KODU, AY_KODU, MAS_FISNO) VALUES (2025, 3, '1');
               INSERT INTO TAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, BFORMCARIKODU,
                                   BFORMBELGENO, YEDEK8) VALUES )" +
            rows.join(", "));
    }

    /// The documents that a form's workbook lists: BELGENO and TUTAR.
    QString Documents(TBFormType type, bool belowLimit, BFormEngineKind kind = BFormEngineKind::Documents)
    {
        QStringList documents;
        for (const DbRow& document :
             Select(BFormDocumentsQuery(options, kind, type, belowLimit), BFormQueryParams(options)))
            documents << document["BELGENO"].AsString() + "|" + document["TUTAR"].AsDecimal().ToString(0);
        return documents.join("; ");
    }

    QString Rows(const QString& side = "A")
    {
        return Sql("SELECT SIRANO, UNVAN, ULKEKODU, VERGINUMARASI, BELGESAYISI, TUTAR, CARI_KOD, "
                   "I_YEDEK4, F_YEDEK4 FROM BFORMU WHERE ALISSATIS = '" +
                   side + "' ORDER BY SIRANO DESC");
    }

    /// The form's own row of a business unit and its branch, with its tax number and limit.
    void UnitForm(int unit, int branch, const QString& taxNumber, int limit)
    {
        Sql(QString(R"(INSERT INTO TBLBFORMMAS (ISLETME_KODU, SUBE_KODU, MVERGINUMARASI, BFORMULIMIT)
                       VALUES (%1, %2, '%3', %4))")
                .arg(unit)
                .arg(branch)
                .arg(taxNumber)
                .arg(limit));
    }

    /// Every unit's rows of the table, whoever sees them, by unit and number.
    QString EveryUnitsRows()
    {
        return Sql("SELECT ISLETME_KODU, SIRANO, CARI_KOD, BELGESAYISI, TUTAR, I_YEDEK4, F_YEDEK4 FROM TBLBFORMU "
                   "ORDER BY 1, 2");
    }

    BFormOptions options;
};

TEST_F(BFormGathering, SupplierAboveTheLimitIsReportedAndTheOthersAreMarkers)
{
    AlfaAboveTheLimitAndBetaBelow();
    Invoice("2", "B2", "320-BETA", "2360", "360", "2025-04-01");

    GatherBForms(options, BFormEngineKind::Documents);

    EXPECT_EQ(Rows(), "1|Alfa Ltd|TR|1234567890|2|6000|320-ALFA|2|6000; "
                      "-1|-1|-1|-1|-1|2000|320-BETA||");
    EXPECT_EQ(Rows("S"), "");

    // The same number of statements for a hundred more suppliers and a thousand more invoices.
    const qint64 first = StatementCount();
    GatherBForms(options, BFormEngineKind::Documents);
    const qint64 few = StatementCount() - first;
    Sql(R"(INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM, VERGI_NUMARASI, ULKE_KODU)
               SELECT 'S' || n, 'Satıcı ' || n, lpad(n::text, 10, '0'), 'TR' FROM generate_series(1, 100) n;
           INSERT INTO TBLFATUIRS (FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, GENELTOPLAM, KDV, BFORM)
               SELECT '2', 'F' || n, 'S' || (n % 100 + 1), '2025-03-05', 1000, 0, 'E' FROM generate_series(1, 1000) n)");
    const qint64 again = StatementCount();
    GatherBForms(options, BFormEngineKind::Documents);
    EXPECT_EQ(StatementCount() - again, few);
    EXPECT_EQ(Sql("SELECT COUNT(*), SUM(I_YEDEK4) FROM BFORMU WHERE SIRANO > 0"), "101|1002");
}

// A connection that the window opens ahead plans the gathering's statement, which the server takes, of each engine
// that reads a side beside the run, and nothing is written; the merging engine gathers alone, and plans nothing.
TEST_F(BFormGathering, PlannedAheadWithNothingWritten)
{
    Party("320-ALFA", "Alfa Ltd", "1234567890");
    Invoice("2", "A1", "320-ALFA", "5900", "900");
    GatherBForms(options, BFormEngineKind::Documents);
    const auto stored = [&] {
        return Rows() + " / " + Sql("SELECT TOPLAMA_BASTARIH, TOPLAMA_BITTARIH FROM TBLBFORMMAS");
    };
    const QString gathered = stored();
    for (const auto& [kind, asks] : {std::pair{BFormEngineKind::Documents, true},
                                     {BFormEngineKind::JournalLines, true},
                                     {BFormEngineKind::MergedByTaxNumber, false}}) {
        const qint64 before = StatementCount();
        PlanBFormGathering(kind);
        EXPECT_EQ(StatementCount() > before, asks) << int(kind);
    }
    EXPECT_EQ(stored(), gathered);
    EXPECT_FALSE(InTransaction());
}

// The rows keep the period they were gathered for in the same transaction, which the window's files ask about: a
// gathering of April by another station replaces March's rows and their period alike.
TEST_F(BFormGathering, KeepsThePeriodOfItsRowsWithThem)
{
    Party("320-ALFA", "Alfa Ltd", "1234567890");
    Invoice("2", "A1", "320-ALFA", "5900", "900");
    GatherBForms(options, BFormEngineKind::Documents);
    EXPECT_EQ(Sql("SELECT TOPLAMA_BASTARIH, TOPLAMA_BITTARIH FROM TBLBFORMMAS"), "2025-03-01|2025-03-31");

    options.from = {2025, 4, 1};
    options.to = {2025, 4, 30};
    GatherBForms(options, BFormEngineKind::Documents);
    EXPECT_EQ(Sql("SELECT TOPLAMA_BASTARIH, TOPLAMA_BITTARIH FROM TBLBFORMMAS"), "2025-04-01|2025-04-30");
    EXPECT_EQ(Rows(), "");
}

TEST_F(BFormGathering, ForeignSellerAtTheLimitHasThePlaceholderTaxNumber)
{
    Party("320-YABANCI", "Foreign GmbH", "", "DE");
    Invoice("2", "Y1", "320-YABANCI", "5000", "0");
    Party("120-ALICI", "Buyer SA", "", "FR");
    Invoice("1", "S1", "120-ALICI", "4999.99", "0");
    GatherBForms(options, BFormEngineKind::Documents);
    EXPECT_EQ(Rows(), "1|Foreign GmbH|DE|1111111111|1|5000|320-YABANCI|1|5000");
    EXPECT_EQ(Rows("S"), "-1|-1|-1|-1|-1|4999|120-ALICI||");
}

TEST_F(BFormGathering, ExportInvoiceCountsByItsCustomsDate)
{
    // Of two export invoices, the one cleared by customs in March counts in March, whatever its own date; among the
    // other months' invoices, counted, the month's are found by their dates.
    Party("120-ALICI", "Buyer SA", "", "FR");
    Party("120-YERLI", "Yerli", "4444444444");
    Invoice("1", "E1", "120-ALICI", "6000", "0", "2025-02-25");
    Invoice("1", "E2", "120-ALICI", "7000", "0", "2025-03-28");
    Invoice("1", "E3", "120-ALICI", "500", "0", "2025-03-10");
    // By their actual dates, the declaration of E2's file closed in March, those of E1 and E3 in April.
    Sql(R"(UPDATE TBLFATUIRS SET TIPI = 6, EXGUMTARIH = TARIH + 5, EXPORTREFNO = 'IHR-' || FATIRS_NO
           WHERE FATIRS_NO IN ('E1', 'E2', 'E3');
           INSERT INTO TBLIHRGUMRUKBEYANNAME (DOSYANO, GB_INTAC_TARIHI)
               VALUES ('IHR-E1', '2025-04-03'), ('IHR-E2', '2025-03-30'), ('IHR-E3', '2025-04-05');
           INSERT INTO TBLFATUIRS (FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, GENELTOPLAM, KDV, BFORM)
               SELECT '1', 'Y' || n, '120-YERLI', DATE '2025-01-01' + n % 59, 100, 0, 'E'
               FROM generate_series(1, 3000) n;
           ANALYZE TBLFATUIRS)");
    for (const ExportDate rule : {ExportDate::Default, ExportDate::Customs}) {
        options.exportDate = rule;
        GatherBForms(options, BFormEngineKind::Documents);
        EXPECT_EQ(Rows("S"), "1|Buyer SA|FR|2222222222|2|6500|120-ALICI|2|6500");
    }
    options.exportDate = ExportDate::Invoice;
    GatherBForms(options, BFormEngineKind::Documents);
    EXPECT_EQ(Rows("S"), "1|Buyer SA|FR|2222222222|2|7500|120-ALICI|2|7500");
    options.exportDate = ExportDate::Actual;
    GatherBForms(options, BFormEngineKind::Documents);
    EXPECT_EQ(Rows("S"), "1|Buyer SA|FR|2222222222|1|7000|120-ALICI|1|7000");
}

TEST_F(BFormGathering, InvoiceAmountsFollowEachSidesTaxParameters)
{
    // Sales keep a withholding on their first sub-total and withheld VAT on the second; purchases neither. The special
    // communication tax counts on both sides. A purchase whose taxes exceed its total is no document of the forms.
    Party("120-ALFA", "Alfa", "1111222233");
    Party("120-BETA", "Beta", "2222333344");
    Party("320-GAMA", "Gama", "3333444455");
    Invoice("1", "S1", "120-ALFA", "10000", "1800");
    Invoice("1", "S2", "120-BETA", "6000", "0");
    Invoice("2", "P1", "320-GAMA", "7080", "1080");
    Invoice("2", "P2", "320-GAMA", "100", "200");
    Sql(R"(UPDATE TBLFATUIRS SET YUVARLAMA = 0.5, F_YEDEK3 = 200, FAT_ALTM1 = -1000, FAT_ALTM2 = -540
           WHERE FATIRS_NO = 'S1';
           UPDATE TBLFATUIRS SET TIPI = 6, EXGUMTARIH = '2025-03-20', FAT_ALTM1 = -300, FAT_ALTM2 = -90
           WHERE FATIRS_NO = 'S2';
           UPDATE TBLFATUIRS SET F_YEDEK3 = 100, FAT_ALTM1 = -500, FAT_ALTM2 = -200 WHERE FATIRS_NO = 'P1')");
    Configure(R"(INSERT INTO TBLSFATUPRM (STOPAJUYGULAMASI, FAT_ALTM2_VARMI, FAT_ALTM2_TANIM)
                 VALUES (1, 'E', 'TEVKİFAT');
                 INSERT INTO TBLAFATUPRM DEFAULT VALUES)");
    SetSpecialParameter("FATURA", "OZELILETISIMVERGISI");
    GatherBForms(options, BFormEngineKind::Documents);
    // S1: 10,000 - (1,800 + 200 - 1,000 + 0.5 - 540); S2, an export, keeps its VAT rule whole: 6,000 + 300;
    // P1: 7,080 - 1,080 - 100, its sub-totals no concern of purchases.
    EXPECT_EQ(Rows("S"), "2|Beta|TR|2222333344|1|6300|120-BETA|1|6300; 1|Alfa|TR|1111222233|1|9539|120-ALFA|1|9539");
    EXPECT_EQ(Sql("SELECT F_YEDEK1 FROM BFORMU WHERE CARI_KOD = '120-ALFA'"), "9539.5");
    EXPECT_EQ(Rows(), "1|Gama|TR|3333444455|1|5900|320-GAMA|1|5900");
}

TEST_F(BFormGathering, AmountsAreCutToWholeUnits)
{
    EXPECT_EQ(Sql("SELECT bform_whole_amount(1234.999999999995), bform_whole_amount(1234.99), "
                  "bform_whole_amount(99.9999999999), bform_whole_amount(-3.7)"),
              "1235|1234|100|-3");
    // A fraction short of one by exactly 1e-9 counts as one, by a hair more it does not; below zero alike.
    EXPECT_EQ(Sql("SELECT bform_whole_amount(0.999999999), bform_whole_amount(0.9999999989), bform_whole_amount(0), "
                  "bform_whole_amount(-0.999999999), bform_whole_amount(-4.9999999989), bform_whole_amount(5000)"),
              "1|0|0|-1|-4|5000");
}

TEST_F(BFormGathering, TypedRowsStayUnlessAllAreDeleted)
{
    Party("320-ALFA", "Alfa Ltd", "1234567890");
    Invoice("2", "A1", "320-ALFA", "7080", "1080");
    Sql(R"(INSERT INTO TBLBFORMU (ALISSATIS, SIRANO, UNVAN, ULKEKODU, VERGINUMARASI, BELGESAYISI, TUTAR)
           VALUES ('A', 1, 'Elle', 'TR', '3333333333', 3, 9000))");
    GatherBForms(options, BFormEngineKind::Documents);
    EXPECT_EQ(Sql("SELECT SIRANO, UNVAN FROM BFORMU ORDER BY SIRANO"), "1|Elle; 2|Alfa Ltd");
    options.deleteAllRecords = true;
    GatherBForms(options, BFormEngineKind::Documents);
    EXPECT_EQ(Sql("SELECT SIRANO, UNVAN FROM BFORMU ORDER BY SIRANO"), "1|Alfa Ltd");
}

/// The sales are gathered on a reader of their own beside the run, which does not see the rows that the run has just
/// deleted: their numbers still follow the rows kept, and the rows are those that the run's connection alone writes.
TEST_F(BFormGathering, SalesGatheredBesideTheRunAreNumberedAfterTheRowsKept)
{
    Party("120-BETA", "Beta", "5555555555");
    Party("120-ZETA", "Zeta", "6666666666");
    Party("320-ALFA", "Alfa Ltd", "1234567890");
    Invoice("1", "S1", "120-BETA", "7080", "1080");
    Invoice("1", "S2", "120-ZETA", "1180", "180");
    Invoice("1", "S3", "000000000000000", "2360", "360");
    Invoice("2", "A1", "320-ALFA", "7080", "1080");
    Sql(R"(INSERT INTO TBLBFORMU (ALISSATIS, SIRANO, UNVAN, ULKEKODU, VERGINUMARASI, BELGESAYISI, TUTAR)
           VALUES ('S', 1, 'Elle', 'TR', '3333333333', 3, 9000), ('S', -1, 'Elle', '-1', '-1', -1, 100))");
    const QString sales =
        "2|Beta|TR|5555555555|1|6000|120-BETA|1|6000; 1|Elle|TR|3333333333|3|9000|||; "
        "-1|Elle|-1|-1|-1|100|||; -2|-2|-1|-1|-1|2000|000000000000000||; -3|-3|-1|-1|-1|1000|120-ZETA||";
    GatherBForms(options, BFormEngineKind::Documents);
    EXPECT_EQ(Rows("S"), sales);
    // Again, over the rows gathered before, which the reader still sees.
    GatherBForms(options, BFormEngineKind::Documents);
    EXPECT_EQ(Rows("S"), sales);
    EXPECT_EQ(Rows(), "1|Alfa Ltd|TR|1234567890|1|6000|320-ALFA|1|6000");
    // A server that lets one reader in, on the one connection left waiting, and turns the other away: that side is
    // the run's own statement, and the other's rows are copied in after it.
    ReleaseThreadConnection();
    {
        SnapshotReader left;
        left.StartCommitted([] { SelectValue("SELECT 1"); });
        left.Wait();
    }
    {
        const auto limited = database.RefuseFurtherConnections();
        GatherBForms(options, BFormEngineKind::Documents);
    }
    EXPECT_EQ(Rows("S"), sales);
    EXPECT_EQ(Rows(), "1|Alfa Ltd|TR|1234567890|1|6000|320-ALFA|1|6000");
    // A server that turns the readers away leaves both sides to the run's connection.
    ReleaseThreadConnection();
    const auto limited = database.RefuseFurtherConnections();
    GatherBForms(options, BFormEngineKind::Documents);
    EXPECT_EQ(Rows("S"), sales);
    EXPECT_EQ(Rows(), "1|Alfa Ltd|TR|1234567890|1|6000|320-ALFA|1|6000");
    // Within a caller's transaction the run's connection gathers both sides, and sees what the caller wrote.
    Transaction outer;
    Execute(R"(INSERT INTO TBLFATUIRS (FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, GENELTOPLAM, KDV, BFORM)
               VALUES ('1', 'S4', '120-ZETA', '2025-03-10', 5900, 900, 'E'))");
    GatherBForms(options, BFormEngineKind::Documents);
    EXPECT_EQ(SelectTexts("SELECT SIRANO || '|' || UNVAN || '|' || TUTAR FROM BFORMU WHERE ALISSATIS = 'S' "
                          "ORDER BY SIRANO DESC")
                  .join("; "),
              "3|Zeta|6000.00000000; 2|Beta|6000.00000000; 1|Elle|9000.00000000; -1|Elle|100.00000000; "
              "-2|-2|2000.00000000");
}

/// Both sides wait for the accounts, which another station holds: a stop of the run stops the sales' reader too, at
/// once, and the rows gathered before stay.
TEST_F(BFormGathering, AStopEndsTheRunAndItsReaderAtOnce)
{
    Party("120-BETA", "Beta", "5555555555");
    Invoice("1", "S1", "120-BETA", "7080", "1080");
    GatherBForms(options, BFormEngineKind::Documents);
    Transaction held;
    Execute("LOCK TABLE TBLCASABIT IN ACCESS EXCLUSIVE MODE");
    const StoppedRun stopped = StopWhileWaiting(
        database, [&] { GatherBForms(options, BFormEngineKind::Documents); }, [&] { held.Rollback(); }, 2);
    EXPECT_TRUE(stopped.ended) << stopped.milliseconds << " ms";
    EXPECT_TRUE(stopped.aborted);
    EXPECT_EQ(Rows("S"), "1|Beta|TR|5555555555|1|6000|120-BETA|1|6000");
}

/// A gathering whose sales are read beside it, stopped, or whose connections the server ends, at every moment of
/// its run: it ends within a second, in the program's words where the server went, and leaves the rows of the last
/// gathering or those of a whole new one.
TEST_F(BFormGathering, ARunEndedAtAnyMomentLeavesTheOldRowsOrWhollyNewOnes)
{
    Party("120-BETA", "Beta", "5555555555");
    Party("320-ALFA", "Alfa Ltd", "1234567890");
    for (int number = 1; number <= 4; ++number) {
        Invoice("1", QString("S%1").arg(number), "120-BETA", "7080", "1080");
        Invoice("2", QString("A%1").arg(number), "320-ALFA", "7080", "1080");
    }
    const auto rows = [&] { return Rows("S") + " / " + Rows("A"); };
    GatherBForms(options, BFormEngineKind::Documents);
    const QString old = rows();
    Invoice("1", "S5", "120-BETA", "7080", "1080");
    Invoice("2", "A5", "320-ALFA", "7080", "1080");
    const QList<int> moments = MomentsOfRun([&] { GatherBForms(options, BFormEngineKind::Documents); });
    const QString gathered = rows();
    ASSERT_NE(gathered, old);
    for (const RunEnd end : {RunEnd::Stop, RunEnd::LostServer}) {
        for (const int delay : moments) {
            Sql("DELETE FROM TBLFATUIRS WHERE FATIRS_NO IN ('S5', 'A5')");
            GatherBForms(options, BFormEngineKind::Documents);
            ASSERT_EQ(rows(), old);
            Invoice("1", "S5", "120-BETA", "7080", "1080");
            Invoice("2", "A5", "320-ALFA", "7080", "1080");
            const EndedRun ended =
                EndRunAt(database, end, delay, [this] { GatherBForms(options, BFormEngineKind::Documents); });
            const std::string at = std::to_string(int(end)) + " after " + std::to_string(delay) + " ms: ";
            EXPECT_EQ(UnsoundEnd(end, ended), "") << at;
            const QString after = rows();
            EXPECT_TRUE(after == old || after == gathered) << at << after.toStdString();
        }
    }
}

/// The sales' reader fails as it comes to the markers, after its thousand rows above the limit, of which the run's
/// copy has taken the first already: the run fails with it, and the rows of the last gathering stay, none of the new
/// ones. The amount fails on the reader's snapshot alone, so that nothing but the reader's failure can end the run.
TEST_F(BFormGathering, AReaderThatFailsAfterHandingRowsOnFailsTheRun)
{
    Party("320-ALFA", "Alfa Ltd", "1234567890");
    Invoice("2", "A1", "320-ALFA", "7080", "1080");
    Sql(R"(INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM, VERGI_NUMARASI, ULKE_KODU)
           SELECT '120-' || lpad(i::text, 4, '0'), 'Müşteri ' || lpad(i::text, 4, '0'), lpad(i::text, 10, '1'), 'TR'
           FROM generate_series(1, 1000) i;
           INSERT INTO TBLCASABITEK (CARI_KOD) SELECT '120-' || lpad(i::text, 4, '0') FROM generate_series(1, 1000) i;
           INSERT INTO TBLFATUIRS (FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, GENELTOPLAM, KDV, BFORM)
           SELECT '1', 'S' || i, '120-' || lpad(i::text, 4, '0'), '2025-03-10', 7080, 1080, 'E'
           FROM generate_series(1, 1000) i)");
    const auto rows = [&] {
        return Sql("SELECT COUNT(*), SUM(TUTAR), MAX(UNVAN) FROM BFORMU WHERE ALISSATIS = 'S'") + " / " + Rows();
    };
    GatherBForms(options, BFormEngineKind::Documents);
    const QString old = rows();
    ASSERT_EQ(old, "1000|6000000|Müşteri 1000 / 1|Alfa Ltd|TR|1234567890|1|6000|320-ALFA|1|6000");
    // Zeytin's 777 is a marker, which the sales' statement writes after every row above the limit.
    Party("120-ZEYTIN", "Zeytin Ltd", "9999999999");
    Invoice("1", "S-ZEYTIN", "120-ZEYTIN", "877", "100");
    Invoice("2", "A2", "320-ALFA", "7080", "1080");
    Sql(R"(CREATE OR REPLACE FUNCTION bform_whole_amount(amount numeric) RETURNS numeric LANGUAGE plpgsql AS $$
           BEGIN
               IF amount = 777 AND current_setting('transaction_isolation') = 'repeatable read' THEN
                   RAISE EXCEPTION 'Zeytin';
               END IF;
               RETURN CASE WHEN amount < 0 THEN trunc(amount - 1e-9) ELSE trunc(amount + 1e-9) END;
           END $$)");
    EXPECT_NE(Refusal([&] { GatherBForms(options, BFormEngineKind::Documents); }), "");
    EXPECT_EQ(rows(), old);
    // On the run's own connection alone the amount is sound: the run gathers Zeytin's marker beside the rest.
    ReleaseThreadConnection();
    const auto limited = database.RefuseFurtherConnections();
    GatherBForms(options, BFormEngineKind::Documents);
    EXPECT_EQ(Sql("SELECT COUNT(*), SUM(TUTAR) FROM BFORMU WHERE ALISSATIS = 'S'") + " / " + Rows(),
              "1001|6000777 / 1|Alfa Ltd|TR|1234567890|2|12000|320-ALFA|2|12000");
}

TEST_F(BFormGathering, EDocumentsLeftOutOfTheMarkersAndTotalsOfEachAccount)
{
    // Alfa reaches the limit with its e-invoice, but its paper invoices alone do not: a gathered row that reports
    // nothing, and a marker. Gama reaches it on paper too. Delta has only e-invoices. Beta sells below the limit.
    Party("320-ALFA", "Alfa Ltd", "1234567890");
    Party("320-GAMA", "Gama AŞ", "2222333344");
    Party("320-DELTA", "Delta", "4444555566");
    Party("120-BETA", "Beta", "5555555555");
    Party("320-YABANCI", "Foreign GmbH", "", "DE");
    Invoice("2", "A1", "320-ALFA", "3540", "540");
    Invoice("2", "A2", "320-ALFA", "3540", "540");
    Invoice("2", "G1", "320-GAMA", "7080", "1080");
    Invoice("2", "G2", "320-GAMA", "1180", "180");
    Invoice("2", "D1", "320-DELTA", "9440", "1440");
    Invoice("1", "S1", "120-BETA", "1180", "180");
    Invoice("1", "S2", "120-BETA", "5900", "900");
    Invoice("2", "Y1", "320-YABANCI", "6000", "0");
    Sql(R"(UPDATE TBLFATUIRS SET BFORM = 'H' WHERE FATIRS_NO IN ('A2', 'G2', 'D1', 'S2');
           INSERT INTO TBLKASA (KSMAS_KOD, TARIH, IO, SIRA, TIP, TUTAR, YEDEK5, YEDEK6, BFORMCARIKODU)
               VALUES ('K', '2025-03-13', 'C', 1, 'M', 800, 0, 'E', NULL), ('K', '2025-03-14', 'G', 2, 'M', 300, 0, 'K', NULL))");
    options.excludeEDocuments = true;
    GatherBForms(options, BFormEngineKind::Documents);
    EXPECT_EQ(Rows(), "4|Gama AŞ|TR|2222333344|2|7000|320-GAMA|1|6000; "
                      "3|Foreign GmbH|DE|1111111111|1|6000|320-YABANCI|1|6000; "
                      "2|Delta|TR|4444555566|1|8000|320-DELTA||; 1|Alfa Ltd|TR|1234567890|2|6000|320-ALFA||; "
                      "-1|-1|-1|-1|-1|3000|320-ALFA||; -2|-2|-1|-1|-1|800|MUHTELIF||");
    EXPECT_EQ(Rows("S"), "1|Beta|TR|5555555555|2|6000|120-BETA||; -1|-1|-1|-1|-1|1000|120-BETA||");
    // Alfa's paper invoice is listed with the documents below the limit, which its marker counts, and not above it,
    // where its row reports nothing; so the two lists add up to what the form's rows and markers report.
    EXPECT_EQ(Documents(TBFormType::bftPurchase, false), "Y1|6000; G1|6000");
    EXPECT_EQ(Documents(TBFormType::bftPurchase, true), "|800; A1|3000");

    // With e-documents, every document counts everywhere.
    options.excludeEDocuments = false;
    GatherBForms(options, BFormEngineKind::Documents);
    EXPECT_EQ(Rows(), "4|Gama AŞ|TR|2222333344|2|7000|320-GAMA|2|7000; "
                      "3|Foreign GmbH|DE|1111111111|1|6000|320-YABANCI|1|6000; "
                      "2|Delta|TR|4444555566|1|8000|320-DELTA|1|8000; 1|Alfa Ltd|TR|1234567890|2|6000|320-ALFA|2|6000; "
                      "-1|-1|-1|-1|-1|800|MUHTELIF||");
    EXPECT_EQ(Rows("S"), "1|Beta|TR|5555555555|2|6000|120-BETA|2|6000; -1|-1|-1|-1|-1|300|MUHTELIF||");

    // Journal lines report the documents kept of every gathered row, even one with a marker.
    JournalLines({{"2025-03-20", "1", "3000", "320-ALFA", "B-1", "E"},
                  {"2025-03-20", "1", "2500", "320-ALFA", "B-2", "K"},
                  {"2025-03-21", "1", "5200", "320-GAMA", "B-3", "K"}});
    options.excludeEDocuments = true;
    GatherBForms(options, BFormEngineKind::JournalLines);
    EXPECT_EQ(Rows(), "2|Gama AŞ|TR|2222333344|1|5200|320-GAMA||; 1|Alfa Ltd|TR|1234567890|2|5500|320-ALFA|1|3000; "
                      "-1|-1|-1|-1|-1|3000|320-ALFA||");
}

// The documents below the limit are those of the markers' counterparties: a row that the user deleted takes its
// documents out of both lists, whether or not a row typed in the window stands beside it.
TEST_F(BFormGathering, DocumentsBelowTheLimitAreThoseOfTheMarkers)
{
    AlfaAboveTheLimitAndBetaBelow();
    JournalLines(
        {{"2025-03-20", "1", "6000", "320-ALFA", "J-1", "E"}, {"2025-03-21", "1", "2000", "320-BETA", "J-2", "E"}});
    for (const auto& [kind, below] :
         {std::pair{BFormEngineKind::Documents, "B1|2000"}, std::pair{BFormEngineKind::JournalLines, "J-2|2000"}}) {
        SCOPED_TRACE(int(kind));
        GatherBForms(options, kind);
        Sql("DELETE FROM BFORMU WHERE CARI_KOD = '320-ALFA' AND SIRANO > 0");
        EXPECT_EQ(Documents(TBFormType::bftPurchase, false, kind), "");
        EXPECT_EQ(Documents(TBFormType::bftPurchase, true, kind), below);
        Sql(R"(INSERT INTO BFORMU (ALISSATIS, SIRANO, UNVAN, ULKEKODU, VERGINUMARASI, BELGESAYISI, TUTAR, I_YEDEK4,
                                   F_YEDEK4) VALUES ('A', 7, 'Muhtelif', 'TR', '3333333333', 4, 9000, 4, 9000))");
        EXPECT_EQ(Documents(TBFormType::bftPurchase, true, kind), below);
        Sql("DELETE FROM BFORMU");
    }
}

// An engine whose rows are the accounts' own reports each row's own documents, also with TAVELMOR/
// BFORMCARIKODKIRILIMYAPMA, which the journal lines, or an older host, read with it: the documents of one tax number
// are not reported whole under each of its accounts' rows, which the file would then count twice.
TEST_F(BFormGathering, EachAccountsRowReportsItsOwnDocuments)
{
    Party("320-A1", "Alfa", "1234567890");
    Party("320-A2", "Alfa Şube", "1234567890");
    Invoice("2", "A1", "320-A1", "6000", "0");
    Invoice("2", "A2", "320-A2", "7000", "0");
    JournalLines(
        {{"2025-03-20", "1", "6000", "320-A1", "B-1", "E"}, {"2025-03-21", "1", "7000", "320-A2", "B-2", "E"}});
    SetSpecialParameter("TAVELMOR", "BFORMCARIKODKIRILIMYAPMA", "1");
    for (const BFormEngineKind kind : {BFormEngineKind::JournalLines, BFormEngineKind::Documents}) {
        SCOPED_TRACE(int(kind));
        GatherBForms(options, kind);
        EXPECT_EQ(Rows(), "2|Alfa Şube|TR|1234567890|1|7000|320-A2|1|7000; 1|Alfa|TR|1234567890|1|6000|320-A1|1|6000");
    }
}

// The journal lines are the session's unit's: another unit files its own forms.
TEST_F(BFormGathering, JournalLinesOfAnotherUnitAreLeftOut)
{
    Party("320-ALFA", "Alfa Ltd", "1234567890");
    Sql(R"(INSERT INTO TBLISLETMELER (ISLETME_KODU, ADI) VALUES (2, 'Ankara');
           INSERT INTO TBLSUBELER (SUBE_KODU, ISLETME_KODU, UNVAN) VALUES (5, 2, 'Ankara Merkez');
           INSERT INTO TBLMUPLAN (HESAP_KODU, AGM, HS_ADI) VALUES ('770', 'M', 'Genel Yönetim Giderleri');
           INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, SUBE_KODU) VALUES (2025, 3, '1', 0), (2025, 3, '9', 5);
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, BFORMCARIKODU, BFORMBELGENO,
                                  YEDEK8, SUBE_KODU)
               VALUES (2025, 3, '1', 1, '770', '2025-03-20', '1', 6000, '320-ALFA', 'B-1', 'E', 0),
                      (2025, 3, '9', 1, '770', '2025-03-20', '1', 7000, '320-ALFA', 'A-9', 'E', 5))");
    GatherBForms(options, BFormEngineKind::JournalLines);
    EXPECT_EQ(Rows(), "1|Alfa Ltd|TR|1234567890|1|6000|320-ALFA|1|6000");
    EXPECT_EQ(Documents(TBFormType::bftPurchase, false, BFormEngineKind::JournalLines), "B-1|6000");
}

/// A producer receipt, a voucher of the series and a cash document of another unit's branch are left out too, and each
/// of the unit's own is gathered once, whichever of its branches holds it.
TEST_F(BFormGathering, DocumentsOfAnotherUnitsBranchAreLeftOutOfEverySource)
{
    Party("320-ALFA", "Alfa Ltd", "1234567890");
    Sql(R"(INSERT INTO TBLISLETMELER (ISLETME_KODU, ADI) VALUES (2, 'Ankara');
           INSERT INTO TBLSUBELER (SUBE_KODU, ISLETME_KODU, UNVAN)
               VALUES (4, (SELECT ISLETME_KODU FROM TBLSUBELER WHERE SUBE_KODU = 0), 'Kadıköy'), (5, 2, 'Ankara Merkez');
           INSERT INTO TBLMUSTAHSI (FATIRS_NO, TARIH, CARI_KODU, BRUTTUTAR, MERA, BFORM, SUBE_KODU)
               VALUES ('MM-0', '2025-03-18', '320-ALFA', 3000, 0, 'E', 0),
                      ('MM-4', '2025-03-18', '320-ALFA', 2500, 0, 'E', 4),
                      ('MM-5', '2025-03-18', '320-ALFA', 7000, 0, 'E', 5);
           INSERT INTO TBLDEKOTRA (SERI_NO, DEKONT_NO, TARIH, B_A, TUTAR, YEDEK1, BFORMCARI_KODU, SUBE_KODU)
               VALUES ('FT', 7, '2025-03-12', 'B', 500, 'E', NULL, 4), ('FT', 8, '2025-03-12', 'B', 900, 'E', NULL, 5);
           INSERT INTO TBLKASA (KSMAS_KOD, FISNO, TARIH, IO, SIRA, TIP, TUTAR, YEDEK5, YEDEK6, BFORMCARIKODU, SUBE_KODU)
               VALUES ('K', 'Z0', '2025-03-13', 'C', 1, 'M', 800, 0, 'E', NULL, 0),
                      ('K', 'Z5', '2025-03-13', 'C', 2, 'M', 1100, 0, 'E', NULL, 5))");
    GatherBForms(options, BFormEngineKind::Documents);
    EXPECT_EQ(Rows(), "1|Alfa Ltd|TR|1234567890|2|5500|320-ALFA|2|5500; -1|-1|-1|-1|-1|500|MUHTELIF||; "
                      "-2|-2|-1|-1|-1|800|MUHTELIF||");
    EXPECT_EQ(Documents(TBFormType::bftPurchase, false), "MM-0|3000; MM-4|2500");
}

// A cash sale that a correction of its invoice made void stands beside its reversal, both void, and the new row:
// the customer bought once, and sold nothing to the firm.
TEST_F(BFormGathering, ACorrectedCashSaleCountsOnce)
{
    Party("120-BETA", "Beta", "5555555555");
    Sql(R"(INSERT INTO TBLKASA (KSMAS_KOD, FISNO, TARIH, IO, SIRA, TIP, CARI_TAV, TUTAR, YEDEK5, YEDEK6, BFORMCARIKODU,
                               GECERLI)
               VALUES ('K', 'K-1', '2025-03-10', 'G', 1, 'F', 'T', 7080, 1080, 'E', '120-BETA', 'H'),
                      ('K', 'K-1', '2025-03-11', 'C', 2, 'F', 'T', 7080, 1080, 'E', '120-BETA', 'H'),
                      ('K', 'K-1', '2025-03-11', 'G', 3, 'F', 'T', 7080, 1080, 'E', '120-BETA', 'E'))");
    GatherBForms(options, BFormEngineKind::Documents);
    EXPECT_EQ(Rows("S"), "1|Beta|TR|5555555555|1|6000|120-BETA|1|6000");
    EXPECT_EQ(Rows(), "");
    EXPECT_EQ(Documents(TBFormType::bftSale, false), "K-1|6000");
}

TEST_F(BFormGathering, WithoutParametersNothingIsDeleted)
{
    Sql("INSERT INTO TBLBFORMU (ALISSATIS, SIRANO, UNVAN, CARI_KOD) VALUES ('A', 1, 'Eski', 'X')");
    Sql("DELETE FROM TBLBFORMMAS");
    EXPECT_EQ(Refusal([&] { GatherBForms(options, BFormEngineKind::Documents); }), kBFormParametreYok);
    EXPECT_EQ(Sql("SELECT UNVAN FROM BFORMU"), "Eski");
}

TEST_F(BFormGathering, AFailureKeepsTheOldRows)
{
    Party("320-ALFA", "Alfa Ltd", "1234567890");
    Invoice("2", "A1", "320-ALFA", "7080", "1080");
    GatherBForms(options, BFormEngineKind::Documents);
    // A restriction that the server refuses fails the gathering after the old rows were deleted.
    options.invoiceLineCondition = "NO_SUCH_COLUMN = 1";
    EXPECT_NE(Refusal([&] { GatherBForms(options, BFormEngineKind::Documents); }), "");
    EXPECT_EQ(Sql("SELECT SIRANO, UNVAN FROM BFORMU"), "1|Alfa Ltd");
}

TEST_F(BFormGathering, SundryDocumentsOfEverySourceAreMarkersOfTheirOwn)
{
    // A sundry invoice, voucher and cash line each make a marker, numbered by their document; Alfa's invoice, whose
    // account is named, is gathered. Where e-documents are left out, the sundry e-invoice makes none.
    Party("320-ALFA", "Alfa Ltd", "1234567890");
    Invoice("2", "A1", "320-ALFA", "7080", "1080");
    Invoice("2", "M1", "000000000000000", "1180", "180");
    Invoice("2", "M2", "000000000000000", "2360", "360");
    Sql(R"(UPDATE TBLFATUIRS SET BFORM = 'H' WHERE FATIRS_NO = 'M2';
           INSERT INTO TBLDEKOTRA (SERI_NO, DEKONT_NO, TARIH, B_A, TUTAR, YEDEK1, BFORMCARI_KODU)
               VALUES ('FT', 7, '2025-03-12', 'B', 500, 'E', NULL);
           INSERT INTO TBLKASA (KSMAS_KOD, FISNO, TARIH, IO, SIRA, TIP, TUTAR, YEDEK5, YEDEK6, BFORMCARIKODU)
               VALUES ('K', 'Z9', '2025-03-13', 'C', 1, 'M', 800, 0, 'E', NULL))");
    options.excludeEDocuments = true;
    GatherBForms(options, BFormEngineKind::Documents);
    EXPECT_EQ(Rows(), "1|Alfa Ltd|TR|1234567890|1|6000|320-ALFA|1|6000; -1|-1|-1|-1|-1|500|MUHTELIF||; "
                      "-2|-2|-1|-1|-1|1000|000000000000000||; -3|-3|-1|-1|-1|800|MUHTELIF||");
    options.excludeEDocuments = false;
    GatherBForms(options, BFormEngineKind::Documents);
    EXPECT_EQ(Sql("SELECT SIRANO, TUTAR FROM BFORMU WHERE SIRANO < 0 ORDER BY SIRANO DESC"),
              "-1|500; -2|1000; -3|2000; -4|800");
    // A counterparty left empty, rather than none, names nobody either.
    Sql("UPDATE TBLDEKOTRA SET BFORMCARI_KODU = ''; UPDATE TBLKASA SET BFORMCARIKODU = ''");
    GatherBForms(options, BFormEngineKind::Documents);
    EXPECT_EQ(Sql("SELECT SIRANO, TUTAR, CARI_KOD FROM BFORMU WHERE SIRANO < 0 ORDER BY SIRANO DESC"),
              "-1|500|MUHTELIF; -2|1000|000000000000000; -3|2000|000000000000000; -4|800|MUHTELIF");
}

TEST_F(BFormGathering, SourcesOfEachEngine)
{
    Party("320-ALFA", "Alfa Ltd", "1234567890");
    Party("320-ALFA2", "Alfa Şube", "1234567890");
    Invoice("2", "A1", "320-ALFA", "3540", "540");
    Sql(R"(INSERT INTO TBLDEKOTRA (SERI_NO, DEKONT_NO, TARIH, B_A, TUTAR, YEDEK1, BFORMCARI_KODU)
               VALUES ('FT', 7, '2025-03-12', 'B', 2500, 'E', '320-ALFA2'), ('FT', 7, '2025-03-12', 'B', 500, 'E', '320-ALFA2');
           INSERT INTO TBLKASA (KSMAS_KOD, TARIH, IO, SIRA, TIP, TUTAR, YEDEK5, YEDEK6, BFORMCARIKODU)
               VALUES ('K', '2025-03-13', 'C', 1, 'M', 800, 0, 'E', NULL))");
    GatherBForms(options, BFormEngineKind::Documents);
    EXPECT_EQ(Rows(), "-1|-1|-1|-1|-1|3000|320-ALFA||; -2|-2|-1|-1|-1|3000|320-ALFA2||; "
                      "-3|-3|-1|-1|-1|800|MUHTELIF||");

    // Merged by tax number, the two accounts are one supplier above the limit.
    GatherBForms(options, BFormEngineKind::MergedByTaxNumber);
    EXPECT_EQ(Rows(), "1|Alfa Şube|TR|1234567890|2|6000|320-ALFA2|2|6000; -1|-1|-1|-1|-1|800|MUHTELIF||");
    // The lists show the documents of both accounts under the row, which carries the code of one, and not below the
    // limit too; below it, both accounts' where they fall short together.
    const BFormEngineKind merged = BFormEngineKind::MergedByTaxNumber;
    EXPECT_EQ(Documents(TBFormType::bftPurchase, false, merged), "A1|3000; DEK.NO:7 SERİ NO:FT FİŞNO:|3000");
    EXPECT_EQ(Documents(TBFormType::bftPurchase, true, merged), "|800");
    Sql("UPDATE TBLBFORMMAS SET BFORMULIMIT = 7000");
    GatherBForms(options, merged);
    EXPECT_EQ(Documents(TBFormType::bftPurchase, true, merged), "|800; A1|3000; DEK.NO:7 SERİ NO:FT FİŞNO:|3000");
    Sql("UPDATE TBLBFORMMAS SET BFORMULIMIT = 5000");

    // Two accounts with neither a tax nor an identity number are two parties, each below the limit, where merging
    // them in the markers alone lost both.
    Party("320-ADSIZ1", "Adsız Bir", "");
    Party("320-ADSIZ2", "Adsız İki", "");
    Invoice("2", "N1", "320-ADSIZ1", "3540", "540");
    Invoice("2", "N2", "320-ADSIZ2", "3540", "540");
    GatherBForms(options, BFormEngineKind::MergedByTaxNumber);
    EXPECT_EQ(Rows(), "1|Alfa Şube|TR|1234567890|2|6000|320-ALFA2|2|6000; -1|-1|-1|-1|-1|3000|320-ADSIZ1||; "
                      "-2|-2|-1|-1|-1|3000|320-ADSIZ2||; -3|-3|-1|-1|-1|800|MUHTELIF||");
    // Beyond Turkey, the foreign buyers of one title are one marker: the documents of both are below the limit, and
    // not under the row of another foreign buyer.
    Party("120-FR1", "Acheteur SA", "", "FR");
    Party("120-FR2", "Acheteur SA", "", "FR");
    Party("120-FR3", "Client SARL", "", "FR");
    Invoice("1", "X1", "120-FR1", "2000", "0");
    Invoice("1", "X2", "120-FR2", "1500", "0");
    Invoice("1", "X3", "120-FR3", "6000", "0");
    SetSpecialParameter("TAVELMOR", "ULKETRDISI");
    GatherBForms(options, merged);
    EXPECT_EQ(Rows("S"), "1|Client SARL|FR|2222222222|1|6000|120-FR3|1|6000; -1|-1|-1|-1|-1|3500|120-FR2||");
    EXPECT_EQ(Documents(TBFormType::bftSale, false, merged), "X3|6000");
    EXPECT_EQ(Documents(TBFormType::bftSale, true, merged), "X1|2000; X2|1500");

    // Journal lines name their counterparty and document; two lines of one document are one.
    JournalLines(
        {{"2025-03-20", "1", "3000", "320-ALFA", "B-1", "E"}, {"2025-03-20", "1", "2500", "320-ALFA", "B-1", "E"}});
    GatherBForms(options, BFormEngineKind::JournalLines);
    EXPECT_EQ(Rows(), "1|Alfa Ltd|TR|1234567890|1|5500|320-ALFA|1|5500");
}

// Merged, the foreign accounts of one title are one counterparty: where together they reach the limit, their row
// reports the documents of all of them, and none of them is also a marker below the limit.
TEST_F(BFormGathering, ForeignAccountsOfOneTitleMergedAreOneCounterparty)
{
    const BFormEngineKind merged = BFormEngineKind::MergedByTaxNumber;
    Party("320-DE1", "Lieferant GmbH", "", "DE");
    Party("320-DE2", "Lieferant GmbH", "", "DE");
    Party("320-AT", "Wien AG", "", "AT");
    Party("120-FR1", "Acheteur SA", "", "FR");
    Party("120-FR2", "Acheteur SA", "", "FR");
    Invoice("2", "Y1", "320-DE1", "3000", "0");
    Invoice("2", "Y2", "320-DE2", "4000", "0");
    Invoice("2", "W1", "320-AT", "2000", "0");
    Invoice("1", "X1", "120-FR1", "2000", "0");
    Invoice("1", "X2", "120-FR2", "4000", "0");
    GatherBForms(options, merged);
    EXPECT_EQ(Rows(), "1|Lieferant GmbH|DE|1111111111|2|7000|320-DE2|2|7000; -1|-1|-1|-1|-1|2000|320-AT||");
    EXPECT_EQ(Rows("S"), "1|Acheteur SA|FR|2222222222|2|6000|120-FR2|2|6000");
    EXPECT_EQ(Documents(TBFormType::bftPurchase, false, merged), "Y1|3000; Y2|4000");
    EXPECT_EQ(Documents(TBFormType::bftPurchase, true, merged), "W1|2000");
    EXPECT_EQ(Documents(TBFormType::bftSale, true, merged), "");
}

TEST_F(BFormGathering, RestrictedInvoiceLinesAndEDocumentsAreLeftOut)
{
    Party("320-ALFA", "Alfa Ltd", "1234567890");
    Invoice("2", "A1", "320-ALFA", "6000", "0");
    Invoice("2", "A2", "320-ALFA", "500", "0");
    Sql(R"(INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA, STHAR_GCMIK, STHAR_NF)
               VALUES ('MAL', 'A1', '2', '320-ALFA', 1, 4000), ('SIGARA', 'A1', '2', '320-ALFA', 2, 1000),
                      ('SIGARA', 'A2', '2', '320-ALFA', 1, 500))");
    // Of the first invoice only the other goods count; the second is all cigarettes and is no document.
    options.invoiceLineCondition = "STOK_KODU = 'SIGARA'";
    Sql("UPDATE TBLBFORMMAS SET BFORMULIMIT = 4000");
    GatherBForms(options, BFormEngineKind::Documents);
    EXPECT_EQ(Rows(), "1|Alfa Ltd|TR|1234567890|1|4000|320-ALFA|1|4000");
    // A sale of the same number to the same party, of other goods, keeps no line of the purchase in.
    Invoice("1", "A2", "320-ALFA", "700", "0");
    Sql(R"(INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA, STHAR_GCMIK, STHAR_NF)
               VALUES ('MAL', 'A2', '1', '320-ALFA', 1, 700))");
    GatherBForms(options, BFormEngineKind::Documents);
    EXPECT_EQ(Rows(), "1|Alfa Ltd|TR|1234567890|1|4000|320-ALFA|1|4000");

    // An e-document counts toward the limit, but not in what is reported.
    options.invoiceLineCondition.clear();
    options.excludeEDocuments = true;
    Sql("UPDATE TBLFATUIRS SET BFORM = 'H' WHERE FATIRS_NO = 'A2'");
    GatherBForms(options, BFormEngineKind::Documents);
    EXPECT_EQ(Rows(), "1|Alfa Ltd|TR|1234567890|2|6500|320-ALFA|1|6000");
}

TEST_F(BFormGathering, VouchersBySeriesTakeTheirCurrentAccountLinesLessTheirVat)
{
    Party("320-ALFA", "Alfa Ltd", "1234567890");
    // Voucher FT 1: the supplier's credit line less the voucher's VAT line. Voucher MS 2: a line that carries its own
    // VAT. Voucher FT 3 has no VAT line, MS 4 is changed, XX 5 is of another series, and a line marked for the forms
    // in the other way counts no longer.
    Sql(R"(INSERT INTO TBLDEKOMAS (SERI_NO, DEKONT_NO, DEGISTI) VALUES ('MS', 2, 0), ('MS', 4, 1), ('XX', 5, 0);
           INSERT INTO TBLDEKOTRA (SERI_NO, DEKONT_NO, TARIH, KOD, C_M, B_A, TUTAR, YEDEK3, GENEL_KDV, YEDEK1,
                                   BFORMCARI_KODU)
               VALUES ('FT', 1, '2025-03-05', '320-ALFA', 'C', 'A', 7080, 0, NULL, NULL, NULL),
                      ('FT', 1, '2025-03-05', '191.01', 'M', 'B', 1080, 0, NULL, NULL, NULL),
                      ('FT', 1, '2025-03-05', '770', 'M', 'B', 6000, 0, NULL, NULL, NULL),
                      ('MS', 2, '2025-03-06', '320-ALFA', 'C', 'B', 2000, 360, NULL, NULL, NULL),
                      ('FT', 3, '2025-03-07', '320-ALFA', 'C', 'A', 900, 0, NULL, NULL, NULL),
                      ('MS', 4, '2025-03-08', '320-ALFA', 'C', 'B', 3000, 540, NULL, NULL, NULL),
                      ('XX', 5, '2025-03-09', '320-ALFA', 'C', 'B', 4000, 720, NULL, NULL, NULL),
                      ('YY', 6, '2025-03-10', '770', 'M', 'B', 5000, 0, NULL, 'E', '320-ALFA'))");
    SetSpecialParameter("TAVELMOR", "BFORMUDEKONTSERI", "MS");
    GatherBForms(options, BFormEngineKind::Documents);
    EXPECT_EQ(Rows(), "1|Alfa Ltd|TR|1234567890|2|8000|320-ALFA|2|8000");
    EXPECT_EQ(Documents(TBFormType::bftPurchase, false),
              "DEK.NO:1 SERİ NO:FT FİŞNO:|6000; DEK.NO:2 SERİ NO:MS FİŞNO:|2000");

    // Beyond the accounts, the counterparties of one tax number are told apart by their tax offices.
    Party("320-ALFA2", "Alfa İzmir", "1234567890");
    Sql(R"(UPDATE TBLCASABIT SET VERGI_DAIRESI = CASE CARI_KOD WHEN '320-ALFA' THEN '034250' ELSE '035100' END;
           INSERT INTO TBLDEKOTRA (SERI_NO, DEKONT_NO, TARIH, KOD, C_M, B_A, TUTAR, YEDEK3)
               VALUES ('MS', 2, '2025-03-06', '320-ALFA2', 'C', 'B', 5000, 900))");
    SetSpecialParameter("TAVELMOR", "ULKETRDISI");
    GatherBForms(options, BFormEngineKind::Documents);
    // Numbered by their titles as Turkish sorts them: "Alfa İzmir" before "Alfa Ltd".
    EXPECT_EQ(Sql("SELECT SIRANO, CARI_KOD, TUTAR FROM BFORMU ORDER BY SIRANO"), "1|320-ALFA2|5000; 2|320-ALFA|8000");
}

// Beyond Turkey too, each account of the commercial documents is a counterparty of its own, as its reported totals
// are its own documents': two accounts of one tax number, or two foreign sellers of one title, are not one row that
// reports the documents of one of them.
TEST_F(BFormGathering, BeyondTurkeyEachAccountIsACounterpartyOfItsOwn)
{
    Party("320-A1", "Alfa", "1234567890");
    Party("320-A2", "Alfa Şube", "1234567890");
    Party("320-DE1", "Lieferant GmbH", "", "DE");
    Party("320-DE2", "Lieferant GmbH", "", "DE");
    Invoice("2", "A1", "320-A1", "3000", "0");
    Invoice("2", "A2", "320-A2", "6000", "0");
    Invoice("2", "Y1", "320-DE1", "3000", "0");
    Invoice("2", "Y2", "320-DE2", "4000", "0");
    SetSpecialParameter("TAVELMOR", "ULKETRDISI");
    GatherBForms(options, BFormEngineKind::Documents);
    EXPECT_EQ(Rows(), "1|Alfa Şube|TR|1234567890|1|6000|320-A2|1|6000; -1|-1|-1|-1|-1|3000|320-A1||; "
                      "-2|-2|-1|-1|-1|3000|320-DE1||; -3|-3|-1|-1|-1|4000|320-DE2||");
    EXPECT_EQ(Documents(TBFormType::bftPurchase, false), "A2|6000");
    EXPECT_EQ(Documents(TBFormType::bftPurchase, true), "Y1|3000; Y2|4000; A1|3000");
}

// Vouchers are numbered per branch: the head office's GD 5 and Kadıköy's GD 5 of one day are two documents, by their
// marks and by their series alike, each listed under its own number.
TEST_F(BFormGathering, VouchersOfTwoBranchesUnderOneNumberAreTwoDocuments)
{
    Party("320-ALFA", "Alfa Ltd", "1234567890");
    Sql(R"(INSERT INTO TBLSUBELER (SUBE_KODU, ISLETME_KODU, UNVAN) SELECT 3, ISLETME_KODU, 'Kadıköy' FROM TBLSUBELER
               WHERE SUBE_KODU = 0;
           INSERT INTO TBLDEKOMAS (SUBE_KODU, SERI_NO, DEKONT_NO, DEGISTI) VALUES (0, 'GD', 5, 0), (3, 'GD', 5, 0);
           INSERT INTO TBLDEKOTRA (SUBE_KODU, SERI_NO, DEKONT_NO, TARIH, B_A, TUTAR, YEDEK1, BFORMCARI_KODU)
               VALUES (0, 'GD', 5, '2025-03-15', 'B', 3000, 'E', '320-ALFA'),
                      (3, 'GD', 5, '2025-03-15', 'B', 2500, 'E', '320-ALFA'))");
    GatherBForms(options, BFormEngineKind::Documents);
    EXPECT_EQ(Rows(), "1|Alfa Ltd|TR|1234567890|2|5500|320-ALFA|2|5500");
    EXPECT_EQ(Documents(TBFormType::bftPurchase, false),
              "DEK.NO:5 SERİ NO:GD FİŞNO:|3000; DEK.NO:5 SERİ NO:GD FİŞNO:|2500");

    Sql(R"(DELETE FROM TBLDEKOTRA;
           INSERT INTO TBLDEKOTRA (SUBE_KODU, SERI_NO, DEKONT_NO, TARIH, KOD, C_M, B_A, TUTAR, YEDEK3)
               VALUES (0, 'GD', 5, '2025-03-15', '320-ALFA', 'C', 'B', 3540, 540),
                      (3, 'GD', 5, '2025-03-15', '320-ALFA', 'C', 'B', 2950, 450))");
    SetSpecialParameter("TAVELMOR", "BFORMUDEKONTSERI", "GD");
    GatherBForms(options, BFormEngineKind::Documents);
    EXPECT_EQ(Rows(), "1|Alfa Ltd|TR|1234567890|2|6490|320-ALFA|2|6490");
}

// The rows above the limit and the markers below it are numbered by their titles in the Turkish alphabet: Ç after C,
// dotless I before İ, both before N; plain titles keep the order they had.
TEST_F(BFormGathering, RowsAndMarkersAreNumberedByTheirTitlesInTurkishOrder)
{
    int number = 0;
    const auto parties = [&](const QStringList& titled, const QString& total, const QString& vat) {
        for (const QString& party : titled) {
            const QString code = party.section(' ', 0, 0);
            Party(code, party.section(' ', 1), QString::number(1000000000 + ++number));
            Invoice("2", "F" + QString::number(number), code, total, vat);
        }
    };
    parties({"320-NORD Nordpapier", "320-IZMIR İzmir", "320-CINAR Çınar", "320-IRMAK Irmak", "320-DENIZ Deniz",
             "320-ABC ABC Ltd", "320-AB AB Ltd"},
            "7080", "1080");
    parties({"320-ZEYTIN Zeytin", "320-CELIK Çelik", "320-DEMIR Demir"}, "1180", "180");
    GatherBForms(options, BFormEngineKind::Documents);
    EXPECT_EQ(Sql("SELECT string_agg(CARI_KOD, ' ' ORDER BY SIRANO) FROM BFORMU WHERE SIRANO > 0"),
              "320-AB 320-ABC 320-CINAR 320-DENIZ 320-IRMAK 320-IZMIR 320-NORD");
    EXPECT_EQ(Sql("SELECT string_agg(CARI_KOD, ' ' ORDER BY SIRANO DESC) FROM BFORMU WHERE SIRANO < 0"),
              "320-CELIK 320-DEMIR 320-ZEYTIN");
}

TEST_F(BFormGathering, WholesaleMarketInvoicesCountOnBothSides)
{
    // A commission invoice sells the commission to the grower, and buys the goods sold for him at their value
    // before the deductions of the third sub-total; another wholesale-market invoice counts on its own side only.
    Party("120-KOMIS", "Üretici Ahmet", "3333444455");
    Party("120-ALICI", "Alıcı", "4444555566");
    Invoice("1", "H1", "120-KOMIS", "11800", "1800");
    Invoice("1", "H2", "120-ALICI", "7080", "1080");
    Sql(R"(UPDATE TBLFATUIRS SET HALFAT = 1, FAT_ALTM3 = -1000 WHERE FATIRS_NO = 'H1';
           UPDATE TBLFATUIRS SET HALFAT = 2 WHERE FATIRS_NO = 'H2';
           INSERT INTO TBLHALMASRAFEK (FKOD, FATIRSNO, HKSKOMISYONTUTAR) VALUES ('1', 'H1', 5500))");
    // Unless the parameters read them, they are no documents of the forms.
    GatherBForms(options, BFormEngineKind::Documents);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM BFORMU"), "0");

    Configure("INSERT INTO TBLSFATUPRM (FAT_ALTM3_VARMI) VALUES ('E'); INSERT INTO TBLAFATUPRM DEFAULT VALUES");
    GatherBForms(options, BFormEngineKind::Documents);
    EXPECT_EQ(Rows("S"),
              "2|Üretici Ahmet|TR|3333444455|1|5500|120-KOMIS|1|5500; 1|Alıcı|TR|4444555566|1|6000|120-ALICI|1|6000");
    EXPECT_EQ(Rows(), "1|Üretici Ahmet|TR|3333444455|1|11000|120-KOMIS|1|11000");
    EXPECT_EQ(Documents(TBFormType::bftPurchase, false), "H1|11000");
    EXPECT_EQ(Documents(TBFormType::bftSale, false), "H1|5500; H2|6000");
}

TEST_F(BFormGathering, ImportInvoicesBearTheirShareOfTheFilesCosts)
{
    // The file's costs of 6,000 are shared by the invoices' totals, 10,000 and 30,000; VAT and the expense types 0
    // and 1 are not costs.
    Party("320-ALFA", "Alfa Ltd", "1234567890");
    Party("320-BETA", "Beta", "5555555555");
    Invoice("2", "A1", "320-ALFA", "10000", "0");
    Invoice("2", "B1", "320-BETA", "30000", "0");
    Sql(R"(UPDATE TBLFATUIRS SET EXPORTREFNO = 'ITH-1';
           INSERT INTO TBLDEKOTRA (SERI_NO, DEKONT_NO, TARIH, KOD, B_A, TUTAR, EXPORTREFNO, EXEXPENSETYPE, ACIKLAMA)
               VALUES ('IT', 1, '2025-03-05', '770', 'B', 4000, 'ITH-1', 2, 'Navlun A1'),
                      ('IT', 1, '2025-03-05', '770', 'B', 2000, 'ITH-1', 3, 'Sigorta B1'),
                      ('IT', 1, '2025-03-05', '191', 'B', 1080, 'ITH-1', 2, 'KDV A1'),
                      ('IT', 1, '2025-03-05', '770', 'B', 9000, 'ITH-1', 1, 'Gümrük A1'),
                      ('IT', 1, '2025-03-05', '320', 'A', 7000, 'ITH-1', 2, 'Ödeme A1'))");
    GatherBForms(options, BFormEngineKind::Documents);
    EXPECT_EQ(Rows(), "2|Beta|TR|5555555555|1|25500|320-BETA|1|25500; 1|Alfa Ltd|TR|1234567890|1|8500|320-ALFA|1|8500");

    // A column of the voucher lines may tell by its last characters which invoice a cost belongs to.
    SetSpecialParameter("TAVELMOR", "BFORMITHALATMASRAF", "aciklama");
    Sql("UPDATE TBLDEKOTRA SET ACIKLAMA = right(ACIKLAMA, 2)");
    GatherBForms(options, BFormEngineKind::Documents);
    EXPECT_EQ(Rows(), "2|Beta|TR|5555555555|1|28500|320-BETA|1|28500; 1|Alfa Ltd|TR|1234567890|1|9000|320-ALFA|1|9000");

    // Anything else is no column, and never becomes part of the statement.
    Sql("DELETE FROM kovrel.PRGOZELPRM WHERE ANAHTAR = 'BFORMITHALATMASRAF'");
    SetSpecialParameter("TAVELMOR", "BFORMITHALATMASRAF", "ACIKLAMA) OR (1 = 1");
    EXPECT_EQ(Refusal([&] { GatherBForms(options, BFormEngineKind::Documents); }),
              "B formu ithalat masrafı ayarı (BFORMITHALATMASRAF) dekont satırlarında bulunan bir alanı göstermelidir; "
              "\"ACIKLAMA) OR (1 = 1\" böyle bir alan değil.");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM BFORMU"), "2");
}

TEST_F(BFormGathering, InvoicesThatMeetTheCigaretteConditionKeepTheirVat)
{
    // Of Alfa's two invoices of 3,540 with 540 VAT, the one of type 5 keeps its VAT in the amount.
    Party("320-ALFA", "Alfa Ltd", "1234567890");
    Invoice("2", "A1", "320-ALFA", "3540", "540");
    Invoice("2", "A2", "320-ALFA", "3540", "540");
    Sql("UPDATE TBLFATUIRS SET TIPI = CASE FATIRS_NO WHEN 'A1' THEN 5 ELSE 1 END");
    SetSpecialParameter("TAVELMOR", "SIGARAKDV", "tipi = 5 AND (T1.CARI_KODU LIKE '320%' OR CARI_KODU IS NULL)");
    GatherBForms(options, BFormEngineKind::Documents);
    EXPECT_EQ(Rows(), "1|Alfa Ltd|TR|1234567890|2|6540|320-ALFA|2|6540");
    EXPECT_EQ(Documents(TBFormType::bftPurchase, false), "A1|3540; A2|3000");

    // A text that is more than a condition of the invoice's columns and values is refused before anything is deleted.
    for (const char* text :
         {"TIPI = 5 THEN 0 ELSE 0 END) + (SELECT 1", "TIPI = 5 OR pg_sleep(1) IS NULL", "SIFRE = 1"}) {
        Sql("DELETE FROM kovrel.PRGOZELPRM WHERE ANAHTAR = 'SIGARAKDV'");
        SetSpecialParameter("TAVELMOR", "SIGARAKDV", text);
        const QString refusal = Refusal([&] { GatherBForms(options, BFormEngineKind::Documents); });
        EXPECT_EQ(refusal,
                  QString("B formu sigara KDV ayarı (SIGARAKDV) faturanın alanlarını değerlerle karşılaştıran "
                          "bir koşul olmalıdır; \"%1\" okunamadı. Koşulu alan adları, karşılaştırmalar (=, <>, "
                          "LIKE, IN, BETWEEN, IS NULL), değerler, parantezler ve AND, OR, NOT ile yazın.")
                      .arg(text));
        EXPECT_EQ(Sql("SELECT COUNT(*) FROM BFORMU"), "1");
    }
}

TEST_F(BFormGathering, AtHoldingLevelEveryUnitIsOneAndItsRowsAreReplaced)
{
    Books().AddBranch(testCompany, {.code = 5, .title = "İzmir", .unit = 2});
    Books().AddBranch(testCompany, {.code = 9, .title = "Holding", .unit = 0});
    Party("320-ALFA", "Alfa Ltd", "1234567890");
    Party("320-BETA", "Beta", "5555555555");
    // Alfa sells 3,000 to each unit, Beta 6,000 to the second only.
    Invoice("2", "A1", "320-ALFA", "3540", "540");
    Invoice("2", "A2", "320-ALFA", "3540", "540");
    Invoice("2", "B1", "320-BETA", "7080", "1080");
    Sql("UPDATE TBLFATUIRS SET SUBE_KODU = 5 WHERE FATIRS_NO IN ('A2', 'B1')");
    GatherBForms(options, BFormEngineKind::Documents);
    EXPECT_EQ(Sql("SELECT ISLETME_KODU, SIRANO, CARI_KOD, TUTAR FROM TBLBFORMU ORDER BY 1, 2"), "1|-1|320-ALFA|3000");

    LoginAs(firstAdministrator, 9);
    UnitForm(0, 9, "9876543210", 5000);
    GatherBForms(options, BFormEngineKind::Documents);
    // The unit's rows are gone; the numbers run over both units.
    EXPECT_EQ(EveryUnitsRows(), "0|1|320-ALFA|2|6000|2|6000; 0|2|320-BETA|1|6000|1|6000");
    EXPECT_EQ(Documents(TBFormType::bftPurchase, false), "A1|3000; A2|3000; B1|6000");

    // It waits for a unit's gathering, whose rows it replaces.
    Transaction unitGathering;
    LockUntilTransactionEnds("bform gathering 2");
    OtherStation holding(database, [&] { GatherBForms(options, BFormEngineKind::Documents); });
    EXPECT_TRUE(holding.Waited());
    unitGathering.Commit();
    EXPECT_EQ(holding.Finish(), "");
}

// Two stations gather two business units' March at once, each under its own limit: neither deletes, numbers or counts
// the other's rows, the typed row of the first stays, and a counterparty of both units is reported by each alone.
TEST_F(BFormGathering, TwoUnitsGatheredAtOnceKeepApart)
{
    Books().AddBranch(testCompany, {.code = 5, .title = "İzmir", .unit = 2});
    UnitForm(2, 5, "5556667770", 8000);
    Party("320-ALFA", "Alfa Ltd", "1234567890");
    Party("320-BETA", "Beta", "5555555555");
    // Alfa sells 6,000 to each unit; Beta 3,000 to the first, 9,000 to the second.
    Invoice("2", "A1", "320-ALFA", "7080", "1080");
    Invoice("2", "A2", "320-ALFA", "7080", "1080");
    Invoice("2", "B1", "320-BETA", "3540", "540");
    Invoice("2", "B2", "320-BETA", "10620", "1620");
    Sql(R"(UPDATE TBLFATUIRS SET SUBE_KODU = 5, ISLETME_KODU = 2 WHERE FATIRS_NO IN ('A2', 'B2');
           INSERT INTO TBLBFORMU (ISLETME_KODU, ALISSATIS, SIRANO, UNVAN, VERGINUMARASI, BELGESAYISI, TUTAR)
               VALUES (1, 'A', 1, 'Muhtelif', '3333333333', 4, 9000))");
    const std::unique_ptr<TG_VClass> izmir = OpenSession(database.Settings(), testCompany, 5, AddUser("AYSE", 5).name);
    BFormOptions all = options;
    all.deleteAllRecords = true;
    EXPECT_EQ(RunTwoBehindALock(
                  database, "LOCK TABLE TBLBFORMU IN SHARE MODE",
                  [&] { GatherBForms(all, BFormEngineKind::Documents); },
                  [&] { GatherBForms(options, BFormEngineKind::Documents); }, izmir.get()),
              "");
    EXPECT_EQ(EveryUnitsRows(), "1|-1|320-BETA|-1|3000||; 1|1||4|9000||; 1|2|320-ALFA|1|6000|1|6000; "
                                "2|-1|320-ALFA|-1|6000||; 2|1|320-BETA|1|9000|1|9000");
}

// A month worked out by hand, from the invoices to the file: twelve small purchases that reach the limit by four
// kuruş, purchases just under, at and just over it, a foreign seller, two at 1 % VAT, an invoice of April; sales at
// 10 % that pass the limit by one kuruş in three invoices, and a foreign buyer a kuruş short. The file reports whole
// liras, its total the sum of what it reports.
TEST_F(BFormGathering, AnAwkwardMonthFromTheInvoicesToTheFile)
{
    Party("320-ALFA", "Alfa", "1000000001");
    Party("320-BETA", "Beta", "1000000002");
    Party("320-GAMA", "Gama", "1000000003");
    Party("320-DELTA", "Delta", "1000000004");
    Party("320-EPS", "Epsilon", "1000000005");
    Party("320-DE", "Lieferant GmbH", "", "DE");
    Party("120-ZETA", "Zeta", "2000000001");
    Party("120-FR", "Acheteur SA", "", "FR");
    for (int n = 1; n <= 12; ++n)
        Invoice("2", QString("A%1").arg(n), "320-ALFA", "500.00", "83.33");
    Invoice("2", "A13", "320-ALFA", "9000", "1500", "2025-04-01");
    Invoice("2", "B1", "320-BETA", "5999.99", "1000");
    Invoice("2", "G1", "320-GAMA", "6000.00", "1000", "2025-03-01");
    Invoice("2", "D1", "320-DELTA", "6000.01", "1000", "2025-03-31");
    Invoice("2", "E1", "320-EPS", "2525.25", "25.00");
    Invoice("2", "E2", "320-EPS", "2525.25", "25.00");
    Invoice("2", "Y1", "320-DE", "7500.50", "0");
    for (int n = 1; n <= 3; ++n)
        Invoice("1", QString("Z%1").arg(n), "120-ZETA", "1833.34", "166.67");
    Invoice("1", "F1", "120-FR", "4999.99", "0");
    GatherBForms(options, BFormEngineKind::Documents);

    const auto rows = [&](const QString& side) {
        return Sql("SELECT CARI_KOD, VERGINUMARASI, BELGESAYISI, F_YEDEK1, I_YEDEK4, F_YEDEK4 FROM BFORMU "
                   "WHERE ALISSATIS = '" +
                   side + "' ORDER BY CARI_KOD");
    };
    EXPECT_EQ(rows("A"), "320-ALFA|1000000001|12|5000.04|12|5000; 320-BETA|-1|-1|4999.99||; "
                         "320-DE|1111111111|1|7500.5|1|7500; 320-DELTA|1000000004|1|5000.01|1|5000; "
                         "320-EPS|1000000005|2|5000.5|2|5000; 320-GAMA|1000000003|1|5000|1|5000");
    EXPECT_EQ(rows("S"), "120-FR|-1|-1|4999.99||; 120-ZETA|2000000001|3|5000.01|3|5000");

    // Each reported party once, whatever the order of its number; the total of what is reported.
    const auto items = [](const QByteArray& file) {
        QString text = DecodeText(file);
        text.remove(' ').remove('\n');
        QStringList found;
        static const QRegularExpression item("<vkno>(\\d+)</vkno><belgeSayisi>(\\d+)</belgeSayisi>"
                                             "<malHizmetBedeli>([^<]*)</malHizmetBedeli>");
        for (const QRegularExpressionMatch& match : item.globalMatch(text))
            found << match.captured(1) + "|" + match.captured(2) + "|" + match.captured(3);
        found.sort();
        static const QRegularExpression total("<toplam(Alim|Satis)Bedeli>([^<]*)</");
        found << total.match(text).captured(2);
        return found.join("; ");
    };
    EXPECT_EQ(items(TBFormXml(TBFormType::bftPurchase, {2025, 3, 1}, "TL").Process()),
              "1000000001|12|5000; 1000000003|1|5000; 1000000004|1|5000; 1000000005|2|5000; 1111111111|1|7500; 27500");
    EXPECT_EQ(items(TBFormXml(TBFormType::bftSale, {2025, 3, 1}, "TL").Process()), "2000000001|3|5000; 5000");
}

// A month of every source the forms read, worked out by hand: Kappa reaches the limit exactly only with its invoice
// (of another branch of the unit, in a currency), its voucher's two slips (one with a negative line), its cash payment,
// its policy and its producer receipt; Lamda falls a kuruş short over an invoice and a cash payment once VAT is off,
// while the cash paid on its account is the invoice's; Mu is two accounts of one tax number, each below; a foreign
// seller whose title is longer than the file takes; a person known by identity number alone; a return, a negative
// invoice, a voucher with no header, a policy booked on no voucher, documents on the month's first and last day and
// beyond them, another unit's sale, and sundry documents of three sources, one a cash payment whose counterparty was
// left empty. The rows typed in the window for various sellers and buyers stay, and the gathered rows follow them.
TEST_F(BFormGathering, EverySourceOfAnAwkwardMonth)
{
    Books().AddBranch(testCompany, {.code = 3, .title = "Kadıköy", .unit = 1});
    Books().AddBranch(testCompany, {.code = 5, .title = "İzmir", .unit = 2});
    Party("320-KAPPA", "Kappa Ltd", "3000000001");
    Party("320-LAMDA", "Lamda", "3000000002");
    Party("320-MU1", "Mu Ltd", "3000000003");
    Party("320-MU2", "Mu Limited", "3000000003");
    Party("320-IT", "Fornitore Italiana di Componenti Meccaniche di Precisione S.p.A.", "IT0012345", "IT");
    Party("120-KISI", "Ayşe Kaya", "");
    Party("120-OMEGA", "Omega", "4000000001");
    Sql(R"(UPDATE TBLCASABITEK SET TCKIMLIKNO = '11111111110' WHERE CARI_KOD = '120-KISI';
           INSERT INTO TBLBFORMU (ALISSATIS, SIRANO, UNVAN, ULKEKODU, VERGINUMARASI, BELGESAYISI, TUTAR, I_YEDEK4,
                                  F_YEDEK4)
               VALUES ('A', 1, 'Muhtelif', 'TR', '3333333333', 7, 12000, 7, 12000),
                      ('S', 1, 'Muhtelif', 'TR', '4444444444', 40, 9000, 40, 9000))");
    Invoice("2", "K1", "320-KAPPA", "2360", "360", "2025-03-01");
    Invoice("2", "L1", "320-LAMDA", "2950", "450");
    Invoice("2", "M1", "320-MU1", "3540", "540");
    Invoice("2", "I1", "320-IT", "7000", "0", "2025-03-31");
    Invoice("2", "R1", "120-OMEGA", "1180", "180");
    Invoice("1", "S1", "120-OMEGA", "5900", "900", "2025-03-31");
    Invoice("1", "S0", "120-OMEGA", "5900", "900", "2025-02-28");
    Invoice("1", "S2", "120-OMEGA", "-1180", "-180");
    Invoice("1", "S3", "120-OMEGA", "5900", "900");
    Invoice("2", "X1", "000000000000000", "1180", "180");
    Sql(R"(UPDATE TBLFATUIRS SET SUBE_KODU = 3, DOVIZTIP = 1, DOVIZTUT = 70 WHERE FATIRS_NO = 'K1';
           UPDATE TBLFATUIRS SET TIPI = 4 WHERE FATIRS_NO = 'R1';
           UPDATE TBLFATUIRS SET SUBE_KODU = 5 WHERE FATIRS_NO = 'S3';
           INSERT INTO TBLDEKOMAS (SERI_NO, DEKONT_NO, DEGISTI) VALUES ('GD', 5, 0);
           INSERT INTO TBLDEKOTRA (SERI_NO, DEKONT_NO, FISNO, TARIH, B_A, TUTAR, YEDEK1, BFORMCARI_KODU)
               VALUES ('GD', 5, 'F1', '2025-03-15', 'B', 600, 'E', '320-KAPPA'),
                      ('GD', 5, 'F2', '2025-03-15', 'B', 500, 'E', '320-KAPPA'),
                      ('GD', 5, 'F2', '2025-03-15', 'B', -100, 'E', '320-KAPPA'),
                      ('GD', 6, 'F3', '2025-03-15', 'B', 900, 'E', '320-KAPPA'),
                      ('FT', 8, 'F4', '2025-03-16', 'B', 3000, 'E', '320-MU2'),
                      ('FT', 9, 'F5', '2025-03-17', 'B', 400, 'E', NULL);
           INSERT INTO TBLKASA (KSMAS_KOD, FISNO, TARIH, IO, SIRA, TIP, CARI_TAV, TUTAR, YEDEK5, YEDEK6, BFORMCARIKODU)
               VALUES ('K', 'K-1', '2025-03-31', 'C', 1, 'F', 'T', 1180, 180, 'E', '320-KAPPA'),
                      ('K', 'K-2', '2025-03-12', 'C', 2, 'F', 'T', 2999.99, 500, 'E', '320-LAMDA'),
                      ('K', 'K-3', '2025-03-12', 'C', 3, 'F', 'C', 1000, 0, 'E', '320-LAMDA'),
                      ('K', 'K-4', '2025-03-20', 'G', 4, 'F', 'T', 7080, 1080, 'E', '120-KISI'),
                      ('K', 'K-5', '2025-03-21', 'C', 5, 'M', NULL, 590, 90, 'E', NULL),
                      ('K', 'K-7', '2025-03-22', 'C', 7, 'M', NULL, 700, 0, 'E', ''),
                      ('K', 'K-6', '2025-04-01', 'C', 6, 'F', 'T', 1180, 180, 'E', '320-KAPPA');
           INSERT INTO TBLPOLICEMAS (POLICENO, YENILEMENO, CARIKODU, TANZIMTARIHI, TUTAR, DEKOSERI, DEKONO)
               VALUES ('P-1', 0, '320-KAPPA', '2025-03-20', 600, 'GD', 9),
                      ('P-2', 0, '320-KAPPA', '2025-04-01', 800, 'GD', 10),
                      ('P-3', 0, '320-KAPPA', '2025-03-20', 500, NULL, 0);
           INSERT INTO TBLMUSTAHSI (FATIRS_NO, TARIH, CARI_KODU, BRUTTUTAR, MERA, BFORM)
               VALUES ('MM-1', '2025-03-18', '320-KAPPA', 350, 50, 'E'))");
    GatherBForms(options, BFormEngineKind::Documents);

    const auto rows = [&](const QString& side, const QString& kind) {
        return Sql("SELECT SIRANO, CARI_KOD, ULKEKODU, VERGINUMARASI, TCKIMLIKNO, BELGESAYISI, TUTAR, F_YEDEK1, "
                   "I_YEDEK4, F_YEDEK4 FROM BFORMU WHERE ALISSATIS = '" +
                   side + "' AND SIRANO " + kind + " 0 ORDER BY SIRANO");
    };
    EXPECT_EQ(rows("A", ">"), "1||TR|3333333333||7|12000||7|12000; "
                              "2|320-IT|IT|1111111111||1|7000|7000|1|7000; "
                              "3|320-KAPPA|TR|3000000001||6|5000|5000|6|5000");
    EXPECT_EQ(rows("S", ">"), "1||TR|4444444444||40|9000||40|9000; 2|120-KISI|TR||11111111110|1|6000|6000|1|6000; "
                              "3|120-OMEGA|TR|4000000001||1|5000|5000|1|5000");
    EXPECT_EQ(Sql("SELECT CARI_KOD, TUTAR, F_YEDEK1 FROM BFORMU WHERE SIRANO < 0 AND ALISSATIS = 'A' "
                  "AND UNVAN = CAST(SIRANO AS varchar) AND BELGESAYISI = -1 ORDER BY F_YEDEK1, CARI_KOD"),
              "MUHTELIF|400|400; MUHTELIF|590|590; MUHTELIF|700|700; 000000000000000|1000|1000; 120-OMEGA|1000|1000; "
              "320-MU1|3000|3000; 320-MU2|3000|3000; 320-LAMDA|4999|4999.99");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM BFORMU WHERE ALISSATIS = 'S' AND SIRANO < 0"), "0");

    // The documents listed above the limit are those that the rows report; below it, those of the markers.
    EXPECT_EQ(Documents(TBFormType::bftPurchase, false),
              "I1|7000; K1|2000; DEK.NO:5 SERİ NO:GD FİŞNO:F1|600; DEK.NO:5 SERİ NO:GD FİŞNO:F2|400; "
              "MM-1|400; DEK.NO:9 SERI NO:GD FISNO:P-1-0|600; K-1|1000");
    EXPECT_EQ(Documents(TBFormType::bftSale, false), "K-4|6000; S1|5000");

    const auto file = [](TBFormType type) {
        QString text = DecodeText(TBFormXml(type, {2025, 3, 1}, "TL").Process());
        static const QRegularExpression between(">\\s+<");
        return text.replace(between, "><").section("<ozel>", 1).section("</ozel>", 0, 0);
    };
    EXPECT_EQ(file(TBFormType::bftPurchase),
              "<alisBildirimi><ba><siraNo>1</siraNo><unvan>Muhtelif Satıcılar (7143 sayılı Kanun Madde 6/1)</unvan>"
              "<ulke>TR</ulke><vkno>3333333333</vkno><belgeSayisi>7</belgeSayisi>"
              "<malHizmetBedeli>12000</malHizmetBedeli></ba>"
              "<ba><siraNo>2</siraNo><unvan>Fornitore Italiana di Componenti Meccaniche di Precisione S.</unvan>"
              "<ulke>IT</ulke><vkno>1111111111</vkno><belgeSayisi>1</belgeSayisi>"
              "<malHizmetBedeli>7000</malHizmetBedeli></ba>"
              "<ba><siraNo>3</siraNo><unvan>Kappa Ltd</unvan><ulke>TR</ulke><vkno>3000000001</vkno>"
              "<belgeSayisi>6</belgeSayisi><malHizmetBedeli>5000</malHizmetBedeli></ba></alisBildirimi>"
              "<toplamAlimBedeli>24000</toplamAlimBedeli>");
    EXPECT_EQ(file(TBFormType::bftSale),
              "<satisBildirimi><bs><siraNo>1</siraNo><unvan>Muhtelif Alıcılar (7143 sayılı Kanun Madde 6/2)</unvan>"
              "<ulke>TR</ulke><vkno>4444444444</vkno><belgeSayisi>40</belgeSayisi>"
              "<malHizmetBedeli>9000</malHizmetBedeli></bs>"
              "<bs><siraNo>2</siraNo><unvan>Ayşe Kaya</unvan><ulke>TR</ulke>"
              "<tckimlikno>11111111110</tckimlikno><vkno></vkno><belgeSayisi>1</belgeSayisi>"
              "<malHizmetBedeli>6000</malHizmetBedeli></bs>"
              "<bs><siraNo>3</siraNo><unvan>Omega</unvan><ulke>TR</ulke><vkno>4000000001</vkno>"
              "<belgeSayisi>1</belgeSayisi><malHizmetBedeli>5000</malHizmetBedeli></bs></satisBildirimi>"
              "<toplamSatisBedeli>20000</toplamSatisBedeli>");

    // The workbook shows the rows as filed, the various sellers under their title, and what the markers hold apart.
    QTemporaryDir folder;
    const QString workbook = folder.filePath("ba.xlsx");
    BuildBFormWorkbook(options, BFormEngineKind::Documents, TBFormType::bftPurchase, workbook, false);
    const auto sheet = [&](int number) { return SheetRowTexts(ReadWorkbook(workbook).at(number - 1)).join("; "); };
    EXPECT_EQ(sheet(1), "1|Muhtelif Satıcılar (7143 sayılı Kanun Madde 6/1)|TR|Türkiye|3333333333|7|12000|7|12000|1; "
                        "2|320-IT|Fornitore Italiana di Componenti Meccaniche di Precisione S.p.A.|IT|İtalya|"
                        "1111111111|1|7000|1|7000|1; "
                        "3|320-KAPPA|Kappa Ltd|TR|Türkiye|3000000001|6|5000|6|5000|1; "
                        "Toplam|14|24000|14; Diğer Mal ve Hizmet Toplamı|14689; Genel Toplam|38689|24000");
    // Below the limit, the markers' documents; a sundry one names no party in any of its columns.
    EXPECT_EQ(sheet(3),
              "1|000000000000000|MUHTELIF|FATURA|X1|MUHTELIF|MUHTELIF|MUHTELIF|MUHTELIF|1000|1|MUHTELIF|45726; "
              "2|MUHTELIF|MUHTELIF|DEKONT|DEK.NO:9 SERİ NO:FT FİŞNO:F5|MUHTELIF|MUHTELIF|MUHTELIF|MUHTELIF|400|1|"
              "MUHTELIF|45733; "
              "3|MUHTELIF|MUHTELIF|KASA|K-5|MUHTELIF|MUHTELIF|MUHTELIF|MUHTELIF|590|1|MUHTELIF|45737; "
              "4|MUHTELIF|MUHTELIF|KASA|K-7|MUHTELIF|MUHTELIF|MUHTELIF|MUHTELIF|700|1|MUHTELIF|45738; "
              "5|320-LAMDA|Lamda|FATURA|L1|TR|TR|Türkiye|3000000002|2500|1|45726; "
              "6|320-LAMDA|Lamda|KASA|K-2|TR|TR|Türkiye|3000000002|2499,99|1|45728; "
              "7|320-MU1|Mu Ltd|FATURA|M1|TR|TR|Türkiye|3000000003|3000|1|45726; "
              "8|320-MU2|Mu Limited|DEKONT|DEK.NO:8 SERİ NO:FT FİŞNO:F4|TR|TR|Türkiye|3000000003|3000|1|45732; "
              "9|120-OMEGA|Omega|FATURA|R1|TR|TR|Türkiye|4000000001|1000|1|45726; Toplam|14689,99");

    // A voucher whose slips are not told apart is one document.
    options.voucherByFisNo = false;
    GatherBForms(options, BFormEngineKind::Documents);
    EXPECT_EQ(Sql("SELECT BELGESAYISI, TUTAR, I_YEDEK4 FROM BFORMU WHERE CARI_KOD = '320-KAPPA'"), "5|5000|5");
    options.voucherByFisNo = true;

    // With e-documents left out, Kappa's cash payment and first slip, marked as e-documents, still bring it to the
    // limit, but its row then reports nothing: what is left of it, 3.400, is a marker, and its documents are listed
    // below the limit.
    Sql("UPDATE TBLKASA SET YEDEK6 = 'K' WHERE FISNO = 'K-1'; UPDATE TBLDEKOTRA SET YEDEK1 = 'K' WHERE FISNO = 'F1'");
    options.excludeEDocuments = true;
    GatherBForms(options, BFormEngineKind::Documents);
    EXPECT_EQ(Sql("SELECT SIRANO > 0, BELGESAYISI, TUTAR, I_YEDEK4, F_YEDEK4 FROM BFORMU WHERE CARI_KOD = '320-KAPPA' "
                  "ORDER BY SIRANO"),
              "f|-1|3400||; t|6|5000||");
    EXPECT_EQ(Documents(TBFormType::bftPurchase, true).section("; ", 4, 7),
              "K1|2000; DEK.NO:5 SERİ NO:GD FİŞNO:F2|400; MM-1|400; DEK.NO:9 SERI NO:GD FISNO:P-1-0|600");
    options.excludeEDocuments = false;

    // Merged by tax number, Mu's two accounts are one seller above the limit, under its last account.
    SetSpecialParameter("TAVELMOR", "BFORMCARIKODKIRILIMYAPMA");
    GatherBForms(options, BFormEngineKind::MergedByTaxNumber);
    EXPECT_EQ(rows("A", ">"), "1||TR|3333333333||7|12000||7|12000; "
                              "2|320-IT|IT|1111111111||1|7000|7000|1|7000; "
                              "3|320-KAPPA|TR|3000000001||6|5000|5000|6|5000; "
                              "4|320-MU2|TR|3000000003||2|6000|6000|2|6000");
    EXPECT_EQ(Sql("SELECT CARI_KOD, TUTAR FROM BFORMU WHERE SIRANO < 0 AND ALISSATIS = 'A' ORDER BY F_YEDEK1, "
                  "CARI_KOD"),
              "MUHTELIF|400; MUHTELIF|590; MUHTELIF|700; 000000000000000|1000; 120-OMEGA|1000; 320-LAMDA|4999");

    // From journal lines, only they count: Nu, known by nothing else, reaches the limit with the two lines of one
    // document on the month's last day; its line of February and its line not marked for the forms stay out.
    Party("320-NU", "Nu", "3000000009");
    Sql(R"(INSERT INTO TBLMUPLAN (HESAP_KODU, AGM, HS_ADI) VALUES ('770', 'M', 'Genel Yönetim Giderleri');
           INSERT INTO TAVMAS (YIL_KODU, AY_KODU, MAS_FISNO) VALUES (2025, 2, '1'), (2025, 3, '1');
           INSERT INTO TAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, BFORMCARIKODU, BFORMBELGENO, YEDEK8)
               VALUES (2025, 3, '1', 1, '770', '2025-03-31', '1', 3000, '320-NU', 'N-1', 'E'),
                      (2025, 3, '1', 2, '770', '2025-03-31', '1', 2500, '320-NU', 'N-1', 'E'),
                      (2025, 2, '1', 1, '770', '2025-02-28', '1', 2000, '320-NU', 'N-2', 'E'),
                      (2025, 3, '1', 3, '770', '2025-03-05', '1', 1000, '320-NU', 'N-3', 'H'),
                      (2025, 3, '1', 4, '770', '2025-03-06', '2', 6000, '320-KAPPA', 'S-1', 'K'))");
    GatherBForms(options, BFormEngineKind::JournalLines);
    EXPECT_EQ(rows("A", ">"), "1||TR|3333333333||7|12000||7|12000; 2|320-NU|TR|3000000009||1|5500|5500|1|5500");
    EXPECT_EQ(rows("S", ">"), "1||TR|4444444444||40|9000||40|9000; 2|320-KAPPA|TR|3000000001||1|6000|6000|1|6000");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM BFORMU WHERE SIRANO < 0"), "0");
    EXPECT_EQ(Documents(TBFormType::bftPurchase, false, BFormEngineKind::JournalLines), "N-1|5500");
}

} // namespace
} // namespace tavelmor
