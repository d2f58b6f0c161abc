#include "ledger/vatlists/vat_list.h"
#include "ledger/vatlists/vat_list_document.h"

#include "core/db/connection.h"
#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "host/database/schema.h"
#include "reporting/parameters/report_fields.h"
#include "reporting/parameters/view_filter.h"
#include "support/company_fixture.h"
#include "support/cpu_timer.h"
#include "support/other_station.h"
#include "support/printers.h"

namespace tavelmor {
namespace {

class VatList : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Sql(R"(INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM, VERGI_NUMARASI) VALUES ('320-ALFA', 'Alfa Ltd', '1234567890');
               INSERT INTO TBLCASABITEK (CARI_KOD) VALUES ('320-ALFA');
               INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI, OLCU_BR1) VALUES ('M1', 'Vida', 'ADT'), ('M2', 'Somun', 'KG'))");
        request.from = {2025, 3, 1};
        request.to = {2025, 3, 31};
        request.year = 2025;
        request.month = 3;
        request.goOnWithoutParameters = [] { return true; };
    }

    void Invoice(const QString& side, const QString& number, const QString& date, const QString& vat,
                 const QString& withheld = "0")
    {
        Sql(QString(R"(INSERT INTO TBLFATUIRS (FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, KDV, FAT_ALTM2, BFORM)
                       VALUES ('%1', '%2', '320-ALFA', '%3', %4, %5, 'E'))")
                .arg(side, number, date, vat, withheld));
    }

    void Line(const QString& side, const QString& number, const QString& item, const QString& quantity,
              const QString& price, const QString& rate)
    {
        Sql(QString(R"(INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA, STHAR_GCMIK, STHAR_NF,
                                            STHAR_KDV, OLCUBR)
                       VALUES ('%3', '%2', '%1', '320-ALFA', %4, %5, %6, 1))")
                .arg(side, number, item, quantity, price, rate));
    }

    QList<VatListLine> Fetch() { return FetchVatList(VatSource::Invoice, request, ReadVatListOptions(request.kind)); }

    /// The lines fetched, each as `text` tells it, in the list's order.
    template <typename Text>
    QString Listed(Text text)
    {
        QStringList listed;
        for (const VatListLine& line : Fetch())
            listed << text(line);
        return listed.join("; ");
    }

    /// A branch 1 beside the head office.
    void AddBranch()
    {
        Sql(R"(INSERT INTO TBLSUBELER (SUBE_KODU, ISLETME_KODU, UNVAN)
               SELECT 1, ISLETME_KODU, 'Şube 1' FROM TBLSUBELER WHERE SUBE_KODU = 0 ON CONFLICT DO NOTHING)");
    }

    /// Branch 1 takes the invoice `number` of the head office and its lines, and numbers them `renumbered`.
    void MoveToBranch(const QString& number, const QString& renumbered)
    {
        AddBranch();
        Sql(QString(R"(UPDATE TBLFATUIRS SET SUBE_KODU = 1, FATIRS_NO = '%2' WHERE FATIRS_NO = '%1';
                       UPDATE TBLSTHAR SET SUBE_KODU = 1, FISNO = '%2' WHERE FISNO = '%1')")
                .arg(number, renumbered));
    }

    /// The stored state of a restriction frame that keeps the rows whose `column` is `value`, quoted for SQL.
    static QString EqualState(const QString& table, const QString& column, const QString& value)
    {
        ViewFilter filter{.fields = FieldsOf(table, {}, {}, table)};
        filter.lines = {
            {.field = FieldCalled(filter.fields, column), .comparison = FilterOperator::Equal, .value1 = value}};
        return filter.FullData().replace("'", "''");
    }

    /// Voucher Y1 of 12 March: expenses of 600 and 400 on 770 and their VAT of 200 on 191, owed to Alfa on 320.
    void BookAJournalPurchase()
    {
        Sql(R"(INSERT INTO TBLMUPLAN (HESAP_KODU, AGM, HS_ADI) VALUES ('191', 'M', 'KDV'), ('770', 'M', 'Gider'),
                   ('320', 'M', 'Satıcılar');
               INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, SUBE_KODU) VALUES (2025, 3, 'Y1', 0);
               INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, SUBE_KODU, TARIH, BA, TUTAR, HES_KOD,
                                      BFORMCARIKODU)
               VALUES (2025, 3, 'Y1', 1, 0, '2025-03-12', '1', 600, '770', '320-ALFA'),
                      (2025, 3, 'Y1', 2, 0, '2025-03-12', '1', 400, '770', '320-ALFA'),
                      (2025, 3, 'Y1', 3, 0, '2025-03-12', '1', 200, '191', '320-ALFA'),
                      (2025, 3, 'Y1', 4, 0, '2025-03-12', '2', 1200, '320', '320-ALFA'))");
    }

    VatListRequest request;
};

TEST_F(VatList, PurchaseWithWithholdingIsDeductedAsItIsPaid)
{
    Invoice("2", "A1", "2025-03-10", "200", "-100");
    Line("2", "A1", "M1", "10", "100", "20");

    QList<VatListLine> lines = Fetch();
    ASSERT_EQ(lines.size(), 1);
    VatListLine& line = lines[0];
    EXPECT_EQ(line.rec.KDVMatrah, Decimal(1000));
    EXPECT_EQ(line.rec.MalCins, "Vida");
    EXPECT_EQ(line.rec.MalMiktar, "10,00 ADT");
    EXPECT_EQ(line.rec.FtSeri + "|" + line.rec.FtFisNo, "A|1");
    EXPECT_EQ(line.rec.TevKdvTut, Decimal(100));
    EXPECT_EQ(line.rec.TevOlmIndKdvTut, Decimal(100));
    EXPECT_EQ(line.rec.TopIndKdvTut, Decimal(100));
    EXPECT_FALSE(line.changed);

    const QString period = VatListPeriod(2025, 3);
    EXPECT_EQ(period, "202503");
    EXPECT_EQ(EnterPaidAmount(line, Decimal(150), VatSource::Invoice, period), PaidAmountCheck::AboveWithholding);
    EXPECT_EQ(line.rec.OdenTevKdvTut, Decimal(0));
    EXPECT_EQ(line.rec.TopIndKdvTut, Decimal(100));
    EXPECT_EQ(EnterPaidAmount(line, Decimal(100), VatSource::Invoice, period), PaidAmountCheck::Accepted);
    EXPECT_EQ(line.rec.TopIndKdvTut, Decimal(200));
    EXPECT_EQ(line.rec.ToplamTevOdenenTut, Decimal(100));
    EXPECT_TRUE(line.changed);

    SaveVatList(VatSource::Invoice, itBorc, period, lines, 2);
    EXPECT_FALSE(line.changed);
    // A second save, from the same lines or from a fetch of them, keeps one row for the period.
    line.changed = true;
    SaveVatList(VatSource::Invoice, itBorc, period, lines, 2);
    EXPECT_EQ(Sql("SELECT DONEM, ODENENTEVKIFAT FROM TBLFATUIRSEKTEVKIFAT"), "202503|100");

    lines = Fetch();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].rec.Beyan2OdenKdvTut, Decimal(100));
    EXPECT_EQ(lines[0].storedPeriod, "202503");
    EXPECT_EQ(lines[0].rec.TopIndKdvTut, Decimal(200));

    // Paid in a later period: the amount of March can no longer change.
    request.month = 2;
    EXPECT_EQ(EnterPaidAmount(lines[0], Decimal(10), VatSource::Invoice, VatListPeriod(2025, 2)),
              PaidAmountCheck::LaterPeriodPaid);
}

// A purchase worked out by hand: 3 × 33,335 and a line without a quantity at 50,50 make a base of 150,505, a line
// marked out of the list counts nothing, and a withholding of 9,035 is taken to the kuruş. The list, and the document
// its workbook is laid out from, hold the amounts as the grid shows them, to the kuruş.
TEST_F(VatList, AwkwardPurchaseIsListedToTheKurus)
{
    Invoice("2", "A1", "2025-03-01", "30.10", "-9.035");
    Line("2", "A1", "M1", "3", "33.335", "20");
    Line("2", "A1", "M2", "0", "50.50", "20");
    Line("2", "A1", "M2", "1", "999", "20");
    Sql("UPDATE TBLSTHAR SET L_YEDEK9 = -1 WHERE STHAR_NF = 999");
    const QList<VatListLine> lines = Fetch();
    ASSERT_EQ(lines.size(), 1);
    const TIndKDVRec& rec = lines[0].rec;
    const QString amounts = rec.KDVMatrah.ToString() + "|" + rec.KDV.ToString() + "|" + rec.TevKdvTut.ToString() + "|" +
                            rec.TevOlmIndKdvTut.ToString() + "|" + rec.TopIndKdvTut.ToString();
    EXPECT_EQ(amounts.toStdString(), "150.51|30.1|9.04|21.06|21.06");
    const QString document = VatListDocument(itBorc, {&lines[0]});
    EXPECT_TRUE(document.contains("<KDVsizTutar>150,51</KDVsizTutar>")) << qPrintable(document);
    EXPECT_TRUE(document.contains("<TevOlmIndKdvTut>21,06</TevOlmIndKdvTut>")) << qPrintable(document);
}

/// A fetch within a caller's transaction reads the purchases' lines as that transaction sees them, with what it wrote
/// and has not committed.
TEST_F(VatList, AFetchWithinACallersTransactionTakesTheLinesItWrote)
{
    Transaction outer;
    Execute(R"(INSERT INTO TBLFATUIRS (FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, KDV, FAT_ALTM2, BFORM)
                 VALUES ('2', 'A1', '320-ALFA', '2025-03-10', 200, 0, 'E');
               INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA, STHAR_GCMIK, STHAR_NF, STHAR_KDV,
                                     OLCUBR)
                 VALUES ('M1', 'A1', '2', '320-ALFA', 10, 100, 20, 1))");
    const QList<VatListLine> lines = Fetch();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].rec.KDVMatrah, Decimal(1000));
    EXPECT_EQ(lines[0].rec.MalCins, "Vida");
}

