#include "ledger/vatlists/carried_forward_vat.h"

#include "core/db/sql.h"
#include "support/company_fixture.h"
#include "support/other_station.h"

namespace tavelmor {
namespace {

/// A product P takes 2 of H1 and 1 of H2. An opening line leaves 4 of H1 at a VAT of 2 a unit; in January invoice A1
/// buys 10 of H1 (VAT 20) and 5 of H2 (VAT 10), invoice A2 10 more of H1 (VAT 24).
class CarriedForwardVat : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        Sql(R"(INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM, VERGI_NUMARASI) VALUES ('320-ALFA', 'Alfa Ltd', '1234567890'),
                   ('120-MUS', 'Müşteri', '1111111111');
               INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI, OLCU_BR1) VALUES ('P', 'Masa', 'ADT'), ('H1', 'Tahta', 'KG'),
                   ('H2', 'Vida', 'ADT');
               INSERT INTO TBLESNSTMAS (STOKKODU, MAMULMU) VALUES ('P', 'E'), ('H1', 'H'), ('H2', 'H');
               INSERT INTO TBLSTOKURM (MAMUL_KODU, HAM_KODU, MIKTAR) VALUES ('P', 'H1', 2), ('P', 'H2', 1);
               INSERT INTO TBLYKDV_PARAM (SUBE_KODU, DEVIR_BAZ_TARIHI) VALUES (0, '2025-01-01');
               INSERT INTO TBLYKDV_FATURA_DEVIR (SERBEST, FISNO, CARI_KOD, STOK_KODU, TARIH, FATURA_MIKTAR,
                                                 KULLANILAN_MIKTAR, KULLANILACAK_MIKTAR, KDV_ORANI, VUD_FIYAT)
                   VALUES ('E', '000000000000D01', '320-ALFA', 'H1', '2024-11-10', 10, 6, 4, 20, 10))");
        Invoice("2", "A1", "320-ALFA", "2025-01-05", {{"H1", "10", "10", "20"}, {"H2", "5", "20", "10"}});
        Invoice("2", "A2", "320-ALFA", "2025-01-20", {{"H1", "10", "12", "20"}});
    }

    void Invoice(const QString& side, const QString& number, const QString& account, const QString& date,
                 const QList<QStringList>& lines)
    {
        Sql(QString(R"(INSERT INTO TBLFATUIRS (FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, GENELTOPLAM, KDV)
                       VALUES ('%1', '%2', '%3', '%4', 1, 0, 0))")
                .arg(side, number, account, date));
        for (int line = 0; line < lines.size(); ++line) {
            const QStringList& l = lines[line];
            Sql(QString(R"(INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA, STHAR_TARIH,
                                                STHAR_GCMIK, STHAR_NF, STHAR_KDV, SIRA)
                           VALUES ('%1', '%2', '%3', '%4', '%5', %6, %7, %8, %9))")
                    .arg(l[0], number, side, account, date, l[1], l[2], l[3], QString::number(line + 1)));
        }
    }

    QString Usage(int month)
    {
        return Sql(QString(R"(SELECT string_agg(STOK_KODU || ':' || FISNO || ':' || MIKTAR::float8 || ':'
                                                || KULLANILAN_KDV::float8, ' ' ORDER BY INCKEYNO)
                              FROM kovrel.TBLYKDV_KULLANIM WHERE AY = %1)")
                       .arg(month));
    }

    // An opening taken from the session company's invoice line of the stock, with what it has used and what it leaves.
    void OpeningOfLine(const QString& invoice, const QString& stock, int used, int left)
    {
        Sql(QString(R"(INSERT INTO TBLYKDV_FATURA_DEVIR (SERBEST, SIRKET, STHAR_INCKEYNO, FISNO, CARI_KOD, STOK_KODU,
                                                      KALEM_SIRA_NO, TARIH, FATURA_MIKTAR, KULLANILAN_MIKTAR,
                                                      KULLANILACAK_MIKTAR, KDV_ORANI, VUD_FIYAT)
                       SELECT 'H', upper(current_schema), INCKEYNO, FISNO, STHAR_ACIKLAMA, STOK_KODU, SIRA, STHAR_TARIH,
                              STHAR_GCMIK, %3, %4, STHAR_KDV, STHAR_NF
                       FROM TBLSTHAR WHERE FISNO = '%1' AND STOK_KODU = '%2')")
                .arg(invoice, stock)
                .arg(used)
                .arg(left));
    }

    QString Months() { return Sql("SELECT string_agg(AY::text, ',' ORDER BY AY) FROM kovrel.TBLYKDV_MAS"); }
};

