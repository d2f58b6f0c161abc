#include "core/db/connection.h"
#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/session/core_thread.h"
#include "core/session/login.h"
#include "core/session/session.h"
#include "ledger/eledger/e_ledger_preparation.h"
#include "ledger/eledger/e_ledger_sources.h"
#include "ledger/posting/voucher_lines.h"
#include "ledger/posting/voucher_numbers.h"
#include "platform/errors.h"
#include "support/ledger_fixture.h"
#include "support/other_station.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <filesystem>
#include <future>
#include <memory>
#include <tuple>
#include <utility>

namespace tavelmor {
namespace {

class ELedgerPreparation : public LedgerTest {
protected:
    /// March of 2025 over every source.
    TEDefterManager March()
    {
        TEDefterManager manager;
        manager.EDefterParamData = {
            .Ay = 3, .Yil = 2025, .SubelerDahil = true, .BasTarih = QDate(2025, 3, 1), .BitTarih = QDate(2025, 3, 31)};
        for (int kind = prepEntFatura; kind <= prepEntKeysiz; ++kind)
            manager.SelectedDocTypes.insert(TPrepEntegKeyType(kind));
        return manager;
    }

    /// January 2025 numbered, with no source.
    void NumberJanuary()
    {
        TEDefterManager run = March();
        run.SelectedDocTypes.clear();
        run.EDefterParamData.Ay = 1;
        run.EDefterParamData.BasTarih = QDate(2025, 1, 1);
        run.EDefterParamData.BitTarih = QDate(2025, 1, 31);
        run.ProcessHazirlik();
    }

    /// A voucher of March with a debit and a credit line of that date, both keyed.
    void Voucher(const QString& number, const QString& date, const QString& key = {}, const QString& type = "M")
    {
        Sql(QString(R"(INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP) VALUES (2025, 3, '%1', '%4');
                       INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, ENTEGREFKEY)
                       VALUES (2025, 3, '%1', 1, '100-01-001', '%2', '1', 100, NULLIF('%3', '')),
                              (2025, 3, '%1', 2, '600-01-001', '%2', '2', 100, NULLIF('%3', '')))")
                .arg(number, date, key, type));
    }

    /// A sales invoice of customer 120-01 and its key, with the authority's number when given.
    QString SalesInvoice(const QString& number, const QString& authorityNumber = {})
    {
        Sql(QString(
                R"(INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, D_YEDEK10, GIB_FATIRS_NO)
                       VALUES (0, '1', '%1', 'M001', '2025-03-03', '2025-03-03', NULLIF('%2', '')))")
                .arg(number, authorityNumber));
        return "011" + number.leftJustified(15, u' ') + QString("M001").leftJustified(15, u' ');
    }

    /// The cash register K1, kept on 100-01-001, and its receipt KF-1 of the date under the key, booked to the account
    /// when one is given.
    void CashReceipt(const QString& key, const QString& date, const QString& account = {})
    {
        Sql(QString(R"(INSERT INTO TBLKASAMAS (KSMAS_KOD, SUBE_KODU, TAV_KOD) VALUES ('K1', 0, '100-01-001')
                         ON CONFLICT DO NOTHING;
                       INSERT INTO TBLKASA (KSMAS_KOD, TARIH, IO, SIRA, FISNO, ENTEGREFKEY, KOD)
                       VALUES ('K1', '%2', 'G', 1, 'KF-1', '%1', NULLIF('%3', '')))")
                .arg(key, date, account));
    }

    QString Documents()
    {
        return Sql("SELECT TAVFISNO, TAVSIRA, BELGE_TIPI, BELGE_NO, TARIH, ISLEM_TIPI FROM TAVFISEK ORDER BY 1, 2");
    }

    /// The document and the way of payment that each voucher's first line was given.
    QString FirstLineDocuments()
    {
        return Sql("SELECT TAVFISNO, BELGE_TIPI, BELGE_NO, TARIH, S_YEDEK1 FROM TAVFISEK WHERE TAVSIRA = 1 ORDER BY 1");
    }
};

/// The numbering of the run itself, and that of the company's procedure on the server, which the special parameter
/// asks for: both number alike.
class ELedgerNumbering : public ELedgerPreparation, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        ELedgerPreparation::SetUp();
        if (GetParam())
            SetSpecialParameter("EDEFTER", "RESYEVMIYE_PROSEDURU_KULLANILSIN");
    }

    /// February ended on entry 1 with 7 on each side of the year's totals, and holds one voucher of 250 on each
    /// side; March holds two vouchers, of the 3rd and of the 20th.
    void FebruaryOfOneEntryAndTwoVouchersOfMarch()
    {
        Sql(R"(INSERT INTO TBLTAVARES (YIL_KODU, SUBE_KODU, YEVMIYE02, KUMULEB02, KUMULEA02) VALUES (2025, 0, 1, 7, 7);
           INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP, RES_YEVM_NO)
           VALUES (2025, 2, '000000000000001', 'M', 1);
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR)
           VALUES (2025, 2, '000000000000001', 1, '100-01-001', '2025-02-10', '1', 250),
                  (2025, 2, '000000000000001', 2, '600-01-001', '2025-02-10', '2', 250))");
        Voucher("000000000000011", "2025-03-03");
        Voucher("000000000000012", "2025-03-20");
    }
};
INSTANTIATE_TEST_SUITE_P(InCodeAndByProcedure, ELedgerNumbering, testing::Bool());

TEST_P(ELedgerNumbering, NumbersTheMonthsEntriesOnFromTheMonthBefore)
{
    Sql("INSERT INTO TBLTAVARES (YIL_KODU, SUBE_KODU, YEVMIYE02) VALUES (2025, 0, 57)");
    Voucher("000000000000011", "2025-03-03");
    Voucher("000000000000010", "2025-03-05");
    Voucher("000000000000012", "2025-03-05");
    TEDefterManager run = March();
    run.SelectedDocTypes.clear();
    run.ProcessHazirlik();
    EXPECT_EQ(Sql("SELECT MAS_FISNO, RES_YEVM_NO FROM TAVMAS ORDER BY 2"),
              "000000000000011|58; 000000000000010|59; 000000000000012|60");
    EXPECT_EQ(Sql("SELECT YEVMIYE03, YEVCEKTAR03 FROM TAVARES"), "60|2025-03-05");

    // Opening vouchers come first, whatever their date.
    Sql("UPDATE TBLTAVMAS SET FISTIP = 'A' WHERE MAS_FISNO = '000000000000010'");
    SetSpecialParameter("EDEFTER", "ACILIS_KAPANIS_SIRALI", "1");
    March().ProcessHazirlik();
    EXPECT_EQ(Sql("SELECT MAS_FISNO, RES_YEVM_NO FROM TAVMAS ORDER BY 2"),
              "000000000000010|58; 000000000000011|59; 000000000000012|60");

    // The fiscal year's first month numbers from the start.
    Sql("UPDATE TBLTAVAPRM SET BASAY = 3");
    ReloadTavSettings();
    March().ProcessHazirlik();
    EXPECT_EQ(Sql("SELECT MAS_FISNO, RES_YEVM_NO FROM TAVMAS ORDER BY 2"),
              "000000000000010|1; 000000000000011|2; 000000000000012|3");
    EXPECT_EQ(Sql("SELECT YEVMIYE03, YEVCEKTAR03 FROM TAVARES"), "3|2025-03-05");
}

/// A month without an entry ends where the month before it did, with the year's totals, which April goes on from.
TEST_P(ELedgerNumbering, AMonthWithoutEntriesEndsWhereTheMonthBeforeEnded)
{
    Sql(R"(INSERT INTO TBLTAVARES (YIL_KODU, SUBE_KODU, YEVMIYE02, YEVCEKTAR02) VALUES (2025, 0, 57, '2025-02-27');
           INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP, RES_YEVM_NO)
           VALUES (2025, 2, '000000000000001', 'M', 57);
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR)
           VALUES (2025, 2, '000000000000001', 1, '100-01-001', '2025-02-27', '1', 40),
                  (2025, 2, '000000000000001', 2, '600-01-001', '2025-02-27', '2', 40))");
    TEDefterManager run = March();
    run.SelectedDocTypes.clear();
    run.ProcessHazirlik();
    EXPECT_EQ(Sql("SELECT YEVMIYE03, YEVCEKTAR03, KUMULEB03, KUMULEA03 FROM TAVARES"), "57||40|40");
    EXPECT_TRUE(run.NumberingNotices.empty());
}

TEST_P(ELedgerNumbering, JanuaryGoesOnFromDecemberOfTheYearBeforeWhereTheFiscalYearBeginsLater)
{
    Sql(R"(UPDATE TBLTAVAPRM SET BASAY = 7;
           INSERT INTO TBLTAVARES (YIL_KODU, SUBE_KODU, YEVMIYE12) VALUES (2024, 0, 300), (2025, 0, 20);
           INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP) VALUES (2025, 1, '000000000000001', 'M');
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR)
           VALUES (2025, 1, '000000000000001', 1, '100-01-001', '2025-01-08', '1', 100))");
    ReloadTavSettings();
    NumberJanuary();
    EXPECT_EQ(Sql("SELECT RES_YEVM_NO FROM TAVMAS"), "301");
    EXPECT_EQ(Sql("SELECT YEVMIYE01, YEVCEKTAR01 FROM TAVARES WHERE YIL_KODU = 2025"), "301|2025-01-08");
}

/// Books taken over in January of a fiscal year that began in July end January on the figures typed in for December
/// of the books kept elsewhere and the lines since, which February carries in; those of a month the ledger holds lines
/// of leave the totals the ledger's own.
TEST_P(ELedgerNumbering, BooksTakenOverAmidTheFiscalYearEndTheMonthOnTheFiguresCarriedIn)
{
    Sql(R"(UPDATE TBLTAVAPRM SET BASAY = 7;
           INSERT INTO TBLTAVARES (YIL_KODU, SUBE_KODU, YEVMIYE12, KUMULEB12, KUMULEA12) VALUES (2024, 0, 30, 300, 300);
           INSERT INTO TBLTAVARES (YIL_KODU, SUBE_KODU) VALUES (2025, 0);
           INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP) VALUES (2025, 1, '000000000000001', 'M');
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR)
           VALUES (2025, 1, '000000000000001', 1, '100-01-001', '2025-01-08', '1', 100),
                  (2025, 1, '000000000000001', 2, '600-01-001', '2025-01-08', '2', 100))");
    ReloadTavSettings();
    const QString january = "SELECT YEVMIYE01, KUMULEB01, KUMULEA01 FROM TAVARES WHERE YIL_KODU = 2025";
    NumberJanuary();
    EXPECT_EQ(Sql(january), "31|400|400");

    // A line of November here: December's figures no longer stand for books kept elsewhere.
    Sql(R"(INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP) VALUES (2024, 11, '000000000000001', 'M');
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR)
           VALUES (2024, 11, '000000000000001', 1, '100-01-001', '2024-11-04', '1', 5),
                  (2024, 11, '000000000000001', 2, '600-01-001', '2024-11-04', '2', 5);
           UPDATE TBLTAVMAS SET RES_YEVM_NO = 0 WHERE YIL_KODU = 2025)");
    NumberJanuary();
    EXPECT_EQ(Sql(january), "31|105|105");
    // The line is in no entry of the book that December's figures ended.
    EXPECT_TRUE(messages.Told(Message{14853}.Format("Kasım", 1, "Kasım")));
}

TEST_P(ELedgerNumbering, AVoucherOfTwoDatesKeepsItsLaterEntry)
{
    Voucher("000000000000001", "2025-03-02");
    Voucher("000000000000002", "2025-03-04");
    Sql("UPDATE TBLTAVFIS SET TARIH = '2025-03-06' WHERE FISNO = '000000000000001' AND SIRA = 2");
    March().ProcessHazirlik();
    EXPECT_EQ(Sql("SELECT MAS_FISNO, RES_YEVM_NO FROM TAVMAS ORDER BY 1"), "000000000000001|3; 000000000000002|2");
    EXPECT_EQ(Sql("SELECT YEVMIYE03, YEVCEKTAR03 FROM TAVARES"), "3|2025-03-06");
}

/// The month's end holds the year's totals from the lines up to the run's last day, whatever was stored before, which
/// the book of April carries in; a part numbered again before that end leaves them as the whole month stored them.
TEST_P(ELedgerNumbering, StoresTheYearsTotalsWithTheMonthsEnd)
{
    FebruaryOfOneEntryAndTwoVouchersOfMarch();
    const QString march = "SELECT YEVMIYE03, YEVCEKTAR03, KUMULEB03, KUMULEA03 FROM TAVARES";
    TEDefterManager whole = March();
    whole.SelectedDocTypes.clear();
    whole.ProcessHazirlik();
    EXPECT_EQ(Sql(march), "3|2025-03-20|450|450");

    Sql("UPDATE TBLTAVFIS SET TUTAR = 500 WHERE AY_KODU = 3 AND FISNO = '000000000000011'");
    TEDefterManager part = March();
    part.SelectedDocTypes.clear();
    part.EDefterParamData.BitTarih = QDate(2025, 3, 10);
    part.ProcessHazirlik();
    EXPECT_EQ(Sql(march), "3|2025-03-20|450|450");
    whole.ProcessHazirlik();
    EXPECT_EQ(Sql(march), "3|2025-03-20|850|850");

    // Within a caller's transaction the totals take what it has written and not yet committed; in the run's own,
    // what another station has committed once the month is held.
    {
        Transaction caller;
        Execute("UPDATE TBLTAVFIS SET TUTAR = 600 WHERE AY_KODU = 3 AND FISNO = '000000000000011'");
        whole.ProcessHazirlik();
        EXPECT_EQ(SelectValue("SELECT KUMULEB03 + KUMULEA03 FROM TAVARES").AsInteger(), 950 + 950);
    }
    EXPECT_EQ(Sql(march), "3|2025-03-20|850|850");
    TEDefterManager held = March();
    held.SelectedDocTypes.clear();
    held.OnMonthHeld = [this] {
        database.Admin().Execute("UPDATE TBLTAVFIS SET TUTAR = 700 WHERE AY_KODU = 2 AND FISNO = '000000000000001'");
    };
    held.ProcessHazirlik();
    EXPECT_EQ(Sql(march), "3|2025-03-20|1300|1300");
}

/// The year's totals that the month's end stores are those of the lines as they stand once the month is numbered: a
/// line of an earlier month that another station corrects while the numbering waits for a voucher of the month is
/// counted as corrected.
TEST_P(ELedgerNumbering, TheMonthsEndTotalsTheLinesAsTheyStandOnceTheMonthIsNumbered)
{
    FebruaryOfOneEntryAndTwoVouchersOfMarch();
    const auto run = [this](bool sourced) {
        TEDefterManager whole = March();
        if (!sourced)
            whole.SelectedDocTypes.clear();
        whole.ProcessHazirlik();
    };
    const QString march = "SELECT YEVMIYE03, YEVCEKTAR03, KUMULEB03, KUMULEA03 FROM TAVARES";
    // Alone, and with its sources staged beside it, while it loads whose rows the totals are summed beside it.
    for (const bool sourced : {false, true}) {
        Sql("UPDATE TBLTAVFIS SET TUTAR = 250 WHERE AY_KODU = 2 AND FISNO = '000000000000001'");
        run(sourced);
        ASSERT_EQ(Sql(march), "3|2025-03-20|450|450");

        Sql("UPDATE TBLTAVMAS SET RES_YEVM_NO = 0 WHERE AY_KODU = 3");
        std::unique_ptr<OtherStation> preparation;
        {
            Transaction station;
            // The run holds the month and reads it; its numbering waits for the voucher that this station holds.
            Execute("SELECT 1 FROM TBLTAVMAS WHERE AY_KODU = 3 AND MAS_FISNO = '000000000000012' FOR SHARE");
            preparation = std::make_unique<OtherStation>(database, [&run, sourced] { run(sourced); });
            ASSERT_TRUE(preparation->Waited());
            Execute("UPDATE TBLTAVFIS SET TUTAR = 700 WHERE AY_KODU = 2 AND FISNO = '000000000000001'");
            station.Commit();
        }
        EXPECT_EQ(preparation->Finish(), "");
        EXPECT_EQ(Sql(march), "3|2025-03-20|900|900") << sourced;
    }
}

