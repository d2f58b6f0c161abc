#include "declarations/pages/annex_calculation.h"
#include "declarations/pages/annex_definition.h"
#include "declarations/pages/annex_recycling.h"
#include "support/company_fixture.h"

#include <gtest/gtest.h>

namespace tavelmor::pages {
namespace {

class AnnexRecyclingTest : public CompanyTest {
protected:
    void SetUp() override
    {
        CompanyTest::SetUp();
        // Two products in kuruş and lira, one under the deposit scheme; an import invoice, a sale and a purchase of
        // goods made here, and a sale after the period.
        Sql(R"(INSERT INTO TBLGEKAPURUNLER (KOD, AD, TUTAR, FIYATBIRIM, OLCUBIRIM, DEPOZITO) VALUES
                 ('P01', 'Pil', 5, 'KR', 'adet', 0), ('L01', 'Lastik', 3, 'TL', 'kg', 1);
               INSERT INTO TBLGEKAPSTOK (STOK_KODU, KOD, DEPOZITO) VALUES ('S1', 'P01', 0), ('S2', 'L01', 1),
                 ('S3', 'P01', 0);
               INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI) VALUES
                 (0, '2', 'I1', '320-01', '2025-03-10', 6), (0, '1', 'F1', '120-01', '2025-03-12', 1),
                 (0, '2', 'A1', '320-02', '2025-03-20', 1), (0, '1', 'F2', '120-01', '2025-04-02', 1);
               INSERT INTO TBLGEKAPBELGELER (INCKEYNO, BELGENO, CARI_KODU, TIP) VALUES
                 (1, 'I1', '320-01', 0), (2, 'F1', '120-01', 1), (3, 'A1', '320-02', 2), (4, 'F2', '120-01', 1);
               INSERT INTO TBLGEKAPKALEMLER (INCKEYNO, BELGEID, STOK_KODU, MIKTAR, GEKAPTUTAR, DURUM, DAYANAK) VALUES
                 (1, 1, 'S1', 300, 15.5, 1, NULL), (2, 1, 'S2', 3, 10, 1, NULL),
                 (3, 2, 'S1', 100, 5, 1, NULL), (4, 3, 'S3', 20, 1, 1, NULL), (5, 2, 'S1', 12, 0, 0, 'D1'),
                 (6, 4, 'S1', 1000, 50, 1, NULL), (7, 4, 'S1', 999, 0, 0, 'D1');
               INSERT INTO TBLGEKAPAMBALAJ (KALEMID, STOK_KODU, MIKTAR, AMBALAJTUTAR, DURUM, DAYANAK) VALUES
                 (3, 'S2', 2, 6, 1, NULL), (5, 'S1', 8, 0, 0, 'D1'), (3, 'S1', 4, 0, 0, 'D2'))");
    }

    static QString Rows(const AnnexSheet& sheet)
    {
        QStringList rows;
        for (int r = 1; r < sheet.RowCount(); ++r) {
            QStringList cells;
            for (int c = 1; c <= 5; ++c)
                cells << sheet.Cell(c, r);
            rows << cells.join(u'|');
        }
        return rows.join("; ");
    }

    /// Each annex of March, fetched into the sheet, holds the fixture's documents' rows, once.
    void ExpectMarchAsTheFixtureGivesIt(AnnexSheet& sheet) const
    {
        ASSERT_TRUE(FetchDomesticGekap(march, marchEnd, sheet));
        EXPECT_EQ(Rows(sheet), kDomestic);
        ASSERT_TRUE(FetchImportedGekap(march, marchEnd, sheet));
        EXPECT_EQ(Rows(sheet), kImported);
        ASSERT_TRUE(FetchNotCollectedGekap(march, marchEnd, sheet));
        EXPECT_EQ(Rows(sheet), kNotCollected);
    }

    void ExpectMarchAsTheFixtureGivesIt() const
    {
        AnnexSheet sheet(5, 2);
        ExpectMarchAsTheFixtureGivesIt(sheet);
    }