TEST_F(CarriedForwardVat, UsageTakesOpeningLinesFirstThenInvoicesOldestFirst)
{
    Invoice("1", "S1", "120-MUS", "2025-01-25", {{"P", "5", "100", "20"}});
    Invoice("1", "S2", "120-MUS", "2025-02-10", {{"P", "4", "100", "20"}});
    ComputeCarriedForwardVat({.year = 2025, .firstMonth = 1, .lastMonth = 2});
    EXPECT_EQ(Months(), "1,2");
    EXPECT_EQ(LastComputedPeriod().Text(), "02/2025");
    // January: 10 of H1 (4 opening at 2, 6 of A1 at 2) and 5 of H2 (A1 at 2).
    EXPECT_EQ(Usage(1), "H1:000000000000D01:4:8 H1:A1:6:12 H2:A1:5:10");
    // February: the 4 left of A1, then 4 of A2 at 2,40; nothing is left of H2.
    EXPECT_EQ(Usage(2), "H1:A1:4:8 H1:A2:4:9.6");
    EXPECT_EQ(Sql("SELECT SUM(KULLANILAN_KDV)::float8 FROM kovrel.YKDV_VDRAPOR_ICMAL WHERE AY = 2 AND SIRKET = '" +
                  CarriedForwardCompany() + "'"),
              "17.6");

    // A run must go on from the month computed last.
    const auto check = [](int first, int last) {
        return CheckCarriedForwardRun({.year = 2025, .firstMonth = first, .lastMonth = last}, "Ocak");
    };
    EXPECT_EQ(check(4, 4).outcome, CarriedForwardCheck::Gap);
    EXPECT_EQ(check(4, 4).text, "3/2025");
    EXPECT_EQ(check(3, 3).outcome, CarriedForwardCheck::Ok);
    EXPECT_EQ(check(1, 1).outcome, CarriedForwardCheck::LaterComputed);
    EXPECT_EQ(check(1, 1).text, "Ocak");

    // Computing January again loses February, and finds January as before.
    ComputeCarriedForwardVat({.year = 2025, .firstMonth = 1, .lastMonth = 1});
    EXPECT_EQ(Months(), "1");
    EXPECT_EQ(Usage(1), "H1:000000000000D01:4:8 H1:A1:6:12 H2:A1:5:10");
    EXPECT_EQ(Usage(2), "");

    // Deleting takes the months of the session's business unit and branch only.
    Sql(QString(R"(INSERT INTO kovrel.TBLYKDV_MAS (SIRKET, AY, YIL, SUBE_KODU, ISLETME_KODU)
                       VALUES ('%1', 3, 2025, session_branch() + 1, session_unit()),
                              ('%1', 3, 2025, session_branch(), session_unit() + 1);
                   INSERT INTO kovrel.TBLYKDV_FASON_DETAY (ISLETME_KODU, SUBE_KODU, YKDV_SIRKET, STHAR_SIRKET,
                                                           STHAR_INCKEYNO)
                       VALUES (session_unit(), session_branch() + 1, '%1', '%1', 1))")
            .arg(CarriedForwardCompany()));
    DeleteComputedPeriods(1, 2025, false, true);
    EXPECT_EQ(Months(), "3,3");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM kovrel.TBLYKDV_FASON_DETAY"), "1");
    EXPECT_FALSE(LastComputedPeriod().IsValid());
    EXPECT_EQ(Usage(1), "");
}