/// A month's end that cannot be stored fails the run as a failure of the numbering, told after the documents, alone
/// and with the sources staged beside it; the run writes nothing.
TEST_P(ELedgerNumbering, AMonthsEndThatCannotBeStoredIsToldAsTheNumberingsFailure)
{
    FebruaryOfOneEntryAndTwoVouchersOfMarch();
    Sql(R"(CREATE FUNCTION REFUSE_MONTH_END() RETURNS trigger LANGUAGE plpgsql AS
           $$ BEGIN RAISE EXCEPTION 'ay sonu yazilamaz'; END $$;
           CREATE TRIGGER REFUSE_MONTH_END BEFORE UPDATE OF YEVMIYE03 ON TBLTAVARES
               FOR EACH ROW EXECUTE FUNCTION REFUSE_MONTH_END())");
    Session().LogSystemActive = true;
    for (const bool sourced : {false, true}) {
        SCOPED_TRACE(sourced ? "with the sources" : "alone");
        Sql("DELETE FROM TBLKOVRELLOG");
        const QString told = Refusal([&] {
            TEDefterManager run = March();
            if (!sourced)
                run.SelectedDocTypes.clear();
            run.ProcessHazirlik();
        });
        EXPECT_TRUE(told.startsWith("Belge resmi bilgileri düzenlenirken hata") && told.contains("ay sonu yazilamaz"))
            << told.toStdString();
        EXPECT_EQ(Sql(R"(SELECT SUBSTRING(YENIKAYIT FROM 'CDATA\[(.*?) *(\n|\]\])') FROM TBLKOVRELLOG
                         WHERE KAYNAK = 'TAVFISEK' ORDER BY INCKEYNO DESC LIMIT 1)"),
                  "E-DEFTER HAZIRLIK ISLEMINDE HATA Belge resmi bilgileri düzenlenirken hata");
        EXPECT_EQ(Sql("SELECT (SELECT COUNT(*) FROM TAVFISEK), "
                      "(SELECT COUNT(NULLIF(RES_YEVM_NO, 0)) FROM TAVMAS WHERE AY_KODU = 3)"),
                  "0|0");
    }
}

/// The days from the 20th numbered before those up to the 19th go on from the month's entries before them, and the
/// earlier days then numbered take the numbers between, leaving the month's end as the later days stored it, which
/// April goes on from.
TEST_P(ELedgerNumbering, ALaterPartOfTheMonthNumberedFirstLeavesTheNumbersOfTheEarlierDaysFree)
{
    Sql(R"(INSERT INTO TBLTAVARES (YIL_KODU, SUBE_KODU, YEVMIYE02) VALUES (2025, 0, 57);
           INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP) VALUES (2025, 4, '000000000000001', 'M');
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR)
           VALUES (2025, 4, '000000000000001', 1, '100-01-001', '2025-04-02', '1', 100))");
    Voucher("000000000000001", "2025-03-05");
    Voucher("000000000000002", "2025-03-12");
    Voucher("000000000000003", "2025-03-12");
    Voucher("000000000000004", "2025-03-20");
    Voucher("000000000000005", "2025-03-25");
    // A line of no amount is no entry of the month before the part.
    Sql("UPDATE TBLTAVFIS SET TUTAR = 0 WHERE FISNO = '000000000000003'");
    const QString numbers = "SELECT AY_KODU, MAS_FISNO, RES_YEVM_NO FROM TAVMAS ORDER BY 1, 2";
    const QString march = "SELECT YEVMIYE03, YEVCEKTAR03 FROM TAVARES";

    PrepareELedgerDays(3, 20, 31);
    EXPECT_EQ(Sql(numbers), "3|000000000000001|0; 3|000000000000002|0; 3|000000000000003|0; 3|000000000000004|60; "
                            "3|000000000000005|61; 4|000000000000001|0");
    EXPECT_EQ(Sql(march), "61|2025-03-25");
    PrepareELedgerDays(3, 1, 19);
    EXPECT_EQ(Sql(numbers), "3|000000000000001|58; 3|000000000000002|59; 3|000000000000003|0; 3|000000000000004|60; "
                            "3|000000000000005|61; 4|000000000000001|0");
    EXPECT_EQ(Sql(march), "61|2025-03-25");
    EXPECT_TRUE(messages.unclaimed.isEmpty());
    PrepareELedgerDays(4, 1, 30);
    EXPECT_EQ(Sql("SELECT RES_YEVM_NO FROM TAVMAS WHERE AY_KODU = 4"), "62");

    // In the fiscal year's first month the part goes on from the days before it alone.
    Sql("UPDATE TBLTAVAPRM SET BASAY = 3; UPDATE TBLTAVMAS SET RES_YEVM_NO = 0; UPDATE TBLTAVARES SET YEVCEKTAR03 = NULL, YEVMIYE04 = 0");
    ReloadTavSettings();
    PrepareELedgerDays(3, 13, 31);
    EXPECT_EQ(Sql(numbers), "3|000000000000001|0; 3|000000000000002|0; 3|000000000000003|0; 3|000000000000004|3; "
                            "3|000000000000005|4; 4|000000000000001|0");
    EXPECT_EQ(Sql(march), "4|2025-03-25");
}

/// A part of March numbered again once a voucher was added to it or deleted from it since March was numbered whole no
/// longer meets the days after it, whose vouchers keep their numbers: the user is told to number those days again,
/// which then go on from the part. A part that meets them, or reaches the day that March was numbered up to, is told
/// nothing.
TEST_P(ELedgerNumbering, APartNumberedAgainThatNoLongerMeetsTheRestOfTheMonthTellsItsDays)
{
    Sql("INSERT INTO TBLTAVARES (YIL_KODU, SUBE_KODU, YEVMIYE02) VALUES (2025, 0, 57)");
    Voucher("000000000000001", "2025-03-05");
    Voucher("000000000000002", "2025-03-20");
    const auto toldOfTheRest = [this](int oldEnd, int newEnd) {
        ExpectToldOnce(Message{14492}.Format("16.03.2025", "20.03.2025", oldEnd, newEnd));
    };
    const QString numbers = "SELECT MAS_FISNO, RES_YEVM_NO FROM TAVMAS ORDER BY 1";
    const QString march = "SELECT YEVMIYE03, YEVCEKTAR03 FROM TAVARES";
    const auto deleteVoucher = [this](const QString& number) {
        Sql(QString("DELETE FROM TBLTAVFIS WHERE FISNO = '%1'; DELETE FROM TBLTAVMAS WHERE MAS_FISNO = '%1'")
                .arg(number));
    };
    PrepareELedgerDays(3, 1, 31);
    ASSERT_EQ(Sql(numbers), "000000000000001|58; 000000000000002|59");

    Voucher("000000000000003", "2025-03-10");
    PrepareELedgerDays(3, 1, 15);
    toldOfTheRest(58, 59);
    EXPECT_EQ(Sql(numbers), "000000000000001|58; 000000000000002|59; 000000000000003|59");
    EXPECT_EQ(Sql(march), "59|2025-03-20");
    PrepareELedgerDays(3, 16, 31);
    EXPECT_EQ(Sql(numbers), "000000000000001|58; 000000000000002|60; 000000000000003|59");
    EXPECT_EQ(Sql(march), "60|2025-03-20");
    PrepareELedgerDays(3, 1, 15);
    EXPECT_TRUE(messages.unclaimed.isEmpty());

    deleteVoucher("000000000000001");
    PrepareELedgerDays(3, 1, 15);
    toldOfTheRest(59, 58);
    EXPECT_EQ(Sql(numbers), "000000000000002|60; 000000000000003|58");
    // A part left without entries ends where the month before did.
    deleteVoucher("000000000000003");
    PrepareELedgerDays(3, 1, 15);
    toldOfTheRest(59, 57);
    EXPECT_EQ(Sql(march), "60|2025-03-20");
}

/// March prepared in three parts, a later before an earlier, numbers its entries as the whole month does, once every
/// part has run: each part goes on from the entries of the days before it, and April from the month's end. The days
/// before a part hold an opening voucher dated after another, a voucher of two dates, lines of no amount, reversed
/// lines and another branch's voucher; the closing voucher is dated the month's last day.
TEST_P(ELedgerNumbering, AMonthPreparedInPartsLaterFirstNumbersAsTheWholeMonth)
{
    Voucher("000000000000001", "2025-03-02", {}, "A");
    Voucher("000000000000002", "2025-03-01");
    Voucher("000000000000003", "2025-03-08");
    Voucher("000000000000004", "2025-03-12");
    Voucher("000000000000005", "2025-03-15");
    Voucher("000000000000006", "2025-03-25");
    Voucher("000000000000007", "2025-03-31", {}, "K");
    Voucher("000000000000008", "2025-03-06");
    Sql(R"(UPDATE TBLTAVFIS SET TARIH = '2025-03-14' WHERE FISNO = '000000000000003' AND SIRA = 2;
           UPDATE TBLTAVFIS SET TUTAR = 0 WHERE FISNO = '000000000000004';
           UPDATE TBLTAVFIS SET TUTAR = -100 WHERE FISNO = '000000000000005';
           INSERT INTO TBLSUBELER (SUBE_KODU, ISLETME_KODU, UNVAN) VALUES (1, 1, 'Şube 1') ON CONFLICT DO NOTHING;
           UPDATE TBLTAVFIS SET SUBE_KODU = 1 WHERE FISNO = '000000000000008';
           INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP) VALUES (2025, 4, '000000000000001', 'M');
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR)
           VALUES (2025, 4, '000000000000001', 1, '100-01-001', '2025-04-02', '1', 100))");
    const QString numbers =
        "SELECT string_agg(RES_YEVM_NO::text, ' ' ORDER BY MAS_FISNO) FROM TAVMAS WHERE AY_KODU = 3";
    const struct {
        const char* name;
        bool openingsFirst;
        bool allBranches;
        const char *march, *end, *april;
    } cases[] = {{"by date", false, true, "59 58 62 0 0 63 64 60", "64|2025-03-31", "65"},
                 {"of the session's branch", false, false, "59 58 61 0 0 62 63 0", "63|2025-03-31", "64"},
                 {"openings first, closings last", true, true, "58 59 62 0 0 63 64 60", "64|2025-03-31", "65"}};
    for (const auto& [name, openingsFirst, allBranches, march, end, april] : cases) {
        SCOPED_TRACE(name);
        Sql("DELETE FROM TBLTAVARES; INSERT INTO TBLTAVARES (YIL_KODU, SUBE_KODU, YEVMIYE02) VALUES (2025, 0, 57);"
            "UPDATE TBLTAVMAS SET RES_YEVM_NO = 0");
        if (openingsFirst)
            SetSpecialParameter("EDEFTER", "ACILIS_KAPANIS_SIRALI", "1");
        const auto prepare = [&](int month, int firstDay, int lastDay) {
            PrepareELedgerDays(month, firstDay, lastDay, allBranches);
        };
        prepare(3, 1, 31);
        EXPECT_EQ(Sql(numbers), march);
        // The voucher of two dates keeps its later entry's number also where the days of its earlier entry come last.
        for (const auto& parts : {std::vector<std::pair<int, int>>{{21, 31}, {1, 10}, {11, 20}},
                                  std::vector<std::pair<int, int>>{{11, 20}, {21, 31}, {1, 10}}}) {
            SCOPED_TRACE(parts.front().first);
            Sql("UPDATE TBLTAVMAS SET RES_YEVM_NO = 0; UPDATE TBLTAVARES SET YEVMIYE03 = 0, YEVCEKTAR03 = NULL, "
                "YEVMIYE04 = 0, YEVCEKTAR04 = NULL");
            for (const auto& [firstDay, lastDay] : parts)
                prepare(3, firstDay, lastDay);
            EXPECT_EQ(Sql(numbers), march);
            EXPECT_EQ(Sql("SELECT YEVMIYE03, YEVCEKTAR03 FROM TAVARES"), end);
            prepare(4, 1, 30);
            EXPECT_EQ(Sql("SELECT RES_YEVM_NO FROM TAVMAS WHERE AY_KODU = 4"), april);
        }
    }
    EXPECT_TRUE(messages.unclaimed.isEmpty());
}

/// With opening vouchers first and closing vouchers last, a part of March numbered again gives each of its entries the
/// number that the whole month gives it, whether a closing voucher of an earlier day or an opening voucher of a later
/// one ranks before or after it, and leaves the month numbered up to its latest date, not the closing voucher's.
TEST_P(ELedgerNumbering, WithOpeningsFirstAPartNumberedAgainKeepsTheNumbersOfTheWholeMonth)
{
    SetSpecialParameter("EDEFTER", "ACILIS_KAPANIS_SIRALI", "1");
    Voucher("000000000000001", "2025-03-05");
    Voucher("000000000000002", "2025-03-12", {}, "K");
    Voucher("000000000000003", "2025-03-20");
    Voucher("000000000000004", "2025-03-25");
    Voucher("000000000000005", "2025-03-28", {}, "A");
    const QString numbers = "SELECT MAS_FISNO, RES_YEVM_NO FROM TAVMAS ORDER BY 1";
    const QString whole = "000000000000001|2; 000000000000002|5; 000000000000003|3; 000000000000004|4; "
                          "000000000000005|1";
    const QString march = "SELECT YEVMIYE03, YEVCEKTAR03 FROM TAVARES";
    March().ProcessHazirlik();
    ASSERT_EQ(Sql(numbers), whole);
    EXPECT_EQ(Sql(march), "5|2025-03-28");
    for (const auto& [first, last] : {std::pair{16, 31}, {13, 22}, {1, 15}, {6, 27}}) {
        SCOPED_TRACE(QString("%1 - %2").arg(first).arg(last).toStdString());
        TEDefterManager run = March();
        run.SelectedDocTypes.clear();
        run.EDefterParamData.BasTarih = QDate(2025, 3, first);
        run.EDefterParamData.BitTarih = QDate(2025, 3, last);
        run.ProcessHazirlik();
        EXPECT_EQ(Sql(numbers), whole);
        EXPECT_EQ(Sql(march), "5|2025-03-28");
        EXPECT_TRUE(messages.unclaimed.isEmpty());
        messages.unclaimed.clear();
    }
}

/// A later part of March numbered again once a voucher was deleted from the days before it, or added to them, since
/// they were numbered no longer meets their stored numbers: the user is told to number those days again, which then
/// meet it. A voucher added after their last numbered one only takes the next number, and is told nothing.
TEST_P(ELedgerNumbering, ALaterPartNumberedAgainThatNoLongerMeetsTheDaysBeforeItTellsThem)
{
    Sql("INSERT INTO TBLTAVARES (YIL_KODU, SUBE_KODU, YEVMIYE02) VALUES (2025, 0, 57)");
    Voucher("000000000000001", "2025-03-05");
    Voucher("000000000000002", "2025-03-10");
    Voucher("000000000000003", "2025-03-20");
    const auto toldOfTheEarlierDays = [this](int earlierEnd, int partAfter) {
        ExpectToldOnce(Message{14497}.Format("01.03.2025", "15.03.2025", earlierEnd, partAfter));
    };
    const QString numbers = "SELECT MAS_FISNO, RES_YEVM_NO FROM TAVMAS ORDER BY 1";
    PrepareELedgerDays(3, 1, 31);
    ASSERT_EQ(Sql(numbers), "000000000000001|58; 000000000000002|59; 000000000000003|60");

    // The voucher of the 5th deleted: the part goes on from 58, which the 10th's voucher no longer ends with.
    Sql("DELETE FROM TBLTAVFIS WHERE FISNO = '000000000000001'; DELETE FROM TBLTAVMAS WHERE MAS_FISNO = '000000000000001'");
    PrepareELedgerDays(3, 16, 31);
    toldOfTheEarlierDays(59, 58);
    EXPECT_EQ(Sql(numbers), "000000000000002|59; 000000000000003|59");
    PrepareELedgerDays(3, 1, 15);
    EXPECT_TRUE(messages.unclaimed.isEmpty());
    EXPECT_EQ(Sql(numbers), "000000000000002|58; 000000000000003|59");

    // One added on the 3rd, before the numbered ones.
    Voucher("000000000000004", "2025-03-03");
    PrepareELedgerDays(3, 16, 31);
    toldOfTheEarlierDays(58, 59);
    EXPECT_EQ(Sql(numbers), "000000000000002|58; 000000000000003|60; 000000000000004|0");
    PrepareELedgerDays(3, 1, 15);
    EXPECT_TRUE(messages.unclaimed.isEmpty());

    // One added on the 12th, after them.
    Voucher("000000000000005", "2025-03-12");
    PrepareELedgerDays(3, 16, 31);
    EXPECT_TRUE(messages.unclaimed.isEmpty());
    EXPECT_EQ(Sql(numbers), "000000000000002|59; 000000000000003|61; 000000000000004|58; 000000000000005|0");
}

/// A renumbering of the month that is under way when a preparation starts is waited for: the run reads the vouchers
/// where they moved, so each entry's number goes to its own voucher and the numbers follow the dates.
TEST_F(ELedgerPreparation, WaitsForARenumberingOfTheMonthAndNumbersTheVouchersWhereTheyMoved)
{
    Voucher("000000000000001", "2025-03-20");
    Voucher("000000000000002", "2025-03-05");
    Voucher("000000000000003", "2025-03-10");
    const std::unique_ptr<OtherStation> preparation = RenumberMarchMeanwhile([this] { March().ProcessHazirlik(); });
    ASSERT_TRUE(preparation);
    EXPECT_TRUE(preparation->Waited());
    EXPECT_EQ(preparation->Finish(), "");
    EXPECT_EQ(JournalNumbers(),
              "000000000000001|1|2025-03-05; 000000000000002|2|2025-03-10; 000000000000003|3|2025-03-20");
}

