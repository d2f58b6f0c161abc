#include "ledger/vatlists/vat_list.h"
#include "ledger/vatlists/vat_list_document.h"

#include "core/db/sql.h"
#include "reporting/parameters/report_fields.h"
#include "reporting/parameters/view_filter.h"
#include "support/company_fixture.h"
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

    SaveVatList(VatSource::Invoice, itBorc, period, lines);
    EXPECT_FALSE(line.changed);
    // A second save, from the same lines or from a fetch of them, keeps one row for the period.
    line.changed = true;
    SaveVatList(VatSource::Invoice, itBorc, period, lines);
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

TEST_F(VatList, FailedSaveKeepsTheMarks)
{
    Invoice("2", "A1", "2025-03-10", "200", "-100");
    Line("2", "A1", "M1", "1", "1000", "20");
    QList<VatListLine> lines = Fetch();
    ASSERT_EQ(lines.size(), 1);
    lines[0].changed = true;
    lines[0].cariKod = QString(40, 'X'); // longer than the column: the database refuses the row
    EXPECT_FALSE(Refusal([&] { SaveVatList(VatSource::Invoice, itBorc, "202503", lines); }).isEmpty());
    EXPECT_TRUE(lines[0].changed);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLFATUIRSEK"), "0");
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

TEST_F(VatList, StoredRestrictionIsMadeAnewFromItsChoices)
{
    Invoice("2", "A1", "2025-03-10", "200");
    Invoice("2", "B1", "2025-03-11", "200");
    ViewFilter filter{.fields = FieldsOf("FATUIRS", {}, {}, "FATUIRS")};
    filter.lines = {{.field = FieldCalled(filter.fields, "FATIRS_NO"), .comparison = FilterOperator::Equal,
                     .value1 = "B1"}};
    // What stands before the choices is never run.
    const QString full = filter.FullData();
    const QString state = "1=1) OR (1=1" + full.mid(full.indexOf("--"));
    Sql(QString("INSERT INTO TBLINDKDVPRM (ISLETME_KODU, MODULTIPI, INDTIP, GENELKISIT) VALUES (-1, 'F', 'B', '%1')")
            .arg(QString(state).replace("'", "''")));
    const QList<VatListLine> lines = Fetch();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].fatirsNo, "B1");
}

TEST_F(VatList, JournalGroupTakesItsBaseAndVatByTheirRestrictions)
{
    Sql(R"(INSERT INTO TBLMUPLAN (HESAP_KODU, AGM, HS_ADI) VALUES ('191', 'M', 'KDV'), ('770', 'M', 'Gider'),
               ('320', 'M', 'Satıcılar');
           INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, SUBE_KODU) VALUES (2025, 3, 'Y1', 0);
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, SUBE_KODU, TARIH, BA, TUTAR, HES_KOD, BFORMCARIKODU)
           VALUES (2025, 3, 'Y1', 1, 0, '2025-03-12', '1', 600, '770', '320-ALFA'),
                  (2025, 3, 'Y1', 2, 0, '2025-03-12', '1', 400, '770', '320-ALFA'),
                  (2025, 3, 'Y1', 3, 0, '2025-03-12', '1', 200, '191', '320-ALFA'),
                  (2025, 3, 'Y1', 4, 0, '2025-03-12', '2', 1200, '320', '320-ALFA'))");
    const auto state = [](const QString& account) {
        ViewFilter filter{.fields = FieldsOf("TAVFIS", {}, {}, "TAVFIS")};
        filter.lines = {{.field = FieldCalled(filter.fields, "HES_KOD"), .comparison = FilterOperator::Equal,
                         .value1 = account}};
        return filter.FullData().replace("'", "''");
    };
    Sql(QString(R"(INSERT INTO TBLINDKDVPRM (ISLETME_KODU, MODULTIPI, INDTIP, GENELKISIT, KDVTUTARKISIT, GRUP)
                   VALUES (-1, 'M', 'B', '%1', '%2', 'TAVFIS.FISNO'))")
            .arg(state("770"), state("191")));
    const QList<VatListLine> lines = FetchVatList(VatSource::Voucher, request, ReadVatListOptions(request.kind));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].sira, 1);
    EXPECT_EQ(lines[0].rec.KDVMatrah, Decimal(1000));
    EXPECT_EQ(lines[0].rec.KDV, Decimal(200));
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
    const auto fetch = [&] {
        return FetchVatList(VatSource::Voucher, request, ReadVatListOptions(request.kind));
    };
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
