#include "core/db/procedure_call.h"
#include "core/db/sql.h"
#include "core/session/core_thread.h"
#include "ledger/maintenance/maintenance_dialog.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/renumbering/voucher_mover.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/widgets/user_input.h"
#include "support/ledger_fixture.h"
#include "support/other_station.h"
#include "ui/forms/form_registry.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <atomic>

namespace tavelmor {
namespace {

/// Three vouchers of March in branch 0 and one of branch 1; the second is an IFRS voucher. Each line has a document
/// row, and voucher 1 has a lock and a tag.
class VoucherMover : public LedgerTest {
protected:
    void SetUp() override
    {
        LedgerTest::SetUp();
        Sql(R"(INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP, MASACIK1, MASACIK2, RES_YEVM_NO, YEDEK6,
                                     YEDEK7, SUBE_KODU, KAYITYAPANKUL) VALUES
               (2025, 3, '000000000000001', 'M', 'bir', '', 11, NULL, 'H', 0, 'AYSE'),
               (2025, 3, '000000000000002', 'T', 'iki', 'eski', 12, 'U', NULL, 0, 'AYSE'),
               (2025, 3, '000000000000003', 'E', 'üç', NULL, 13, NULL, NULL, 0, 'AYSE'),
               (2025, 3, '000010000000001', 'M', 'şube', NULL, 14, NULL, NULL, 1, 'AYSE');
               INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, DOVIZTUT, SUBE_KODU,
                                      ENTEGREFKEY, PROJE_KODU, BFORMCARIKODU)
               SELECT 2025, 3, MAS_FISNO, s, CASE s WHEN 1 THEN '100-01-001' ELSE '600-01-001' END,
                      DATE '2025-03-01' + RES_YEVM_NO, CASE s WHEN 1 THEN '1' ELSE '2' END,
                      CASE WHEN YEDEK6 = 'U' THEN 0 ELSE RES_YEVM_NO * 10 END, RES_YEVM_NO, SUBE_KODU,
                      CASE WHEN s = 2 THEN 'VAV' || RES_YEVM_NO END, 'P' || s, 'C' || RES_YEVM_NO
               FROM TBLTAVMAS, generate_series(1, 2) s;
               INSERT INTO TBLTAVFISEK (TAVYIL_KODU, TAVAY_KODU, TAVFISNO, TAVSIRA, SUBE_KODU, BELGE_TIPI, BELGE_NO)
               SELECT YIL_KODU, AY_KODU, FISNO, SIRA, SUBE_KODU, 'Fatura', 'B' || SIRA FROM TBLTAVFIS;
               INSERT INTO TBLLOCKEDDATAMAS (MODUL_NO, PROGRAM_NO, KEYDATA, KILIT_DURUMU)
               VALUES (12, 4, '2025#$$#3#$$#000000000000001', 3);
               INSERT INTO TBLDEVIRSIZLOG (BASTAR, BITTAR, ACILISFISNO, FISAY, FISYIL)
               VALUES ('2024-01-01', '2024-12-31', '000000000000002', 3, 2025);
               INSERT INTO TBLZOBTAVSIFIR (ENTEGREFKEY, YIL_KODU, AY_KODU, FISNO, SIRA, SATIR_ENTEGREFKEY, FIRMADOVTUT)
               VALUES ('202503DEGERLEME', 2025, 3, '000000000000001', 2, 'VAV11', 7);
               INSERT INTO TBLHASHTAGMAS (TAG) VALUES ('denetim');
               INSERT INTO TBLHASHTAGTRA (TAGID, TAGGEDDATA, MODULID, PROGRAMID, PARAMVALUE)
               SELECT TAGID, '2025#$$#3#$$#000000000000001', 12, 4, '{"DisplayText":"2025 3 000000000000001"}'
               FROM TBLHASHTAGMAS)");
    }

    static VoucherKey March(const QString& number) { return {{2025, 3}, number.rightJustified(15, u'0')}; }

    /// Every column of the lines and their documents but the voucher's number.
    QString Lines()
    {
        return Sql(R"(SELECT f.SIRA, f.HES_KOD, f.TARIH, f.BA, f.TUTAR, f.DOVIZTUT, f.SUBE_KODU, f.ENTEGREFKEY,
                             f.PROJE_KODU, f.BFORMCARIKODU, e.BELGE_TIPI, e.SUBE_KODU
                      FROM TBLTAVFIS f JOIN TBLTAVFISEK e
                        ON (e.TAVYIL_KODU, e.TAVAY_KODU, e.TAVFISNO, e.TAVSIRA) = (f.YIL_KODU, f.AY_KODU, f.FISNO, f.SIRA)
                      ORDER BY 1, 2, 3, 5)");
    }