TEST_F(ELedgerPreparation, TheClosingInventoryBookNumbersByMainAccountOnFromTheOpening)
{
    Sql(R"(INSERT INTO TBLBFORMMAS (ISLETME_KODU, SUBE_KODU, EDEFTERENVANTER, MKHDONEMBAS, MKHDONEMBIT)
           VALUES (1, 0, 'E', '2024-04-01', '2025-03-31');
           UPDATE TBLMUPLAN SET ENVANTERDEFTER_DAHIL = 'E' WHERE AGM = 'A';
           INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP) VALUES (2024, 4, '000000000000001', 'A');
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, RES_YEVM_NO_ENV)
           VALUES (2024, 4, '000000000000001', 1, '100-01-001', '2024-04-01', '1', 5, 5))");
    // Another business unit keeps a book of its own, whose opening numbers are none of this one's.
    Books().AddBranch(testCompany, {.code = 1, .title = "İzmir", .unit = 2});
    Sql(R"(INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP, SUBE_KODU) VALUES (2024, 4, '000000000000009', 'A', 1);
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, RES_YEVM_NO_ENV, SUBE_KODU)
           VALUES (2024, 4, '000000000000009', 1, '100-01-001', '2024-04-01', '1', 5, 500, 1))");
    Voucher("000000000000001", "2025-03-31", {}, "K");
    Voucher("000000000000002", "2025-03-31");
    TEDefterManager run = March();
    run.SelectedDocTypes.clear();
    const QString numbers = "SELECT FISNO, SIRA, RES_YEVM_NO_ENV FROM TBLTAVFIS WHERE YIL_KODU = 2025 ORDER BY 1, 2";
    run.ProcessHazirlik();
    EXPECT_EQ(Sql(numbers), "000000000000001|1|6; 000000000000001|2|7; 000000000000002|1|0; 000000000000002|2|0");
    // Once the next year is opened the taxpayer's period has moved on a year; the closing month, prepared again for a
    // closing voucher written anew, still closes the year's inventory book.
    Sql(R"(UPDATE TBLTAVFIS SET RES_YEVM_NO_ENV = 0 WHERE YIL_KODU = 2025;
           UPDATE TBLBFORMMAS SET MKHDONEMBAS = '2025-04-01', MKHDONEMBIT = '2026-03-31')");
    run.ProcessHazirlik();
    EXPECT_EQ(Sql(numbers), "000000000000001|1|6; 000000000000001|2|7; 000000000000002|1|0; 000000000000002|2|0");
}

/// The preparation of the accounting period's last month, under way while that of its first month numbers the opening
/// inventory book for the first time, waits for it: the closing book goes on from the opening's last number, instead
/// of from the numbers that the opening had before and giving two entries one number.
TEST_F(ELedgerPreparation, TheClosingInventoryBookWaitsForTheOpeningsNumbersUnderWay)
{
    Sql(R"(INSERT INTO TBLBFORMMAS (ISLETME_KODU, SUBE_KODU, EDEFTERENVANTER, MKHDONEMBAS, MKHDONEMBIT)
           VALUES (1, 0, 'E', '2024-04-01', '2025-03-31');
           UPDATE TBLMUPLAN SET ENVANTERDEFTER_DAHIL = 'E' WHERE AGM = 'A';
           INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP) VALUES (2024, 4, '000000000000001', 'A');
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR)
           VALUES (2024, 4, '000000000000001', 1, '100-01-001', '2024-04-01', '1', 5),
                  (2024, 4, '000000000000001', 2, '600-01-001', '2024-04-01', '2', 5))");
    Voucher("000000000000001", "2025-03-31", {}, "K");
    const auto prepare = [](int year, int month) {
        TEDefterManager manager;
        const QDate first(year, month, 1);
        manager.EDefterParamData = {.Ay = month,
                                    .Yil = year,
                                    .SubelerDahil = true,
                                    .BasTarih = first,
                                    .BitTarih = first.addMonths(1).addDays(-1)};
        manager.ProcessHazirlik();
    };
    // The opening's run waits to write its inventory numbers, once it has given the vouchers theirs.
    EXPECT_EQ(RunTwoBehindALock(
                  database, "SELECT 1 FROM TBLTAVFIS WHERE YIL_KODU = 2024 FOR UPDATE", [&] { prepare(2024, 4); },
                  [&] { prepare(2025, 3); }),
              "");
    EXPECT_EQ(Sql("SELECT YIL_KODU, SIRA, RES_YEVM_NO_ENV FROM TBLTAVFIS ORDER BY 1, 2"),
              "2024|1|1; 2024|2|2; 2025|1|3; 2025|2|4");
}

/// The opening inventory book of January and the closing one of December, each prepared in two parts in either order,
/// give each entry the number that the whole month gives it, none twice: a part goes on from the month's entries of
/// its kind before it, the closing book from the opening's last number. An entry is a voucher's lines of one date and
/// main account; ordinary vouchers take none.
TEST_F(ELedgerPreparation, AnInventoryBookPreparedInPartsNumbersAsTheWholeMonth)
{
    Sql(R"(INSERT INTO TBLBFORMMAS (ISLETME_KODU, SUBE_KODU, EDEFTERENVANTER, MKHDONEMBAS, MKHDONEMBIT)
           VALUES (1, 0, 'E', '2025-01-01', '2025-12-31');
           UPDATE TBLMUPLAN SET ENVANTERDEFTER_DAHIL = 'E' WHERE AGM = 'A';
           INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP)
           VALUES (2025, 1, '000000000000001', 'A'), (2025, 1, '000000000000002', 'M'),
                  (2025, 1, '000000000000003', 'A'), (2025, 1, '000000000000004', 'A'),
                  (2025, 12, '000000000000001', 'K'), (2025, 12, '000000000000002', 'K');
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR)
           VALUES (2025, 1, '000000000000001', 1, '100-01-001', '2025-01-02', '1', 50),
                  (2025, 1, '000000000000001', 2, '500-01-001', '2025-01-02', '2', 50),
                  (2025, 1, '000000000000002', 1, '100-01-001', '2025-01-05', '1', 10),
                  (2025, 1, '000000000000002', 2, '600-01-001', '2025-01-05', '2', 10),
                  (2025, 1, '000000000000003', 1, '120-01-001', '2025-01-15', '1', 30),
                  (2025, 1, '000000000000003', 2, '120-01-001', '2025-01-15', '1', 20),
                  (2025, 1, '000000000000003', 3, '500-01-001', '2025-01-15', '2', 50),
                  (2025, 1, '000000000000004', 1, '153-01-001', '2025-01-20', '1', 10),
                  (2025, 1, '000000000000004', 2, '500-01-001', '2025-01-20', '2', 10),
                  (2025, 12, '000000000000001', 1, '600-01-001', '2025-12-10', '1', 40),
                  (2025, 12, '000000000000001', 2, '690-01-001', '2025-12-10', '2', 40),
                  (2025, 12, '000000000000002', 1, '690-01-001', '2025-12-31', '1', 40),
                  (2025, 12, '000000000000002', 2, '590-01-001', '2025-12-31', '2', 40))");
    const QString numbers = "SELECT string_agg(COALESCE(RES_YEVM_NO_ENV, 0)::text, ' ' ORDER BY AY_KODU, FISNO, SIRA) "
                            "FROM TBLTAVFIS";
    const QString wholeMonths = "1 2 0 0 3 3 4 5 6 7 8 10 9";
    // The months between hold no voucher, and hand December January's end.
    for (int month = 1; month <= 12; ++month)
        PrepareELedger(month);
    ASSERT_EQ(Sql(numbers), wholeMonths);
    for (const auto& parts :
         {std::vector<std::pair<int, int>>{{1, 15}, {16, 31}}, std::vector<std::pair<int, int>>{{16, 31}, {1, 15}}}) {
        SCOPED_TRACE(parts.front().first);
        Sql("UPDATE TBLTAVFIS SET RES_YEVM_NO_ENV = 0");
        for (const int month : {1, 12}) {
            for (const auto& [firstDay, lastDay] : parts)
                PrepareELedgerDays(month, firstDay, lastDay);
        }
        EXPECT_EQ(Sql(numbers), wholeMonths);
    }
    EXPECT_TRUE(messages.unclaimed.isEmpty());
}

TEST_F(ELedgerPreparation, AnOpeningInventoryBookAlreadyProducedKeepsItsNumbers)
{
    Sql(R"(INSERT INTO TBLBFORMMAS (ISLETME_KODU, SUBE_KODU, EDEFTERENVANTER, MKHDONEMBAS, MKHDONEMBIT)
           VALUES (1, 0, 'E', '2025-03-01', '2026-02-28');
           UPDATE TBLMUPLAN SET ENVANTERDEFTER_DAHIL = 'E' WHERE AGM = 'A')");
    Voucher("000000000000001", "2025-03-01", {}, "A");
    Configure(QString(R"(INSERT INTO kovrel.TBLEDEFTER (SIRKET, ISLETME_KODU, SUBE_KODU, YIL_KODU, AY_KODU, TIP,
                                                         ENVANTERDEFTERTIP)
                         VALUES ('%1', 1, 0, 2025, 4, 3, 'A'))")
                  .arg(testCompany));
    TEDefterManager run = March();
    run.SelectedDocTypes.clear();
    run.ProcessHazirlik();
    const QString numbers = "SELECT string_agg(COALESCE(RES_YEVM_NO_ENV, 0)::text, ' ' ORDER BY SIRA) FROM TBLTAVFIS";
    EXPECT_EQ(Sql(numbers), "0 0");
    // A shared database that does not record the inventory book's kind cannot tell that the book was produced.
    Configure("ALTER TABLE kovrel.TBLEDEFTER DROP COLUMN ENVANTERDEFTERTIP");
    run.ProcessHazirlik();
    EXPECT_EQ(Sql(numbers), "1 2");
}

TEST_F(ELedgerPreparation, AnInvoiceLineTakesItsEInvoicesNumberOrElseTheInvoicesOwn)
{
    Voucher("000000000000001", "2025-03-04", SalesInvoice("F00000000000001"));
    Sql("INSERT INTO TBLEFATURA (FTIRSIP, FATIRS_NO, CARI_KODU, GIB_FATIRS_NO) "
        "VALUES ('1', 'F00000000000001', 'M001', 'ABC2025000000123')");
    Voucher("000000000000002", "2025-03-05", SalesInvoice("F00000000000002"));
    March().ProcessHazirlik();
    EXPECT_EQ(Documents(), "000000000000001|1|Fatura|ABC2025000000123|2025-03-04|1; "
                           "000000000000001|2|Fatura|ABC2025000000123|2025-03-04|1; "
                           "000000000000002|1|Fatura|F00000000000002|2025-03-05|1; "
                           "000000000000002|2|Fatura|F00000000000002|2025-03-05|1");
    // Without currency tracking no line has a source of exchange rates.
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVFISEK WHERE KAYNAKDOVKUR IS NULL"), "4");

    // A line whose invoice is gone has a row without a document, unless the invoice's cash receipt is found for it
    // (booked to the register's account).
    const QString gone = "011" + QString("F00000000000003").leftJustified(15, u' ') + "M001";
    const QString paid = "011" + QString("F00000000000004").leftJustified(15, u' ') + "M001";
    Voucher("000000000000003", "2025-03-06", gone);
    Voucher("000000000000004", "2025-03-06", paid);
    CashReceipt(paid, "2025-03-06");
    March().ProcessHazirlik();
    EXPECT_EQ(Sql("SELECT TAVFISNO, TAVSIRA, BELGE_TIPI, BELGE_NO FROM TAVFISEK WHERE TAVFISNO > '000000000000002' "
                  "ORDER BY 1, 2"),
              "000000000000003|1||; 000000000000003|2||; 000000000000004|2||");
}

/// A voucher copied within the month keeps its lines' key and posting, and a copy in the IFRS books too: each line of
/// the legal books has one row of the invoice, the copy's as the original's, and the IFRS lines, of no amount, none.
TEST_F(ELedgerPreparation, AnInvoiceVouchersCopiesGiveEachOfTheirLinesOneRowOfTheInvoice)
{
    const QString key = SalesInvoice("F00000000000001");
    Voucher("000000000000001", "2025-03-04", key);
    Voucher("000000000000002", "2025-03-20", key);
    Voucher("000000000000003", "2025-03-04", key);
    Sql(R"(UPDATE TBLTAVFIS SET GUID = 'G1', ISLEMSIRANO = 1, KAYITSEKLI = 'D';
           UPDATE TBLTAVMAS SET YEDEK6 = 'U' WHERE MAS_FISNO = '000000000000003';
           UPDATE TBLTAVFIS SET TUTAR = 0, DOVIZTUT = 100 WHERE FISNO = '000000000000003')");
    March().ProcessHazirlik();
    EXPECT_EQ(Documents(), "000000000000001|1|Fatura|F00000000000001|2025-03-04|1; "
                           "000000000000001|2|Fatura|F00000000000001|2025-03-04|1; "
                           "000000000000002|1|Fatura|F00000000000001|2025-03-20|1; "
                           "000000000000002|2|Fatura|F00000000000001|2025-03-20|1");
}

TEST_F(ELedgerPreparation, LinesNameTheSourceOfTheirRatesOnlyWhereTheCompanyTracksCurrencies)
{
    Sql(R"(INSERT INTO TBLBFORMMAS (ISLETME_KODU, SUBE_KODU, ALISFATDOVKUR, SATISFATDOVKUR, DIGERDOVKUR)
           VALUES (1, 0, 'Döviz Alış', 'Döviz Satış', 'Efektif Satış'))");
    Voucher("000000000000001", "2025-03-04", SalesInvoice("F00000000000001"));
    Voucher("000000000000002", "2025-03-05");
    const QString rates =
        "SELECT string_agg(COALESCE(KAYNAKDOVKUR, '-'), ' ' ORDER BY TAVFISNO, TAVSIRA) FROM TAVFISEK";
    // Accounts kept in foreign currencies are not the tracking of the documents' currencies.
    const QChar accounts = std::exchange(Session().DovizliTavelmorVar, u'E');
    const bool tracking = std::exchange(Session().Doviz_Takibi, false);
    March().ProcessHazirlik();
    EXPECT_EQ(Sql(rates), "- - - -");
    Session().DovizliTavelmorVar = u'T';
    Session().Doviz_Takibi = true;
    Sql("DELETE FROM TBLTAVFISEK");
    March().ProcessHazirlik();
    EXPECT_EQ(Sql(rates), "Döviz Satış Döviz Satış Efektif Satış Efektif Satış");
    Session().DovizliTavelmorVar = accounts;
    Session().Doviz_Takibi = tracking;
}