    const QDate march{2025, 3, 1};
    const QDate marchEnd{2025, 3, 31};
    // March's rows of each annex as the fixture's documents give them. Imported: 15,50 in products of 5 kuruş stand
    // for 310, 10 in products of 3 lira for 4, rounded up. Domestic: the sale's items and the purchase's of goods
    // made here, and the sale's packaging; not April's. Not collected: by product and basis, 12 and 8 on basis D1 at
    // 5 kuruş, 4 on basis D2.
    static constexpr auto kImported = "L01|1|3 TL/kg|4|10; P01|0|5 KR/adet|310|15,5";
    static constexpr auto kDomestic = "L01|1|3 TL/kg|2|6; P01|0|5 KR/adet|120|6";
    static constexpr auto kNotCollected = "D1|P01|5 KR/adet|20|1; D2|P01|5 KR/adet|4|0,2";
};

TEST_F(AnnexRecyclingTest, EachAnnexAddsUpTheItemAndPackagingLinesOfItsOwnDocumentsInThePeriodByProductGroup)
{
    AnnexSheet sheet(5, 4);
    sheet.SetCell(1, 3, "typed");
    ExpectMarchAsTheFixtureGivesIt(sheet);

    // A period without lines leaves the rows as they are.
    EXPECT_FALSE(FetchImportedGekap(QDate(2025, 6, 1), QDate(2025, 6, 30), sheet));
    EXPECT_FALSE(FetchDomesticGekap(QDate(2025, 6, 1), QDate(2025, 6, 30), sheet));
    EXPECT_FALSE(FetchNotCollectedGekap(QDate(2025, 6, 1), QDate(2025, 6, 30), sheet));
    EXPECT_EQ(sheet.Cell(1, 2), "D2");
}

TEST_F(AnnexRecyclingTest, ADocumentCountsOnceWhereAnotherInvoiceOfTheAccountBearsItsNumber)
{
    // The customer of F1 is a supplier too, whose purchase invoice of the same month bears the same number, and the
    // import's supplier sent a second invoice I1 as an ordinary purchase: the documents' lines are still the
    // period's once.
    Sql(R"(INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI) VALUES
             (0, '2', 'F1', '120-01', '2025-03-25', 1), (0, '1', 'I1', '320-01', '2025-03-28', 1))");
    ExpectMarchAsTheFixtureGivesIt();
}

TEST_F(AnnexRecyclingTest, ASaleOrderedAndDispatchedBeforeItsInvoiceFallsInTheInvoicesPeriodOnly)
{
    // April's sale F2 was ordered and dispatched in March under the invoice's number: its lines are April's alone,
    // in every annex, and April's once.
    Sql(R"(INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI) VALUES
             (0, '6', 'F2', '120-01', '2025-03-18', 1), (0, '3', 'F2', '120-01', '2025-03-26', 1))");
    ExpectMarchAsTheFixtureGivesIt();
    Sql("UPDATE TBLFATUIRS SET TARIH = '2025-04-05' WHERE FATIRS_NO = 'F2' AND FTIRSIP IN ('3', '6')");
    AnnexSheet sheet(5, 2);
    ASSERT_TRUE(FetchNotCollectedGekap(QDate(2025, 4, 1), QDate(2025, 4, 30), sheet));
    EXPECT_EQ(Rows(sheet), "D1|P01|5 KR/adet|999|49,95");
}

TEST_F(AnnexRecyclingTest, AProductUnderTheDepositSchemeOwesNoContributionAndOneWithoutAUnitAmountNoQuantity)
{
    Sql(R"(INSERT INTO TBLGEKAPSTOK (STOK_KODU, KOD) VALUES ('S9', 'X01');
           INSERT INTO TBLGEKAPKALEMLER (INCKEYNO, BELGEID, STOK_KODU, MIKTAR, GEKAPTUTAR, DURUM) VALUES (8, 1, 'S9', 7, 2, 1))");
    AnnexSheet sheet(5, 2);
    ASSERT_TRUE(FetchImportedGekap(march, marchEnd, sheet));
    EXPECT_EQ(Rows(sheet), "L01|1|3 TL/kg|4|10; P01|0|5 KR/adet|310|15,5; X01|0|||2");

    EXPECT_TRUE(IsUnderDepositScheme("L01"));
    EXPECT_FALSE(IsUnderDepositScheme("P01"));
    EXPECT_FALSE(IsUnderDepositScheme("X01"));
    const AnnexDefinition annex{
        "Ek4",
        "İthal Edilerek Yurt İçinde Piyasaya Arz Edilen Ürünlere İlişkin Gekap Bildirim Satırları",
        {},
        {{"IthalUrtUrun", "Ürün", adStr},
         {"IthalUrtDepozito", "Depozito", adStr},
         {"IthalUrtBirimTut", "Birim Tutar", adStr},
         {"IthalUrtMiktar", "Miktar", adDbl},
         {"IthalUrtTutar", "Tutar", adDbl}}};
    CalculateAnnexCells(annex, sheet, IsUnderDepositScheme);
    EXPECT_EQ(QStringList({sheet.Cell(5, 1), sheet.Cell(5, 2)}), QStringList({"0", "15,5"}));
}

} // namespace
} // namespace tavelmor::pages
