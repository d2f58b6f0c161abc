#include "core/db/sql.h"
#include "core/lib/rights.h"
#include "ledger/valuation/adjustment_vouchers.h"
#include "ledger/valuation/ifrs_discounting.h"
#include "ledger/vouchers/voucher_guards.h"
#include "ledger/vouchers/voucher_tags.h"
#include "support/ledger_fixture.h"
#include "support/other_station.h"

#include <QJsonObject>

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
                                                     {180, false, 360, 990.14754298_d}})
        EXPECT_EQ(PresentValue(1000, 0.02_d, c.days, c.monthly, c.daysOfYear), c.expected)
            << c.days << (c.monthly ? " monthly" : " yearly") << " of " << c.daysOfYear;
}

/// March's lines due in 60 days, each posted by another module, whose documents name them.
class IfrsDocumentsTest : public LedgerTest {};

TEST_F(IfrsDocumentsTest, EachLineNamesItsDocumentBySourceOfItsKey)
{
    Configure(R"(
        UPDATE TBLTAVAPRM SET MINGUN = 30, ORANDOVTIP = 2;
        INSERT INTO kovrel.KUR VALUES (2, 'Faiz', 1) ON CONFLICT DO NOTHING;
        INSERT INTO DOVIZ (SIRA, TARIH, DOV_ALIS, DOV_SATIS) VALUES (2, '2025-03-31', 2, 2);
        INSERT INTO TBLCASABIT (CARI_KOD) VALUES ('C1');
        INSERT INTO TBLCAHAR (CARI_KOD, TARIH, BELGE_NO, ENT_REF_KEY) VALUES ('C1', '2025-03-04', 'B-7', '05C1X');
        INSERT INTO TBLKASA (KSMAS_KOD, TARIH, IO, SIRA, ZAMAN, FISNO) VALUES ('K1', '2025-03-05', 'G', 4, '10:11:12', 'KF-1');
        INSERT INTO TBLDEKOTRA (SERI_NO, DEKONT_NO, TARIH, KOD, ENTEGREFKEY, VALORTRH) VALUES
          ('DK', 12, '2025-03-06', '320-01-001', '11DK12', '2025-04-15');
        INSERT INTO TBLBNKHESTRA (BELGENO, TARIH, ENTEGREFKEY, KOVHESKODU) VALUES
          (NULL, '2025-03-07', '37013REF0000001', 'B01');
        INSERT INTO TBLMUSTAHSI (SUBE_KODU, FATIRS_NO, TARIH) VALUES (0, 'M00000000000009', '2025-03-08'),
          (0, 'M7', '2025-03-09');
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
                     (9, '07VBRD9'), (10, '10XB-5'), (11, '08A404'), (12, '21M7             '),
                     (13, '011A1             C1')) k (n, key))");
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
            "9|S.Ciro|S-1|0|Kod:C2 Tarih:03.03.2025; 10|B.Çek|B-5|0|Kod:C3 Tarih:04.03.2025; 11|Bağlantısız K.||0|; "
            // A receipt's number padded with blanks in the key finds the receipt.
            "12|Müstahsil|M7|0|TARIH:09.03.2025; "
            // An invoice is named by its own number, which the key pads with blanks.
            "13|Satış Faturası|A1|0|Cari:C1");
}

/// March's sale of 1.000 due in 60 days, discounted at 2 percent a month, and booked as the month's IFRS voucher 2.
class IfrsRerunTest : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        Configure(R"(
            UPDATE TBLTAVAPRM SET AYLIKYILLIK = 'A', ORANDOVTIP = 2, MINGUN = 30;
            INSERT INTO kovrel.KUR VALUES (2, 'Faiz', 1) ON CONFLICT DO NOTHING;
            INSERT INTO DOVIZ (SIRA, TARIH, DOV_ALIS, DOV_SATIS) VALUES (2, '2025-03-31', 2, 2);
            INSERT INTO TBLMUPLANUFRS (HESAP_KODU, ISLEM_TIPI, KARSILIK_HESAP_KODU) VALUES ('120-01-001', 1, '600-01-001');
            INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO) VALUES (2025, 3, '000000000000001');
            INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, YEDEK5) VALUES
              (2025, 3, '000000000000001', 1, '120-01-001', '2025-03-10', '1', 1000, 60),
              (2025, 3, '000000000000001', 2, '600-01-001', '2025-03-10', '2', 1000, 0))");
        UfrsPesineIndirgemeHesapla(march);
        Book();
        ASSERT_EQ(Booked(), "000000000000002|38.83");
    }

    void Book()
    {
        std::vector<IfrsDiscountRow> rows = UfrsSatirlari(march);
        for (IfrsDiscountRow& row : rows)
            row.book = true;
        UfrsFisOlustur(march, rows);
    }

    /// The IFRS vouchers, with what they discount.
    QString Booked()
    {
        return Sql("SELECT M.MAS_FISNO, trim_scale(SUM(F.DOVIZTUT) / 2) FROM TBLTAVMAS M JOIN TBLTAVFIS F "
                   "ON F.YIL_KODU = M.YIL_KODU AND F.AY_KODU = M.AY_KODU AND F.FISNO = M.MAS_FISNO "
                   "WHERE M.YEDEK6 = 'U' GROUP BY M.MAS_FISNO");
    }

    const IfrsDiscountPeriod march{.year = 2025, .month = 3};
};