TEST_F(CarriedForwardVat, AnInvoiceLineThatAnOpeningStandsForCountsOnce)
{
    // An opening taken from A1's line of H1, dated after the base date, leaves 6 of its 10: eight tables take 16 of
    // H1, the free opening's 4, the 6 of A1's opening and then 6 of A2, never A1's line once more.
    OpeningOfLine("A1", "H1", 4, 6);
    Invoice("1", "S1", "120-MUS", "2025-01-25", {{"P", "8", "100", "20"}});
    // The same with the branches included, which read the branch's opening beside its invoice line too.
    for (const bool branchesIncluded : {false, true}) {
        SCOPED_TRACE(branchesIncluded ? "branches included" : "the session's branch");
        ComputeCarriedForwardVat({.year = 2025, .firstMonth = 1, .lastMonth = 1, .branchesIncluded = branchesIncluded});
        EXPECT_EQ(Usage(1), "H1:000000000000D01:4:8 H1:A1:6:12 H1:A2:6:14.4 H2:A1:5:10");
        EXPECT_EQ(Sql("SELECT string_agg(DISTINCT DEVIR_KAYIT::text, ',') FROM kovrel.TBLYKDV_KULLANIM WHERE FISNO = "
                      "'A1' AND STOK_KODU = 'H1'"),
                  "1");
    }
    // A line of another company that bears the same stock line's key is a purchase of its own.
    Books().AddCompany({.name = "ESKI", .title = "Eski", .year = 2025});
    Sql(QString(R"(UPDATE kovrel.SIRKETLER30 SET DEVSIRKET = 'ESKI' WHERE SIRKET = '%1';
                   INSERT INTO eski.TBLFATUIRS (FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, GENELTOPLAM, KDV)
                       VALUES ('2', 'E1', '320-ALFA', '2025-01-02', 1, 0, 0);
                   INSERT INTO eski.TBLSTHAR (INCKEYNO, STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA, STHAR_TARIH,
                                              STHAR_GCMIK, STHAR_NF, STHAR_KDV, SIRA)
                       SELECT INCKEYNO, 'H1', 'E1', '2', '320-ALFA', '2025-01-02', 2, 10, 10, 1 FROM TBLSTHAR
                       WHERE FISNO = 'A1' AND STOK_KODU = 'H1')")
            .arg(CarriedForwardCompany()));
    ComputeCarriedForwardVat({.year = 2025, .firstMonth = 1, .lastMonth = 1});
    EXPECT_EQ(Usage(1), "H1:000000000000D01:4:8 H1:A1:6:12 H1:E1:2:2 H1:A2:4:9.6 H2:A1:5:10");
}

TEST_F(CarriedForwardVat, AnInvoiceLineWhoseOpeningIsDeletedKeepsWhatTheOpeningUsed)
{
    // An opening taken from A1's line of H1 leaves 6 of its 10; January's 3 tables take 6 of H1, the free opening's 4
    // and 2 of A1's opening, and 3 of H2.
    OpeningOfLine("A1", "H1", 4, 6);
    Invoice("1", "S1", "120-MUS", "2025-01-25", {{"P", "3", "100", "20"}});
    ComputeCarriedForwardVat({.year = 2025, .firstMonth = 1, .lastMonth = 1});
    EXPECT_EQ(Usage(1), "H1:000000000000D01:4:8 H1:A1:2:4 H2:A1:3:6");
    // The opening deleted, A1's line comes back whole less the 2 that January took of it through the opening:
    // February's 8 tables take 8 of A1 and 8 of A2, and the 2 left of H2.
    Sql("DELETE FROM TBLYKDV_FATURA_DEVIR WHERE SERBEST = 'H'");
    Invoice("1", "S2", "120-MUS", "2025-02-10", {{"P", "8", "100", "20"}});
    ComputeCarriedForwardVat({.year = 2025, .firstMonth = 2, .lastMonth = 2});
    EXPECT_EQ(Usage(2), "H1:A1:8:16 H1:A2:8:19.2 H2:A1:2:4");
}

TEST_F(CarriedForwardVat, ARunLosesNoMonthThatAnotherStationComputedAfterItsWindowChecked)
{
    Invoice("1", "S2", "120-MUS", "2025-02-10", {{"P", "4", "100", "20"}});
    ComputeCarriedForwardVat({.year = 2025, .firstMonth = 1, .lastMonth = 1});
    // The window checks January again with January computed last, which loses nothing; meanwhile February comes.
    const CarriedForwardRun again{.year = 2025, .firstMonth = 1, .lastMonth = 1, .checkedLast = LastComputedPeriod()};
    ComputeCarriedForwardVat({.year = 2025, .firstMonth = 2, .lastMonth = 2});
    const QString february = Usage(2);
    ASSERT_NE(february, "");
    EXPECT_TRUE(Message(14363).OccursIn(Refusal([&] { ComputeCarriedForwardVat(again); })));
    EXPECT_EQ(Months(), "1,2");
    EXPECT_EQ(Usage(2), february);
}