    QString Headers()
    {
        return Sql(
            R"(SELECT MAS_FISNO, FISTIP, MASACIK1, MASACIK2, RES_YEVM_NO, YEDEK6, YEDEK7, SUBE_KODU, KAYITYAPANKUL
                      FROM TBLTAVMAS ORDER BY MAS_FISNO)");
    }

    /// What the database keeps: folded rows, and the differences not yet folded.
    QString Balances()
    {
        return Sql("SELECT * FROM TBLBAKIYE ORDER BY 1, 2, 3") + " / " +
               Sql(R"(SELECT HES_KOD, SUBE_KODU, YIL_KODU, AY_KODU, SUM(SATIR), SUM(BOAY_TUT), SUM(ALAY_TUT)
                      FROM TBLBAKIYEFARK GROUP BY 1, 2, 3, 4 HAVING SUM(SATIR) <> 0 ORDER BY 1, 2, 3, 4)");
    }

    /// On 15.03.2025, the window of `program` ("TTavHiz1Form" changes a voucher's number, "TTavHiz2Form" its date)
    /// with each of `entries` typed into its control; null, the failure told, where it did not open or an entry was
    /// refused.
    static TBasisKovForm* Open(const char* program, int number,
                               std::initializer_list<std::pair<const char*, QString>> entries)
    {
        SetToday({2025, 3, 15});
        TBasisKovForm* window = ProgramRegistration::Find(program)->Run({12, number}, false);
        if (!window) {
            ADD_FAILURE() << program << " did not open";
            return nullptr;
        }
        for (const auto& [control, value] : entries) {
            if (!EnterValue(*window->FindComponent(control), value)) {
                ADD_FAILURE() << control << " refused " << value.toStdString();
                return nullptr;
            }
        }
        return window;
    }

    /// Voucher 3 of March to take number `to`.
    static TBasisKovForm* NumberChange(const char* to)
    {
        return Open("TTavHiz1Form", 8, {{"fisno", "3"}, {"yfisno", to}});
    }

    /// Voucher 3 of March to move to 21.03.2025.
    static TBasisKovForm* DateChange()
    {
        return Open("TTavHiz2Form", 9, {{"Ay", "3"}, {"fisno", "3"}, {"ytarih", "21.03.2025"}});
    }

    /// The user's click on Tamam, as the step that waits for the month's numbers.
    static std::function<void()> Confirm(TBasisKovForm* window)
    {
        return [window] { Guarded([window] { ClickComponent(*window->FindComponent("tamambtn")); }); };
    }

    static void WaitForChange(TBasisKovForm* window) { dynamic_cast<MaintenanceDialog&>(*window).WaitForRun(); }

    /// Voucher 3 of March to take number 2, agreeing to merge the two and to their types that differ, while another
    /// station does `elsewhere` as the user is asked.
    void MergeOntoTwoWhileAsked(std::function<void()> elsewhere)
    {
        TBasisKovForm* window = NumberChange("2");
        ASSERT_TRUE(window);
        messages.whileAsked = [&] {
            OtherStation station(database, elsewhere);
            ASSERT_EQ(station.Finish(), "");
        };
        messages.AnswerNext(Answer::Yes);
        messages.AnswerNext(Answer::Yes);
        Confirm(window)();
        WaitForChange(window);
        window->Close();
    }

    /// March's vouchers of the head office, each with a column of its header and the count of its lines.
    QString VouchersWithTheirLines(const QString& column)
    {
        return Sql(QString("SELECT string_agg(FISNO || ' ' || %1 || ' ' || N, ', ' ORDER BY FISNO) FROM "
                           "(SELECT FISNO, COUNT(*) AS N FROM TBLTAVFIS GROUP BY 1) F JOIN TBLTAVMAS ON MAS_FISNO = "
                           "FISNO WHERE SUBE_KODU = 0 AND YIL_KODU = 2025 AND AY_KODU = 3")
                       .arg(column));
    }
};