TEST_F(VatList, FailedSaveKeepsTheMarks)
{
    Invoice("2", "A1", "2025-03-10", "200", "-100");
    Line("2", "A1", "M1", "1", "1000", "20");
    QList<VatListLine> lines = Fetch();
    ASSERT_EQ(lines.size(), 1);
    lines[0].changed = true;
    lines[0].cariKod = QString(40, 'X'); // longer than the column: the database refuses the row
    EXPECT_FALSE(Refusal([&] { SaveVatList(VatSource::Invoice, itBorc, "202503", lines, 2); }).isEmpty());
    EXPECT_TRUE(lines[0].changed);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLFATUIRSEK"), "0");
}

/// A row keeps the low 32 bits of its writer's id. Seen from transaction 100 of the sixth round of ids, a row of
/// another station's transaction that began a little after it is of that round too, not of the one before, where it
/// was taken for a save of long before the list's fetch and written over; one of the round before stays before.
TEST_F(VatList, RowWriterIsReadInTheRoundOfTheTransactionThatAsks)
{
    const qint64 round = qint64(1) << 32;
    const qint64 current = 5 * round + 100;
    const struct {
        qint64 written;
        qint64 full;
    } cases[] = {
        {100, current},                             // the asking transaction's own row
        {50, current - 50},                         // one before it
        {150, current + 50},                        // one that began after it
        {round - 96, current - 196},                // one before the low bits turned round
        {100 + (1 << 20) + 1, 4 * round + 1048677}, // far ahead of it: only a row of long ago
    };
    for (const auto& [written, full] : cases) {
        EXPECT_EQ(Sql(QString("SELECT CAST(%1 AS text)")
                          .arg(RowWriterSql(QString("'%1'").arg(written), QString("CAST('%1' AS xid8)").arg(current)))),
                  QString::number(full))
            << written;
    }
    // A row that the asking transaction writes is its own.
    Sql("CREATE TEMP TABLE written_here (n int)");
    EXPECT_EQ(Sql(QString("WITH w AS (INSERT INTO written_here VALUES (1) RETURNING xmin) SELECT CAST(%1 = "
                          "pg_current_xact_id() AS text) FROM w")
                      .arg(RowWriterSql("w.xmin", "pg_current_xact_id()"))),
              "true");
}

/// Another station's save of a listed invoice's document that is still going on when this station's save comes to the
/// line is waited for and refuses the save, where the save went on once it was done and wrote the goods that it had
/// fetched back over that station's.
TEST_F(VatList, ASaveOfTheDocumentGoingOnElsewhereIsWaitedForAndRefusesTheSave)
{
    Invoice("2", "A1", "2025-03-10", "200", "0");
    Line("2", "A1", "M1", "10", "100", "20");
    QList<VatListLine> lines = Fetch();
    ASSERT_EQ(lines.size(), 1);
    lines[0].changed = true;
    lines[0].rec.GGBNo = "111";
    ASSERT_TRUE(SaveVatList(VatSource::Invoice, itBorc, "202503", lines, 2));
    lines[0].changed = true;
    lines[0].rec.GGBNo = "222";
    Transaction elsewhere;
    Execute("UPDATE TBLFATUIRSEK SET MALCINS = 'Civata' WHERE FATIRS_NO = 'A1'");
    OtherStation saving(database, [&] { SaveVatList(VatSource::Invoice, itBorc, "202503", lines, 2); });
    EXPECT_TRUE(saving.Waited());
    elsewhere.Commit();
    const QString refusal = saving.Finish();
    EXPECT_TRUE(refusal.contains(Message(14979).Format("A1").Text())) << refusal.toStdString();
    EXPECT_EQ(Sql("SELECT MALCINS || '|' || GGB_NO FROM TBLFATUIRSEK"), "Civata|111");
}

TEST_F(VatList, FetchingTakesTheSameStatementsForMoreInvoices)
{
    Invoice("2", "A1", "2025-03-10", "200", "-100");
    Line("2", "A1", "M1", "10", "100", "20");
    qint64 before = StatementCount();
    ASSERT_EQ(Fetch().size(), 1);
    const qint64 few = StatementCount() - before;

    Sql(R"(INSERT INTO TBLFATUIRS (FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, KDV, FAT_ALTM2, BFORM)
               SELECT '2', 'B' || n, '320-ALFA', '2025-03-05', 20, 0, 'E' FROM generate_series(1, 300) n;
           INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA, STHAR_GCMIK, STHAR_NF, STHAR_KDV)
               SELECT CASE WHEN n % 2 = 0 THEN 'M1' ELSE 'M2' END, 'B' || (n % 300 + 1), '2', '320-ALFA', 1, 100, 20
               FROM generate_series(1, 900) n)");
    before = StatementCount();
    const QList<VatListLine> lines = Fetch();
    EXPECT_EQ(lines.size(), 301);
    EXPECT_EQ(StatementCount() - before, few);
    // Each purchase has its own lines' base and goods, however they were read: three lines of one card, of B1, B3 ...
    // M1 and of B2, B4 ... M2.
    for (const VatListLine& line : lines) {
        if (line.fatirsNo == "A1")
            continue;
        const bool odd = line.fatirsNo.mid(1).toInt() % 2 == 1;
        EXPECT_EQ(line.rec.KDVMatrah, Decimal(300)) << qPrintable(line.fatirsNo);
        EXPECT_EQ(line.rec.MalCins, odd ? "Vida" : "Somun") << qPrintable(line.fatirsNo);
        EXPECT_EQ(line.rec.MalMiktar, odd ? "3,00 ADT" : "3,00 KG") << qPrintable(line.fatirsNo);
    }
}

TEST_F(VatList, PurchasesAreListedByTheirDatesOrByTheWithholdingPaidInThePeriod)
{
    struct Case {
        const char* number;
        const char* date;
        const char* withheld;
        /// Withholding paid on it, by period: "202412=40".
        const char* paid;
        bool listed;
    };
    // The list of March 2025; withholding counts from 1 June 2024.
    const Case cases[] = {
        {"P1", "2025-03-01", "0", "", true},
        {"P2", "2025-03-31", "-100", "202503=100", true},
        {"P3", "2025-02-10", "0", "", false},
        {"P4", "2025-02-10", "-100", "", true},
        {"P5", "2025-02-10", "-100", "202412=40", true},
        {"P6", "2024-12-10", "-100", "202412=60;202501=40", false},
        {"P7", "2024-05-31", "-100", "", false},
        {"P8", "2023-07-01", "-100", "202503=100", true},
        {"P9", "2025-04-02", "-100", "202503=100", true},
        {"P10", "2025-04-02", "-100", "", false},
        {"P11", "2025-01-15", "-100", "202504=100", true},
        {"P12", "2024-06-01", "-100", "", false},
    };
    for (const Case& c : cases) {
        Invoice("2", c.number, c.date, "200", c.withheld);
        Line("2", c.number, "M1", "1", "1000", "20");
        if (QString(c.paid).isEmpty())
            continue;
        const QString key = Sql(QString(R"(INSERT INTO TBLFATUIRSEK (FATIRS_NO, FTIRSIP, CARI_KODU)
                                           VALUES ('%1', '2', '320-ALFA') RETURNING INCKEY_NO)")
                                    .arg(c.number));
        for (const QString& paid : QString(c.paid).split(';')) {
            Sql(QString("INSERT INTO TBLFATUIRSEKTEVKIFAT (REFINCKEYNO, DONEM, ODENENTEVKIFAT) VALUES (%1, '%2', %3)")
                    .arg(key, paid.section('=', 0, 0), paid.section('=', 1)));
        }
    }
    // Paid in the period, but a sale; and another supplier's purchase of a paid purchase's number.
    Invoice("1", "S1", "2023-07-01", "200", "-100");
    Sql(R"(INSERT INTO TBLFATUIRSEK (FATIRS_NO, FTIRSIP, CARI_KODU) VALUES ('S1', '1', '320-ALFA');
           INSERT INTO TBLFATUIRSEKTEVKIFAT (REFINCKEYNO, DONEM, ODENENTEVKIFAT)
               SELECT INCKEY_NO, '202503', 100 FROM TBLFATUIRSEK WHERE FATIRS_NO = 'S1';
           INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM) VALUES ('320-BETA', 'Beta');
           INSERT INTO TBLFATUIRS (FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, KDV, FAT_ALTM2, BFORM)
               VALUES ('2', 'P8', '320-BETA', '2023-07-01', 200, -100, 'E'))");

    QStringList listed;
    for (const VatListLine& line : Fetch())
        listed << line.fatirsNo;
    QStringList expected;
    for (const Case& c : cases) {
        if (c.listed)
            expected << c.number;
    }
    listed.sort();
    expected.sort();
    EXPECT_EQ(listed.join(' ').toStdString(), expected.join(' ').toStdString());
}

/// Both readers of the purchases' lines wait for the lines, which another station holds: a stop of the fetch ends it
/// and its readers at once.
TEST_F(VatList, AStopEndsTheFetchAndItsReadersAtOnce)
{
    Invoice("2", "A1", "2025-03-10", "200");
    Line("2", "A1", "M1", "2", "100", "20");
    Transaction held;
    Execute("LOCK TABLE TBLSTHAR IN ACCESS EXCLUSIVE MODE");
    const StoppedRun stopped = StopWhileWaiting(
        database, [&] { Fetch(); }, [&] { held.Rollback(); }, 2);
    EXPECT_TRUE(stopped.ended) << stopped.milliseconds << " ms";
    EXPECT_TRUE(stopped.aborted);
}

/// A fetch that reads its lines beside it, stopped, or whose connections the server ends, at every moment of it:
/// it ends within a second, with all its lines, by its stop, or in the program's words where the server went.
TEST_F(VatList, AFetchEndedAtAnyMomentEndsAtOnceWithAllItsLinesOrNone)
{
    for (int number = 1; number <= 6; ++number) {
        Invoice("2", QString("A%1").arg(number), "2025-03-10", "200");
        Line("2", QString("A%1").arg(number), "M1", "2", "100", "20");
    }
    qsizetype all = 0;
    const QList<int> moments = MomentsOfRun([&] { all = Fetch().size(); });
    ASSERT_EQ(all, 6);
    for (const RunEnd end : {RunEnd::Stop, RunEnd::LostServer}) {
        for (const int delay : moments) {
            qsizetype fetched = -1;
            const EndedRun ended = EndRunAt(database, end, delay, [&] { fetched = Fetch().size(); });
            const std::string at = std::to_string(int(end)) + " after " + std::to_string(delay) + " ms: ";
            EXPECT_EQ(UnsoundEnd(end, ended), "") << at;
            if (ended.outcome == "done")
                EXPECT_EQ(fetched, all) << at;
        }
    }
}