TEST_F(ELedgerPreparation, EachKindOfInvoiceGivesItsLinesTheirDocument)
{
    // Voucher, kind, number, closed by, actual date, the authority's number, type, invoice date, line date.
    const struct {
        const char *voucher, *kind, *number, *closed, *actual, *authority;
        int type;
        const char *date, *lineDate;
    } invoices[] = {
        {"000000000000001", "1", "Z1", "Z", "2025-03-03", "GIBZ1", 1, "2025-03-03", "2025-03-04"},
        {"000000000000002", "1", "N1", "", "", "", 1, "2025-03-05", "2025-03-05"},
        {"000000000000003", "8", "W1", "", "2025-03-01", "", 1, "2025-03-01", "2025-03-06"},
        {"000000000000004", "1", "D1", "", "2025-02-27", "", 1, "2025-03-01", "2025-03-07"},
        {"000000000000005", "1", "X1", "", "2025-03-08", "", 6, "2025-03-08", "2025-03-08"},
        {"000000000000006", "2", "I1", "", "2025-03-09", "", 6, "2025-03-09", "2025-03-09"},
        {"000000000000007", "1", "K1", "", "2025-03-10", "", 1, "2025-03-10", "2025-03-10"},
        {"000000000000008", "1", "K2", "", "2025-03-10", "", 1, "2025-03-10", "2025-03-10"},
    };
    for (const auto& invoice : invoices) {
        Sql(QString(
                R"(INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, D_YEDEK10, GIB_FATIRS_NO,
                                              KAPATILMIS, TIPI)
                       VALUES (0, '%1', '%2', 'M001', '%3', NULLIF('%4', '')::date, NULLIF('%5', ''), NULLIF('%6', ''), %7))")
                .arg(invoice.kind, invoice.number, invoice.date, invoice.actual, invoice.authority, invoice.closed)
                .arg(invoice.type));
        Voucher(invoice.voucher, invoice.lineDate,
                "01" + QString(invoice.kind) + QString(invoice.number).leftJustified(15, u' ') + "M001");
    }
    // Paid by card: the line's description names the contract between blanks, or does not.
    Sql(R"(INSERT INTO TBLBNKHESSABIT (KOVHESKODU, KOVTAVKODU) VALUES ('BH1', '100-01-001');
           INSERT INTO TBLKRTSOZMAS (SOZKOD, BANKAKOVHESKODU) VALUES ('S77', 'BH1');
           INSERT INTO TBLKASA (KSMAS_KOD, TARIH, IO, SIRA, FISNO, ENTEGREFKEY, KRTSOZMASINCKEYNO)
           SELECT 'K1', '2025-03-10', 'G', CAST(FISNO AS integer), 'KF-' || CAST(FISNO AS integer), ENTEGREFKEY, (SELECT MAX(INCKEYNO) FROM TBLKRTSOZMAS)
           FROM TBLTAVFIS WHERE FISNO IN ('000000000000007', '000000000000008') AND SIRA = 1;
           UPDATE TBLTAVFIS SET ACIKLAMA = CASE FISNO WHEN '000000000000007' THEN 'Satış S77 kartla' ELSE 'Satış S77'
                                           END
           WHERE FISNO IN ('000000000000007', '000000000000008'))");
    TEDefterManager run = March();
    run.EDefterParamData.MevcutKayitlarDegistirilsin = true;
    run.ProcessHazirlik();
    const QString documents = "SELECT TAVFISNO, BELGE_TIPI, BELGE_NO, TARIH, S_YEDEK1, KAYNAKDOVKUR FROM TAVFISEK "
                              "WHERE TAVSIRA = 1 ORDER BY 1";
    // A Z report by the authority's number; an invoice of no actual date has no number; a warehouse document no
    // document; an actual date other than the invoice's is the line's unless the parameters say otherwise; exports
    // and imports by contract; a card payment only where the description names its contract.
    EXPECT_EQ(Sql(documents),
              "000000000000001|Z Raporu|GIBZ1|2025-03-04||; 000000000000002|Fatura||2025-03-05||; "
              "000000000000003|||||; 000000000000004|Fatura|D1|2025-03-07||; "
              "000000000000005|Fatura|X1|2025-03-08||İhracat Sözleşmesi; "
              "000000000000006|Fatura|I1|2025-03-09||İthalat Sözleşmesi; "
              "000000000000007|Fatura|K1|2025-03-10|Kredi Kartı|; 000000000000008|Fatura|K2|2025-03-10||");
    SetSpecialParameter("EDEFTER", "FATURA_KAYIT_TARIHI_KULLANILSIN");
    run.ProcessHazirlik();
    EXPECT_EQ(Sql("SELECT TARIH FROM TAVFISEK WHERE TAVFISNO = '000000000000004' AND TAVSIRA = 1"), "2025-03-01");
}

TEST_F(ELedgerPreparation, ALineIsNumberedAmongTheLinesFoundOrAmongThoseLeftWithout)
{
    // An invoice gone, one found, one gone whose cash receipt is found for its first line, one found; and of the
    // receipts, one found and one gone.
    const QString paid = "011" + QString("F00000000000003").leftJustified(15, u' ') + "M001";
    Voucher("000000000000001", "2025-03-04", "011" + QString("F00000000000001").leftJustified(15, u' ') + "M001");
    Voucher("000000000000002", "2025-03-05", SalesInvoice("F00000000000002"));
    Voucher("000000000000003", "2025-03-06", paid);
    Voucher("000000000000004", "2025-03-07", SalesInvoice("F00000000000004"));
    CashReceipt(paid, "2025-03-06");
    Sql("INSERT INTO TBLDEKOTRA (SERI_NO, DEKONT_NO, TARIH, FISNO, ENTEGREFKEY) VALUES ('AB', 8, '2025-03-08', 'D-8', '11AB8')");
    Voucher("000000000000005", "2025-03-08", "11AB8");
    Voucher("000000000000006", "2025-03-09", "11AB9");
    TEDefterManager run = March();
    run.SelectedDocTypes = {prepEntFatura, prepEntDekont};
    run.ProcessHazirlik();
    EXPECT_EQ(Sql("SELECT TAVFISNO, TAVSIRA, AYSIRA, BELGE_NO FROM TBLTAVFISEK ORDER BY 1, 2"),
              "000000000000001|1|1|; 000000000000001|2|2|; 000000000000002|1|1|F00000000000002; "
              "000000000000002|2|2|F00000000000002; 000000000000003|2|3|; 000000000000004|1|3|F00000000000004; "
              "000000000000004|2|4|F00000000000004; 000000000000005|1|1|D-8; 000000000000005|2|2|D-8; "
              "000000000000006|1|1|; 000000000000006|2|2|");
}

TEST_F(ELedgerPreparation, AnotherRunWritesOnlyTheRowsWhoseDocumentChanged)
{
    Voucher("000000000000001", "2025-03-04", SalesInvoice("F00000000000001"));
    Voucher("000000000000002", "2025-03-05", SalesInvoice("F00000000000002"));
    TEDefterManager run = March();
    run.EDefterParamData.MevcutKayitlarDegistirilsin = true;
    run.ProcessHazirlik();
    // The version of each row: a row that is written again gets a new one.
    const auto versions = [this] {
        return Sql("SELECT STRING_AGG(CAST(xmin AS text), ',' ORDER BY TAVFISNO, TAVSIRA) FROM TBLTAVFISEK") + " / " +
               Sql("SELECT STRING_AGG(CAST(xmin AS text), ',' ORDER BY MAS_FISNO) FROM TBLTAVMAS");
    };
    const QString first = versions();
    run.ProcessHazirlik();
    EXPECT_EQ(versions(), first);

    Sql("INSERT INTO TBLEFATURA (FTIRSIP, FATIRS_NO, CARI_KODU, GIB_FATIRS_NO) "
        "VALUES ('1', 'F00000000000002', 'M001', 'ABC2025000000124')");
    run.ProcessHazirlik();
    EXPECT_EQ(Sql("SELECT STRING_AGG(BELGE_NO, ',' ORDER BY TAVFISNO, TAVSIRA) FROM TBLTAVFISEK"),
              "F00000000000001,F00000000000001,ABC2025000000124,ABC2025000000124");
    const QStringList before = first.section(" / ", 0, 0).split(',');
    const QStringList after = versions().section(" / ", 0, 0).split(',');
    EXPECT_EQ(after.mid(0, 2), before.mid(0, 2));
    EXPECT_NE(after[2], before[2]);
    EXPECT_EQ(versions().section(" / ", 1), first.section(" / ", 1));
}

TEST_F(ELedgerPreparation, AnEArchiveInvoiceKeepsItsDocumentWhenTheCompanyTurnsTheEArchiveOnDuringTheLogin)
{
    // An e-archive invoice is no e-invoice: its lines take the invoice's authority number, whatever the settings
    // that this login read before another station turned the e-archive on.
    Voucher("000000000000001", "2025-03-04", SalesInvoice("F00000000000001", "EAR2025000000001"));
    Sql(R"(INSERT INTO TBLEARSIV (FTIRSIP, FATIRS_NO, GIB_FATIRS_NO, TARIH, CARI_KODU)
           VALUES ('1', 'F00000000000001', 'EAR2025000000001', '2025-03-03', 'M001');
           INSERT INTO TBLEARSIVPRM (SUBE_KODU, EARSIVENTEG) VALUES (0, 'H'))");
    TEDefterManager run = March();
    run.EDefterParamData.MevcutKayitlarDegistirilsin = true;
    run.ProcessHazirlik();
    const QString expected = "000000000000001|1|Fatura|EAR2025000000001|2025-03-04|1; "
                             "000000000000001|2|Fatura|EAR2025000000001|2025-03-04|1";
    EXPECT_EQ(Documents(), expected);
    Sql("UPDATE TBLEARSIVPRM SET EARSIVENTEG = 'E'; DELETE FROM TBLTAVFISEK");
    run.ProcessHazirlik();
    EXPECT_EQ(Documents(), expected);
}

TEST_F(ELedgerPreparation, ALineWithoutDocumentGetsAnEmptyRowButNeverLosesOne)
{
    Voucher("000000000000001", "2025-03-04",
            "01"
            "1"
            "GONE");
    Voucher("000000000000002", "2025-03-05");
    Sql(R"(INSERT INTO TBLTAVFISEK (TAVYIL_KODU, TAVAY_KODU, TAVFISNO, TAVSIRA, BELGE_TIPI, BELGE_NO)
           VALUES (2025, 3, '000000000000002', 1, 'Makbuz', 'M1'))");
    TEDefterManager run = March();
    run.EDefterParamData.MevcutKayitlarDegistirilsin = true;
    run.ProcessHazirlik();
    EXPECT_EQ(Documents(), "000000000000001|1||||1; 000000000000001|2||||1; 000000000000002|1|Makbuz|M1||0; "
                           "000000000000002|2||||1");
}

/// With the window's choices, every source and no overwrite: an invoice's lines are numbered among the invoice lines
/// found, and the keyless lines among all the keyless lines of the month, of which only those without a row are given
/// one; the rows that the voucher window stored for typed lines keep their place 0, as no keyless row changes a row.
TEST_F(ELedgerPreparation, TypedLinesKeepTheRowsThatTheVoucherWindowStored)
{
    Voucher("000000000000001", "2025-03-04", SalesInvoice("F00000000000001"));
    Voucher("000000000000002", "2025-03-05");
    Voucher("000000000000003", "2025-03-06");
    TavfisekKaydet({.BELGE_TIPI = "Fatura",
                    .BELGE_NO = "F-9",
                    .TARIH = QDate(2025, 3, 5),
                    .AYSIRA = 7,
                    .TAVSIRA = 1,
                    .TAVFISNO = "000000000000002"},
                   {2025, 3});
    TavfisekKaydet({.TARIH = QDate(2025, 3, 5), .TAVSIRA = 2, .TAVFISNO = "000000000000002"}, {2025, 3});
    March().ProcessHazirlik();
    EXPECT_EQ(Sql("SELECT TAVFISNO, TAVSIRA, AYSIRA, BELGE_TIPI, BELGE_NO, TARIH FROM TAVFISEK ORDER BY 1, 2"),
              "000000000000001|1|1|Fatura|F00000000000001|2025-03-04; "
              "000000000000001|2|2|Fatura|F00000000000001|2025-03-04; "
              "000000000000002|1|0|Fatura|F-9|2025-03-05; 000000000000002|2|0|||2025-03-05; "
              "000000000000003|1|3|||; 000000000000003|2|4|||");
}

/// A document posted again in reversal mode keeps its lines and gets reversing lines whose rows carry no document, as
/// the posting writes them: the month's preparation gives them their document as it does every row of no type.
TEST_F(ELedgerPreparation, ReversingLinesTakeTheDocumentOfTheirKey)
{
    Voucher("000000000000001", "2025-03-04", SalesInvoice("F00000000000001"));
    Sql(R"(INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, ENTEGREFKEY, KAYITSEKLI)
           SELECT YIL_KODU, AY_KODU, FISNO, SIRA + 2, HES_KOD, TARIH, CASE BA WHEN '1' THEN '2' ELSE '1' END, TUTAR,
                  ENTEGREFKEY, 'T'
           FROM TBLTAVFIS;
           INSERT INTO TBLTAVFISEK (TAVYIL_KODU, TAVAY_KODU, TAVFISNO, TAVSIRA, BELGE_TIPI, BELGE_NO)
           VALUES (2025, 3, '000000000000001', 1, 'Elle', 'E-1'), (2025, 3, '000000000000001', 2, 'Elle', 'E-1'),
                  (2025, 3, '000000000000001', 3, NULL, NULL), (2025, 3, '000000000000001', 4, NULL, NULL))");
    March().ProcessHazirlik();
    EXPECT_EQ(Documents(), "000000000000001|1|Elle|E-1||0; 000000000000001|2|Elle|E-1||0; "
                           "000000000000001|3|Fatura|F00000000000001|2025-03-04|0; "
                           "000000000000001|4|Fatura|F00000000000001|2025-03-04|0");
}

TEST_F(ELedgerPreparation, WithoutTheOverwriteOnlyARowOfNoTypeTakesTheDocument)
{
    Voucher("000000000000001", "2025-03-04", SalesInvoice("F00000000000001"));
    Sql(R"(INSERT INTO TBLTAVFISEK (TAVYIL_KODU, TAVAY_KODU, TAVFISNO, TAVSIRA, BELGE_TIPI, BELGE_NO)
           VALUES (2025, 3, '000000000000001', 1, ' ', NULL), (2025, 3, '000000000000001', 2, 'Elle', 'E-1'))");
    March().ProcessHazirlik();
    EXPECT_EQ(Documents(), "000000000000001|1|Fatura|F00000000000001|2025-03-04|0; "
                           "000000000000001|2|Elle|E-1||0");
}

TEST_F(ELedgerPreparation, AReceiptsLinesTakeItsTypeNumberAndValueDate)
{
    Sql(R"(INSERT INTO TBLDEKOTRA (SERI_NO, DEKONT_NO, TARIH, FISNO, ENTEGREFKEY, VALORTRH, ODEME_TURU) VALUES
           ('SM', 7, '2025-03-04', NULL, '11SM7', NULL, 'Nakit'),
           ('AB', 8, '2025-03-05', 'D-8', '11AB8', '2025-03-09', NULL))");
    Voucher("000000000000001", "2025-03-04", "11SM7");
    Voucher("000000000000002", "2025-03-05", "11AB8");
    March().ProcessHazirlik();
    EXPECT_EQ(FirstLineDocuments(),
              "000000000000001|Serbest Meslek Makbuzu|SM7|2025-03-04|Nakit; 000000000000002|Dekont|D-8|2025-03-09|");
}

/// A line that two documents of its source match, two receipts under its key or two cash receipts of its invoice, has
/// one row, of the document that comes first in the source's order (the receipt of the lower number, the cash receipt
/// of the lower number), whichever was entered first.
TEST_F(ELedgerPreparation, ALineThatTwoDocumentsMatchHasOneRowOfTheFirst)
{
    Sql(R"(INSERT INTO TBLDEKOTRA (SERI_NO, DEKONT_NO, TARIH, FISNO, ENTEGREFKEY) VALUES
           ('AB', 9, '2025-03-05', 'D-9', '11AB8'), ('AB', 8, '2025-03-05', 'D-8', '11AB8'))");
    Voucher("000000000000001", "2025-03-05", "11AB8");
    const QString invoice = SalesInvoice("F00000000000002");
    Voucher("000000000000002", "2025-03-06", invoice);
    // The register's cash receipt KF-1, and after it KF-0, paid by the card whose contract the line names.
    CashReceipt(invoice, "2025-03-06");
    Sql(QString(R"(INSERT INTO TBLBNKHESSABIT (KOVHESKODU, KOVTAVKODU) VALUES ('BH1', '100-01-001');
                   INSERT INTO TBLKRTSOZMAS (SOZKOD, BANKAKOVHESKODU) VALUES ('S77', 'BH1');
                   INSERT INTO TBLKASA (KSMAS_KOD, TARIH, IO, SIRA, FISNO, ENTEGREFKEY, KRTSOZMASINCKEYNO)
                   SELECT 'K1', '2025-03-06', 'G', 2, 'KF-0', '%1', MAX(INCKEYNO) FROM TBLKRTSOZMAS;
                   UPDATE TBLTAVFIS SET ACIKLAMA = 'Satış S77 kartla' WHERE FISNO = '000000000000002')")
            .arg(invoice));
    TEDefterManager run = March();
    run.SelectedDocTypes = {prepEntFatura, prepEntDekont};
    run.ProcessHazirlik();
    EXPECT_EQ(Sql("SELECT TAVFISNO, TAVSIRA, BELGE_NO, S_YEDEK1 FROM TAVFISEK ORDER BY 1, 2"),
              "000000000000001|1|D-8|; 000000000000001|2|D-8|; "
              "000000000000002|1|F00000000000002|Kredi Kartı; 000000000000002|2|F00000000000002|");
}