TEST_F(VoucherMover, TurnsAMonthRoundWithEverythingThatNamesItsVouchers)
{
    const QString lines = Lines();
    const QString balances = Balances();
    MoveVouchers({{March("1"), March("3")}, {March("2"), March("1")}, {March("3"), March("4")}});

    EXPECT_EQ(Headers(), "000000000000001|T|iki|eski|12|U||0|AYSE; "
                         "000000000000003|M|bir||11||H|0|AYSE; "
                         "000000000000004|E|üç||13|||0|AYSE; "
                         "000010000000001|M|şube||14|||1|AYSE");
    EXPECT_EQ(Lines(), lines);
    EXPECT_EQ(Sql("SELECT TAVFISNO, TAVSIRA, BELGE_NO FROM TBLTAVFISEK WHERE TAVSIRA = 2 ORDER BY 1"),
              "000000000000001|2|000000000000001; 000000000000003|2|000000000000003; "
              "000000000000004|2|000000000000004; 000010000000001|2|B2");
    EXPECT_EQ(Sql("SELECT FISNO, MIN(DOVIZTUT) FROM TBLTAVFIS GROUP BY 1 ORDER BY 1"),
              "000000000000001|12; 000000000000003|11; 000000000000004|13; 000010000000001|14");
    EXPECT_EQ(Sql("SELECT KEYDATA FROM TBLLOCKEDDATAMAS"), "2025#$$#3#$$#000000000000003");
    EXPECT_EQ(Sql("SELECT TAGGEDDATA, PARAMVALUE FROM TBLHASHTAGTRA"),
              R"(2025#$$#3#$$#000000000000003|{"DisplayText":"2025 3 000000000000003"})");
    EXPECT_EQ(Sql("SELECT FISYIL, FISAY, ACILISFISNO FROM TBLDEVIRSIZLOG"), "2025|3|000000000000001");
    // A firm valuation made again gives the company amount back to the line it took it off.
    EXPECT_EQ(Sql("SELECT YIL_KODU, AY_KODU, FISNO, SIRA FROM TBLZOBTAVSIFIR"), "2025|3|000000000000003|2");
    EXPECT_EQ(Balances(), balances);
}

TEST_F(VoucherMover, WritesTheNumberLeftIntoTheSecondDescriptionOnRequest)
{
    MoveVouchers({{March("1"), March("7")}, {March("2"), March("8")}, {March("3"), March("3")}},
                 OldNumberNote::WhereBlank);
    EXPECT_EQ(Sql("SELECT MAS_FISNO, MASACIK2 FROM TBLTAVMAS WHERE SUBE_KODU = 0 ORDER BY 1"),
              "000000000000003|; 000000000000007|000000000000001; 000000000000008|eski");
    MoveVouchers({{March("8"), March("9")}}, OldNumberNote::Always);
    EXPECT_EQ(Sql("SELECT MASACIK2 FROM TBLTAVMAS WHERE MAS_FISNO = '000000000000009'"), "000000000000008");
}

TEST_F(VoucherMover, RefusesWholeMapsThatWouldLoseOrDoubleAVoucher)
{
    const QString headers = Headers();
    const QString lines = Lines();
    const struct {
        QList<VoucherMove> moves;
        const char* named;
    } cases[] = {
        {{{March("1"), March("5")}, {March("2"), March("10000000001")}},
         "2025/3 000010000000001 numarası 1 numaralı şubenin başka bir fişinde; 000000000000002"},
        {{{March("1"), March("5")}, {March("1"), March("6")}}, "000000000000001 numaralı fiş iki ayrı numaraya"},
        {{{March("1"), March("5")}, {March("2"), March("5")}}, "000000000000005 numarasına iki fiş"},
        {{{March("1"), March("5")}, {March("9"), March("6")}}, "000000000000009 numaralı fiş bulunamadı"},
        {{{March("1"), March("2")}}, "000000000000002 numarası 0 numaralı şubenin"},
    };
    for (const auto& [moves, named] : cases) {
        EXPECT_TRUE(Refusal([&] { MoveVouchers(moves); }).contains(named)) << named;
        EXPECT_EQ(Headers(), headers);
        EXPECT_EQ(Lines(), lines);
        EXPECT_EQ(Sql("SELECT KEYDATA FROM TBLLOCKEDDATAMAS"), "2025#$$#3#$$#000000000000001");
    }
}