/// Each business unit's months are its own: a run of one unit does not wait for another unit's run under way.
TEST_F(CarriedForwardVat, TwoBusinessUnitsComputeAtOnce)
{
    Invoice("1", "S1", "120-MUS", "2025-01-25", {{"P", "5", "100", "20"}});
    const int unit = Session().Isletme_Kodu;
    const auto setUnit = [](int code) {
        Session().Isletme_Kodu = code;
        Session().VariablesChanged();
    };
    // Another unit's run, not yet committed.
    setUnit(unit + 1);
    Transaction otherUnit;
    ComputeCarriedForwardVat({.year = 2025, .firstMonth = 1, .lastMonth = 1});
    setUnit(unit);
    OtherStation station(database, [] { ComputeCarriedForwardVat({.year = 2025, .firstMonth = 1, .lastMonth = 1}); });
    const bool waited = station.Waited();
    otherUnit.Commit();
    EXPECT_EQ(station.Finish(), "");
    EXPECT_FALSE(waited);
    EXPECT_EQ(Sql("SELECT string_agg(ISLETME_KODU || ':' || AY, ',' ORDER BY ISLETME_KODU) FROM kovrel.TBLYKDV_MAS"),
              QString("%1:1,%2:1").arg(unit).arg(unit + 1));
    EXPECT_NE(Usage(1), "");
}

TEST_F(CarriedForwardVat, ExportedQuantitiesCountWithTheirLines)
{
    // One table sold and one exported take 4 of H1 and 2 of H2; A1's line of H2 holds 1 and 1 exported.
    Invoice("1", "S1", "120-MUS", "2025-01-25", {{"P", "1", "100", "20"}});
    Sql(R"(UPDATE TBLSTHAR SET EXPORTMIK = 1 WHERE FISNO = 'S1';
           UPDATE TBLSTHAR SET STHAR_GCMIK = 1, EXPORTMIK = 1 WHERE FISNO = 'A1' AND STOK_KODU = 'H2')");
    ComputeCarriedForwardVat({.year = 2025, .firstMonth = 1, .lastMonth = 1});
    EXPECT_EQ(Usage(1), "H1:000000000000D01:4:8 H2:A1:2:4");
}

/// Home and export sales of a product in one month take the older purchases in the order they were made, the first sale
/// first, whichever plan the server takes for gathering the month's sales.
TEST_F(CarriedForwardVat, TheMonthsFirstSaleTakesTheOlderPurchases)
{
    // The export of 10 January takes 8 of H1 (the opening's 4 and 4 of A1, at 2) and 4 of H2 (at 2); the sale of 25
    // January the 6 left of A1's H1 and 2 of A2 at 2,40, and the 1 left of H2.
    Invoice("1", "X1", "120-MUS", "2025-01-10", {{"P", "4", "100", "0"}});
    Invoice("1", "S1", "120-MUS", "2025-01-25", {{"P", "4", "100", "20"}});
    Sql("UPDATE TBLFATUIRS SET TIPI = 6 WHERE FATIRS_NO = 'X1'");
    for (const QString plan : {"enable_hashagg", "enable_sort"}) {
        SCOPED_TRACE(plan.toStdString());
        Sql("SET " + plan + " = off");
        ComputeCarriedForwardVat({.year = 2025, .firstMonth = 1, .lastMonth = 1});
        Sql("RESET " + plan);
        EXPECT_EQ(Sql(R"(SELECT string_agg(SATIS_TIP || ':' || STOK_KODU || ':' || MIKTAR::float8 || ':'
                                           || KDV::float8, ' ' ORDER BY SATIS_TIP DESC, STOK_KODU)
                         FROM (SELECT SATIS_TIP, STOK_KODU, SUM(MIKTAR) MIKTAR, SUM(KULLANILAN_KDV) KDV
                               FROM kovrel.TBLYKDV_KULLANIM GROUP BY 1, 2) U)"),
                  "6:H1:8:16 6:H2:4:8 1:H1:8:16.8 1:H2:1:2");
    }
}

TEST_F(CarriedForwardVat, TheHeadOfficeKeepsToItsOwnParameters)
{
    // A branch applies subcontracting, the head office does not: its tables sold take their raw materials alone, not
    // the tables it also bought finished.
    Sql(R"(INSERT INTO TBLSUBELER (SUBE_KODU, ISLETME_KODU, UNVAN) VALUES (1, session_unit(), 'Şube');
           INSERT INTO TBLYKDV_PARAM (SUBE_KODU, DEVIR_BAZ_TARIHI, FASON_UYGULAMASI) VALUES (1, '2025-01-01', 'E'))");
    Invoice("2", "B1", "320-ALFA", "2025-01-06", {{"P", "2", "50", "20"}});
    Invoice("1", "S1", "120-MUS", "2025-01-25", {{"P", "1", "100", "20"}});
    ComputeCarriedForwardVat({.year = 2025, .firstMonth = 1, .lastMonth = 1});
    EXPECT_EQ(Usage(1), "H1:000000000000D01:2:4 H2:A1:1:2");
}

