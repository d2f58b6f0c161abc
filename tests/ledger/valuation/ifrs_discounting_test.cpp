#include "core/db/sql.h"
#include "ledger/valuation/ifrs_discounting.h"
#include "support/ledger_fixture.h"

namespace tavelmor {
namespace {

TEST(PresentValueTest, DiscountsByMonthsOfThirtyDaysOrByTheYear)
{
    struct Case {
        int days;
        bool monthly;
        int daysOfYear;
        Decimal expected;
    };
    for (const Case& c : std::initializer_list<Case>{{60, true, 0, 961.16878124_d},
                                                     {30, true, 0, 980.39215686_d},
                                                     {365, false, 365, 980.39215686_d},
                                                     {365, false, 0, 980.39215686_d},
                                                     {180, false, 360, 990.14754674_d}})
        EXPECT_EQ(PresentValue(1000, 0.02_d, c.days, c.monthly, c.daysOfYear), c.expected)
            << c.days << (c.monthly ? " monthly" : " yearly") << " of " << c.daysOfYear;
}

/// March's lines due in 60 days, each posted by another module, whose documents name them.
class IfrsDocumentsTest : public LedgerTest {};

TEST_F(IfrsDocumentsTest, EachLineNamesItsDocumentBySourceOfItsKey)
{
    Configure(R"(
        UPDATE TBLTAVAPRM SET MINGUN = 30;
        INSERT INTO TBLCASABIT (CARI_KOD) VALUES ('C1');
        INSERT INTO TBLCAHAR (CARI_KOD, TARIH, BELGE_NO, ENT_REF_KEY) VALUES ('C1', '2025-03-04', 'B-7', '05C1X');
        INSERT INTO TBLKASA (KSMAS_KOD, TARIH, IO, SIRA, ZAMAN, FISNO) VALUES ('K1', '2025-03-05', 'G', 4, '10:11:12', 'KF-1');
        INSERT INTO TBLDEKOTRA (SERI_NO, DEKONT_NO, TARIH, KOD, ENTEGREFKEY, VALORTRH) VALUES
          ('DK', 12, '2025-03-06', '320-01-001', '11DK12', '2025-04-15');
        INSERT INTO TBLBNKHESTRA (BELGENO, TARIH, ENTEGREFKEY, KOVHESKODU) VALUES
          (NULL, '2025-03-07', '37013REF0000001', 'B01');
        INSERT INTO TBLMUSTAHSI (SUBE_KODU, FATIRS_NO, TARIH) VALUES (0, 'M00000000000009', '2025-03-08');
        INSERT INTO TBLMCEK (SC_NO, SUBE_KODU, SC_ALB_NO, SC_GIRTRH, SC_VERENK) VALUES
          ('C-1', 0, '000000000000001', '2025-03-02', 'C1');
        INSERT INTO TBLMSEN (SC_NO, SUBE_KODU, SC_GIRTRH, SC_CIKTRH, SC_VERENK, SC_VERILENK) VALUES
          ('S-1', 0, '2025-02-01', '2025-03-03', 'C1', 'C2');
        INSERT INTO TBLCEKSENLOG (SC_NO, SC_VERB_NO, TARIH) VALUES ('S-1', 'BRD9', '2025-03-03');
        INSERT INTO TBLBCEK (SC_NO, SUBE_KODU, SC_GIRTRH, SC_VERENK) VALUES ('B-5', 0, '2025-03-04', 'C3');
        INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO) VALUES (2025, 3, '000000000000001');
        INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, YEDEK5, ENTEGREFKEY)
        SELECT 2025, 3, '000000000000001', n, '120-01-001', '2025-03-05', '1', 100, 60, key
        FROM (VALUES (1, '05C1X'), (2, '06K000000110:11:12'), (3, '11DK12'), (4, '37013REF0000001'),
                     (5, '21M00000000000009'), (6, 'VAV123'), (7, '09A000000000000001'), (8, NULL),
                     (9, '07VBRD9'), (10, '10XB-5'), (11, '08A404')) k (n, key))");
    UfrsPesineIndirgemeHesapla({.year = 2025, .month = 3});
    EXPECT_EQ(
        Sql("SELECT SIRA, BELGE_TIPI, BELGENO, BELGESIRA, BELGEDETAY FROM UFRSTAVVADE ORDER BY SIRA"),
        "1|Cari|B-7|" + Sql("SELECT INC_KEY_NUMBER FROM CAHAR") +
            "|Cari:C1 Tarih:04.03.2025; "
            "2|Kasa|KF-1|4|KsKod:K1 Tarih:05.03.2025; "
            "3|Dekont|DK12|" +
            Sql("SELECT INCKEYNO FROM DEKOTRA") +
            "|KOD:320-01-001 VALOR:15.04.2025; "
            "4|Eft|REF0000001|" +
            Sql("SELECT INCKEYNO FROM BNKHESTRA") +
            "|Banka:B01 Tarih:07.03.2025; "
            "5|Müstahsil|M00000000000009|0|TARIH:08.03.2025; 6|Personel||0|; 7|M.Çek|C-1|0|Kod:C1 Tarih:02.03.2025; "
            "8|Bağlantısız K.||0|; "
            // A note that left with the slip and came back is found through its history.
            "9|S.Ciro|S-1|0|Kod:C2 Tarih:03.03.2025; 10|B.Çek|B-5|0|Kod:C3 Tarih:04.03.2025; 11|Bağlantısız K.||0|");
}

} // namespace
} // namespace tavelmor