TEST_F(ELedgerPreparation, AnImportClosingWithoutExpenseTypeHasNoDocumentAndASummaryListTheSeriesAndNumber)
{
    Sql(R"(INSERT INTO TBLDEKOTRA (SERI_NO, DEKONT_NO, TARIH, FISNO, ENTEGREFKEY, BELGE_TIPI, EXPORTREFNO, EXEXPENSETYPE)
           VALUES ('IT', 5, '2025-03-04', 'D-5', '11IT5', 'Fatura', 'DOSYA-1', 0),
                  ('IT', 6, '2025-03-04', 'D-6', '11IT6', NULL, 'DOSYA-1', 0),
                  ('IT', 7, '2025-03-04', 'D-7', '11IT7', 'Fatura', 'DOSYA-1', 3),
                  ('IC', 8, '2025-03-05', 'D-8', '11IC8', 'İcmal Listesi', NULL, 0))");
    Voucher("000000000000001", "2025-03-04", "11IT5");
    Voucher("000000000000002", "2025-03-04", "11IT6");
    Voucher("000000000000003", "2025-03-04", "11IT7");
    Voucher("000000000000004", "2025-03-05", "11IC8");
    Sql("UPDATE TBLTAVFIS SET ACIKLAMA = 'İth.Kap. DOSYA-1' WHERE FISNO < '000000000000004'");
    March().ProcessHazirlik();
    // Only an expense type makes the closing a document of its own; an untyped one keeps the type of every receipt.
    EXPECT_EQ(
        Sql("SELECT TAVFISNO, BELGE_TIPI, BELGE_NO, TARIH, KAYNAKDOVKUR FROM TAVFISEK WHERE TAVSIRA = 1 ORDER BY 1"),
        "000000000000001||||; 000000000000002|Dekont|||; "
        "000000000000003|Fatura|D-7|2025-03-04|İthalat Sözleşmesi; 000000000000004|İcmal Listesi|IC8|2025-03-05|");
}

TEST_F(ELedgerPreparation, ModulesLinesTakeTheirSourcesDocuments)
{
    Sql(R"(INSERT INTO TBLMUSTAHSI (FATIRS_NO, TARIH, TIPI) VALUES ('P1', '2025-03-01', 1);
           INSERT INTO TBLBNKHESTRA (BELGENO, TARIH, ENTEGREFKEY, HARTURU) VALUES
           ('B-9', '2025-03-08', '37001HAVALE', 1), ('B-8', '2025-03-08', '37023FAIZ', 1), ('B-7', '2025-03-08', '37001EFT', 0);
           INSERT INTO TBLCASABIT (CARI_KOD) VALUES ('M001');
           INSERT INTO TBLCAHAR (CARI_KOD, TARIH, BELGE_NO, ENT_REF_KEY) VALUES ('M001', '2025-03-02', 'C-1', '05AB1'),
                                                                                ('M001', '2025-03-03', 'C-2', '05AB1');
           INSERT INTO TBLDEKOTRA (SERI_NO, DEKONT_NO, SIRA_NO, TARIH, FISNO, ENTEGREFKEY) VALUES
           ('IH', 4, 1, '2025-03-07', 'E-4', 'ihDOSYA'), ('IH', 4, 2, '2025-03-07', 'E-4', 'ihDOSYA');
           INSERT INTO TBLBNKTEMSABIT (KAYITNO, TEMTIPI, TEMMEKNO, TARIH) VALUES ('T18', 1, 'TM-18', '2025-03-01'),
                                                                                  ('T21', 99, 'TM-21', '2025-03-02'))");
    Voucher("000000000000001", "2025-03-04", "05AB1");
    Voucher("000000000000002", "2025-03-05", "0550X");
    Voucher("000000000000003", "2025-03-06", "VAV0001");
    Voucher("000000000000004", "2025-03-07", "ihDOSYA");
    Voucher("000000000000005", "2025-03-08", "21P1");
    Voucher("000000000000006", "2025-03-08", "37001HAVALE");
    Voucher("000000000000007", "2025-03-08", "37023FAIZ");
    Voucher("000000000000008", "2025-03-08", "37001EFT");
    // A current account's line that names a guarantee at 18 or at 21 of its key.
    Voucher("000000000000009", "2025-03-09", "05" + QString(15, u'X') + "T18");
    Voucher("000000000000010", "2025-03-09", "05" + QString(18, u'X') + "T21");
    March().ProcessHazirlik();
    EXPECT_EQ(
        Sql("SELECT TAVFISNO, BELGE_TIPI, BELGE_NO, TARIH, S_YEDEK1, KAYNAKDOVKUR FROM TAVFISEK WHERE TAVSIRA = 1 "
            "ORDER BY 1"),
        "000000000000001||C-2|2025-03-03|Banka|; "
        "000000000000003|Ücret Bordrosu İcmali|000000000000003|2025-03-06||; "
        "000000000000004|Dekont|E-4|2025-03-07||İhracat Sözleşmesi; "
        "000000000000005|Müstahsil|P1|2025-03-01|Nakit|; "
        "000000000000006|Dekont|B-9|2025-03-08|Banka|; "
        "000000000000007|||||; "
        "000000000000008|||||; "
        "000000000000009|Teminat Çekleri|TM-18|2025-03-01||; "
        "000000000000010|Teminat Mektubu|TM-21|2025-03-02||");
}

TEST_F(ELedgerPreparation, ExchangeDifferencesAndGuaranteesOfCurrentAccountsAndBanks)
{
    Sql(R"(INSERT INTO TBLCASABIT (CARI_KOD) VALUES ('M001');
           INSERT INTO TBLCAHAR (CARI_KOD, TARIH, BELGE_NO, ENT_REF_KEY) VALUES ('M001', '2025-03-02', 'C-1', '05KF1'),
                                                                                ('M001', '2025-03-02', 'C-9', '05X42AB');
           INSERT INTO TBLBNKHESTRA (BELGENO, TARIH, ENTEGREFKEY, HARTURU) VALUES
           ('B-L1', '2025-03-08', '37001XXXXXXXXXXXXXL1', 1), ('B-L2', '2025-03-08', '37001VERILENTEMMEKKAPL2', 1),
           ('B-G1', '2025-03-08', '37001XXXXXXG1', 1), ('B-G2', '2025-03-08', '37001XXXXXXG2', 1);
           INSERT INTO TBLBNKTEMSABIT (KAYITNO, TEMTURU, TEMMEKNO, TARIH, KAPANISTARIH) VALUES
           ('L1', 0, 'TM-L1', '2025-02-01', '2025-03-10'), ('KAPL2', 0, 'TM-L2', '2025-02-02', '2025-03-11');
           INSERT INTO TBLBNKTEMTRA (KAYITNO, DEKONTNO, TERSINCKEYNO) VALUES ('G1', 'B-G1', NULL), ('G2', 'B-G2', 5))");
    Voucher("000000000000001", "2025-03-04", "05KF1");
    Voucher("000000000000002", "2025-03-05", "05X42AB");
    Voucher("000000000000003", "2025-03-08", "37001XXXXXXXXXXXXXL1");
    Voucher("000000000000004", "2025-03-08", "37001VERILENTEMMEKKAPL2");
    Voucher("000000000000005", "2025-03-08", "37001XXXXXXG1");
    Voucher("000000000000006", "2025-03-08", "37001XXXXXXG2");
    // An exchange difference by its description; a line of program 42, read where the 20 characters of its
    // description end.
    Sql(R"(UPDATE TBLTAVFIS SET ACIKLAMA = 'KUR FARKI CH.KOD M001' WHERE FISNO = '000000000000001';
           UPDATE TBLTAVFIS SET ACIKLAMA = 'ABCDEFGHIJKLMNOPQRST' WHERE FISNO = '000000000000002')");
    March().ProcessHazirlik();
    // A letter of guarantee given, and its closing; a guarantee's movement with the bank movement's number, and one
    // that is reversed.
    EXPECT_EQ(FirstLineDocuments(),
              "000000000000001||C-1||; 000000000000002|||2025-03-05|; "
              "000000000000003|Teminat Mektubu|TM-L1|2025-02-01|; 000000000000004|Teminat Mektubu|TM-L2|2025-03-11|; "
              "000000000000005|Teminat Mektubu|B-G1|2025-03-08|; 000000000000006|Dekont|B-G2|2025-03-08|Banka");
}

/// A guarantee without a number documents no current account's line; a guarantee's movement meets the bank movement
/// whose number differs from its own only by trailing blanks.
TEST_F(ELedgerPreparation, GuaranteesAreFoundByNumbersThatAreNotBlankAndCompareWithoutTrailingBlanks)
{
    Sql(R"(INSERT INTO TBLCASABIT (CARI_KOD) VALUES ('M001');
           INSERT INTO TBLCAHAR (CARI_KOD, TARIH, BELGE_NO, ENT_REF_KEY) VALUES ('M001', '2025-03-02', 'C-1', '05AB1');
           INSERT INTO TBLBNKTEMSABIT (KAYITNO, TEMTURU, TEMMEKNO, TARIH) VALUES ('', 1, 'TM-0', '2025-03-01');
           INSERT INTO TBLBNKHESTRA (BELGENO, TARIH, ENTEGREFKEY, HARTURU) VALUES
           ('B-G3   ', '2025-03-08', '37001XXXXXXG3', 1), ('B-G4', '2025-03-08', '37001XXXXXXG4', 1);
           INSERT INTO TBLBNKTEMTRA (KAYITNO, DEKONTNO) VALUES ('G3', 'B-G3'), ('G4', 'B-G4  '))");
    Voucher("000000000000001", "2025-03-04", "05AB1");
    Voucher("000000000000002", "2025-03-08", "37001XXXXXXG3");
    Voucher("000000000000003", "2025-03-08", "37001XXXXXXG4");
    March().ProcessHazirlik();
    EXPECT_EQ(FirstLineDocuments(),
              "000000000000001||C-1|2025-03-02|Banka; 000000000000002|Teminat Mektubu|B-G3|2025-03-08|; "
              "000000000000003|Teminat Mektubu|B-G4  |2025-03-08|");
}

TEST_F(ELedgerPreparation, ChequeReturnsOfTheMonthAndSlipsDocumentReceiptLinesWithoutAReceipt)
{
    Sql(R"(INSERT INTO TBLSUBELER (SUBE_KODU, ISLETME_KODU, UNVAN)
           SELECT 1, ISLETME_KODU, 'Şube 1' FROM TBLSUBELER WHERE SUBE_KODU = 0 ON CONFLICT DO NOTHING;
           INSERT INTO TBLCEKSENDEK (SC_NO, CEKSENTIP, SUBE_KODU, DEKONT_PRGNO, SERI_NO, DEKONT_NO, FISNO, ISLEM_TARIHI) VALUES
           ('ABC123', 1, 0, 11, 'IA', 1, 'IADE-1', '2025-03-10'),
           ('XYZ9', 1, 0, 11, 'IA', 2, 'IADE-2', '2024-03-10'),
           ('CHQ1', 3, 0, 3, 'AB', 42, 'BORDRO-42', '2025-03-11'),
           ('CHQ2', 3, 1, 3, 'AB', 43, 'BORDRO-43', '2025-03-11'))");
    Voucher("000000000000001", "2025-03-10", "11R1");
    Voucher("000000000000002", "2025-03-10", "11R2");
    Voucher("000000000000003", "2025-03-11", "11000000AB00000042CHQ1");
    Voucher("000000000000004", "2025-03-11", "1141    AB00000043CHQ2");
    Voucher("000000000000005", "2025-03-11", "11NONE");
    Sql(R"(UPDATE TBLTAVFIS SET ACIKLAMA = 'ÇEK İADESİ ABC123' WHERE FISNO = '000000000000001';
           UPDATE TBLTAVFIS SET ACIKLAMA = 'ÇEK İADESİ XYZ9' WHERE FISNO = '000000000000002')");
    March().ProcessHazirlik();
    // The return of March 2024 is not this March's; a return whose cheque is not found and a line of kind 41 whose
    // key names a cheque's slip get no row at all, and only a line that names nothing gets one without a document.
    EXPECT_EQ(FirstLineDocuments(),
              "000000000000001|Ç.Iade|IADE-1|2025-03-10|; 000000000000003|S.Tah|BORDRO-42|2025-03-11|Banka; "
              "000000000000005||||");
}

TEST_F(ELedgerPreparation, ChequeAndNoteLinesFindTheirPaperOrTheirSlip)
{
    SetSpecialParameter("GENEL", "BELGENODUZENLE");
    SetSpecialParameter("EDEFTER", "CEK_BORDRO_BILGISI_KULLANILSIN");
    Sql(R"(INSERT INTO MCEKPAR (SC_TAVDETAY) VALUES ('E');
           INSERT INTO MCEK (SC_NO, CEKSERI, SC_ALB_NO, SC_GIRTRH) VALUES
           ('A00000000000123', 'SERI1', 'B1', '2025-03-01'), ('2', NULL, 'B2', '2025-03-02'), ('3', NULL, 'B2', '2025-03-02');
           INSERT INTO MSEN (SC_NO, SC_YERI, SC_VERB_NO, SC_CIKTRH) VALUES ('S1', 'P', NULL, NULL), ('S2', 'T', 'V2', '1900-01-01');
           INSERT INTO TBLCEKSENLOG VALUES ('S1', 'V1', '2025-03-04');
           INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP) VALUES (2025, 3, '000000000000001', 'M');
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, ENTEGREFKEY, ACIKLAMA)
           SELECT 2025, 3, '000000000000001', SIRA, '100-01-001', '2025-03-05', '1', 10, KEY, TEXT
           FROM (VALUES (1, '09AB1', 'Çek NO:A123'), (2, '09AB2   ', NULL), (3, '07VV1', NULL), (4, '09KB1', NULL),
                        (5, '09AB1', NULL), (6, '09XA00000000000123', 'Çek NO:A123'), (7, '07VV2', NULL),
                        (8, '10AB9', NULL)) L (SIRA, KEY, TEXT);
           INSERT INTO TBLTAVFISEK (TAVYIL_KODU, TAVAY_KODU, TAVFISNO, TAVSIRA, BELGE_TIPI)
           VALUES (2025, 3, '000000000000001', 4, 'Elle'), (2025, 3, '000000000000001', 5, 'Elle'))");
    TEDefterManager run = March();
    run.SelectedDocTypes = {prepEntCekSenet};
    run.ProcessHazirlik();
    // A paper of its own line, a slip of two cheques, a note that left with a slip and came back, a line of no
    // document, a line that has one, a single paper, a slip's date before any, and a slip of no known paper.
    const QString documents = "SELECT TAVSIRA, BELGE_TIPI, BELGE_NO, TARIH, S_YEDEK1 FROM TAVFISEK ORDER BY 1";
    EXPECT_EQ(Sql(documents),
              "1|M.Çek|SERI1|2025-03-01|Çek; 2|Çek Bordrosu|B2|2025-03-02|Çek; 3|Senet Bordrosu|V1|2025-03-04|; "
              "4|Elle|||; 5|Elle|||; 6|Ç.Ciro|SERI1|2025-03-01|; 7|Senet Bordrosu|V2||Senet; 8||||");
    run.EDefterParamData.MevcutKayitlarDegistirilsin = true;
    run.ProcessHazirlik();
    EXPECT_EQ(Sql("SELECT TAVSIRA, BELGE_TIPI, BELGE_NO FROM TAVFISEK WHERE TAVSIRA IN (4, 5) ORDER BY 1"),
              "4|Elle|; 5|M.Çek|B1");
}

/// Each branch numbers its own slips: a slip of one cheque at each branch under one number is a single paper at each,
/// not a slip of two, and each branch's line takes its own cheque's date.
TEST_F(ELedgerPreparation, ASlipIsCountedWithinItsBranch)
{
    SetSpecialParameter("EDEFTER", "CEK_BORDRO_BILGISI_KULLANILSIN");
    Sql(R"(INSERT INTO TBLSUBELER (SUBE_KODU, ISLETME_KODU, UNVAN)
               SELECT 1, ISLETME_KODU, 'Şube 1' FROM TBLSUBELER WHERE SUBE_KODU = 0 ON CONFLICT DO NOTHING;
           INSERT INTO MCEKPAR (SC_TAVDETAY) VALUES ('E');
           INSERT INTO TBLMCEK (SC_NO, SUBE_KODU, CEKSERI, SC_ALB_NO, SC_GIRTRH) VALUES
               ('C10', 0, 'MRK10', 'B1', '2025-03-02'), ('C20', 1, 'SUB20', 'B1', '2025-03-03');
           INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP) VALUES (2025, 3, '000000000000001', 'M');
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, ENTEGREFKEY, SUBE_KODU)
               VALUES (2025, 3, '000000000000001', 1, '100-01-001', '2025-03-05', '1', 10, '09AB1', 0),
                      (2025, 3, '000000000000001', 2, '100-01-001', '2025-03-05', '1', 20, '09AB1', 1))");
    TEDefterManager run = March();
    run.SelectedDocTypes = {prepEntCekSenet};
    run.ProcessHazirlik();
    EXPECT_EQ(Sql("SELECT TAVSIRA, SUBE_KODU, BELGE_TIPI, BELGE_NO, TARIH FROM TAVFISEK ORDER BY 1"),
              "1|0|M.Çek|B1|2025-03-02; 2|1|M.Çek|B1|2025-03-03");
}