TEST_F(VoucherMover, TheNumberChangeAppendsToAVoucherOfTheSameBranchAndLedgerOnly)
{
    Sql(R"(UPDATE TBLTAVMAS SET YEDEK6 = NULL WHERE MAS_FISNO = '000000000000002';
           INSERT INTO TBLLOCKEDDATAMAS (MODUL_NO, PROGRAM_NO, KEYDATA) VALUES (12, 4, '2025#$$#3#$$#000000000000003'))");
    TKSPCall("KSP_FNO_UPDATE").Run({"03", "1", "3", QDate(2025, 3, 12), 2025});
    EXPECT_EQ(Sql("SELECT FISNO, SIRA, TUTAR, BELGE_NO FROM TAVFISEKR WHERE FISNO <> '000010000000001' ORDER BY 1, 2"),
              "000000000000002|1|0|B1; 000000000000002|2|0|B2; "
              "000000000000003|1|130|B1; 000000000000003|2|130|B2; "
              "000000000000003|3|110|B1; 000000000000003|4|110|000000000000003");
    EXPECT_EQ(Sql("SELECT FISNO, SIRA FROM TBLZOBTAVSIFIR"), "000000000000003|4");
    EXPECT_EQ(Sql("SELECT MAS_FISNO, MASACIK1 FROM TBLTAVMAS WHERE SUBE_KODU = 0 ORDER BY 1"),
              "000000000000002|iki; 000000000000003|üç");
    EXPECT_EQ(Sql("SELECT KEYDATA FROM TBLLOCKEDDATAMAS"), "2025#$$#3#$$#000000000000003");
    EXPECT_EQ(Sql("SELECT TAGGEDDATA FROM TBLHASHTAGTRA"), "2025#$$#3#$$#000000000000003");

    // A plain move under a free number takes the lock along.
    TKSPCall("KSP_FNO_UPDATE").Run({"03", "000000000000003", "000000000000009", QDate(2025, 3, 12), 2025});
    EXPECT_EQ(Sql("SELECT KEYDATA FROM TBLLOCKEDDATAMAS"), "2025#$$#3#$$#000000000000009");

    Sql("UPDATE TBLTAVMAS SET YEDEK6 = 'U' WHERE MAS_FISNO = '000000000000002'");
    EXPECT_TRUE(Refusal([] {
                    TKSPCall("KSP_FNO_UPDATE").Run({"03", "2", "9", QDate(2025, 3, 12), 2025});
                }).contains("UFRS"));
    EXPECT_TRUE(Refusal([] {
                    TKSPCall("KSP_FNO_UPDATE").Run({"03", "10000000001", "9", QDate(2025, 3, 12), 2025});
                }).contains("şubenin"));
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLTAVFIS"), "8");
}

// An imported voucher numbers its lines from 0: merged onto another voucher, its lines follow that voucher's last
// line, also where the other voucher numbers its lines from 0 too.
TEST_F(VoucherMover, TheNumberChangeAppendsLinesNumberedFromZeroAfterTheLastLine)
{
    Sql(R"(UPDATE TBLTAVMAS SET YEDEK6 = NULL WHERE MAS_FISNO = '000000000000002';
           INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP, SUBE_KODU)
           VALUES (2025, 3, '000000000000004', 'M', 0), (2025, 3, '000000000000005', 'M', 0);
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, SUBE_KODU, ENTEGREFKEY)
           SELECT 2025, 3, n, s, '100-01-001', DATE '2025-03-20', '1', 40 + s, 0, CASE WHEN s = 1 THEN 'VAV5' END
           FROM unnest(ARRAY['000000000000004', '000000000000005']) n, generate_series(0, 1) s;
           INSERT INTO TBLTAVFISEK (TAVYIL_KODU, TAVAY_KODU, TAVFISNO, TAVSIRA, SUBE_KODU, BELGE_TIPI, BELGE_NO)
           SELECT YIL_KODU, AY_KODU, FISNO, SIRA, SUBE_KODU, 'Fatura', 'B' || SIRA FROM TBLTAVFIS
           WHERE FISNO IN ('000000000000004', '000000000000005');
           INSERT INTO TBLZOBTAVSIFIR (ENTEGREFKEY, YIL_KODU, AY_KODU, FISNO, SIRA, SATIR_ENTEGREFKEY, FIRMADOVTUT)
           VALUES ('202503DEGERLEME', 2025, 3, '000000000000004', 0, 'VAV5', 7))");
    const auto merged = [this](const QString& number) {
        return Sql("SELECT SIRA, TUTAR, BELGE_NO FROM TAVFISEKR WHERE FISNO = '" + number + "' ORDER BY SIRA") + " / " +
               Sql("SELECT FISNO, SIRA FROM TBLZOBTAVSIFIR WHERE FISNO <> '000000000000001'") + " / " +
               Sql("SELECT string_agg(MAS_FISNO, ',' ORDER BY MAS_FISNO) FROM TBLTAVMAS WHERE SUBE_KODU = 0");
    };
    TKSPCall("KSP_FNO_UPDATE").Run({"03", "4", "5", QDate(2025, 3, 20), 2025});
    EXPECT_EQ(merged("000000000000005"), "0|40|B0; 1|41|B1; 2|40|B0; 3|41|000000000000005 / 000000000000005|2 / "
                                         "000000000000001,000000000000002,000000000000003,000000000000005");
    TKSPCall("KSP_FNO_UPDATE").Run({"03", "5", "2", QDate(2025, 3, 20), 2025});
    EXPECT_EQ(merged("000000000000002"),
              "1|0|B1; 2|0|B2; 3|40|B0; 4|41|000000000000002; 5|40|B0; 6|41|000000000000002 / 000000000000002|5 / "
              "000000000000001,000000000000002,000000000000003");
}