TEST_F(VatList, PurchaseTakesOnlyTheLinesOfItsOwnSideAndCounterparty)
{
    // The same document number on a sale and on another supplier's purchase line, which the purchase must not take.
    Invoice("2", "A1", "2025-03-10", "200");
    Line("2", "A1", "M1", "2", "100", "20");
    Invoice("1", "A1", "2025-03-10", "200");
    Line("1", "A1", "M2", "5", "1000", "20");
    Sql(R"(INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA, STHAR_GCMIK, STHAR_NF, STHAR_KDV)
           VALUES ('M2', 'A1', '2', '320-BETA', 7, 1000, 20))");
    const QList<VatListLine> lines = Fetch();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].rec.KDVMatrah, Decimal(200));
    EXPECT_EQ(lines[0].rec.MalCins, "Vida");
    EXPECT_EQ(lines[0].rec.MalMiktar, "2,00 ADT");
}

TEST_F(VatList, ReducedRateSalesAreSummedByInvoiceAndRate)
{
    request.kind = itAlacak;
    Invoice("1", "S1", "2025-03-15", "0");
    Line("1", "S1", "M1", "1", "100", "8");
    Line("1", "S1", "M2", "1", "50", "8");
    Line("1", "S1", "M1", "1", "200", "1");
    Line("1", "S1", "M1", "1", "300", "20");

    const QList<VatListLine> lines = Fetch();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].rec.KDVOran, Decimal(1));
    EXPECT_EQ(lines[0].rec.KDVMatrah, Decimal(200));
    EXPECT_EQ(lines[0].rec.KDV, Decimal(2));
    EXPECT_EQ(lines[1].rec.KDVOran, Decimal(8));
    EXPECT_EQ(lines[1].rec.KDVMatrah, Decimal(150));
    EXPECT_EQ(lines[1].rec.KDV, Decimal(12));
    EXPECT_EQ(lines[1].rec.MalCins, "Somun,Vida");
    EXPECT_EQ(lines[1].rec.MalMiktar, "1,00 ADT, 1,00 KG");
}

TEST_F(VatList, ReducedRateSalesOfTwoBranchesUnderOneNumberAndBuyerKeepTheirOwnLines)
{
    // The head office and its branch each sold Alfa an invoice S1, which the head office's list shows both of.
    request.kind = itAlacak;
    Invoice("1", "S1", "2025-03-15", "8");
    Line("1", "S1", "M1", "1", "100", "8");
    Invoice("1", "S1B", "2025-03-16", "24");
    Line("1", "S1B", "M2", "1", "300", "8");
    MoveToBranch("S1B", "S1");

    const QString seen = Listed([](const VatListLine& line) {
        return QString("%1 %2 %3 %4")
            .arg(line.fatirsNo, line.rec.KDVMatrah.ToString(), line.rec.KDV.ToString(), line.rec.MalCins);
    });
    EXPECT_EQ(seen, "S1 100 8 Vida; S1 300 24 Somun");
}

TEST_F(VatList, PurchasesOfTwoBranchesUnderOneNumberAndSellerKeepTheirOwnLinesAndPosting)
{
    // The head office and its branch each bought from Alfa under the number A1, and posted it on a voucher of its own.
    Invoice("2", "A1", "2025-03-10", "20");
    Line("2", "A1", "M1", "1", "100", "20");
    Invoice("2", "A1B", "2025-03-11", "60");
    Line("2", "A1B", "M2", "1", "300", "20");
    MoveToBranch("A1B", "A1");
    Sql(R"(INSERT INTO TBLMUPLAN (HESAP_KODU, AGM, HS_ADI) VALUES ('153-01', 'M', 'Mal'), ('770-01', 'M', 'Gider');
           INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, SUBE_KODU) VALUES (2025, 3, 'M1', 1), (2025, 3, 'M2', 0);
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, SUBE_KODU, TARIH, BA, TUTAR, HES_KOD, ENTEGREFKEY)
               VALUES (2025, 3, 'M1', 1, 1, '2025-03-11', '1', 300, '770-01', '012A1320-ALFA'),
                      (2025, 3, 'M2', 1, 0, '2025-03-10', '1', 100, '153-01', '012A1320-ALFA'))");

    const auto seen = [this] {
        return Listed([](const VatListLine& line) {
                   return QString("%1/%2 %3 %4 %5 %6")
                       .arg(line.fatirsNo)
                       .arg(line.sube)
                       .arg(line.rec.KDVMatrah.ToString(), line.rec.MalCins, line.rec.TavFisNo, line.rec.TavHesapKodu);
               })
            .toStdString();
    };
    EXPECT_EQ(seen(), "A1/0 100 Vida M2 153; A1/1 300 Somun M1 770");
    // The lines and the voucher of a branch without a purchase of that number, as a dispatch note's, stay the
    // purchase's.
    Sql("DELETE FROM TBLFATUIRS WHERE SUBE_KODU = 1");
    EXPECT_EQ(seen(), "A1/0 400 Vida,Somun M1 770");
}

TEST_F(VatList, PurchasesOfTwoBranchesUnderOneNumberAndSellerKeepWhatIsSavedForEach)
{
    // The head office and its branch each bought from Alfa under the number A1 with VAT withheld; the head office's
    // list pays the withholding of each in part, and gives each a title of its own.
    Invoice("2", "A1", "2025-03-10", "200", "-100");
    Line("2", "A1", "M1", "10", "100", "20");
    Invoice("2", "A1B", "2025-03-11", "60", "-30");
    Line("2", "A1B", "M2", "1", "300", "20");
    MoveToBranch("A1B", "A1");
    const QString period = VatListPeriod(2025, 3);
    QList<VatListLine> lines = Fetch();
    ASSERT_EQ(lines.size(), 2);
    for (VatListLine& line : lines) {
        line.rec.SaticiUnvan = line.sube == 0 ? "Merkez Alfa" : "Şube Alfa";
        ASSERT_EQ(EnterPaidAmount(line, Decimal(line.sube == 0 ? 40 : 20), VatSource::Invoice, period),
                  PaidAmountCheck::Accepted);
    }
    SaveVatList(VatSource::Invoice, itBorc, period, lines, 2);

    const auto seen = [this] {
        return Listed([](const VatListLine& line) {
                   return QString("%1/%2 %3 %4 %5")
                       .arg(line.fatirsNo)
                       .arg(line.sube)
                       .arg(line.rec.SaticiUnvan, line.rec.Beyan2OdenKdvTut.ToString(),
                            line.rec.TopIndKdvTut.ToString());
               })
            .toStdString();
    };
    EXPECT_EQ(seen(), "A1/0 Merkez Alfa 40 140; A1/1 Şube Alfa 20 50");
    EXPECT_EQ(Sql(R"(SELECT SUBE_KODU, CARIUNVAN, ODENENTEVKIFAT FROM TBLFATUIRSEK
                     JOIN TBLFATUIRSEKTEVKIFAT ON REFINCKEYNO = INCKEY_NO ORDER BY 1)"),
              "0|Merkez Alfa|40; 1|Şube Alfa|20");

    // A row that the head office wrote for the branch's purchase A2 under its own branch, as it once did, is the
    // purchase's once the books are brought up to date; one of a purchase that both have stays where it is.
    Invoice("2", "A2B", "2025-03-12", "20");
    Line("2", "A2B", "M1", "1", "100", "20");
    MoveToBranch("A2B", "A2");
    Sql(R"(INSERT INTO TBLFATUIRSEK (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, CARIUNVAN)
           VALUES (0, '2', 'A2', '320-ALFA', 'Eski Alfa'), (0, '2', 'A1', '320-ALFA', 'İkinci'))");
    Sql("DELETE FROM TBLFATUIRSEK WHERE CARIUNVAN = 'Merkez Alfa'");
    QFile file("db/ledger/59_vat_lists.sql");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    AdminConnection& admin = database.Admin();
    admin.InTransaction([&] {
        UseCompanyInTransaction(admin, testCompany);
        RunSqlFile(admin, file.fileName(), QString::fromUtf8(file.readAll()));
    });
    EXPECT_EQ(Sql("SELECT FATIRS_NO, SUBE_KODU, CARIUNVAN FROM TBLFATUIRSEK ORDER BY 1, 2"),
              "A1|0|İkinci; A1|1|Şube Alfa; A2|1|Eski Alfa");
}

/// The purchases' lines are read on connections of their own: they count the lines of the session's branches, and
/// give what the fetch's connection alone gives.
TEST_F(VatList, PurchaseLinesReadBesideTheFetchCountTheSessionsBranchesAsTheFetchAloneDoes)
{
    AddBranch();
    for (const QString number : {"A1", "A2", "A3", "A4"}) {
        Invoice("2", number, "2025-03-10", "200");
        Line("2", number, "M1", "10", "100", "20");
        Line("2", number, "M2", "1", "70", "20");
    }
    Sql("UPDATE TBLFATUIRS SET SUBE_KODU = 1; UPDATE TBLSTHAR SET SUBE_KODU = CASE STOK_KODU WHEN 'M1' THEN 1 ELSE 0 END");
    LoginAs(AddUser("AYSE", 1).name, 1);
    const auto seen = [this] {
        return Listed([](const VatListLine& line) {
            return QString("%1 %2 %3 %4")
                .arg(line.fatirsNo, line.rec.KDVMatrah.ToString(), line.rec.MalCins, line.rec.MalMiktar);
        });
    };
    // The other branch's line is among the goods, not in the base.
    const QString beside = seen();
    EXPECT_EQ(beside, "A1 1000 Vida,Somun 10,00 ADT, 1,00 KG; A2 1000 Vida,Somun 10,00 ADT, 1,00 KG; "
                      "A3 1000 Vida,Somun 10,00 ADT, 1,00 KG; A4 1000 Vida,Somun 10,00 ADT, 1,00 KG");
    ReleaseThreadConnection();
    const auto limited = database.RefuseFurtherConnections();
    EXPECT_EQ(seen(), beside);
}