TEST_F(CarriedForwardVat, InvoicesOfTwoBranchesUnderOneNumberCountEachOnce)
{
    // The head office and its branch each sold the customer a table under S1, and the branch bought 3 of H2 from Alfa
    // under A1, as the head office bought 5 of it: two tables take 4 of H1 and 2 of H2, the oldest first.
    Sql("INSERT INTO TBLSUBELER (SUBE_KODU, ISLETME_KODU, UNVAN) VALUES (1, session_unit(), 'Şube')");
    Invoice("1", "S1", "120-MUS", "2025-01-25", {{"P", "1", "100", "20"}});
    Invoice("1", "S1-1", "120-MUS", "2025-01-26", {{"P", "1", "100", "20"}});
    Invoice("2", "A1-1", "320-ALFA", "2025-01-06", {{"H2", "3", "20", "10"}});
    Sql(R"(UPDATE TBLFATUIRS SET SUBE_KODU = 1, FATIRS_NO = split_part(FATIRS_NO, '-', 1) WHERE FATIRS_NO LIKE '%-1';
           UPDATE TBLSTHAR SET SUBE_KODU = 1, FISNO = split_part(FISNO, '-', 1) WHERE FISNO LIKE '%-1')");
    ComputeCarriedForwardVat({.year = 2025, .firstMonth = 1, .lastMonth = 1, .branchesIncluded = true});
    EXPECT_EQ(Usage(1).toStdString(), "H1:000000000000D01:4:8 H2:A1:2:4");
}

TEST_F(CarriedForwardVat, ImportFilesExpenseVatIsSharedOverItsLinesByTheirAmounts)
{
    // File IT1: an import of 4 of H2 at 75 and 1 of H3 at 100, older than A1; its expenses carry 40 of VAT on 200
    // and 8 booked to a VAT account: 48 shared 36 and 12.
    Sql(R"(INSERT INTO TBLFATUIRS (FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, GENELTOPLAM, KDV, EXPORTREFNO)
               VALUES ('2', 'I1', '320-ALFA', '2025-01-03', 6, 400, 0, 'IT1');
           INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA, STHAR_TARIH, STHAR_GCMIK, STHAR_NF,
                                 STHAR_KDV, SIRA)
               VALUES ('H2', 'I1', '2', '320-ALFA', '2025-01-03', 4, 75, 0, 1),
                      ('H3', 'I1', '2', '320-ALFA', '2025-01-03', 1, 100, 0, 2);
           INSERT INTO TBLDEKOTRA (SERI_NO, DEKONT_NO, SIRA_NO, SUBE_KODU, TARIH, B_A, KOD, TUTAR, KDV_ORAN, EXPORTREFNO)
               VALUES ('IT', 1, 1, 0, '2025-01-10', 'B', '770', 200, 20, 'IT1'),
                      ('IT', 1, 2, 0, '2025-01-10', 'B', '191-01', 8, 0, 'IT1'),
                      ('IT', 2, 1, 0, '2025-01-10', 'B', '770', 500, 20, 'IT9'))");
    Invoice("1", "S1", "120-MUS", "2025-01-25", {{"P", "2", "100", "20"}});
    // The one branch gives the same with the branches included, and its statements are made without a fault that
    // Qt reports.
    static QStringList warnings;
    const QtMessageHandler usual =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type != QtDebugMsg && type != QtInfoMsg)
                warnings << text;
        });
    for (const bool branchesIncluded : {false, true}) {
        SCOPED_TRACE(branchesIncluded ? "branches included" : "the session's branch");
        warnings.clear();
        ComputeCarriedForwardVat({.year = 2025, .firstMonth = 1, .lastMonth = 1, .branchesIncluded = branchesIncluded});
        EXPECT_EQ(warnings.join("\n"), "");
        EXPECT_EQ(
            Sql("SELECT string_agg(KDV_TUTAR::float8::text, ',' ORDER BY KDV_TUTAR) FROM kovrel.TBLYKDV_ITH_DETAY"),
            "12,36");
        // 2 of H2 take half of the import line and of its share.
        EXPECT_EQ(Usage(1), "H1:000000000000D01:4:8 H2:I1:2:18");
    }
    qInstallMessageHandler(usual);

    // An opening taken from the import's line of H2 carries that line's VAT alone, as every opening does; the line
    // stays one of its file's, which shares its expenses as before.
    OpeningOfLine("I1", "H2", 1, 3);
    ComputeCarriedForwardVat({.year = 2025, .firstMonth = 1, .lastMonth = 1});
    EXPECT_EQ(Sql("SELECT string_agg(KDV_TUTAR::float8::text, ',' ORDER BY KDV_TUTAR) FROM kovrel.TBLYKDV_ITH_DETAY"),
              "12,36");
    EXPECT_EQ(Usage(1), "H1:000000000000D01:4:8 H2:I1:2:0");
}