TEST_F(ELedgerPreparation, ChequeNumbersFromDescriptionsGetTheirZerosBack)
{
    Sql(R"(INSERT INTO MCEKPAR (SC_TAVDETAY) VALUES ('E');
           INSERT INTO MCEK (SC_NO, SC_GIRTRH) VALUES ('A00000000000123', '2025-03-01'), ('A123', '2025-03-02'),
                  ('0123', '2025-03-03'), ('000000000004567', '2025-03-04'), ('4567', '2025-03-05');
           INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP) VALUES (2025, 3, '000000000000001', 'M');
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, ENTEGREFKEY, ACIKLAMA)
           SELECT 2025, 3, '000000000000001', SIRA, '100-01-001', '2025-03-05', '1', 10, '09X' || NO, 'Çek NO:' || NO
           FROM (VALUES (1, 'A123'), (2, '0123'), (3, '4567')) L (SIRA, NO))");
    TEDefterManager run = March();
    run.SelectedDocTypes = {prepEntCekSenet};
    run.EDefterParamData.MevcutKayitlarDegistirilsin = true;
    // The key names the paper as the description does; only the number as stored finds it.
    run.ProcessHazirlik();
    EXPECT_EQ(Sql("SELECT TAVSIRA, TARIH FROM TAVFISEK ORDER BY 1"), "1|2025-03-02; 2|2025-03-03; 3|2025-03-05");
    SetSpecialParameter("GENEL", "BELGENODUZENLE");
    Sql("UPDATE TBLTAVFIS SET ENTEGREFKEY = '09X' || CASE SIRA WHEN 1 THEN 'A00000000000123' WHEN 3 THEN '000000000004567' "
        "ELSE '0123' END");
    run.ProcessHazirlik();
    EXPECT_EQ(Sql("SELECT TAVSIRA, TARIH FROM TAVFISEK ORDER BY 1"), "1|2025-03-01; 2|2025-03-03; 3|2025-03-04");
}

TEST_F(ELedgerPreparation, CashLinesTakeTheirCashMovementOrTheirVouchersOneDocument)
{
    const QString byTime = "06CX00000110:30:00";
    const QString collection = "06TAHSILAT0000000000000000000077";
    Sql(QString(R"(INSERT INTO TBLKASAMAS (KSMAS_KOD, SUBE_KODU, TAV_KOD) VALUES ('K1', 0, '100-01-001');
                   INSERT INTO TBLKASA (KSMAS_KOD, TARIH, IO, SIRA, TIP, ZAMAN, FISNO, ENTEGREFKEY, KOD, CARI_TAV, GECERLI) VALUES
                   ('K1', '2025-03-04', 'G', 1, 'C', '09:00:00', 'KF-1', '06KEY1', '120-01-001', 'T', NULL),
                   ('K1', '2025-03-05', 'C', 2, 'X', '10:30:00', 'KF-2', NULL, NULL, NULL, 'E'),
                   ('K1', '2025-03-06', 'C', 3, 'X', '11:00:00', 'KF-3', '06TWICE', NULL, NULL, 'E'),
                   ('K1', '2025-03-06', 'C', 4, 'X', '11:00:00', 'KF-4', '06TWICE', NULL, NULL, 'E'),
                   ('K1', '2025-03-07', 'G', 5, 'C', '12:00:00', 'KF-5', '06KUR FARKI', NULL, NULL, 'E'),
                   ('K1', '2025-03-07', 'G', 6, 'C', '12:00:00', 'KF-6', '06VOID', NULL, NULL, 'H'),
                   ('K1', '2025-02-27', 'G', 7, 'C', '10:30:00', 'KF-7', '06FEB', NULL, NULL, 'E');
                   INSERT INTO TBLTAHSILAT (ENTEGREFKEY, KRTSOZMASINCKEYNO) VALUES ('%1', 3))")
            .arg(collection));
    Voucher("000000000000001", "2025-03-04", "06KEY1");
    Sql("UPDATE TBLTAVFIS SET HES_KOD = '120-01-001' WHERE FISNO = '000000000000001' AND SIRA = 2");
    Voucher("000000000000002", "2025-03-05", byTime);
    Voucher("000000000000003", "2025-03-06", "06TWICE");
    Voucher("000000000000004", "2025-03-07", "06KUR FARKI");
    Voucher("000000000000005", "2025-03-07", "06VOID");
    Voucher("000000000000006", "2025-03-08", collection);
    Voucher("000000000000007", "2025-03-09");
    Sql("UPDATE TBLTAVFIS SET ACIKLAMA = 'GÜNLÜK KASA 09.03' WHERE FISNO = '000000000000007' AND SIRA = 1");
    Voucher("000000000000008", "2025-03-10", "06FEB");
    TEDefterManager run = March();
    run.SelectedDocTypes = {prepEntKasa};
    run.ProcessHazirlik();
    // Both lines of a movement found by its key; a line found by its time of entry, and its voucher's other line; a
    // line of two movements alike; an exchange difference; a void movement; a card collection; and a daily cash line
    // without a key, whose voucher's other line is no cash line; and a movement of the month before, by its key.
    const QString documents =
        "SELECT TAVFISNO, TAVSIRA, BELGE_TIPI, BELGE_NO, TARIH, S_YEDEK1 FROM TAVFISEK ORDER BY 1, 2";
    EXPECT_EQ(Sql(documents),
              "000000000000001|1|Kasa|KF-1|2025-03-04|Nakit; 000000000000001|2|Kasa|KF-1|2025-03-04|Nakit; "
              "000000000000002|1|Tediye|KF-2|2025-03-05|Nakit; 000000000000002|2|Tediye|KF-2|2025-03-05|Nakit; "
              "000000000000003|1||||; 000000000000003|2||||; "
              "000000000000004|1||KF-5||; 000000000000004|2||KF-5||; "
              "000000000000005|1||||; 000000000000005|2||||; "
              "000000000000006|1|Kasa|77|2025-03-08|Kredi Kartı; 000000000000006|2|Kasa|77|2025-03-08|Kredi Kartı; "
              "000000000000007|1||||; "
              "000000000000008|1|Kasa|KF-7|2025-02-27|Nakit; 000000000000008|2|Kasa|KF-7|2025-02-27|Nakit");
    // Of two movements alike, the last pass takes one where the special parameter asks for it; the voucher's other
    // line has been filled before.
    SetSpecialParameter("EDEFTER", "KASA_TEKRARLI_KAYIT", "1");
    run.EDefterParamData.MevcutKayitlarDegistirilsin = true;
    Sql("DELETE FROM TBLTAVFISEK");
    run.ProcessHazirlik();
    EXPECT_EQ(Sql("SELECT TAVSIRA, BELGE_TIPI, BELGE_NO FROM TAVFISEK WHERE TAVFISNO = '000000000000003' ORDER BY 1"),
              "1|Tediye|KF-3; 2||");
}

TEST_F(ELedgerPreparation, ALineOfOneMovementByItsKeyAndAnotherByItsTimeIsLeftOutOnlyWithTheExtraCheck)
{
    const QString key = "06CX00000109:00:00";
    Sql(QString(R"(INSERT INTO TBLKASA (KSMAS_KOD, TARIH, IO, SIRA, ZAMAN, FISNO, ENTEGREFKEY, KOD) VALUES
                   ('K1', '2025-03-04', 'G', 1, '08:00:00', 'BY-KEY', '%1', '100-01-001'),
                   ('K1', '2025-03-04', 'C', 2, '09:00:00', 'BY-TIME', NULL, '100-01-001'))")
            .arg(key));
    Voucher("000000000000001", "2025-03-04", key);
    TEDefterManager run = March();
    run.SelectedDocTypes = {prepEntKasa};
    run.EDefterParamData.MevcutKayitlarDegistirilsin = true;
    run.ProcessHazirlik();
    EXPECT_EQ(Sql("SELECT BELGE_TIPI, BELGE_NO FROM TAVFISEK WHERE TAVSIRA = 1"), "Kasa|BY-KEY");
    SetSpecialParameter("EDEFTER", "KASA_EK_KONTROL", "1");
    Sql("DELETE FROM TBLTAVFISEK");
    run.ProcessHazirlik();
    EXPECT_EQ(Sql("SELECT BELGE_TIPI, BELGE_NO FROM TAVFISEK WHERE TAVSIRA = 1"), "|");
}

TEST_F(ELedgerPreparation, ACashMovementByCardCountsOnlyWhereTheBankProcessesCards)
{
    Sql(R"(INSERT INTO TBLKASA (KSMAS_KOD, TARIH, IO, SIRA, FISNO, ENTEGREFKEY, KOD, KRTSOZMASINCKEYNO) VALUES
           ('K1', '2025-03-04', 'G', 1, 'KF-1', '06CARD', '100-01-001', 5))");
    Voucher("000000000000001", "2025-03-04", "06CARD");
    TEDefterManager run = March();
    run.SelectedDocTypes = {prepEntKasa};
    run.EDefterParamData.MevcutKayitlarDegistirilsin = true;
    run.ProcessHazirlik();
    EXPECT_EQ(Sql("SELECT BELGE_NO, S_YEDEK1 FROM TAVFISEK WHERE TAVSIRA = 1"), "|");
    Sql("INSERT INTO TBLBNKPARAMSUBE (SUBE_KODU, YEDEK1) VALUES (0, 'E')");
    run.ProcessHazirlik();
    EXPECT_EQ(Sql("SELECT BELGE_NO, S_YEDEK1 FROM TAVFISEK WHERE TAVSIRA = 1"), "KF-1|Kredi Kartı");
}

TEST_F(ELedgerPreparation, ABranchPreparingTheWholeBookGivesAnotherBranchsCashLinesTheTypeOfTheirOwnMovement)
{
    // The head office's receipt, whose type the cash book names; the branch's views show neither.
    Books().AddBranch(testCompany, {.code = 1, .title = "Şube 1"});
    Sql(R"(INSERT INTO TBLKASAMAS (KSMAS_KOD, SUBE_KODU, TAV_KOD) VALUES ('K1', 0, '100-01-001') ON CONFLICT DO NOTHING;
           INSERT INTO TBLKASA (SUBE_KODU, KSMAS_KOD, TARIH, IO, SIRA, TIP, FISNO, ENTEGREFKEY, KOD) VALUES
           (0, 'K1', '2025-03-04', 'G', 1, 'C', 'KF-1', '06KEY1', '100-01-001');
           INSERT INTO TBLKASAEK (SUBE_KODU, KSMAS_KOD, KASATARIH, KASAIO, KASASIRA, S_YEDEK1) VALUES
           (0, 'K1', '2025-03-04', 'G', 1, 'Makbuz'))");
    Voucher("000000000000001", "2025-03-04", "06KEY1");
    const auto prepared = [this] {
        TEDefterManager run = March();
        run.SelectedDocTypes = {prepEntKasa};
        run.EDefterParamData.MevcutKayitlarDegistirilsin = true;
        run.ProcessHazirlik();
        return Sql("SELECT SUBE_KODU, BELGE_TIPI, BELGE_NO FROM TBLTAVFISEK WHERE TAVSIRA = 1");
    };
    EXPECT_EQ(prepared(), "0|Makbuz|KF-1");
    LoginAs(firstAdministrator, 1);
    EXPECT_EQ(prepared(), "0|Makbuz|KF-1");
}

TEST_F(ELedgerPreparation, AFailureOfTheChequesIsToldAndTheCashStillRuns)
{
    CashReceipt("06KEY1", "2025-03-04", "100-01-001");
    // The company's own cheques can no longer be read.
    Sql("ALTER TABLE TBLBCEK RENAME COLUMN SC_ALB_NO TO SC_ALB_NO_ESKI");
    Voucher("000000000000001", "2025-03-04", "06KEY1");
    Voucher("000000000000002", "2025-03-04", "09AB1");
    QString told;
    TEDefterManager run = March();
    run.SelectedDocTypes = {prepEntCekSenet, prepEntKasa};
    run.OnCekSenetError = [&told](const QString& message) { told = message; };
    run.ProcessHazirlik();
    EXPECT_TRUE(told.startsWith("CEKSENET Belge kalem kayıtları düzenlenirken hata")) << told.toStdString();
    EXPECT_EQ(Sql("SELECT TAVFISNO, COUNT(*), MAX(BELGE_NO) FROM TAVFISEK GROUP BY 1 ORDER BY 1"),
              "000000000000001|2|KF-1");
    // Without a handler the caller learns of it, once the cash is done.
    Sql("DELETE FROM TBLTAVFISEK");
    run.OnCekSenetError = {};
    EXPECT_TRUE(Refusal([&run] { run.ProcessHazirlik(); }).startsWith("CEKSENET Belge kalem"));
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVFISEK"), "2");
}

/// The sources stage on connections of their own while the run waits for them: a stop of the run stops them too, and
/// the month stays as it was.
TEST_F(ELedgerPreparation, AStopWhileTheSourcesStageEndsTheRunAtOnceWritingNothing)
{
    Voucher("000000000000001", "2025-03-04", "09AB1");
    Voucher("000000000000002", "2025-03-04");
    // The cheques' source waits for their papers, which another station holds.
    Transaction held;
    Execute("LOCK TABLE TBLMCEK IN ACCESS EXCLUSIVE MODE");
    const StoppedRun stopped = StopWhileWaiting(
        database, [&] { March().ProcessHazirlik(); }, [&] { held.Rollback(); });
    EXPECT_TRUE(stopped.ended) << stopped.milliseconds << " ms";
    EXPECT_TRUE(stopped.aborted);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVFISEK"), "0");
    EXPECT_EQ(Sql("SELECT SUM(RES_YEVM_NO) FROM TAVMAS"), "0");
}

/// A preparation on a worker, stopped at every moment of its run, or whose connections the server ends then: it ends
/// within a second, and leaves the month as it was or as a whole run makes it, never between the two.
TEST_F(ELedgerPreparation, ARunEndedAtAnyMomentLeavesTheMonthAsItWasOrWhollyPrepared)
{
    for (int number = 1; number <= 6; ++number) {
        const QString voucher = QString("%1").arg(number, 15, 10, QChar('0'));
        Voucher(voucher, QString("2025-03-%1").arg(number + 1, 2, 10, QChar('0')),
                number % 2 ? SalesInvoice(QString("F%1").arg(number, 14, 10, QChar('0'))) : QString());
    }
    CashReceipt("06KEY1", "2025-03-04", "100-01-001");
    Voucher("000000000000007", "2025-03-04", "06KEY1");
    const auto month = [&] {
        return Documents() + " / " + Sql("SELECT MAS_FISNO, RES_YEVM_NO FROM TAVMAS ORDER BY 1") + " / " +
               Sql("SELECT YEVMIYE03 FROM TAVARES");
    };
    const QString before = month();
    const QList<int> moments = MomentsOfRun([this] { March().ProcessHazirlik(); });
    const QString prepared = month();
    ASSERT_NE(prepared, before);
    for (const RunEnd end : {RunEnd::Stop, RunEnd::LostServer}) {
        for (const int delay : moments) {
            Sql("DELETE FROM TBLTAVFISEK; UPDATE TBLTAVMAS SET RES_YEVM_NO = 0; DELETE FROM TBLTAVARES");
            ASSERT_EQ(month(), before);
            const EndedRun ended = EndRunAt(database, end, delay, [this] { March().ProcessHazirlik(); });
            const std::string at = std::to_string(int(end)) + " after " + std::to_string(delay) + " ms: ";
            EXPECT_EQ(UnsoundEnd(end, ended), "") << at;
            const QString after = month();
            EXPECT_TRUE(after == before || after == prepared) << at << after.toStdString();
        }
    }
}

/// A server at its limit of connections turns the readers away: their sources stage on the run's own connection, and
/// the lines are documented as ever.
TEST_F(ELedgerPreparation, SourcesWhoseReaderTheServerTurnsAwayStageOnTheRunsConnection)
{
    Voucher("000000000000001", "2025-03-04", SalesInvoice("F00000000000001"));
    CashReceipt("06KEY1", "2025-03-04", "100-01-001");
    Voucher("000000000000002", "2025-03-04", "06KEY1");
    // No connection beyond those there now: the run's own, with no idle one to go on with.
    ReleaseThreadConnection();
    const auto limited = database.RefuseFurtherConnections();
    EXPECT_ANY_THROW(CreateDBXConnection(FillLoggedConnParam())->Connect());
    March().ProcessHazirlik();
    EXPECT_EQ(FirstLineDocuments(), "000000000000001|Fatura|F00000000000001|2025-03-04|; "
                                    "000000000000002|Kasa|KF-1|2025-03-04|Nakit");
}