TEST_F(VoucherMover, MovesInStepsThroughCirclesLongerThanAStepAndChainsAllOrNothing)
{
    Sql(R"(INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, SUBE_KODU, MASACIK1) VALUES
           (2025, 3, '000000000000005', 0, 'beş'), (2025, 3, '000000000000006', 0, 'altı');
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, SUBE_KODU)
           SELECT 2025, 3, MAS_FISNO, 1, '100-01-001', '2025-03-20', '1', 5, 0 FROM TBLTAVMAS WHERE MASACIK1 IN ('beş', 'altı'))");
    const QString headers = Headers();
    const QString lines = Lines();
    const QString balances = Balances();
    const QList<VoucherMove> circle{{March("1"), March("2")}, {March("2"), March("3")}, {March("3"), March("1")}};
    const QList<VoucherMove> chain{{March("5"), March("6")}, {March("6"), March("7")}};

    // A step that fails undoes those before it; a map that names a voucher or a number twice is refused whole.
    QList<int> told;
    const auto tell = [&told](int done, const VoucherKey&) { told << done; };
    const struct {
        QList<VoucherMove> moves;
        const char* named;
    } cases[] = {
        {circle + QList<VoucherMove>{{March("5"), March("6")}, {March("6"), March("10000000001")}},
         "000010000000001 numarası 1 numaralı şubenin başka bir fişinde"},
        {circle + chain + QList<VoucherMove>{{March("9"), March("8")}}, "000000000000009 numaralı fiş bulunamadı"},
        {circle + chain + QList<VoucherMove>{{March("6"), March("9")}}, "2025/3 000000000000006 numaralı fiş iki ayrı"},
        {circle + chain + QList<VoucherMove>{{March("10000000001"), March("7")}},
         "2025/3 000000000000007 numarasına iki"},
    };
    for (const auto& [moves, named] : cases) {
        EXPECT_TRUE(Refusal([&] { MoveVouchersInSteps(moves, OldNumberNote::Always, 2, {}, tell); }).contains(named))
            << named;
        EXPECT_EQ(Headers(), headers);
        EXPECT_EQ(Lines(), lines);
    }
    EXPECT_FALSE(told.isEmpty());

    // The circle of three breaks in steps of two: one voucher waits, the others follow each other, and it comes last.
    told.clear();
    MoveVouchersInSteps(circle + chain + QList<VoucherMove>{{March("10000000001"), March("10000000001")}},
                        OldNumberNote::Always, 2, {}, tell);
    EXPECT_EQ(Sql("SELECT MAS_FISNO, MASACIK1, MASACIK2 FROM TBLTAVMAS ORDER BY 1"),
              "000000000000001|üç|000000000000003; 000000000000002|bir|000000000000001; "
              "000000000000003|iki|000000000000002; 000000000000006|beş|000000000000005; "
              "000000000000007|altı|000000000000006; 000010000000001|şube|");
    EXPECT_EQ(Lines(), lines);
    EXPECT_EQ(Balances(), balances);
    EXPECT_EQ(Sql("SELECT KEYDATA FROM TBLLOCKEDDATAMAS"), "2025#$$#3#$$#000000000000002");
    EXPECT_EQ(Sql("SELECT ACILISFISNO FROM TBLDEVIRSIZLOG"), "000000000000003");
    EXPECT_EQ(Sql("SELECT FISNO FROM TBLZOBTAVSIFIR"), "000000000000002");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLTAVFISEK WHERE BELGE_NO LIKE '~%' OR TAVFISNO LIKE '~%'"), "0");
    EXPECT_GE(told.size(), 3);
    EXPECT_TRUE(std::ranges::is_sorted(told));
    EXPECT_EQ(told.last(), 6);
    // Nothing vacuums a connection's own table, so a map that its steps left as dead rows would be read again by every
    // statement of every later step.
    EXPECT_EQ(SelectValue("SELECT pg_relation_size('pg_temp.tmpnumaralandirma')").AsInteger(), 0);
}