TEST_F(CarriedForwardVat, AFilesDistributionGoesToItsOwnFilesLineOnly)
{
    // Files IT1 and IT2 each hold an import invoice I1, from Alfa and from Beta; an expense receipt of IT2 gives 20
    // of VAT to line 1 of its I1. Alfa's line of IT1 has no expenses at all.
    Sql(R"(INSERT INTO TBLFATUIRS (FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, GENELTOPLAM, KDV, EXPORTREFNO)
               VALUES ('2', 'I1', '320-ALFA', '2025-01-02', 6, 300, 0, 'IT1'),
                      ('2', 'I1', '320-BETA', '2025-01-03', 6, 100, 0, 'IT2');
           INSERT INTO TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA, STHAR_TARIH, STHAR_GCMIK, STHAR_NF,
                                 STHAR_KDV, SIRA)
               VALUES ('H2', 'I1', '2', '320-ALFA', '2025-01-02', 4, 75, 0, 1),
                      ('H2', 'I1', '2', '320-BETA', '2025-01-03', 2, 50, 0, 1);
           INSERT INTO TBLIHRMASRAFDEKONT (SERI_NO, DEKONT_NO, TARIH, EXPORTREFNO, MASRAFKOD, KDV, F_YEDEK1)
               VALUES ('IT', 5, '2025-01-10', 'IT2', 'NAKLIYE', 20, 20);
           INSERT INTO TBLIHRMASRAFDAGITIMDETAY (REFINCKEYNO, DEKONTNO, DAGITIMTUTAR, BELGENO, KALEMSIRA)
               SELECT INCKEYNO, 7, 100, 'I1', 1 FROM TBLIHRMASRAFDEKONT)");
    Invoice("1", "S1", "120-MUS", "2025-01-25", {{"P", "2", "100", "20"}});
    ComputeCarriedForwardVat({.year = 2025, .firstMonth = 1, .lastMonth = 1});
    EXPECT_EQ(Sql(R"(SELECT string_agg(H.STHAR_ACIKLAMA || ':' || D.KDV_TUTAR::float8, ' ' ORDER BY H.STHAR_ACIKLAMA)
                     FROM kovrel.TBLYKDV_ITH_DETAY D JOIN TBLSTHAR H ON H.INCKEYNO = D.STHAR_INCKEYNO)")
                  .toStdString(),
              "320-ALFA:0 320-BETA:20");
    // The two tables sold take 2 of H2 from Alfa's line, the older, with none of Beta's VAT.
    EXPECT_EQ(Usage(1).toStdString(), "H1:000000000000D01:4:8 H2:I1:2:0");
}