TEST_F(VatList, PurchaseGoodsAreNamedOnceAndTheirQuantitiesSummed)
{
    // A service is named by its line's text; a line without a stock card counts in the base only, and a returned
    // one (L_YEDEK9 -1) in the goods only.
    Sql("INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI, OLCU_BR1) VALUES ('HIZ1', 'Hizmet', 'SAT')");
    Invoice("2", "A1", "2025-03-10", "124");
    Line("2", "A1", "M1", "2", "100", "20");
    Line("2", "A1", "M1", "3", "100", "20");
    Line("2", "A1", "HIZ1", "1", "50", "20");
    Line("2", "A1", "YOK", "1", "70", "20");
    Line("2", "A1", "M2", "1", "40", "20");
    Sql(R"(UPDATE TBLSTHAR SET EKALAN = 'Nakliye' WHERE STOK_KODU = 'HIZ1';
           UPDATE TBLSTHAR SET L_YEDEK9 = -1 WHERE STOK_KODU = 'M2')");

    const QList<VatListLine> lines = Fetch();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].rec.KDVMatrah, Decimal(620));
    EXPECT_EQ(lines[0].rec.MalCins, "Nakliye,Vida,Somun");
    EXPECT_EQ(lines[0].rec.MalMiktar, "1,00 SAT, 5,00 ADT, 1,00 KG");
}

TEST_F(VatList, GoodsLineIsNamedByItsOwnTextOnlyWhereTheSalesParametersSaySo)
{
    // The card's name, unless the sales invoices' extra field is off ("H"); a service takes its text either way.
    Sql("INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI, OLCU_BR1) VALUES ('HIZ1', 'Hizmet', 'SAT')");
    Invoice("2", "A1", "2025-03-10", "40");
    Line("2", "A1", "M1", "2", "100", "20");
    Line("2", "A1", "HIZ1", "1", "50", "20");
    Sql("UPDATE TBLSTHAR SET EKALAN = CASE STOK_KODU WHEN 'M1' THEN 'Çelik vida' ELSE 'Nakliye' END");
    const std::pair<const char*, const char*> cases[] = {
        {"E", "Nakliye,Vida"}, {"", "Nakliye,Vida"}, {"H", "Nakliye,Çelik vida"}};
    for (const auto& [setting, names] : cases) {
        Sql(QString("DELETE FROM TBLSFATUPRM; INSERT INTO TBLSFATUPRM (EK_ALAN) VALUES (NULLIF('%1', ''))")
                .arg(setting));
        const QList<VatListLine> lines = Fetch();
        ASSERT_EQ(lines.size(), 1) << setting;
        EXPECT_EQ(lines[0].rec.MalCins, names) << setting;
    }
}

TEST_F(VatList, GoodsAreNamedByTheColumnThatTheParametersOffer)
{
    // The card's codes, its extension's user fields and the extra columns that the user fields' table names may name
    // the goods; a column that the card does not offer names them by the card's own name.
    Sql(R"(UPDATE TBLSTSABIT SET KOD_1 = 'Bağlantı' WHERE STOK_KODU = 'M1';
           INSERT INTO TBLSTSABITEK (STOK_KODU, KULL2S) VALUES ('M1', 'Çelik')
               ON CONFLICT (STOK_KODU) DO UPDATE SET KULL2S = EXCLUDED.KULL2S;
           ALTER TABLE TBLSTSABITSAHATABLOESLEME ADD COLUMN MENSEI varchar(50), ADD COLUMN RENK varchar(20);
           INSERT INTO TBLSTSABITSAHATABLOESLEME (STOK_KODU, MENSEI, RENK) VALUES ('M1', 'Almanya', 'Gri');
           INSERT INTO TBLURTYENIALANTABLO (TABLOADI, TIP, ALANADI) VALUES ('TBLSTSABITSAHATABLOESLEME', 1, 'MENSEI'))");
    Invoice("2", "A1", "2025-03-10", "40");
    Line("2", "A1", "M1", "2", "100", "20");
    const std::pair<const char*, const char*> cases[] = {{"kod_1", "Bağlantı"}, {"KULL2S", "Çelik"},
                                                         {"mensei", "Almanya"}, {"RENK", "Vida"},
                                                         {"YOKSAHA", "Vida"},   {"", "Vida"}};
    for (const auto& [column, name] : cases) {
        Sql(QString(R"(DELETE FROM TBLINDKDVPRM;
                       INSERT INTO TBLINDKDVPRM (ISLETME_KODU, MODULTIPI, INDTIP, STOK_ADI_SAHASI)
                       VALUES (-1, 'F', 'B', '%1'))")
                .arg(column));
        const QList<VatListLine> lines = Fetch();
        ASSERT_EQ(lines.size(), 1) << column;
        EXPECT_EQ(lines[0].rec.MalCins, name) << column;
        EXPECT_EQ(lines[0].rec.MalMiktar, "2,00 ADT") << column;
    }
}

TEST_F(VatList, GoodsNamesOverTheirLimitGiveWayToTheLongNameText)
{
    // "Vida😀,Somun" is eleven characters, one of them outside the basic plane.
    Sql("UPDATE TBLSTSABIT SET STOK_ADI = 'Vida😀' WHERE STOK_KODU = 'M1'");
    Invoice("2", "A1", "2025-03-10", "40");
    Line("2", "A1", "M1", "2", "100", "20");
    Line("2", "A1", "M2", "1", "100", "20");
    for (const auto& [limit, name] : {std::pair(11, "Vida😀,Somun"), {10, "Çeşitli"}}) {
        Sql(QString(R"(DELETE FROM TBLINDKDVPRM;
                       INSERT INTO TBLINDKDVPRM (ISLETME_KODU, MODULTIPI, INDTIP, MALCINSSTR, %1)
                       VALUES (-1, 'F', 'B', 'Çeşitli', %2))")
                .arg(spare::indkdvprm::IsimSiniri)
                .arg(limit));
        const QList<VatListLine> lines = Fetch();
        ASSERT_EQ(lines.size(), 1) << limit;
        EXPECT_EQ(lines[0].rec.MalCins, name) << limit;
    }
}

TEST_F(VatList, GoodsNamedByAnotherColumnComeInTheOrderOfTheirNames)
{
    // Cards of one name are one goods for the quantities, each unit apart, whatever order their codes have.
    Sql(R"(UPDATE TBLSTSABIT SET KOD_1 = CASE STOK_KODU WHEN 'M1' THEN 'Zeta' ELSE 'Alfa' END;
           INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI, OLCU_BR1, KOD_1) VALUES ('M3', 'Pul', 'ADT', 'Alfa');
           INSERT INTO TBLINDKDVPRM (ISLETME_KODU, MODULTIPI, INDTIP, STOK_ADI_SAHASI) VALUES (-1, 'F', 'B', 'KOD_1'))");
    Invoice("2", "A1", "2025-03-10", "40");
    Line("2", "A1", "M1", "2", "100", "20");
    Line("2", "A1", "M2", "1", "100", "20");
    Line("2", "A1", "M3", "3", "100", "20");
    Line("2", "A1", "M3", "4", "100", "20");

    const QList<VatListLine> lines = Fetch();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].rec.MalCins, "Alfa,Alfa,Zeta");
    EXPECT_EQ(lines[0].rec.MalMiktar, "7,00 ADT, 1,00 KG, 2,00 ADT");
}

TEST_F(VatList, StoredRestrictionIsMadeAnewFromItsChoices)
{
    Invoice("2", "A1", "2025-03-10", "200");
    Invoice("2", "B1", "2025-03-11", "200");
    ViewFilter filter{.fields = FieldsOf("FATUIRS", {}, {}, "FATUIRS")};
    filter.lines = {
        {.field = FieldCalled(filter.fields, "FATIRS_NO"), .comparison = FilterOperator::Equal, .value1 = "B1"}};
    // What stands before the choices is never run.
    const QString full = filter.FullData();
    const QString state = "1=1) OR (1=1" + full.mid(full.indexOf("--"));
    Sql(QString("INSERT INTO TBLINDKDVPRM (ISLETME_KODU, MODULTIPI, INDTIP, GENELKISIT) VALUES (-1, 'F', 'B', '%1')")
            .arg(QString(state).replace("'", "''")));
    const QList<VatListLine> lines = Fetch();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].fatirsNo, "B1");
}

TEST_F(VatList, PurchasesComeInTheStoredOrderWithTheirBaseLessItsDeductionsAndTheirPosting)
{
    // Sorted by number, descending, before their dates; the entered deduction and an import's costs on its voucher
    // are taken off the lines' base; the voucher is the first debit line that is not VAT.
    Invoice("2", "A1", "2025-03-10", "200");
    Invoice("2", "B1", "2025-03-12", "200");
    Line("2", "A1", "M1", "10", "100", "20");
    Line("2", "B1", "M2", "4", "50", "20");
    Sql(R"(INSERT INTO TBLFATUIRSEK (FATIRS_NO, CARI_KODU, FTIRSIP, F_YEDEK2) VALUES ('A1', '320-ALFA', '2', 30);
           UPDATE TBLFATUIRS SET EXPORTREFNO = 'IT-7' WHERE FATIRS_NO = 'B1';
           INSERT INTO TBLDEKOTRA (SERI_NO, DEKONT_NO, TARIH, KOD, B_A, TUTAR, EXPORTREFNO, EXEXPENSETYPE)
               VALUES ('IT', 1, '2025-03-12', '770-01', 'B', 25, 'IT-7', 2), ('IT', 1, '2025-03-12', '770-01', 'B', 5, 'IT-7', 1);
           INSERT INTO TBLMUPLAN (HESAP_KODU, AGM, HS_ADI)
               VALUES ('191', 'M', 'KDV'), ('191-01', 'M', 'KDV'), ('153', 'M', 'Mal'), ('153-01', 'M', 'Ticari Mal');
           INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, SUBE_KODU) VALUES (2025, 3, 'K7', 0);
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, SUBE_KODU, TARIH, BA, TUTAR, HES_KOD, ENTEGREFKEY)
               VALUES (2025, 3, 'K7', 1, 0, '2025-03-10', '1', 200, '191-01', '012A1320-ALFA'),
                      (2025, 3, 'K7', 2, 0, '2025-03-10', '1', 1000, '153-01', '012A1320-ALFA'))");
    ViewFilter filter{.fields = FieldsOf("FATUIRS", {}, {}, "FATUIRS")};
    filter.order = {{.field = FieldCalled(filter.fields, "FATIRS_NO"), .descending = true}};
    Sql(QString("INSERT INTO TBLINDKDVPRM (ISLETME_KODU, MODULTIPI, INDTIP, GENELKISIT) VALUES (-1, 'F', 'B', '%1')")
            .arg(filter.FullData().replace("'", "''")));

    const QList<VatListLine> lines = Fetch();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].fatirsNo + "|" + lines[0].rec.KDVMatrah.ToString(2) + "|" + lines[0].rec.TavFisNo, "B1|175.00|");
    EXPECT_EQ(lines[1].fatirsNo + "|" + lines[1].rec.KDVMatrah.ToString(2) + "|" + lines[1].rec.TavFisNo + "|" +
                  lines[1].rec.TavHesapKodu,
              "A1|970.00|K7|153");
}