/// A number change that waits for the month's numbers while another station produces the month's e-ledger is refused
/// once it holds them, in the words of its own check, and the voucher keeps its number.
TEST_F(VoucherMover, ANumberChangeIsRefusedInAMonthProducedWhileItWaitedForTheNumbers)
{
    CloseELedger({2024, 12});
    TBasisKovForm* window = NumberChange("7");
    ASSERT_TRUE(window);

    EXPECT_TRUE(ProduceWhileHereWaiting({2025, 3}, Confirm(window)));
    WaitForChange(window);
    EXPECT_TRUE(messages.Told(Message(-6231).Text()));
    EXPECT_EQ(Sql("SELECT string_agg(MAS_FISNO, ' ' ORDER BY 1) FROM TBLTAVMAS WHERE SUBE_KODU = 0"),
              "000000000000001 000000000000002 000000000000003");
    window->Close();
}

/// The same where voucher 3 holds a line of branch 1, and branch 1 produces March's e-ledger of its own while the
/// change waits: the change is refused, and the voucher keeps its number.
TEST_F(VoucherMover, ANumberChangeIsRefusedInAMonthThatABranchOfItsLinesProducedWhileItWaited)
{
    CloseELedger({2024, 12});
    Sql("UPDATE TBLTAVFIS SET SUBE_KODU = 1 WHERE FISNO = '000000000000003' AND SIRA = 2");
    Session().SubeliTavelmor = true;
    Session().SubelerListesi = {0, 1};
    Session().VariablesChanged();
    TBasisKovForm* window = NumberChange("7");
    ASSERT_TRUE(window);

    EXPECT_TRUE(ProduceWhileHereWaiting({2025, 3}, Confirm(window), 1));
    WaitForChange(window);
    EXPECT_TRUE(messages.Told(Message(-6231).Text()));
    EXPECT_EQ(Sql("SELECT string_agg(DISTINCT FISNO, ' ') FROM TBLTAVFIS"),
              "000000000000001 000000000000002 000000000000003 000010000000001");
    window->Close();
}

/// The new number, free when the change was asked for, is given by another station to a voucher of its own while the
/// change waits for the month's numbers: once the wait has ended the change asks, as for a number taken, and No leaves
/// each voucher with its own lines, where the voucher was merged into the other station's without a question.
TEST_F(VoucherMover, ANumberChangeAsksOntoANumberTakenWhileItWaited)
{
    // Not yet in the official journal book, which keeps its vouchers from merging.
    Sql("UPDATE TBLTAVMAS SET RES_YEVM_NO = 0");
    TBasisKovForm* window = NumberChange("7");
    ASSERT_TRUE(window);

    EXPECT_TRUE(WorkWhileHereWaiting({2025, 3}, Confirm(window), [] {
        Execute(R"(INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP, SUBE_KODU)
                   VALUES (2025, 3, '000000000000007', 'E', 0);
                   INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, SUBE_KODU)
                   VALUES (2025, 3, '000000000000007', 1, '100-01-001', '2025-03-20', '1', 5, 0),
                          (2025, 3, '000000000000007', 2, '600-01-001', '2025-03-20', '2', 5, 0))");
    }));
    messages.AnswerNext(Answer::No);
    WaitForChange(window);
    EXPECT_TRUE(messages.answers.isEmpty()) << "the change did not ask";
    EXPECT_EQ(Sql("SELECT FISNO, COUNT(*), SUM(TUTAR) FROM TBLTAVFIS WHERE SUBE_KODU = 0 GROUP BY 1 ORDER BY 1"),
              "000000000000001|2|220; 000000000000002|2|0; 000000000000003|2|260; 000000000000007|2|10");
    window->Close();
}