TEST_F(CarriedForwardVat, SubcontractedWorkIsTheProductsOwnPurchase)
{
    // The invoice line of a subcontractor's work names the product it was done for in EKALAN; the product sold takes
    // it beside its raw materials.
    Sql(R"(UPDATE TBLYKDV_PARAM SET FASON_UYGULAMASI = 'E', FASON_BILGI_YERI = 1, FASON_BILGI_SAHASI = 'EKALAN';
           INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI, OLCU_BR1) VALUES ('FS', 'Boya işçiliği', 'ADT'))");
    Invoice("2", "F1", "320-ALFA", "2025-01-08", {{"FS", "2", "50", "20"}});
    Sql("UPDATE TBLSTHAR SET EKALAN = 'P' WHERE FISNO = 'F1'");
    Invoice("1", "S1", "120-MUS", "2025-01-25", {{"P", "2", "100", "20"}});
    ComputeCarriedForwardVat({.year = 2025, .firstMonth = 1, .lastMonth = 1});
    EXPECT_EQ(Sql("SELECT FASON_URUN_KODU || ':' || FASON_TIP FROM kovrel.TBLYKDV_FASON_DETAY"), "P:A");
    EXPECT_EQ(Usage(1), "H1:000000000000D01:4:8 H2:A1:2:4 P:F1:2:20");

    // Or in one of the line's descriptions; another line's description names nothing. A card of contract work
    // makes its line the subcontractor's own work.
    Sql(R"(UPDATE TBLSTHAR SET EKALAN = NULL WHERE FISNO = 'F1';
           UPDATE TBLYKDV_PARAM SET FASON_BILGI_SAHASI = 'ACIKLAMA3';
           INSERT INTO TBLSSATIRAC (BGTIP, FATNO, CKOD, SIRANO, ACIKLAMA3) VALUES ('2', 'F1', '320-ALFA', 1, 'P'),
               ('2', 'A1', '320-ALFA', 9, 'P');
           INSERT INTO TBLSTSABITEK (STOK_KODU, TUR) VALUES ('FS', 'F'))");
    ComputeCarriedForwardVat({.year = 2025, .firstMonth = 1, .lastMonth = 1});
    EXPECT_EQ(Sql("SELECT FASON_URUN_KODU || ':' || FASON_TIP FROM kovrel.TBLYKDV_FASON_DETAY"), "P:F");
    EXPECT_EQ(Usage(1), "H1:000000000000D01:4:8 H2:A1:2:4 P:F1:2:20");

    // Or on the work's card, in one of the extra columns that the user fields' table names; the goods are named by a
    // user field of the card's extension.
    Sql(R"(DELETE FROM TBLSSATIRAC;
           ALTER TABLE TBLSTSABITSAHATABLOESLEME ADD COLUMN MAMUL varchar(35);
           INSERT INTO TBLSTSABITSAHATABLOESLEME (STOK_KODU, MAMUL) VALUES ('FS', 'P');
           INSERT INTO TBLURTYENIALANTABLO (TABLOADI, TIP, ALANADI) VALUES ('TBLSTSABITSAHATABLOESLEME', 1, 'MAMUL');
           UPDATE TBLSTSABITEK SET KULL3S = 'Boya' WHERE STOK_KODU = 'FS';
           UPDATE TBLYKDV_PARAM SET FASON_BILGI_YERI = 0, FASON_BILGI_SAHASI = 'MAMUL', STOK_ADI_SAHASI = 'KULL3S')");
    ComputeCarriedForwardVat({.year = 2025, .firstMonth = 1, .lastMonth = 1});
    EXPECT_EQ(Sql("SELECT FASON_URUN_KODU || ':' || FASON_TIP FROM kovrel.TBLYKDV_FASON_DETAY"), "P:F");
    EXPECT_EQ(Usage(1), "H1:000000000000D01:4:8 H2:A1:2:4 P:F1:2:20");
    EXPECT_EQ(Sql("SELECT STOK_ADI FROM kovrel.TBLYKDV_KULLANIM WHERE FISNO = 'F1'"), "Boya");
}