TEST_F(VatList, PurchaseNamesTheVoucherOfItsKeyWhereTheKeyPadsItsNumber)
{
    // The posting's key holds the purchase's number padded with blanks to its 15 characters; a number of all 15 has
    // none to pad, and the keys written without it are read as before.
    Invoice("2", "A1", "2025-03-10", "20");
    Line("2", "A1", "M1", "1", "100", "20");
    Invoice("2", "A00000000000002", "2025-03-11", "20");
    Line("2", "A00000000000002", "M2", "1", "100", "20");
    Invoice("2", "B3", "2025-03-12", "20");
    Line("2", "B3", "M1", "1", "100", "20");
    Sql(R"(INSERT INTO TBLMUPLAN (HESAP_KODU, AGM, HS_ADI) VALUES ('153', 'M', 'Mal'), ('153-01', 'M', 'Ticari Mal');
           INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, SUBE_KODU) VALUES (2025, 3, 'K1', 0), (2025, 3, 'K2', 0),
                                                                                 (2025, 3, 'K3', 0);
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, SUBE_KODU, TARIH, BA, TUTAR, HES_KOD, ENTEGREFKEY)
               VALUES (2025, 3, 'K1', 1, 0, '2025-03-10', '1', 100, '153-01', '012A1             320-ALFA'),
                      (2025, 3, 'K2', 1, 0, '2025-03-11', '1', 100, '153-01', '012A00000000000002320-ALFA'),
                      (2025, 3, 'K3', 1, 0, '2025-03-12', '1', 100, '153-01', '012B3320-ALFA'))");

    QStringList seen;
    for (const VatListLine& line : Fetch())
        seen << line.fatirsNo + "|" + line.rec.TavFisNo + "|" + line.rec.TavHesapKodu;
    seen.sort();
    EXPECT_EQ(seen.join("; ").toStdString(), "A00000000000002|K2|153; A1|K1|153; B3|K3|153");
}

TEST_F(VatList, AnImportFilesCostsAreSharedByItsInvoicesTotalsFoundByTheFile)
{
    // Costs of 30 on each file. IT-1 holds A1 alone, IT-2 A2 and A3 at 300 and 100, IT-3 two invoices of no total.
    for (const QString number : {"A1", "A2", "A3", "A4", "A5"}) {
        Invoice("2", number, "2025-03-10", "0");
        Line("2", number, "M1", "1", "1000", "0");
    }
    Sql(R"(UPDATE TBLFATUIRS SET EXPORTREFNO = CASE FATIRS_NO WHEN 'A1' THEN 'IT-1' WHEN 'A2' THEN 'IT-2'
               WHEN 'A3' THEN 'IT-2' ELSE 'IT-3' END,
               GENELTOPLAM = CASE FATIRS_NO WHEN 'A1' THEN 1000 WHEN 'A2' THEN 300 WHEN 'A3' THEN 100 ELSE 0 END;
           INSERT INTO TBLDEKOTRA (SERI_NO, DEKONT_NO, TARIH, KOD, B_A, TUTAR, EXPORTREFNO, EXEXPENSETYPE)
               SELECT 'IT', 1, '2025-03-12', '770-01', 'B', 30, f, 2 FROM unnest(ARRAY['IT-1', 'IT-2', 'IT-3']) f;
           INSERT INTO TBLINDKDVPRM (ISLETME_KODU, MODULTIPI, INDTIP, KDVLIMATRAH) VALUES (-1, 'F', 'B', 'H'))");
    EXPECT_EQ(Listed([](const VatListLine& line) { return line.fatirsNo + " " + line.rec.KDVMatrah.ToString(2); }),
              "A1 970.00; A2 977.50; A3 992.50; A4 970.00; A5 970.00");

    // A month of a thousand such invoices asks a file's total a thousand times: each finds the file's invoices by
    // its index, not by reading every invoice of the books.
    const QString plan = Sql(R"(SET LOCAL enable_seqscan = off;
        EXPLAIN (COSTS OFF) SELECT SUM(f.GENELTOPLAM) FROM TBLFATUIRS f
        WHERE f.EXPORTREFNO = 'IT-2' AND f.FTIRSIP IN ('1', '2') AND COALESCE(f.UPDATE_KODU, '') <> 'Y')");
    EXPECT_TRUE(plan.contains("Index Cond: ((exportrefno)::text = 'IT-2'::text)")) << plan.toStdString();
}

TEST_F(VatList, JournalGroupTakesItsBaseAndVatByTheirRestrictions)
{
    BookAJournalPurchase();
    Sql(QString(R"(INSERT INTO TBLINDKDVPRM (ISLETME_KODU, MODULTIPI, INDTIP, GENELKISIT, KDVTUTARKISIT, GRUP)
                   VALUES (-1, 'M', 'B', '%1', '%2', 'TAVFIS.FISNO'))")
            .arg(EqualState("TAVFIS", "HES_KOD", "770"), EqualState("TAVFIS", "HES_KOD", "191")));
    const QList<VatListLine> lines = FetchVatList(VatSource::Voucher, request, ReadVatListOptions(request.kind));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].sira, 1);
    EXPECT_EQ(lines[0].rec.KDVMatrah, Decimal(1000));
    EXPECT_EQ(lines[0].rec.KDV, Decimal(200));

    // The VAT line is reversed within the voucher and booked anew at 180: the list deducts what the books hold.
    Sql(R"(INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, SUBE_KODU, TARIH, BA, TUTAR, HES_KOD, BFORMCARIKODU)
           VALUES (2025, 3, 'Y1', 5, 0, '2025-03-12', '2', 200, '191', '320-ALFA'),
                  (2025, 3, 'Y1', 6, 0, '2025-03-12', '1', 180, '191', '320-ALFA'),
                  (2025, 3, 'Y1', 7, 0, '2025-03-12', '1', 20, '320', '320-ALFA'))");
    const QList<VatListLine> corrected = FetchVatList(VatSource::Voucher, request, ReadVatListOptions(request.kind));
    ASSERT_EQ(corrected.size(), 1);
    EXPECT_EQ(corrected[0].rec.KDVMatrah, Decimal(1000));
    EXPECT_EQ(corrected[0].rec.KDV, Decimal(180));
}

/// Restrictions that ask for texts which read like the words that the sums' own statement fills in keep those texts as
/// typed: the group's base and VAT are those of the lines that hold them.
TEST_F(VatList, JournalRestrictionsKeepTextsThatReadLikeTheSumsOwnWords)
{
    BookAJournalPurchase();
    for (const QString text : {"{side}", "{oppositeVat}", "{vat}", "{general}"}) {
        SCOPED_TRACE(text.toStdString());
        Sql(QString(R"(UPDATE TBLTAVFIS SET ACIKLAMA = CASE HES_KOD WHEN '770' THEN '%1' WHEN '191' THEN 'KDV %1' END;
                       DELETE FROM TBLINDKDVPRM)")
                .arg(text));
        Sql(QString(R"(INSERT INTO TBLINDKDVPRM (ISLETME_KODU, MODULTIPI, INDTIP, GENELKISIT, KDVTUTARKISIT, GRUP)
                       VALUES (-1, 'M', 'B', '%1', '%2', 'TAVFIS.FISNO'))")
                .arg(EqualState("TAVFIS", "ACIKLAMA", text), EqualState("TAVFIS", "ACIKLAMA", "KDV " + text)));
        const QList<VatListLine> lines = FetchVatList(VatSource::Voucher, request, ReadVatListOptions(request.kind));
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines[0].rec.KDVMatrah, Decimal(1000));
        EXPECT_EQ(lines[0].rec.KDV, Decimal(200));
    }
}

TEST(VatListFifo, PaysTheOldestFirst)
{
    for (const auto& [amount, left, ofNewer] : {std::tuple{1000, 0, 400}, {1500, 200, 700}}) {
        VatListLine older, newer;
        older.rec.AlisTarihi = {2025, 1, 5};
        older.rec.TevKdvTut = Decimal(600);
        newer.rec.AlisTarihi = {2025, 2, 5};
        newer.rec.TevKdvTut = Decimal(700);
        EXPECT_EQ(DistributeFifo({&newer, &older}, Decimal(amount)), Decimal(left));
        EXPECT_EQ(older.rec.Beyan2OdenKdvTut, Decimal(600));
        EXPECT_EQ(newer.rec.Beyan2OdenKdvTut, Decimal(ofNewer));
        EXPECT_EQ(newer.rec.ToplamTevOdenenTut, Decimal(ofNewer));
        EXPECT_TRUE(older.changed && newer.changed);
    }
}

TEST(VatListFifo, EachPressSharesOutTheAmountTypedAnew)
{
    // The older document had 100 of its 500 paid in an earlier period, the newer one nothing of its 500. Each press
    // shares the amount in the field over both anew, so what the period records and what is left make up the
    // amount: 800 and then 700 typed again after a correction record 700 (400 and 300), not 900; the 200 left of
    // 1.100 pressed again records 200.
    VatListLine older, newer;
    older.rec.AlisTarihi = {2025, 1, 5};
    older.rec.TevKdvTut = Decimal(500);
    older.rec.ToplamTevOdenenTut = Decimal(100);
    newer.rec.AlisTarihi = {2025, 2, 5};
    newer.rec.TevKdvTut = Decimal(500);
    for (const auto& [amount, left, ofOlder, ofNewer] :
         {std::tuple{800, 0, 400, 400}, {700, 0, 400, 300}, {1100, 200, 400, 500}, {200, 0, 200, 0}, {0, 0, 200, 0}}) {
        SCOPED_TRACE(amount);
        EXPECT_EQ(DistributeFifo({&newer, &older}, Decimal(amount)), Decimal(left));
        EXPECT_EQ(older.rec.Beyan2OdenKdvTut, Decimal(ofOlder));
        EXPECT_EQ(older.rec.ToplamTevOdenenTut, Decimal(100 + ofOlder));
        EXPECT_EQ(newer.rec.Beyan2OdenKdvTut, Decimal(ofNewer));
        EXPECT_EQ(newer.rec.ToplamTevOdenenTut, Decimal(ofNewer));
    }
    // A document that earlier periods paid in full takes nothing, and keeps what it had of this period.
    older.rec.ToplamTevOdenenTut = Decimal(500);
    older.rec.Beyan2OdenKdvTut = Decimal(0);
    EXPECT_EQ(DistributeFifo({&newer, &older}, Decimal(600)), Decimal(100));
    EXPECT_EQ(older.rec.Beyan2OdenKdvTut, Decimal(0));
    EXPECT_EQ(newer.rec.Beyan2OdenKdvTut, Decimal(500));
}