/// Another station gives the voucher's number to another voucher of the month, as a renumbering by date does, while
/// the number change waits for the month's numbers: the change is refused saying so, and moves neither, where it gave
/// the new number to the voucher that the user had not chosen.
TEST_F(VoucherMover, ANumberChangeIsRefusedWhereItsVoucherWasRenumberedWhileItWaited)
{
    TBasisKovForm* window = NumberChange("7");
    ASSERT_TRUE(window);

    EXPECT_TRUE(WorkWhileHereWaiting({2025, 3}, Confirm(window), [] {
        MoveVouchers({{March("1"), March("3")}, {March("3"), March("1")}});
    }));
    WaitForChange(window);
    EXPECT_TRUE(messages.Told(Message(14664).Format("000000000000003")));
    EXPECT_EQ(
        Sql("SELECT string_agg(MAS_FISNO || ' ' || MASACIK1, ', ' ORDER BY MAS_FISNO) FROM TBLTAVMAS WHERE SUBE_KODU = 0"),
        "000000000000001 üç, 000000000000002 iki, 000000000000003 bir");
    window->Close();
}

/// The voucher of the new number, which the user agrees to merge with, is renumbered by another station while the
/// question stands open, and the number given to another voucher: the change is refused saying so, and each voucher
/// keeps its own lines, where the voucher was merged into the one that the user had not agreed to.
TEST_F(VoucherMover, ANumberChangeIsRefusedOntoAVoucherRenumberedWhileTheUserWasAsked)
{
    Sql("UPDATE TBLTAVMAS SET RES_YEVM_NO = 0");
    MergeOntoTwoWhileAsked([] { MoveVouchers({{March("1"), March("2")}, {March("2"), March("1")}}); });
    EXPECT_TRUE(messages.Told(Message(14667).Format("000000000000002")));
    EXPECT_EQ(VouchersWithTheirLines("MASACIK1"), "000000000000001 iki 2, 000000000000002 bir 2, 000000000000003 üç 2");
}

/// The official journal book prints the month while the user is asked whether to merge voucher 3 into voucher 2: the
/// change is refused naming both, and each keeps its entry number and its lines, where voucher 3 and its entry went.
TEST_F(VoucherMover, ANumberChangeIsRefusedOntoAVoucherPrintedWhileTheUserWasAsked)
{
    Sql("UPDATE TBLTAVMAS SET RES_YEVM_NO = 0, YEDEK6 = NULL");
    MergeOntoTwoWhileAsked(
        [] { Execute("UPDATE TBLTAVMAS SET RES_YEVM_NO = CAST(MAS_FISNO AS integer) WHERE SUBE_KODU = 0"); });
    EXPECT_TRUE(messages.Told(Message(15058).Format("000000000000003, 000000000000002")));
    EXPECT_EQ(VouchersWithTheirLines("RES_YEVM_NO"), "000000000000001 1 2, 000000000000002 2 2, 000000000000003 3 2");
}