// Booked again, the month's IFRS voucher takes its number anew, without the tags of the one that the booking removed.
TEST_F(IfrsRerunTest, ABookingAgainTakesTheTagsOfTheVoucherThatItRemoves)
{
    GiveVoucherTags({{2025, 3}, "000000000000002"},
                    {QJsonObject{{"TAG", "iskonto"}, {"PROGRAMID", kIfrsVoucherProgram}}});
    Book();
    EXPECT_EQ(Booked(), "000000000000002|38.83");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM HASHTAG"), "0");
}

// Computing or booking again removes the month's IFRS voucher, unless somebody locked it: in the IFRS voucher
// window or the voucher window, against deleting or against everything, administrator or not. Then the rerun
// removes nothing, not even the work rows, and says which voucher stands in the way.
TEST_F(IfrsRerunTest, ARerunRemovesNoLockedIfrsVoucher)
{
    const std::function<void()> reruns[] = {[this] { UfrsPesineIndirgemeHesapla(march); }, [this] { Book(); }};
    for (const int program : {275, 4}) {
        for (const int operation : {0, 2}) {
            for (const auto& rerun : reruns) {
                Sql(QString("INSERT INTO TBLLOCKEDDATAMAS (MODUL_NO, PROGRAM_NO, KEYDATA, KILITLENECEK_ISLEM) "
                            "VALUES (12, %1, '2025#$$#3#$$#000000000000002', %2)")
                        .arg(program)
                        .arg(operation));
                EXPECT_TRUE(Refusal(rerun).startsWith("000000000000002 numaralı fiş: ")) << program << " " << operation;
                EXPECT_EQ(Booked(), "000000000000002|38.83") << program << " " << operation;
                EXPECT_EQ(Sql("SELECT SIRA, ISLE, ENTEGREFKEY FROM UFRSTAVVADE"), "1|E|TFRS0300000000000000100001");
                Sql("DELETE FROM TBLLOCKEDDATAMAS");
            }
        }
    }
    // A lock against changes alone leaves the voucher to be replaced.
    Sql("INSERT INTO TBLLOCKEDDATAMAS (MODUL_NO, PROGRAM_NO, KEYDATA, KILITLENECEK_ISLEM) "
        "VALUES (12, 275, '2025#$$#3#$$#000000000000002', 1)");
    EXPECT_EQ(Refusal([&] { Book(); }), "");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLTAVFIS WHERE DOVIZTUT > 0"), "2");
}

// Nor one whose lines lie outside the days that the user may work on in the program.
TEST_F(IfrsRerunTest, ARerunRemovesNoIfrsVoucherDatedOutsideTheUsersDateLock)
{
    Sql("UPDATE TBLTAVFIS SET TARIH = '2025-03-10' WHERE FISNO = '000000000000002'");
    const UserKey user = AddUser("AYSE");
    Books().Grant(user, adjustment::IfrsDiscount.program, rightAll);
    Books().SetDateLock(user, {QDate(2025, 3, 25), QDate(2025, 3, 31)}, adjustment::IfrsDiscount.program);
    LoginAs("AYSE");
    EXPECT_TRUE(Refusal([&] { UfrsPesineIndirgemeHesapla(march); }).contains("10.03.2025"));
    EXPECT_EQ(Booked(), "000000000000002|38.83");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM UFRSTAVVADE"), "1");
}

// The e-ledger holds the statutory books alone: computing again in a month that it closed replaces the IFRS voucher.
TEST_F(IfrsRerunTest, AMonthClosedForTheELedgerKeepsNoIfrsVoucher)
{
    CloseELedger({2025, 3});
    EXPECT_EQ(Refusal([&] { UfrsPesineIndirgemeHesapla(march); }), "");
    EXPECT_EQ(Booked(), "");
}