TEST(VatListDocumentText, LinesByDateAndNameWithTheFieldsOfTheKind)
{
    VatListLine beta, alfa, earlier, undated;
    beta.rec.AlisTarihi = alfa.rec.AlisTarihi = {2024, 3, 5};
    beta.rec.SaticiUnvan = "Beta";
    alfa.rec.SaticiUnvan = "Alfa";
    alfa.rec.FtSeri = "ABCD";
    alfa.rec.SaticiVKNo = " 1234567890 ";
    alfa.rec.KDVMatrah = *Decimal::Parse("1234.50");
    earlier.rec.AlisTarihi = {2024, 3, 4};
    earlier.rec.SaticiUnvan = "Zeta & Co";
    const QString text = VatListDocument(itBorc, {&beta, &alfa, &earlier, &undated});
    EXPECT_TRUE(text.startsWith(R"(<?xml version="1.0" encoding="windows-1254"?><KDVListesi><Belgeler><Fatura>)"));
    EXPECT_EQ(text.count("<Fatura>"), 3);
    EXPECT_LT(text.indexOf("Zeta &amp; Co"), text.indexOf("Alfa"));
    EXPECT_LT(text.indexOf("Alfa"), text.indexOf("Beta"));
    EXPECT_TRUE(text.contains("<Seri>ABC</Seri>"));
    EXPECT_TRUE(text.contains("<SaticiVergiNo>1234567890</SaticiVergiNo>"));
    EXPECT_TRUE(text.contains("<KDVsizTutar>1234,5</KDVsizTutar>"));
    EXPECT_TRUE(text.contains("<TopIndKdvTut>0</TopIndKdvTut>"));
    EXPECT_FALSE(text.contains("IadeIslemTuru"));

    const QString reduced = VatListDocument(itAlacak, {&alfa});
    EXPECT_TRUE(reduced.contains("<IadeIslemTuru></IadeIslemTuru>") || reduced.contains("<IadeIslemTuru/>"));
    EXPECT_FALSE(reduced.contains("KDVDonem"));
}

TEST(VatListPeriodText, MonthHasTwoDigits)
{
    EXPECT_EQ(VatListPeriod(2025, 7), "202507");
    EXPECT_EQ(VatListPeriod(2025, 12), "202512");
}

TEST_F(VatList, JournalLinesAreMarkedOnceAndListedOnce)
{
    Sql(R"(INSERT INTO TBLMUPLAN (HESAP_KODU, AGM, HS_ADI) VALUES ('191', 'M', 'KDV'), ('770', 'M', 'Gider'),
               ('320', 'M', 'Satıcılar');
           INSERT INTO TBLISLETMELER (ISLETME_KODU, ADI) VALUES (99, 'Öteki');
           INSERT INTO TBLSUBELER (SUBE_KODU, ISLETME_KODU, UNVAN) VALUES (7, 99, 'Öteki');
           INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, SUBE_KODU) VALUES (2025, 3, 'Y1', 0), (2025, 3, 'Y2', 7);
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, SUBE_KODU, TARIH, BA, TUTAR, HES_KOD, BFORMCARIKODU,
                                  ENTEGREFKEY)
           VALUES (2025, 3, 'Y1', 1, 0, '2025-03-12', '1', 1000, '770', NULL, NULL),
                  (2025, 3, 'Y1', 2, 0, '2025-03-12', '1', 200, '191', '320-ALFA', NULL),
                  (2025, 3, 'Y1', 3, 0, '2025-03-12', '2', 1200, '320', '', NULL),
                  (2025, 3, 'Y1', 4, 0, '2025-03-12', '1', 50, '191', '320-ALFA', '012X'),
                  (2025, 3, 'Y2', 1, 7, '2025-03-12', '1', 300, '191', '320-ALFA', NULL))");
    request.quantityDecimals = 2;
    const auto fetch = [&] { return FetchVatList(VatSource::Voucher, request, ReadVatListOptions(request.kind)); };
    QList<VatListLine> lines = fetch();
    ASSERT_EQ(lines.size(), 1);
    // Without grouping columns the VAT line is a group of its own.
    EXPECT_EQ(lines[0].rec.TavFisNo + "/" + QString::number(lines[0].sira), "Y1/2");
    EXPECT_EQ(lines[0].rec.KDVMatrah, Decimal(200));
    EXPECT_EQ(lines[0].rec.KDV, Decimal(200));
    EXPECT_EQ(lines[0].rec.SaticiUnvan, "Alfa Ltd");
    EXPECT_EQ(lines[0].rec.SaticiVKNo, "1234567890");
    EXPECT_EQ(lines[0].rec.MalMiktar, "0");
    EXPECT_EQ(Sql("SELECT string_agg(FISNO || SIRA || COALESCE(INDKDV, '-'), ',' ORDER BY FISNO, SIRA) FROM TBLTAVFIS"),
              "Y11H,Y12E,Y13H,Y14E,Y21-");

    qint64 before = StatementCount();
    lines = fetch();
    EXPECT_EQ(lines.size(), 1);
    const qint64 few = StatementCount() - before;
    Sql(R"(INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, SUBE_KODU, TARIH, BA, TUTAR, HES_KOD, BFORMCARIKODU)
               SELECT 2025, 3, 'Y1', 10 + n, 0, '2025-03-20', '1', 18, '191', '320-ALFA' FROM generate_series(1, 200) n)");
    before = StatementCount();
    EXPECT_EQ(fetch().size(), 201);
    EXPECT_EQ(StatementCount() - before, few);
    Sql("DELETE FROM TBLTAVFIS WHERE SIRA > 10");

    // Grouped by voucher: the base sums the group's marked debit lines, the VAT every line of it.
    Sql("INSERT INTO TBLINDKDVPRM (ISLETME_KODU, MODULTIPI, INDTIP, GRUP) VALUES (-1, 'M', 'B', 'TAVFIS.FISNO')");
    Sql("UPDATE TBLTAVFIS SET INDKDV = 'E' WHERE FISNO = 'Y1' AND SIRA = 1");
    lines = fetch();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].rec.KDVMatrah, Decimal(1250));
    EXPECT_EQ(lines[0].rec.KDV, Decimal(2450));
}

} // namespace
} // namespace tavelmor

namespace tavelmor {
namespace {

class VatListDocuments : public VatList {
protected:
    QList<VatListLine> Fetch(VatSource source)
    {
        return FetchVatList(source, request, ReadVatListOptions(request.kind));
    }
};

TEST_F(VatListDocuments, CashMovementsAreMarkedByTheirChoiceAndCounterparty)
{
    // The movement's choice and its counterparty must agree; K, the B forms' mark of an e-document, decides nothing.
    Sql(R"(INSERT INTO TBLKASA (KSMAS_KOD, TARIH, IO, SIRA, TIP, TUTAR, YEDEK5, YEDEK6, BFORMCARIKODU, CARI_TAV)
           VALUES ('K1', '2025-03-05', 'C', 1, 'F', 118, 18, 'E', '320-ALFA', 'T'),
                  ('K1', '2025-03-05', 'C', 2, 'F', 50, 0, NULL, NULL, 'T'),
                  ('K1', '2025-03-05', 'C', 3, 'F', 59, 9, 'E', NULL, 'T'),
                  ('K1', '2025-03-05', 'C', 4, 'F', 59, 9, 'H', '320-ALFA', 'T'),
                  ('K1', '2025-03-05', 'C', 5, 'F', 59, 9, 'K', '320-ALFA', 'T'),
                  ('K1', '2025-03-06', 'G', 6, 'F', 236, 36, 'E', '320-ALFA', 'T'),
                  ('K1', '2025-03-06', 'C', 7, 'F', 236, 36, 'E', '320-ALFA', 'C'),
                  ('K1', '2025-04-02', 'C', 8, 'F', 118, 18, 'E', '320-ALFA', 'T'))");
    QList<VatListLine> lines = Fetch(VatSource::Cash);
    EXPECT_EQ(Sql("SELECT string_agg(SIRA || COALESCE(INDKDV, '-'), ',' ORDER BY SIRA) FROM TBLKASA"),
              "1E,2H,3-,4-,5-,6E,7E,8-");
    // Payments for the deductible list, not those that name a current account; each movement its own group.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].rec.KDVMatrah, Decimal(100));
    EXPECT_EQ(lines[0].rec.KDV, Decimal(18));
    EXPECT_EQ(lines[0].rec.SaticiUnvan, "Alfa Ltd");
    EXPECT_EQ(lines[0].rec.MalMiktar, "0");

    request.kind = itAlacak;
    lines = Fetch(VatSource::Cash);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].sira, 6);
    EXPECT_EQ(lines[0].rec.KDVMatrah, Decimal(200));

    // Grouped by counterparty: the base sums the group's marked payments of every date, and the VAT is theirs, 18 %
    // of it: the receipt of 236 (36) and the payments of 59 that are not marked (9 and 9) add nothing to it, nor does
    // a return, received from the supplier, of half the first payment.
    request.kind = itBorc;
    Sql("INSERT INTO TBLINDKDVPRM (ISLETME_KODU, MODULTIPI, INDTIP, GRUP) VALUES (-1, 'K', 'B', 'KASA.BFORMCARIKODU')");
    Sql(R"(UPDATE TBLKASA SET INDKDV = 'E' WHERE SIRA = 8;
           INSERT INTO TBLKASA (KSMAS_KOD, TARIH, IO, SIRA, TIP, TUTAR, YEDEK5, YEDEK6, BFORMCARIKODU, CARI_TAV, INDKDV)
           VALUES ('K1', '2025-03-07', 'G', 9, 'F', 59, 9, 'E', '320-ALFA', 'T', 'E'))");
    lines = Fetch(VatSource::Cash);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].rec.KDVMatrah, Decimal(100 + 200 + 100));
    EXPECT_EQ(lines[0].rec.KDV, Decimal(18 + 36 + 18));
}