/// The sources read on connections of their own give the month what they give it on the run's connection alone, over
/// a month that every source documents, with the overwrite and without: each reader chooses its lines' rows as the run
/// chooses among those staged on its own connection.
TEST_F(ELedgerPreparation, SourcesOnReadersOfTheirOwnDocumentTheMonthAsOnTheRunsConnectionAlone)
{
    SetSpecialParameter("GENEL", "BELGENODUZENLE");
    Sql(R"(INSERT INTO TBLMUSTAHSI (FATIRS_NO, TARIH, TIPI) VALUES ('P1', '2025-03-01', 1);
           INSERT INTO TBLBNKHESTRA (BELGENO, TARIH, ENTEGREFKEY, HARTURU) VALUES ('B-9', '2025-03-08', '37001HAVALE', 1);
           INSERT INTO TBLCASABIT (CARI_KOD) VALUES ('M001');
           INSERT INTO TBLCAHAR (CARI_KOD, TARIH, BELGE_NO, ENT_REF_KEY) VALUES ('M001', '2025-03-02', 'C-1', '05AB1');
           INSERT INTO TBLDEKOTRA (SERI_NO, DEKONT_NO, SIRA_NO, TARIH, FISNO, ENTEGREFKEY, VALORTRH, ODEME_TURU) VALUES
           ('IH', 4, 1, '2025-03-07', 'E-4', 'ihDOSYA', NULL, NULL), ('SM', 7, 1, '2025-03-04', NULL, '11SM7', NULL, 'Nakit'),
           ('AB', 8, 1, '2025-03-05', 'D-8', '11AB8', '2025-03-09', NULL);
           INSERT INTO MCEKPAR (SC_TAVDETAY) VALUES ('E');
           INSERT INTO MCEK (SC_NO, CEKSERI, SC_ALB_NO, SC_GIRTRH) VALUES ('A00000000000123', 'SERI1', 'B1', '2025-03-01'))");
    Voucher("000000000000001", "2025-03-04", SalesInvoice("F00000000000001", "ABC2025000000123"));
    Voucher("000000000000002", "2025-03-04", "05AB1");
    Voucher("000000000000003", "2025-03-06", "VAV0001");
    Voucher("000000000000004", "2025-03-07", "ihDOSYA");
    Voucher("000000000000005", "2025-03-08", "21P1");
    Voucher("000000000000006", "2025-03-08", "37001HAVALE");
    Voucher("000000000000007", "2025-03-04", "11SM7");
    Voucher("000000000000008", "2025-03-05", "11AB8");
    CashReceipt("06KEY1", "2025-03-04", "100-01-001");
    Voucher("000000000000009", "2025-03-04", "06KEY1");
    Voucher("000000000000010", "2025-03-05", "09XA00000000000123");
    // A line of no key beside a cash line, which takes its voucher's one document, and a voucher of none.
    Sql(R"(INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR)
           VALUES (2025, 3, '000000000000009', 3, '770-01-001', '2025-03-04', '1', 5))");
    Voucher("000000000000011", "2025-03-03");
    const QString documents = "SELECT TAVFISNO, TAVSIRA, AYSIRA, BELGE_TIPI, BELGE_NO, TARIH, ISLEM_TIPI, S_YEDEK1, "
                              "KAYNAKDOVKUR FROM TAVFISEK ORDER BY 1, 2";
    const QString entries = "SELECT MAS_FISNO, RES_YEVM_NO FROM TAVMAS ORDER BY 1";
    const auto connections = [this] {
        return database.Admin()
            .Value("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database()")
            .toInt();
    };
    for (const bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite ? "with the overwrite" : "without the overwrite");
        TEDefterManager beside = March();
        beside.EDefterParamData.MevcutKayitlarDegistirilsin = overwrite;
        Sql("DELETE FROM TBLTAVFISEK; UPDATE TBLTAVMAS SET RES_YEVM_NO = NULL");
        const int before = connections();
        beside.ProcessHazirlik();
        const QString besideDocuments = Sql(documents);
        const QString besideEntries = Sql(entries);
        EXPECT_EQ(Sql("SELECT COUNT(*), COUNT(NULLIF(BELGE_TIPI, '')) FROM TAVFISEK"), "23|18")
            << besideDocuments.toStdString();

        TEDefterManager alone = March();
        alone.EDefterParamData.MevcutKayitlarDegistirilsin = overwrite;
        Sql("DELETE FROM TBLTAVFISEK; UPDATE TBLTAVMAS SET RES_YEVM_NO = NULL");
        // The run's connection and its readers', closed, end on the server a moment later: only once they have may no
        // further one begin, or a reader would take the place of one that ends.
        ReleaseThreadConnection();
        const QDeadlineTimer gone(5000);
        while (connections() > before && !gone.hasExpired())
            QThread::msleep(5);
        const auto limited = database.RefuseFurtherConnections();
        ASSERT_ANY_THROW(CreateDBXConnection(FillLoggedConnParam())->Connect());
        alone.ProcessHazirlik();
        EXPECT_EQ(Sql(documents), besideDocuments);
        EXPECT_EQ(Sql(entries), besideEntries);
    }
}

TEST_F(ELedgerPreparation, AFailureIsToldAndTheUndoneRunsLogStays)
{
    Voucher("000000000000001", "2025-03-04");
    Sql(R"(CREATE FUNCTION REFUSE_DOCUMENT() RETURNS trigger LANGUAGE plpgsql AS
           $$ BEGIN RAISE EXCEPTION 'belge yazilamaz'; END $$;
           CREATE TRIGGER REFUSE_DOCUMENT BEFORE INSERT ON TBLTAVFISEK
               FOR EACH ROW EXECUTE FUNCTION REFUSE_DOCUMENT())");
    Session().LogSystemActive = true;
    const QString told = Refusal([this] { March().ProcessHazirlik(); });
    EXPECT_TRUE(told.contains("belge yazilamaz")) << told.toStdString();
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVFISEK"), "0");
    // The entries of the undone run, to its failure.
    EXPECT_EQ(Sql(R"(SELECT STRING_AGG(SUBSTRING(YENIKAYIT FROM 'CDATA\[(.*?) *(\n|\]\])'), ' / ' ORDER BY INCKEYNO)
                     FROM TBLKOVRELLOG WHERE KAYNAK = 'TAVFISEK' AND YENIKAYIT NOT LIKE '%ISLEMI %ISLEMI%')"),
              "E-DEFTER HAZIRLIK ISLEMI BASLADI. / [Basliyor] FATURA ISLEMI / [Tamam] FATURA ISLEMI / [Basliyor] "
              "DEKONT ISLEMI / [Tamam] DEKONT ISLEMI / [Basliyor] MUSTAHSIL ISLEMI / [Tamam] MUSTAHSIL ISLEMI / "
              "[Basliyor] BANKA ISLEMI / [Tamam] BANKA ISLEMI / [Basliyor] CARI ISLEMI / [Tamam] CARI ISLEMI / "
              "[Basliyor] PERSONEL ISLEMI / [Tamam] PERSONEL ISLEMI / [Basliyor] DISTICARET ISLEMI / [Tamam] "
              "DISTICARET ISLEMI / [Basliyor] ENTKEYSIZ ISLEMI / [Tamam] ENTKEYSIZ ISLEMI / [Basliyor] CEKSENET "
              "ISLEMI / [Tamam] CEKSENET ISLEMI / [Basliyor] KASA ISLEMI / [Tamam] KASA ISLEMI / E-DEFTER HAZIRLIK "
              "ISLEMINDE HATA Tavfisek tablosunu güncelleme işleminde hata");
}

TEST_F(ELedgerPreparation, TheStatementsDoNotGrowWithTheLines)
{
    // Of invoices, cash movements and cheques in turn.
    const auto statementsFor = [this](int vouchers) {
        Sql(R"(DELETE FROM TBLTAVMAS; DELETE FROM TBLFATUIRS; DELETE FROM TBLKASA; DELETE FROM TBLMCEK;
               INSERT INTO TBLKASAMAS (KSMAS_KOD, SUBE_KODU, TAV_KOD) VALUES ('K1', 0, '100-01-001') ON CONFLICT DO NOTHING)");
        for (int number = 1; number <= vouchers; ++number) {
            const QString voucher = QString("%1").arg(number, 15, 10, QChar(u'0'));
            const QString key = number % 3 == 0   ? SalesInvoice(QString("F%1").arg(number, 14, 10, QChar(u'0')))
                                : number % 3 == 1 ? "06KEY" + voucher
                                                  : "09AB" + QString::number(number);
            Sql(QString(R"(INSERT INTO TBLKASA (KSMAS_KOD, TARIH, IO, SIRA, FISNO, ENTEGREFKEY)
                           VALUES ('K1', '2025-03-04', 'G', %1, 'KF', '06KEY%2');
                           INSERT INTO TBLMCEK (SC_NO, SC_ALB_NO, SC_GIRTRH) VALUES ('C%1', 'B%1', '2025-03-04'))")
                    .arg(number)
                    .arg(voucher));
            Voucher(voucher, "2025-03-04", key);
        }
        const qint64 before = StatementCount();
        March().ProcessHazirlik();
        return StatementCount() - before;
    };
    // The first run also reads what the session keeps for later ones.
    statementsFor(1);
    const qint64 few = statementsFor(3);
    EXPECT_EQ(statementsFor(42), few);
    EXPECT_EQ(Sql("SELECT COUNT(*), COUNT(BELGE_TIPI) FROM TAVFISEK"), "84|84");
}

TEST_F(ELedgerPreparation, TheStagingsKeyRefusesALineStagedTwiceByOneSource)
{
    const auto stage = [](int source) {
        Execute(QString("INSERT INTO %1 (TAVYIL_KODU, TAVAY_KODU, TAVFISNO, TAVSIRA, KAYNAK) "
                        "VALUES (2025, 3, '000000000000001', 1, %2)")
                    .arg(StagingTable())
                    .arg(source));
    };
    // Once the sources have staged.
    PrepareStaging();
    stage(prepEntFatura);
    stage(prepEntFatura);
    EXPECT_THROW(KeyStaging(), Exception);
    // A line of two sources is no duplicate; once keyed, the staging refuses one.
    PrepareStaging();
    stage(prepEntFatura);
    stage(prepEntKasa);
    KeyStaging();
    EXPECT_THROW(stage(prepEntKasa), Exception);
}

/// A reader hands back only each line's row that the run's write chooses: written from those alone, the lines' rows are
/// those that the write gives when it chooses among all the staged rows itself, with the overwrite and without.
TEST_F(ELedgerPreparation, TheRowThatAReaderChoosesForALineIsTheOneThatTheWriteChooses)
{
    Voucher("000000000000001", "2025-03-04");
    Voucher("000000000000002", "2025-03-05");
    const auto stage = [] {
        PrepareStaging();
        // A line, its source, whether the source found nothing, and the document's type and number.
        const std::vector<std::tuple<QString, int, int, QString, QString>> rows{
            {"000000000000001|1", prepEntFatura, 0, "Fatura", "F1"},
            {"000000000000001|1", prepEntKasa, 0, "Kasa", "K1"},
            {"000000000000001|2", prepEntFatura, 0, "Fatura", "F2"},
            {"000000000000001|2", prepEntDekont, 0, "", "D2"},
            {"000000000000001|2", prepEntKasa, 1, "", ""},
            {"000000000000002|1", prepEntDekont, 0, "", "D3"},
            {"000000000000002|1", prepEntKeysiz, 0, "", "V3"},
            {"000000000000002|1", prepEntKasa, 1, "", ""},
            {"000000000000002|2", prepEntKeysiz, 1, "", ""},
            {"000000000000002|2", prepEntKasa, 1, "", ""}};
        for (const auto& [line, source, unfound, type, number] : rows)
            Execute(QString("INSERT INTO %1 (TAVYIL_KODU, TAVAY_KODU, TAVFISNO, TAVSIRA, KAYNAK, BULUNAMADI, "
                            "BELGE_TIPI, BELGE_NO, TARIH, AYSIRA, SUBE_KODU) VALUES (2025, 3, :fis, :sira, :kaynak, "
                            ":bulunamadi, :tip, :no, DATE '2025-03-04', :kaynak, 0)")
                        .arg(StagingTable()),
                    {{"fis", line.section('|', 0, 0)},
                     {"sira", line.section('|', 1).toInt()},
                     {"kaynak", source},
                     {"bulunamadi", unfound},
                     {"tip", type},
                     {"no", number}});
    };
    const Params month{{"yil", 2025}, {"ay", 3}};
    const QString documents = "SELECT TAVFISNO, TAVSIRA, AYSIRA, BELGE_TIPI, BELGE_NO FROM TAVFISEK ORDER BY 1, 2";
    // Without the overwrite the first found document with a type, else the last found one, else the first row; with
    // it the last found document, else the first row. A row's AYSIRA here is its source.
    for (const auto& [overwrite, expected] : std::vector<std::pair<bool, QString>>{
             {false, "000000000000001|1|1|Fatura|F1; 000000000000001|2|1|Fatura|F2; 000000000000002|1|10||V3; "
                     "000000000000002|2|10||"},
             {true, "000000000000001|1|5|Kasa|K1; 000000000000001|2|2||D2; 000000000000002|1|10||V3; "
                    "000000000000002|2|10||"}}) {
        SCOPED_TRACE(overwrite ? "with the overwrite" : "without the overwrite");
        Sql("DELETE FROM TBLTAVFISEK");
        stage();
        Execute(WriteDocumentsStatement(overwrite), month);
        EXPECT_EQ(Sql(documents), expected);

        Sql("DELETE FROM TBLTAVFISEK");
        stage();
        Execute("DROP TABLE IF EXISTS pg_temp.CHOSEN_ROWS");
        Execute("CREATE TEMPORARY TABLE CHOSEN_ROWS AS " + ChosenRowsStatement(overwrite));
        PrepareStaging();
        Execute(QString("INSERT INTO %1 (%2) SELECT * FROM pg_temp.CHOSEN_ROWS")
                    .arg(StagingTable(), StagedColumns().join(", ")));
        EXPECT_EQ(SelectValue("SELECT COUNT(*) FROM " + StagingTable()).AsInteger(), 4);
        Execute(WriteDocumentsStatement(overwrite, true), month);
        EXPECT_EQ(Sql(documents), expected);
    }
}