// Two stations booking the month at once book it once: the second waits for the first, and then replaces its voucher
// as a booking again does.
TEST_F(IfrsRerunTest, TwoStationsBookingAtOnceBookTheMonthOnce)
{
    Transaction first;
    Book();
    OtherStation second(database, [this] { Book(); });
    EXPECT_TRUE(second.Waited());
    first.Commit();
    EXPECT_EQ(second.Finish(), "");
    EXPECT_EQ(Booked(), "000000000000002|38.83");
    EXPECT_EQ(Sql("SELECT COUNT(*), MIN(ISLE) FROM UFRSTAVVADE"), "1|E");
}

// The booking writes back the rows that the user was shown. Where a listed line went since, or stands otherwise, it is
// refused naming the line, and writes nothing: the earlier IFRS voucher and the rows stay as the change left them.
TEST_F(IfrsRerunTest, ABookingOfALineChangedSinceTheListingIsRefused)
{
    struct Case {
        const char* change;
        const char* sql;
        bool recompute;
    };
    const Case cases[] = {
        {"deleted", "DELETE FROM TBLTAVFIS WHERE FISNO = '000000000000001' AND SIRA = 1", false},
        {"written anew", R"(
            DELETE FROM TBLTAVFIS WHERE FISNO = '000000000000001' AND SIRA = 1;
            INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, YEDEK5) VALUES
              (2025, 3, '000000000000001', 1, '120-01-001', '2025-03-10', '1', 1200, 90))",
         false},
        {"moved", "UPDATE TBLTAVFIS SET SIRA = 3 WHERE FISNO = '000000000000001' AND SIRA = 1", false},
        // Its lines moved to another account, as moving an account's lines moves them, the row staying as it was.
        {"on another account",
         "UPDATE TBLTAVFIS SET HES_KOD = '100-01-001' WHERE FISNO = '000000000000001' AND SIRA = 1", false},
        // Another station computed the month again at another rate: the listed discount is no longer the row's.
        {"computed again", "UPDATE DOVIZ SET DOV_ALIS = 3 WHERE SIRA = 2", true},
    };
    const QString books = "SELECT YIL_KODU, AY_KODU, MAS_FISNO, YEDEK6 FROM TBLTAVMAS ORDER BY MAS_FISNO";
    const QString lines = "SELECT FISNO, SIRA, HES_KOD, BA, trim_scale(TUTAR), trim_scale(DOVIZTUT), ENTEGREFKEY "
                          "FROM TBLTAVFIS ORDER BY FISNO, SIRA";
    const QString work = "SELECT FISNO, SIRA, trim_scale(VADETUTAR), ISLE, ENTEGREFKEY FROM TBLUFRSTAVVADE "
                         "ORDER BY FISNO, SIRA";
    for (const Case& c : cases) {
        std::vector<IfrsDiscountRow> listed = UfrsSatirlari(march);
        ASSERT_EQ(listed.size(), 1u) << c.change;
        listed.front().book = true;
        Configure(c.sql);
        if (c.recompute)
            UfrsPesineIndirgemeHesapla(march);
        const QString before = Sql(books) + " / " + Sql(lines) + " / " + Sql(work);
        EXPECT_EQ(Refusal([&] { UfrsFisOlustur(march, listed); }),
                  "000000000000001 numaralı fişin 1. satırı, tablo okunduktan sonra başka bir kullanıcı tarafından "
                  "silindi, yeniden yazıldı ya da taşındı; kayıtlar yapılmadı. «Tabloyu Güncelle» ile ayın tablosunu "
                  "yeniden oluşturup kayıtları yeniden yapın.")
            << c.change;
        EXPECT_EQ(Sql(books) + " / " + Sql(lines) + " / " + Sql(work), before) << c.change;
        // Listed again, the month is booked as it now stands.
        Configure(R"(
            DELETE FROM TBLTAVFIS WHERE FISNO = '000000000000001' AND SIRA <> 2;
            INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, YEDEK5) VALUES
              (2025, 3, '000000000000001', 1, '120-01-001', '2025-03-10', '1', 1000, 60);
            UPDATE DOVIZ SET DOV_ALIS = 2 WHERE SIRA = 2)");
        UfrsPesineIndirgemeHesapla(march);
        Book();
        EXPECT_EQ(Booked(), "000000000000002|38.83") << c.change;
    }
}

} // namespace
} // namespace tavelmor