TEST_F(VatListDocuments, CashMovementShowsTheVoucherItWasPostedTo)
{
    Sql(R"(INSERT INTO TBLMUPLAN (HESAP_KODU, AGM, HS_ADI) VALUES ('770', 'M', 'Gider'), ('770-01-001', 'M', 'Kırtasiye');
           INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, SUBE_KODU) VALUES (2025, 3, 'K9', 0);
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, SUBE_KODU, TARIH, BA, TUTAR, HES_KOD, ENTEGREFKEY)
           VALUES (2025, 3, 'K9', 1, 0, '2025-03-05', '1', 100, '770-01-001', '06FC25030510:30:00 5'),
                  (2025, 3, 'K9', 2, 0, '2025-03-05', '1', 100, '770', '06FC25030510:31:00123');
           INSERT INTO TBLKASA (KSMAS_KOD, TARIH, IO, SIRA, TIP, ZAMAN, KULL_ID, TUTAR, YEDEK5, YEDEK6, BFORMCARIKODU)
           VALUES ('K1', '2025-03-05', 'C', 1, 'F', '10:30:00', 5, 118, 18, 'E', '320-ALFA'),
                  ('K1', '2025-03-05', 'C', 2, 'F', '10:31:00', 123, 118, 18, 'E', '320-ALFA'))");
    const QList<VatListLine> lines = Fetch(VatSource::Cash);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].rec.TavFisNo + "|" + lines[0].rec.TavHesapKodu, "K9|770");
    EXPECT_EQ(lines[1].rec.TavFisNo + "|" + lines[1].rec.TavHesapKodu, "K9|");
}

TEST_F(VatListDocuments, EnteredDocumentsOfCashAndJournalLinesAreStoredAndReadBack)
{
    Sql(R"(INSERT INTO TBLMUPLAN (HESAP_KODU, AGM, HS_ADI) VALUES ('191', 'M', 'KDV');
           INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, SUBE_KODU) VALUES (2025, 3, 'Y1', 0);
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, SUBE_KODU, TARIH, BA, TUTAR, HES_KOD, BFORMCARIKODU)
           VALUES (2025, 3, 'Y1', 1, 0, '2025-03-12', '1', 200, '191', '320-ALFA');
           INSERT INTO TBLKASA (KSMAS_KOD, TARIH, IO, SIRA, TIP, TUTAR, YEDEK5, YEDEK6, BFORMCARIKODU)
           VALUES ('K1', '2025-03-05', 'C', 1, 'F', 118, 18, 'E', '320-ALFA'))");
    for (const VatSource source : {VatSource::Cash, VatSource::Voucher}) {
        SCOPED_TRACE(char(source));
        QList<VatListLine> lines = Fetch(source);
        ASSERT_EQ(lines.size(), 1);
        lines[0].rec.FtSeri = "KS";
        lines[0].rec.MalCins = "Kırtasiye";
        // A corrected date is the list's; the movement keeps its own, by which its row is found again.
        lines[0].rec.AlisTarihi = QDate(2025, 3, 4);
        lines[0].changed = true;
        SaveVatList(source, itBorc, "202503", lines, 2);
        EXPECT_FALSE(lines[0].changed);
        SaveVatList(source, itBorc, "202503", lines, 2);
        lines = Fetch(source);
        ASSERT_EQ(lines.size(), 1);
        EXPECT_EQ(lines[0].rec.FtSeri + "|" + lines[0].rec.MalCins, "KS|Kırtasiye");
        EXPECT_EQ(lines[0].rec.AlisTarihi, QDate(2025, 3, 4));
        lines[0].changed = true;
        SaveVatList(source, itBorc, "202503", lines, 2);
    }
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLKASAEK") + Sql("SELECT COUNT(*) FROM TBLTAVFISEK WHERE FTSERI_NO = 'KS'"),
              "11");
}

class VatListReceipts : public VatListDocuments {
protected:
    void Receipt(int sira, const QString& date, const QString& values)
    {
        Sql(QString(R"(INSERT INTO TBLDEKOTRA (SERI_NO, DEKONT_NO, SIRA_NO, FISNO, SUBE_KODU, TARIH, B_A, YEDEK1,
                                              BFORMCARI_KODU, %1)
                       VALUES ('DK', 1, %2, 'F-1', 0, '%3', 'B', 'E', '320-ALFA', %4))")
                .arg(values.section('|', 0, 0), QString::number(sira), date, values.section('|', 1)));
    }

    // The receipts grouped by their slip number; each row is (DEKONT_NO, FISNO, TARIH, TUTAR, YEDEK3, TEV_TUTAR).
    void ReceiptsBySlipNumber(const QString& rows)
    {
        Sql(QString(
                R"(INSERT INTO TBLINDKDVPRM (ISLETME_KODU, MODULTIPI, INDTIP, GRUP) VALUES (-1, 'D', 'B', 'DEKOTRA.FISNO');
                       INSERT INTO TBLDEKOTRA (DEKONT_NO, FISNO, TARIH, TUTAR, YEDEK3, TEV_TUTAR, SERI_NO, SIRA_NO,
                                               SUBE_KODU, B_A, YEDEK1, BFORMCARI_KODU, GENEL_KDV)
                       SELECT r.*, 'DK', 1, 0, 'B', 'E', '320-ALFA', 'G'
                       FROM (VALUES %1) r)")
                .arg(rows));
    }

    // A group's line with the base, VAT and withholding of all its lines, the withholding the save's check counts.
    static void ExpectGroupFigures(const VatListLine& line, int base, int vat, int withholding)
    {
        EXPECT_EQ(line.rec.KDVMatrah, Decimal(base));
        EXPECT_EQ(line.rec.KDV, Decimal(vat));
        EXPECT_EQ(line.rec.TevKdvTut, Decimal(withholding));
        EXPECT_EQ(ReceiptWithholding(line), Decimal(withholding));
    }
};

TEST_F(VatListReceipts, ReceiptLineCarriesItsVatAndItsWithholdingUntilPaid)
{
    request.from = {2025, 3, 1};
    Receipt(1, "2025-03-10", "TUTAR, YEDEK3, TEV_TUTAR, GENEL_KDV|1000, 200, 100, 'G'");
    // An earlier line of the same receipt, on the other side, and a line without counterparty.
    Sql(R"(INSERT INTO TBLDEKOTRA (SERI_NO, DEKONT_NO, SIRA_NO, SUBE_KODU, TARIH, B_A, TUTAR, YEDEK1, BFORMCARI_KODU)
           VALUES ('DK', 1, 2, 0, '2025-03-10', 'A', 500, 'E', '320-ALFA'),
                  ('DK', 1, 3, 0, '2025-03-10', 'B', 40, NULL, NULL))");
    QList<VatListLine> lines = Fetch(VatSource::Receipt);
    EXPECT_EQ(Sql("SELECT string_agg(SIRA_NO || COALESCE(INDKDV, '-'), ',' ORDER BY SIRA_NO) FROM TBLDEKOTRA"),
              "1E,2E,3H");
    ASSERT_EQ(lines.size(), 1);
    VatListLine& line = lines[0];
    EXPECT_EQ(line.rec.KDVMatrah, Decimal(1000));
    EXPECT_EQ(line.rec.KDV, Decimal(200));
    EXPECT_EQ(line.rec.FtFisNo, "F-1");
    EXPECT_TRUE(line.withholding);
    EXPECT_EQ(line.rec.TevKdvTut, Decimal(100));
    EXPECT_EQ(line.rec.TevOlmIndKdvTut, Decimal(100));
    EXPECT_EQ(line.rec.TopIndKdvTut, Decimal(100));

    ASSERT_EQ(EnterPaidAmount(line, Decimal(60), VatSource::Receipt, "202503"), PaidAmountCheck::Accepted);
    SaveVatList(VatSource::Receipt, itBorc, "202503", lines, 2);
    line.changed = true;
    SaveVatList(VatSource::Receipt, itBorc, "202503", lines, 2);
    EXPECT_EQ(Sql("SELECT string_agg(DONEM || '|' || ODENENTEVKIFAT::float8, ',') FROM TBLDEKOTRAEKTEVKIFAT"),
              "202503|60");

    // In April the line of March stays listed while its withholding is open, as a line of an earlier period.
    request.from = {2025, 4, 1};
    request.to = {2025, 4, 30};
    request.month = 4;
    lines = Fetch(VatSource::Receipt);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].rec.ToplamTevOdenenTut, Decimal(60));
    EXPECT_EQ(lines[0].rec.TevOlmIndKdvTut, Decimal(0));
    ASSERT_EQ(EnterPaidAmount(lines[0], Decimal(50), VatSource::Receipt, "202504"), PaidAmountCheck::AboveWithholding);
    ASSERT_EQ(EnterPaidAmount(lines[0], Decimal(40), VatSource::Receipt, "202504"), PaidAmountCheck::Accepted);
    SaveVatList(VatSource::Receipt, itBorc, "202504", lines, 2);
    EXPECT_EQ(Fetch(VatSource::Receipt).size(), 1);
    // Paid in full, it is no longer listed in May.
    request.from = {2025, 5, 1};
    request.to = {2025, 5, 31};
    request.month = 5;
    EXPECT_EQ(Fetch(VatSource::Receipt).size(), 0);
    // Paid for a later period, March's amount can no longer change.
    request.from = {2025, 3, 1};
    request.to = {2025, 3, 31};
    request.month = 3;
    lines = Fetch(VatSource::Receipt);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].storedPeriod, "202503");
    EXPECT_EQ(EnterPaidAmount(lines[0], Decimal(10), VatSource::Receipt, "202503"), PaidAmountCheck::LaterPeriodPaid);
}