TEST_F(CarriedForwardVat, TakenOverCompanysPurchasesCarryTheirStockCodesOfToday)
{
    // ESKI, whose data the company took over, bought 3 of T1 on 2 January, and T1 has been H1 since; its U1 became
    // V1 and then, later, H2 (the latest change holds), and its X1 was never renamed.
    Books().AddCompany({.name = "ESKI", .title = "Eski", .year = 2025});
    const QString company = CarriedForwardCompany();
    Sql(QString(R"(UPDATE kovrel.SIRKETLER30 SET DEVSIRKET = 'ESKI' WHERE SIRKET = '%1';
           INSERT INTO eski.TBLFATUIRS (FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, GENELTOPLAM, KDV)
               VALUES ('2', 'E1', '320-ALFA', '2025-01-02', 1, 0, 0);
           INSERT INTO eski.TBLSTHAR (STOK_KODU, FISNO, STHAR_FTIRSIP, STHAR_ACIKLAMA, STHAR_TARIH, STHAR_GCMIK,
                                      STHAR_NF, STHAR_KDV, SIRA)
               VALUES ('T1', 'E1', '2', '320-ALFA', '2025-01-02', 3, 10, 10, 1),
                      ('U1', 'E1', '2', '320-ALFA', '2025-01-02', 1, 10, 10, 2),
                      ('X1', 'E1', '2', '320-ALFA', '2025-01-02', 1, 10, 10, 3);
           INSERT INTO TBLSTOKKODUCHANGELOG (SIRKET_KODU, ONCEKI_STOK_KODU, SONRAKI_STOK_KODU, CURRENT_STOK_KODU,
                                             DEGISIKLIK_TARIHI)
               VALUES ('ESKI', 'T1', 'T1', 'H1', '2025-03-01'), ('ESKI', 'U1', 'U1', 'V1', '2025-02-01'),
                      ('ESKI', 'U1', 'U1', 'H2', '2025-04-01'), ('ESKI', 'X1', 'X1', 'X1', '2025-04-01'),
                      ('BASKA', 'X1', 'X1', 'H2', '2025-04-01'))")
            .arg(company));
    Invoice("1", "S1", "120-MUS", "2025-01-25", {{"P", "4", "100", "20"}});
    // The months that ESKI computed begin the company's chain, but are not the company's to delete.
    Sql("INSERT INTO kovrel.TBLYKDV_MAS (SIRKET, AY, YIL, SUBE_KODU, ISLETME_KODU) VALUES ('ESKI', 12, 2024, "
        "session_branch(), session_unit())");
    EXPECT_EQ(LastComputedPeriod().Text(), "12/2024");
    EXPECT_FALSE(LastComputedPeriod(false).IsValid());
    // Only the company's own chain is read, itself first; a third company beside them is not.
    Books().AddCompany({.name = "BASKA", .title = "Başka", .year = 2025});
    EXPECT_EQ(Sql("SELECT string_agg(VTADI, ',' ORDER BY SIRA) FROM KSP_YKDV_SIRKETBUL('" + company + "')"),
              company + ",ESKI");
    ComputeCarriedForwardVat({.year = 2025, .firstMonth = 1, .lastMonth = 1});
    // 8 of H1: 4 opening, 3 of ESKI's T1 at 1, 1 of A1; 4 of H2: ESKI's U1 at 1, then 3 of A1.
    EXPECT_EQ(Usage(1), "H1:000000000000D01:4:8 H1:E1:3:3 H1:A1:1:2 H2:E1:1:1 H2:A1:3:6");
    EXPECT_EQ(Sql("SELECT string_agg(DISTINCT FATURA_SIRKET, ',') FROM kovrel.TBLYKDV_KULLANIM WHERE FISNO = 'E1'"),
              "ESKI");

    // An opening line taken from ESKI's purchase of T1 in 2024 is H1 too, bought from a supplier that only ESKI's
    // books know; the oldest opening, it comes first.
    Sql(R"(INSERT INTO eski.TBLCASABIT (CARI_KOD, CARI_ISIM, VERGI_NUMARASI) VALUES ('320-ZETA', 'Zeta Ltd', '6666666666');
           INSERT INTO TBLYKDV_FATURA_DEVIR (SERBEST, SIRKET, FISNO, CARI_KOD, STOK_KODU, TARIH, FATURA_MIKTAR,
                                             KULLANILAN_MIKTAR, KULLANILACAK_MIKTAR, KDV_ORANI, VUD_FIYAT)
               VALUES ('H', 'ESKI', '000000000000E01', '320-ZETA', 'T1', '2024-10-01', 5, 3, 2, 10, 10))");
    ComputeCarriedForwardVat({.year = 2025, .firstMonth = 1, .lastMonth = 1});
    EXPECT_EQ(Usage(1), "H1:000000000000E01:2:2 H1:000000000000D01:4:8 H1:E1:2:2 H2:E1:1:1 H2:A1:3:6");
    EXPECT_EQ(Sql("SELECT FATURA_SIRKET || ':' || CARI_ISIM || ':' || VERGI_NUMARASI FROM kovrel.TBLYKDV_KULLANIM "
                  "WHERE FISNO = '000000000000E01'"),
              "ESKI:Zeta Ltd:6666666666");
    // February goes on from what January took of it, as it does of the session's own, also where January was computed
    // when the opening lines were all held under the company's own name.
    Sql("UPDATE kovrel.TBLYKDV_KULLANIM SET FATURA_SIRKET = '" + company + "' WHERE DEVIR_KAYIT = 1");
    Invoice("1", "S2", "120-MUS", "2025-02-10", {{"P", "1", "100", "20"}});
    ComputeCarriedForwardVat({.year = 2025, .firstMonth = 2, .lastMonth = 2});
    EXPECT_EQ(Usage(2), "H1:E1:1:1 H1:A1:1:2 H2:A1:1:2");
}

} // namespace
} // namespace tavelmor