/// Another station takes the month's numbers while the user is asked whether to merge voucher 3 into voucher 2, as the
/// official journal book does while it prints: the window waits for them beside its work and says so, and merges the
/// vouchers once they are free, where it stood still without a word until the other station's work had ended.
TEST_F(VoucherMover, ANumberChangeWaitsBesideTheWindowForNumbersTakenWhileTheUserWasAsked)
{
    Sql("UPDATE TBLTAVMAS SET RES_YEVM_NO = 0, YEDEK6 = NULL");
    TBasisKovForm* window = NumberChange("2");
    ASSERT_TRUE(window);
    std::atomic<bool> holding = false;
    std::atomic<bool> released = false;
    std::atomic<bool> letGo = false;
    TCoreThread other([&] {
        Transaction transaction;
        LockVoucherNumbers({2025, 3});
        holding = true;
        for (const QDeadlineTimer deadline(10'000); !released && !deadline.hasExpired();)
            QThread::msleep(5);
        transaction.Commit();
        letGo = true;
    });
    messages.whileAsked = [&] {
        if (holding)
            return;
        other.start();
        for (const QDeadlineTimer deadline(10'000); !holding && !deadline.hasExpired();)
            QThread::msleep(5);
    };
    // The merge, and the vouchers' types that differ.
    messages.AnswerNext(Answer::Yes);
    messages.AnswerNext(Answer::Yes);

    Confirm(window)();
    ASSERT_TRUE(holding);
    EXPECT_FALSE(letGo) << "the window stood still until the other station let the numbers go";
    // The run that waits tells it from its thread.
    for (const QDeadlineTimer deadline(10'000);
         window->FindComponent("StatusBarInfo")->Text() != kVoucherNumbersAwaited.Text() && !deadline.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(window->FindComponent("StatusBarInfo")->Text(), kVoucherNumbersAwaited.Text());
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLTAVFIS WHERE FISNO = '000000000000003'"), "2");
    released = true;
    other.Join();
    WaitForChange(window);
    EXPECT_TRUE(messages.Told(657));
    EXPECT_EQ(Sql("SELECT string_agg(FISNO || ' ' || N, ', ' ORDER BY FISNO) FROM (SELECT FISNO, COUNT(*) AS N "
                  "FROM TBLTAVFIS WHERE SUBE_KODU = 0 GROUP BY 1) F"),
              "000000000000001 2, 000000000000002 4");
    window->Close();
}

/// The same for a date change: the lines of either voucher keep their dates.
TEST_F(VoucherMover, ADateChangeIsRefusedWhereItsVoucherWasRenumberedWhileItWaited)
{
    const QString dates = "SELECT string_agg(FISNO || ' ' || CAST(TARIH AS text), ', ' ORDER BY FISNO, SIRA) "
                          "FROM TBLTAVFIS WHERE SUBE_KODU = 0 AND SIRA = 1";
    TBasisKovForm* window = DateChange();
    ASSERT_TRUE(window);

    EXPECT_TRUE(WorkWhileHereWaiting({2025, 3}, Confirm(window), [] {
        MoveVouchers({{March("1"), March("3")}, {March("3"), March("1")}});
    }));
    WaitForChange(window);
    EXPECT_TRUE(messages.Told(Message(14664).Format("000000000000003")));
    EXPECT_EQ(Sql(dates), "000000000000001 2025-03-14, 000000000000002 2025-03-13, 000000000000003 2025-03-12");
    window->Close();
}

/// Another station locks the voucher while the date change waits for the month's numbers: the change is refused saying
/// that the document is locked, and the lines keep their dates.
TEST_F(VoucherMover, ADateChangeIsRefusedWhereItsVoucherWasLockedWhileItWaited)
{
    TBasisKovForm* window = DateChange();
    ASSERT_TRUE(window);

    EXPECT_TRUE(WorkWhileHereWaiting({2025, 3}, Confirm(window), [] {
        Execute("INSERT INTO TBLLOCKEDDATAMAS (MODUL_NO, PROGRAM_NO, KEYDATA) "
                "VALUES (12, 4, '2025#$$#3#$$#000000000000003')");
    }));
    WaitForChange(window);
    EXPECT_TRUE(messages.Told(Message(-6198).Text()));
    EXPECT_EQ(
        Sql("SELECT string_agg(DISTINCT CAST(TARIH AS text), ' ') FROM TBLTAVFIS WHERE FISNO = '000000000000003'"),
        "2025-03-14");
    window->Close();
}

/// The same for a date change: the lines keep their dates.
TEST_F(VoucherMover, ADateChangeIsRefusedInAMonthProducedWhileItWaitedForTheNumbers)
{
    CloseELedger({2024, 12});
    const QString dates = "SELECT string_agg(DISTINCT CAST(TARIH AS text), ' ') FROM TBLTAVFIS WHERE SUBE_KODU = 0";
    const QString before = Sql(dates);
    TBasisKovForm* window = DateChange();
    ASSERT_TRUE(window);

    EXPECT_TRUE(ProduceWhileHereWaiting({2025, 3}, Confirm(window)));
    WaitForChange(window);
    EXPECT_TRUE(messages.Told(Message(-6231).Text()));
    EXPECT_EQ(Sql(dates), before);
    window->Close();
}

} // namespace
} // namespace tavelmor