TEST_F(VatListReceipts, GroupTakesItsVatFromOtherLinesWhenItsOwnHaveNone)
{
    // The VAT restriction picks the receipt's VAT line; before the limit date nothing of withholding shows.
    Receipt(1, "2024-03-10", "TUTAR, KOD, TEV_TUTAR|1000, '770', 50");
    Receipt(2, "2024-03-10", "TUTAR, KOD|180, '191'");
    Receipt(3, "2024-03-10", "TUTAR, KOD, GENEL_KDV|20, '360', 'S'");
    Sql(QString(R"(INSERT INTO TBLINDKDVPRM (ISLETME_KODU, MODULTIPI, INDTIP, GENELKISIT, KDVTUTARKISIT, GRUP)
                   VALUES (-1, 'D', 'B', '%1', '%2', 'DEKOTRA.SERI_NO,DEKOTRA.DEKONT_NO'))")
            .arg(EqualState("DEKOTRA", "KOD", "770"), EqualState("DEKOTRA", "KOD", "191")));
    request.from = {2024, 3, 1};
    request.to = {2024, 3, 31};
    request.year = 2024;
    const QList<VatListLine> lines = Fetch(VatSource::Receipt);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].sira, 1);
    EXPECT_EQ(lines[0].rec.KDVMatrah, Decimal(1000));
    EXPECT_EQ(lines[0].rec.KDV, Decimal(180));
    EXPECT_FALSE(lines[0].withholding);
    EXPECT_EQ(lines[0].rec.TevKdvTut, Decimal(0));

    // The VAT line is reversed on the other side and booked anew at 170: the list deducts what the books hold.
    Sql(R"(INSERT INTO TBLDEKOTRA (SERI_NO, DEKONT_NO, SIRA_NO, FISNO, SUBE_KODU, TARIH, B_A, TUTAR, KOD)
           VALUES ('DK', 1, 4, 'F-1', 0, '2024-03-10', 'A', 180, '191'),
                  ('DK', 1, 5, 'F-1', 0, '2024-03-10', 'B', 170, '191'))");
    const QList<VatListLine> corrected = Fetch(VatSource::Receipt);
    ASSERT_EQ(corrected.size(), 1);
    EXPECT_EQ(corrected[0].rec.KDV, Decimal(170));
}

TEST_F(VatListReceipts, GroupValuesThatDifferOnlyInCaseMakeOneGroupWithEveryLinesFigures)
{
    // Grouped by slip number, "F-1" and "f-1" are one group, as the list's own grouping takes them: the group's line
    // carries both lines' base, VAT and withholding, and the save's check of the paid amount counts both.
    request.from = {2025, 3, 1};
    ReceiptsBySlipNumber("(1, 'F-1', DATE '2025-03-10', 1000, 200, 100), (2, 'f-1', '2025-03-11', 500, 100, 50), "
                         "(3, 'f-2', '2025-03-12', 300, 60, 0)");
    QList<VatListLine> lines = Fetch(VatSource::Receipt);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].rec.FtFisNo, "F-1");
    ExpectGroupFigures(lines[0], 1500, 300, 150);
    EXPECT_EQ(lines[1].rec.FtFisNo, "f-2");
    EXPECT_EQ(lines[1].rec.KDVMatrah, Decimal(300));
    ASSERT_EQ(EnterPaidAmount(lines[0], Decimal(150), VatSource::Receipt, "202503"), PaidAmountCheck::Accepted);
    SaveVatList(VatSource::Receipt, itBorc, "202503", lines, 2);
    EXPECT_EQ(Sql("SELECT string_agg(DONEM || '|' || ODENENTEVKIFAT::float8, ',') FROM TBLDEKOTRAEKTEVKIFAT"),
              "202503|150");

    // A letter beyond ASCII tells two values apart, as the list's grouping does.
    Sql("UPDATE TBLDEKOTRA SET FISNO = 'ş-1' WHERE DEKONT_NO = 1; UPDATE TBLDEKOTRA SET FISNO = 'Ş-1' WHERE DEKONT_NO = 2");
    lines = Fetch(VatSource::Receipt);
    ASSERT_EQ(lines.size(), 3);
    Decimal base;
    for (const VatListLine& line : lines)
        base += line.rec.KDVMatrah;
    EXPECT_EQ(base, Decimal(1800));
}

TEST_F(VatListReceipts, LinesWithoutAGroupingTextMakeOneGroupWithTheirFigures)
{
    // Only lines with VAT are listed. Lines grouped by a text that they leave empty, or hold as an empty text, are one
    // group as the list shows them, with the base, VAT and withholding of all of them; the others are grouped as ever.
    Sql("INSERT INTO TBLINDKDVPRM (ISLETME_KODU, MODULTIPI, INDTIP, KDVLIMATRAH) VALUES (-1, 'F', 'B', 'E')");
    ASSERT_TRUE(ReadVatListOptions(itBorc).sadeceKdvliMatrah);

    ReceiptsBySlipNumber("(1, NULL::text, DATE '2025-03-10', 1000, 200, 100), (2, '', '2025-03-11', 500, 100, 50), "
                         "(3, 'f-2', '2025-03-12', 300, 60, 0), (4, 'F-2', '2025-03-12', 100, 20, 0)");
    QList<VatListLine> lines = Fetch(VatSource::Receipt);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].rec.FtFisNo, "");
    ExpectGroupFigures(lines[0], 1500, 300, 150);
    EXPECT_EQ(lines[1].rec.KDVMatrah, Decimal(400));
    EXPECT_EQ(lines[1].rec.KDV, Decimal(80));
    ASSERT_EQ(EnterPaidAmount(lines[0], Decimal(150), VatSource::Receipt, "202503"), PaidAmountCheck::Accepted);

    // Journal lines grouped by their explanation and voucher number, the explanation left empty.
    BookAJournalPurchase();
    Sql(QString(R"(INSERT INTO TBLINDKDVPRM (ISLETME_KODU, MODULTIPI, INDTIP, GENELKISIT, KDVTUTARKISIT, GRUP)
                   VALUES (-1, 'M', 'B', '%1', '%2', 'TAVFIS.ACIKLAMA,TAVFIS.FISNO');
                   UPDATE TBLTAVFIS SET ACIKLAMA = '' WHERE SIRA = 2)")
            .arg(EqualState("TAVFIS", "HES_KOD", "770"), EqualState("TAVFIS", "HES_KOD", "191")));
    lines = Fetch(VatSource::Voucher);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].rec.KDVMatrah, Decimal(1000));
    EXPECT_EQ(lines[0].rec.KDV, Decimal(200));

    // Cash movements grouped by their document number and a rate that none of them holds.
    Sql(R"(INSERT INTO TBLINDKDVPRM (ISLETME_KODU, MODULTIPI, INDTIP, GRUP) VALUES (-1, 'K', 'B', 'KASA.FISNO,KASA.KDV_ORAN');
           INSERT INTO TBLKASA (KSMAS_KOD, TARIH, IO, SIRA, TIP, FISNO, KDV_ORAN, TUTAR, YEDEK5, YEDEK6, BFORMCARIKODU,
                                CARI_TAV)
           VALUES ('K1', '2025-03-05', 'C', 1, 'F', NULL, NULL, 118, 18, 'E', '320-ALFA', 'T'),
                  ('K1', '2025-03-06', 'C', 2, 'F', '', NULL, 59, 9, 'E', '320-ALFA', 'T'),
                  ('K1', '2025-03-06', 'C', 3, 'F', 'M-7', NULL, 59, 9, 'E', '320-ALFA', 'T'))");
    lines = Fetch(VatSource::Cash);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].rec.KDVMatrah, Decimal(150));
    EXPECT_EQ(lines[0].rec.KDV, Decimal(27));
    EXPECT_EQ(lines[1].rec.FtFisNo, "M-7");
    EXPECT_EQ(lines[1].rec.KDVMatrah, Decimal(50));
}

TEST_F(VatListReceipts, SaleWithoutADocumentNumberOrRateKeepsWhatIsSavedForIt)
{
    // The save keeps the sale's row by its rate and document number, as 0 and an empty text; the list reads it back.
    request.kind = itAlacak;
    Sql(R"(INSERT INTO TBLDEKOTRA (SERI_NO, DEKONT_NO, SIRA_NO, FISNO, SUBE_KODU, TARIH, B_A, YEDEK1, BFORMCARI_KODU,
                                   TUTAR, YEDEK3, KDV_ORAN, GENEL_KDV)
           VALUES ('DK', 1, 1, NULL, 0, '2025-03-10', 'A', 'E', '320-ALFA', 1000, 10, NULL, 'G'))");
    QList<VatListLine> lines = Fetch(VatSource::Receipt);
    ASSERT_EQ(lines.size(), 1);
    lines[0].rec.MalCins = "Ekmek";
    lines[0].changed = true;
    SaveVatList(VatSource::Receipt, itAlacak, "202503", lines, 2);
    lines = Fetch(VatSource::Receipt);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].rec.MalCins, "Ekmek");
    lines[0].changed = true;
    SaveVatList(VatSource::Receipt, itAlacak, "202503", lines, 2);
    EXPECT_EQ(Sql("SELECT COUNT(*) || '|' || MIN(FISNO) || '|' || MIN(KDV)::float8 FROM TBLDEKOTRAEK"), "1||0");
}

TEST_F(VatListReceipts, AMonthOfThousandsOfLinesIsListedInAMomentEachLineItsOwnGroup)
{
    // Without grouping columns each line finds its sums alone: the work grows with the lines, not with their square.
    Sql(R"(INSERT INTO TBLDEKOTRA (SERI_NO, DEKONT_NO, SIRA_NO, FISNO, SUBE_KODU, TARIH, B_A, YEDEK1, BFORMCARI_KODU,
                                   TUTAR, YEDEK3, TEV_TUTAR, GENEL_KDV)
           SELECT 'DK', n / 10, n % 10, 'F-' || n, 0, DATE '2025-03-01' + n % 31, 'B', 'E', '320-ALFA', 100, 18, 0, 'G'
           FROM generate_series(1, 5000) n;
           ANALYZE TBLDEKOTRA)");
    // Within a caller's transaction, which keeps the server's settings as the list leaves them.
    Transaction outer;
    const SessionCpuTimer timer;
    const QList<VatListLine> lines = Fetch(VatSource::Receipt);
    EXPECT_LT(timer.Elapsed(), 5000);
    ASSERT_EQ(lines.size(), 5000);
    EXPECT_EQ(lines[0].rec.KDVMatrah, Decimal(100));
    EXPECT_EQ(SelectValue("SELECT current_setting('enable_nestloop')").AsString(), "on");
}

} // namespace
} // namespace tavelmor