TEST_F(ELedgerPreparation, RefusesAnAmbiguousInvoiceAndAnApprovedMonthWritingNothing)
{
    Voucher("000000000000001", "2025-03-04", SalesInvoice("F00000000000001", "ABC2025000000123"));
    // An invoice matched by two e-invoices, by its own number and by the authority's; and, where the line's branch
    // has no invoice of the key, an invoice of each of two other branches under it.
    const char* twoEInvoices = R"(INSERT INTO TBLEFATURA (FTIRSIP, FATIRS_NO, CARI_KODU, GIB_FATIRS_NO) VALUES
        ('1', 'F00000000000001', 'M001', 'ABC2025000000123'), ('1', 'ABC2025000000123', 'M001', 'ABC2025000000124'))";
    const char* twoInvoices = R"(INSERT INTO TBLSUBELER (SUBE_KODU, ISLETME_KODU, UNVAN)
                                 SELECT b, ISLETME_KODU, 'Şube ' || b FROM TBLSUBELER, generate_series(1, 2) b
                                 WHERE SUBE_KODU = 0 ON CONFLICT DO NOTHING;
                                 UPDATE TBLFATUIRS SET SUBE_KODU = 2;
                                 INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH)
                                 VALUES (1, '1', 'F00000000000001', 'M001', '2025-03-03'))";
    for (const char* ambiguity : {twoEInvoices, twoInvoices}) {
        SCOPED_TRACE(ambiguity);
        Sql(ambiguity);
        QStringList told;
        TEDefterManager withHandler = March();
        withHandler.OnEFaturaError = [&](const QStringList& lines) { told = lines; };
        EXPECT_THROW(withHandler.ProcessHazirlik(), EAbort);
        EXPECT_EQ(told, QStringList({" Belge No : F00000000000001 / Cari Kodu : M001 ",
                                     " Belge No : F00000000000001 / Cari Kodu : M001 "}));
        // Without a handler the refusal goes to the caller.
        EXPECT_TRUE(
            Refusal([this] { March().ProcessHazirlik(); }).startsWith("Aynı fatura kaydına bağlı birden fazla"));
        // The run checks the month's invoice lines itself, also where no source that documents them is chosen.
        for (const std::set<TPrepEntegKeyType>& chosen :
             {std::set<TPrepEntegKeyType>{}, std::set<TPrepEntegKeyType>{prepEntKasa}}) {
            TEDefterManager without = March();
            without.SelectedDocTypes = chosen;
            EXPECT_TRUE(
                Refusal([&] { without.ProcessHazirlik(); }).startsWith("Aynı fatura kaydına bağlı birden fazla"))
                << chosen.size();
        }
        // The numbering, which runs while the month is checked, is undone with the refusal.
        EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVFISEK"), "0");
        EXPECT_EQ(Sql("SELECT SUM(RES_YEVM_NO) FROM TAVMAS"), "0");
        EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVARES"), "0");
        Sql("DELETE FROM TBLEFATURA; DELETE FROM TBLFATUIRS WHERE SUBE_KODU = 1; UPDATE TBLFATUIRS SET SUBE_KODU = 0");
    }

    // A branch's approved month: the head office's run over every branch would number its lines anew.
    Sql(QString(R"(INSERT INTO kovrel.TBLEDEFTER (SIRKET, ISLETME_KODU, SUBE_KODU, YIL_KODU, AY_KODU, DURUM)
                   SELECT '%1', 1, 1, 2025, 3, 2)")
            .arg(Session().CompanyKey()));
    EXPECT_TRUE(Refusal([this] { March().ProcessHazirlik(); }).contains("onaylanmış beratlar"));
    EXPECT_EQ(Sql("SELECT SUM(RES_YEVM_NO) FROM TAVMAS"), "0");
    TEDefterManager ownBranch = March();
    ownBranch.EDefterParamData.SubelerDahil = false;
    ownBranch.ProcessHazirlik();
    EXPECT_EQ(Sql("SELECT SUM(RES_YEVM_NO) FROM TAVMAS"), "1");
    Sql("UPDATE TBLTAVMAS SET RES_YEVM_NO = 0; DELETE FROM TBLTAVFISEK; UPDATE TBLTAVARES SET YEVMIYE03 = 0");
    // Where each branch keeps its own books, another branch's run reads its own lines alone: another's approval
    // leaves it be.
    const bool headOffice = std::exchange(Session().MerkezMi, false);
    const bool branchBooks = std::exchange(Session().SubeliTavelmor, true);
    March().ProcessHazirlik();
    Session().MerkezMi = headOffice;
    Session().SubeliTavelmor = branchBooks;
    EXPECT_EQ(Sql("SELECT SUM(RES_YEVM_NO) FROM TAVMAS"), "1");
    Sql("UPDATE TBLTAVMAS SET RES_YEVM_NO = 0; DELETE FROM TBLTAVFISEK; UPDATE TBLTAVARES SET YEVMIYE03 = 0");
    // At the holding a run over the business units numbers their lines too: one unit's approved month refuses it.
    const int unit = std::exchange(Session().Isletme_Kodu, 0);
    Session().VariablesChanged();
    const QString atHolding = Refusal([this] { March().ProcessHazirlik(); });
    Session().Isletme_Kodu = unit;
    Session().VariablesChanged();
    EXPECT_TRUE(atHolding.contains("onaylanmış beratlar")) << atHolding.toStdString();
    EXPECT_EQ(Sql("SELECT SUM(RES_YEVM_NO) FROM TAVMAS"), "0");

    Sql(QString(R"(INSERT INTO kovrel.TBLEDEFTER (SIRKET, ISLETME_KODU, SUBE_KODU, YIL_KODU, AY_KODU, DURUM)
                   SELECT '%1', 1, 0, 2025, 3, 2)")
            .arg(Session().CompanyKey()));
    EXPECT_EQ(Refusal([this] { March().ProcessHazirlik(); }),
              "Mart 2025 dönemine ait Gelir İdaresi tarafından onaylanmış beratlar tespit edilmiştir.\n"
              "Bu dönem için e-Defter hazırlık işlemi çalıştırılamaz.");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVFISEK"), "0");
    EXPECT_EQ(Sql("SELECT SUM(RES_YEVM_NO) FROM TAVMAS"), "0");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVARES WHERE YEVMIYE03 <> 0"), "0");
}

/// A number that ends in a character outside the basic plane is named whole, and the party's code after it as it is.
TEST_F(ELedgerPreparation, AnAmbiguousInvoiceIsNamedByWholeCharacters)
{
    const QString number = "F0000000000001" + QString::fromUcs4(U"\U0001F4C4");
    Voucher("000000000000001", "2025-03-04", SalesInvoice(number, "ABC2025000000123"));
    Sql(QString(R"(INSERT INTO TBLEFATURA (FTIRSIP, FATIRS_NO, CARI_KODU, GIB_FATIRS_NO) VALUES
                   ('1', '%1', 'M001', 'ABC2025000000123'), ('1', 'ABC2025000000123', 'M001', 'ABC2025000000124'))")
            .arg(number));
    QStringList told;
    TEDefterManager withHandler = March();
    withHandler.OnEFaturaError = [&](const QStringList& lines) { told = lines; };
    EXPECT_THROW(withHandler.ProcessHazirlik(), EAbort);
    const QString line = " Belge No : " + number + " / Cari Kodu : M001 ";
    EXPECT_EQ(told, QStringList({line, line}));
}

/// The sources document the invoices as they stood when the run began. An e-invoice that another station removes while
/// the run waits to read its lines leaves the invoice ambiguous in what the sources read, though the run's own check,
/// which reads after the wait, no longer sees it so: the run is refused all the same, rather than document the invoice
/// by either e-invoice.
TEST_F(ELedgerPreparation, AnInvoiceAmbiguousWhenTheSourcesBeganRefusesTheRunThoughMendedSince)
{
    Voucher("000000000000001", "2025-03-04", SalesInvoice("F00000000000001", "ABC2025000000123"));
    Sql(R"(INSERT INTO TBLEFATURA (FTIRSIP, FATIRS_NO, CARI_KODU, GIB_FATIRS_NO) VALUES
           ('1', 'F00000000000001', 'M001', 'ABC2025000000123'), ('1', 'ABC2025000000123', 'M001', 'ABC2025000000124'))");
    std::unique_ptr<OtherStation> preparation;
    {
        Transaction transaction;
        // The run and its sources read the lines only once this station lets go of them.
        Execute("LOCK TABLE TBLTAVFIS IN ACCESS EXCLUSIVE MODE");
        preparation = std::make_unique<OtherStation>(database, [this] { March().ProcessHazirlik(); });
        ASSERT_TRUE(preparation->Waited());
        Execute("DELETE FROM TBLEFATURA WHERE FATIRS_NO = 'ABC2025000000123'");
        transaction.Commit();
    }
    EXPECT_TRUE(preparation->Finish().startsWith("Aynı fatura kaydına bağlı birden fazla"));
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVFISEK"), "0");
    EXPECT_EQ(Sql("SELECT SUM(RES_YEVM_NO) FROM TAVMAS"), "0");

    // Run again, the invoice's lines take the one e-invoice left.
    March().ProcessHazirlik();
    EXPECT_EQ(Sql("SELECT DISTINCT BELGE_NO FROM TAVFISEK"), "ABC2025000000123");
}

/// The run's check of ambiguous invoices reads the books as they stand once it has the month's lines, as the run's own
/// statement would: an e-invoice that another station adds while the check waits for the lines refuses the run, though
/// the sources, which began before it, document the invoice by the one e-invoice that they saw.
TEST_F(ELedgerPreparation, AnInvoiceMadeAmbiguousWhileTheCheckWaitsRefusesTheRun)
{
    Voucher("000000000000001", "2025-03-04", SalesInvoice("F00000000000001", "ABC2025000000123"));
    Sql(R"(INSERT INTO TBLEFATURA (FTIRSIP, FATIRS_NO, CARI_KODU, GIB_FATIRS_NO)
           VALUES ('1', 'F00000000000001', 'M001', 'ABC2025000000123'))");
    std::unique_ptr<OtherStation> preparation;
    {
        Transaction transaction;
        Execute("LOCK TABLE TBLTAVFIS IN ACCESS EXCLUSIVE MODE");
        preparation = std::make_unique<OtherStation>(database, [this] { March().ProcessHazirlik(); });
        ASSERT_TRUE(preparation->Waited());
        // The check's own statement waits for the lines too.
        const auto checkWaits = [this] {
            return database.Admin().Value(R"(SELECT COUNT(*) FROM pg_stat_activity
                                              WHERE datname = current_database() AND wait_event_type = 'Lock'
                                                AND query LIKE '%MONTH_LINES AS MATERIALIZED%')") != "0";
        };
        for (const QDeadlineTimer deadline(10'000); !checkWaits();)
            ASSERT_FALSE(deadline.hasExpired());
        Execute(R"(INSERT INTO TBLEFATURA (FTIRSIP, FATIRS_NO, CARI_KODU, GIB_FATIRS_NO)
                   VALUES ('1', 'ABC2025000000123', 'M001', 'ABC2025000000124'))");
        transaction.Commit();
    }
    EXPECT_TRUE(preparation->Finish().startsWith("Aynı fatura kaydına bağlı birden fazla"));
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVFISEK"), "0");
    EXPECT_EQ(Sql("SELECT SUM(RES_YEVM_NO) FROM TAVMAS"), "0");
}

/// The list goes to a temporary name and then takes the file's name: another name of the earlier file keeps the earlier
/// text, as no half-written list is ever under the name. A file that cannot be written is told by its name.
TEST_F(ELedgerPreparation, TheAmbiguousInvoicesListReplacesAnEarlierFileWhole)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("kontrol.txt");
    const QString alias = folder.filePath("onceki.txt");
    SaveAmbiguousInvoiceLines(path, {"önceki"});
    std::filesystem::create_hard_link(path.toStdString(), alias.toStdString());

    SaveAmbiguousInvoiceLines(path, {" Belge No : F1 / Cari Kodu : M001 ", " Belge No : F2 / Cari Kodu : M002 "});
    const auto text = [](const QString& name) {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    EXPECT_EQ(text(path), " Belge No : F1 / Cari Kodu : M001 \n Belge No : F2 / Cari Kodu : M002 \n");
    EXPECT_EQ(text(alias), "önceki\n");
    EXPECT_TRUE(Refusal([&] {
                    SaveAmbiguousInvoiceLines(folder.filePath("yok/kontrol.txt"), {"x"});
                }).contains("yok/kontrol.txt"));
}

/// The approval is read once the run holds the month: one that is recorded while the run waits for another station's
/// hold refuses the run.
TEST_F(ELedgerPreparation, AnApprovalRecordedWhileTheRunWaitsForTheMonthRefusesIt)
{
    Voucher("000000000000001", "2025-03-04");
    std::unique_ptr<OtherStation> preparation;
    {
        Transaction transaction;
        HoldVouchersOfPeriod({2025, 3});
        preparation = std::make_unique<OtherStation>(database, [this] { March().ProcessHazirlik(); });
        ASSERT_TRUE(preparation->Waited());
        Sql(QString(R"(INSERT INTO kovrel.TBLEDEFTER (SIRKET, ISLETME_KODU, SUBE_KODU, YIL_KODU, AY_KODU, DURUM)
                       SELECT '%1', 1, 0, 2025, 3, 2)")
                .arg(Session().CompanyKey()));
        transaction.Commit();
    }
    EXPECT_TRUE(preparation->Finish().startsWith("Mart 2025 dönemine ait Gelir İdaresi tarafından onaylanmış"));
    EXPECT_EQ(Sql("SELECT SUM(RES_YEVM_NO) FROM TAVMAS"), "0");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVFISEK"), "0");
}

/// Two branches of one company prepare two months at once, before the year has its row of journal results: the year
/// gets one row, whichever branch made it, and the later month numbers on from the earlier.
TEST_F(ELedgerPreparation, TwoBranchesPreparingTwoMonthsAtOnceGiveTheYearOneRowOfResults)
{
    Sql("INSERT INTO TBLSUBELER (SUBE_KODU, ISLETME_KODU, UNVAN) VALUES (1, 1, 'Şube 1')");
    Voucher("000000000000001", "2025-03-04");
    Voucher("000000000000002", "2025-03-10");
    Sql(R"(INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP) VALUES (2025, 4, '000000000000001', 'M');
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR)
           VALUES (2025, 4, '000000000000001', 1, '100-01-001', '2025-04-02', '1', 50),
                  (2025, 4, '000000000000001', 2, '600-01-001', '2025-04-02', '2', 50))");
    const auto numberMonth = [](int month) {
        TEDefterManager manager;
        const QDate first(2025, month, 1);
        manager.EDefterParamData = {.Ay = month,
                                    .Yil = 2025,
                                    .SubelerDahil = true,
                                    .BasTarih = first,
                                    .BitTarih = first.addMonths(1).addDays(-1)};
        manager.ProcessHazirlik();
    };
    const std::unique_ptr<TG_VClass> branch = OpenSession(database.Settings(), testCompany, 1, AddUser("AYSE", 1).name);
    // The vouchers' numbers wait: each run has made sure of the year's row, as it stood, by then.
    EXPECT_EQ(RunTwoBehindALock(
                  database, "LOCK TABLE TBLTAVMAS IN SHARE MODE", [&] { numberMonth(3); }, [&] { numberMonth(4); },
                  branch.get()),
              "");
    EXPECT_EQ(Sql("SELECT COUNT(*), MAX(YEVMIYE03), MAX(YEVMIYE04) FROM TBLTAVARES WHERE YIL_KODU = 2025"), "1|2|3");
    EXPECT_EQ(Sql("SELECT AY_KODU, MAS_FISNO, RES_YEVM_NO FROM TAVMAS ORDER BY 1, 2"),
              "3|000000000000001|1; 3|000000000000002|2; 4|000000000000001|3");
}

/// With the year's row of journal results there already, April's run that starts while March's is numbering reads
/// March's end once March's run has ended, and numbers on from it: whether March's run is another branch's or the
/// same branch's, the only one of the company.
class TwoMonthsAtOnce : public ELedgerPreparation, public testing::WithParamInterface<bool> {};
INSTANTIATE_TEST_SUITE_P(OfTwoBranchesAndOfOne, TwoMonthsAtOnce, testing::Bool());

TEST_P(TwoMonthsAtOnce, TheLaterMonthNumbersOnFromTheEarlierWhoseRunIsUnderWay)
{
    Sql("INSERT INTO TBLTAVARES (YIL_KODU, SUBE_KODU) VALUES (2025, 0)");
    BookEntries({{3, "000000000000001"}, {3, "000000000000002"}, {4, "000000000000001"}});
    std::unique_ptr<TG_VClass> branch;
    if (GetParam()) {
        Sql("INSERT INTO TBLSUBELER (SUBE_KODU, ISLETME_KODU, UNVAN) VALUES (1, 1, 'Şube 1')");
        branch = OpenSession(database.Settings(), testCompany, 1, AddUser("AYSE", 1).name);
    }
    // March's run waits to write its numbers, April's then starts.
    EXPECT_EQ(RunTwoBehindALock(
                  database, "LOCK TABLE TBLTAVMAS IN SHARE MODE", [] { PrepareELedger(3); }, [] { PrepareELedger(4); },
                  branch.get()),
              "");
    EXPECT_EQ(Sql("SELECT COUNT(*), MAX(YEVMIYE03), MAX(YEVMIYE04) FROM TBLTAVARES"), "1|2|3");
    EXPECT_EQ(Sql("SELECT AY_KODU, MAS_FISNO, RES_YEVM_NO FROM TAVMAS ORDER BY 1, 2"),
              "3|000000000000001|1; 3|000000000000002|2; 4|000000000000001|3");
}

/// March prepared again while April's run, which goes on from March's end, is under way waits for April's run, and
/// holds nothing of March meanwhile: a voucher of March draws its number at once.
TEST_F(ELedgerPreparation, AMonthPreparedWhileTheNextIsLetsItsVouchersBeSavedMeanwhile)
{
    Sql("INSERT INTO TBLTAVARES (YIL_KODU, SUBE_KODU, YEVMIYE03) VALUES (2025, 0, 2)");
    BookEntries({{3, "000000000000001"}, {3, "000000000000002"}, {4, "000000000000001"}});
    Sql("UPDATE TBLTAVMAS SET RES_YEVM_NO = CAST(MAS_FISNO AS integer) WHERE AY_KODU = 3");
    std::unique_ptr<OtherStation> april;
    std::unique_ptr<OtherStation> march;
    std::unique_ptr<OtherStation> save;
    {
        Transaction transaction;
        Execute("LOCK TABLE TBLTAVMAS IN SHARE MODE");
        april = std::make_unique<OtherStation>(database, [] { PrepareELedger(4); });
        ASSERT_TRUE(april->Waited());
        march = std::make_unique<OtherStation>(database, [] { PrepareELedger(3); });
        ASSERT_TRUE(march->Waited());
        save = std::make_unique<OtherStation>(database, [] {
            Transaction drawing;
            EXPECT_EQ(DrawVoucherNumber({2025, 3}, QDate(2025, 3, 12)), "000000000000003");
            drawing.Commit();
        });
        EXPECT_FALSE(save->Waited());
        transaction.Commit();
    }
    EXPECT_EQ(save->Finish(), "");
    EXPECT_EQ(april->Finish(), "");
    EXPECT_EQ(march->Finish(), "");
    EXPECT_EQ(Sql("SELECT AY_KODU, MAS_FISNO, RES_YEVM_NO FROM TAVMAS ORDER BY 1, 2"),
              "3|000000000000001|1; 3|000000000000002|2; 4|000000000000001|3");
}

} // namespace
} // namespace tavelmor
