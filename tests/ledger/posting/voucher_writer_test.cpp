/*
 * Checks how vouchers are written, numbered, rounded and refused, against a real database. Sale
 * builds a small voucher, WriteVoucher stores it, and SQL reads the stored rows back, with Refusal
 * catching the text of a write that was turned down. The rounding tests start from Unbalanced,
 * which stores a voucher whose sides differ. The tests with two stations keep a transaction open
 * here, start the other station, ask that it waited, and only then end the transaction, so that
 * order must stay.
 */
#include "core/db/procedure_call.h"
#include "core/db/sql.h"
#include "core/session/core_thread.h"
#include "core/session/later_work.h"
#include "core/session/session.h"
#include "ledger/posting/e_ledger_lock.h"
#include "ledger/posting/rounding.h"
#include "ledger/posting/voucher_lines.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/posting/voucher_writer.h"
#include "support/ledger_fixture.h"
#include "support/other_station.h"
#include "support/silent_relay.h"

namespace tavelmor {
namespace {

const QDate march5(2025, 3, 5);
constexpr Period march{2025, 3};

// Add takes signed amounts, so the credit goes in negated: Sale(100, 99.99) is stored as account
// 100-01-001 with BA 1 and 100, and 600-01-001 with BA 2 and 99.99.
Voucher Sale(Decimal debit, Decimal credit, QDate date = march5)
{
    Voucher voucher{.date = date};
    voucher.Add("100-01-001", debit);
    voucher.Add("600-01-001", -credit);
    return voucher;
}

class Vouchers : public LedgerTest {
protected:
    // Columns are joined by "|" and rows by "; ". BA is 1 for debit and 2 for credit, and
    // trim_scale drops trailing zeros so that the expected texts can hold plain amounts.
    QString Lines() { return Sql("SELECT SIRA, HES_KOD, BA, trim_scale(TUTAR) FROM TBLTAVFIS ORDER BY FISNO, SIRA"); }
    // Clears the earlier vouchers first, so that Lines() shows only the new one. Accept is needed
    // because the writer refuses a difference by default. The result is dereferenced unchecked: at
    // least one amount must be other than zero, or there is no key.
    VoucherKey Unbalanced(Decimal debit, Decimal credit)
    {
        Sql("DELETE FROM TBLTAVMAS");
        return *WriteVoucher(Sale(debit, credit), {.imbalance = Imbalance::Accept});
    }
};

TEST_F(Vouchers, AreWrittenWholeInAFixedNumberOfStatements)
{
    // The debit of 250.004 is rounded to 250 before the sides are compared, so the voucher
    // balances. The zero line added next is dropped, which leaves two lines.
    Voucher voucher = Sale(250.004_d, 250);
    voucher.Add("770-01-001", 0);
    voucher.lines[0].ACIKLAMA = QString(120, u'ş');
    voucher.lines[0].BelgeTipi = "Fatura";
    // A character outside the basic plane counts once, and is never cut in half.
    voucher.lines[1].ACIKLAMA = QString(99, u'a') + "𝓐b";
    EXPECT_EQ(WriteVoucher(voucher), (VoucherKey{march, "000000000000001"}));
    EXPECT_EQ(Lines(), "1|100-01-001|1|250; 2|600-01-001|2|250");
    EXPECT_EQ(Sql("SELECT length(ACIKLAMA), BELGE_TIPI, KAYITYAPANKUL FROM TAVFISEKR WHERE SIRA = 1"),
              "100|Fatura|ADMIN");
    EXPECT_EQ(Sql("SELECT length(ACIKLAMA), right(ACIKLAMA, 2) FROM TAVFISEKR WHERE SIRA = 2"), "100|a𝓐");
    // With both amounts zero no line is left, so the writer stores nothing and returns no key
    // instead of refusing.
    EXPECT_FALSE(WriteVoucher(Sale(0, 0)));

    // Waits for the later work before reading the counter again. Otherwise the statements that one
    // voucher leaves behind would be counted with the next one.
    const auto statements = [&](const Voucher& written) {
        const qint64 before = StatementCount();
        WriteVoucher(written);
        WaitForLaterWork();
        return StatementCount() - before;
    };
    // A voucher of thousands of lines also has the server count them, once, after the commit, as the session's
    // later work.
    const auto sale = [](int lines) {
        // Balanced for any number of lines: the debits are 1 plus one for each added line.
        // sale(2000) has 2001 on either side, in 2002 lines.
        Voucher voucher = Sale(1, lines + 1);
        for (int line = 0; line < lines; ++line)
            voucher.Add("120-01-001", 1);
        return voucher;
    };
    // Large is compared with large and small with small, because only the large vouchers carry the
    // extra statement of the count.
    EXPECT_EQ(statements(sale(2000)), statements(sale(4000)));
    EXPECT_EQ(statements(sale(1)), statements(sale(500)));
    // The writer does not wait for the count: while a vacuum holds the lines' table, the count waits for it, and the
    // voucher is written all the same.
    database.AsSession().Execute("BEGIN; LOCK TABLE TBLTAVFIS IN SHARE UPDATE EXCLUSIVE MODE");
    // This lock mode lets inserts through but conflicts with itself, so the voucher is stored
    // while the count has to wait. The check that follows means something only until the COMMIT
    // below.
    WriteVoucher(sale(2000));
    EXPECT_FALSE(LaterWorkDone());
    database.AsSession().Execute("COMMIT");
    WaitForLaterWork();

    // A run that writes several such vouchers in one unit has them counted once, after that unit; one rolled back
    // has nothing counted.
    const auto run = [&](int vouchers, int lines, bool commit) {
        const qint64 before = StatementCount();
        Transaction transaction;
        for (int voucher = 0; voucher < vouchers; ++voucher)
            WriteVoucher(sale(lines));
        if (commit)
            transaction.Commit();
        else
            transaction.Rollback();
        WaitForLaterWork();
        return StatementCount() - before;
    };
    // The two runs differ only in the size of the voucher, so subtracting cancels the statements
    // of writing and leaves those of the count. Three large vouchers must leave the same remainder
    // as one, and a run rolled back must leave none.
    const qint64 count = run(1, 2000, true) - run(1, 500, true);
    EXPECT_GT(count, 0);
    EXPECT_EQ(run(3, 2000, true) - run(3, 500, true), count);
    EXPECT_EQ(run(3, 2000, false), run(3, 500, false));
}

TEST_F(Vouchers, ARefusedOneLeavesNothing)
{
    // Gives the refusal's text, or an empty text when the voucher was written, as the append
    // further down relies on.
    const auto refusal = [](const Voucher& voucher, const WriteOptions& options = {}) {
        return Refusal([&] { WriteVoucher(voucher, options); });
    };
    Voucher voucher = Sale(10, 10);
    voucher.lines[1].HES_KOD = "600-09-009";
    EXPECT_EQ(refusal(voucher), Message(14907).Format("600-09-009").Text());
    // This shorter code gets a different refusal from the unknown account above: the message
    // speaks of "muavin", the level of account that lines are posted to.
    voucher.lines[1].HES_KOD = "600-01";
    EXPECT_TRUE(refusal(voucher).contains("muavin"));
    EXPECT_EQ(refusal(Sale(10, 9.99_d)), Message(14908).Format("0,01").Text());
    EXPECT_EQ(refusal(Sale(10, 10, QDate())), Message(14909).Text());
    // Round does not accept every difference: 1.00 is beyond the ceiling, so the voucher is
    // refused and the amount is named.
    EXPECT_TRUE(refusal(Sale(10, 9), {.imbalance = Imbalance::Round}).contains("1,00"));
    CloseELedger({2025, 3});
    // Closing March 2025 also closes the months before it, so a voucher of December ("Aralık")
    // 2024 is refused as well.
    EXPECT_TRUE(refusal(Sale(10, 10, {2024, 12, 31})).contains("Aralık"));
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLTAVMAS"), "0");

    // Dated in April because March is closed by now. The number drawn by the first write is put
    // back into the voucher, so writing it again meets an existing one. With append the same two
    // lines are added as 3 and 4.
    voucher = Sale(10, 10, {2025, 4, 1});
    voucher.number = WriteVoucher(voucher)->number;
    EXPECT_TRUE(refusal(voucher).contains("zaten var"));
    EXPECT_EQ(refusal(voucher, {.append = true}), "");
    EXPECT_EQ(Sql("SELECT SIRA FROM TAVFIS ORDER BY 1"), "1; 2; 3; 4");
}

TEST_F(Vouchers, NumbersFollowTheirSchemeAndSkipOtherBranches)
{
    // A number has 15 digits. With a prefix, five digits hold it and ten count: 00007 and
    // 0000000001. Based on the day, month and day follow the prefix and six digits count: 00012,
    // 0305 and 000001.
    EXPECT_EQ(GetNextMasFisNo(march, march5, {.prefix = 7, .prefixed = true}), "000070000000001");
    EXPECT_EQ(GetNextMasFisNo(march, march5, {.prefix = 12, .dayBased = true}), "000120305000001");
    Sql(R"(INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, SUBE_KODU) VALUES
           (2025, 3, '000000000000001', 0), (2025, 3, '000000000000002', 1), (2025, 3, '000000000000003', 1),
           (2025, 3, '000120305000009', 12), (2025, 3, '000120306999999', 12))");
    // Branch 0 itself has only number 1, but 2 and 3 are taken by branch 1, so the next number is
    // 4.
    EXPECT_EQ(GetNextMasFisNo(march, march5, {.ownVouchersOnly = true}), "000000000000004");
    // Each day counts by itself: 5 March goes from 9 to 10, whatever 6 March has reached. The six
    // digits of 6 March are used up at 999999, so the next call is refused instead of running over
    // into another day's numbers.
    EXPECT_EQ(GetNextMasFisNo(march, march5, {.prefix = 12, .dayBased = true}), "000120305000010");
    EXPECT_EQ(Refusal([] { GetNextMasFisNo(march, march5.addDays(1), {.prefix = 12, .dayBased = true}); }),
              Message(14732).Format(2025, "03").Text());
    // Lists every year that the two dates touch, including 2024, which lies wholly between them.
    EXPECT_EQ(YilKoduKosulu({}, {2023, 11, 15}, {2025, 2, 20}), " YIL_KODU IN (2023,2024,2025)");
    // A month is padded to two digits, so " 7" becomes "07". "13" and "x" are no months, and both
    // become "03" here.
    EXPECT_EQ(AyKoduDuzelt(" 7") + AyKoduDuzelt("13") + AyKoduDuzelt("x"), "070303");
}

TEST_F(Vouchers, StationsNeverDrawTheSameNumber)
{
    std::vector<std::unique_ptr<TCoreThread>> stations;
    for (int station = 0; station < 4; ++station)
        stations.push_back(std::make_unique<TCoreThread>([] {
            for (int voucher = 0; voucher < 10; ++voucher)
                WriteVoucher(Sale(1, 1));
        }));
    // All stations are started before the first is joined. Joining within this loop would run them
    // one after another, and they would not compete for numbers.
    for (auto& station : stations)
        station->start();
    for (auto& station : stations)
        station->Join();
    // Four stations write ten vouchers each. A count of 40 with 40 as the highest number shows
    // that none was lost and no number was skipped.
    EXPECT_EQ(Sql("SELECT COUNT(*), MAX(MAS_FISNO) FROM TAVMAS"), "40|000000000000040");
}

TEST_F(Vouchers, ADifferenceUpToTheCeilingGetsOneRoundingLine)
{
    VoucherKey key = Unbalanced(100, 99.99_d);
    EXPECT_EQ(FisBakiyeKontrol(key), yrFarkVar);
    // Without apply the call only works out the line it would write, here the third, and the
    // voucher keeps its difference.
    EXPECT_EQ(FisYuvarlamaFarkiIsle(key, {.apply = false}).SIRA, 3);
    EXPECT_EQ(FisBakiyeKontrol(key), yrFarkVar);
    // The second run renews the rounding line that the first one wrote, so there is still a single
    // line of 0.01.
    for (int run = 0; run < 2; ++run)
        EXPECT_EQ(FisYuvarlamaFarkiIsle(key, {.renew = true}).Durum, yrYuvarlandi);
    EXPECT_EQ(Lines(), "1|100-01-001|1|100; 2|600-01-001|2|99.99; 3|679-01-001|2|0.01");
    EXPECT_EQ(FisBakiyeKontrol(key), yrYuvarlamaYok);
    EXPECT_EQ(FisYuvarlamaFarkiIsle(key, {.apply = false}).FARK, 0.01_d);

    // The account depends on the side that falls short: a missing debit goes to 689-01-001, a
    // missing credit to 679-01-001. The difference of 0.05 is still rounded, while 0.06 on the
    // next line is over the ceiling and leaves the voucher with its two lines.
    EXPECT_EQ(FisYuvarlamaFarkiIsle(Unbalanced(99.95_d, 100)).HESKOD, "689-01-001");
    EXPECT_EQ(FisYuvarlamaFarkiIsle(Unbalanced(100, 99.94_d)).Durum, yrFarkVar);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVFIS"), "2");

    key = Unbalanced(100, 99.99_d);
    // 32767 is the largest 16-bit line number, so there is no room for a rounding line after it
    // and the call is refused. Once the ceiling is 0.005, the difference of 0.01 is only reported.
    Sql("UPDATE TAVFIS SET SIRA = 32767 WHERE SIRA = 2");
    EXPECT_TRUE(Message(1865).OccursIn(Refusal([&] { FisYuvarlamaFarkiIsle(key); })));
    Sql("UPDATE TAVAPRM SET MAXYUVTUT = 0.005");
    EXPECT_EQ(FisYuvarlamaFarkiIsle(key).Durum, yrFarkVar);
}

TEST_F(Vouchers, TwoStationsRoundingOneVoucherAtOnceCloseItsDifferenceOnce)
{
    // YUVYONTEM 0 closes the difference with a line of its own, and 1 raises an existing line,
    // here from 99.99 to 100.
    for (const bool raise : {false, true}) {
        Sql(QString("UPDATE TAVAPRM SET YUVYONTEM = %1").arg(raise ? 1 : 0));
        const VoucherKey key = Unbalanced(100, 99.99_d);
        const auto round = [key] { FisYuvarlamaFarkiIsle(key, {.renew = true}); };
        Transaction first;
        round();
        // The second station must wait for the first one's open transaction and then go by the
        // amounts as committed. Going by those from before the wait, it could close the same 0.01
        // again.
        OtherStation second(database, round);
        EXPECT_TRUE(second.Waited());
        first.Commit();
        EXPECT_EQ(second.Finish(), "");
        EXPECT_EQ(Lines(), raise ? "1|100-01-001|1|100; 2|600-01-001|2|100"
                                 : "1|100-01-001|1|100; 2|600-01-001|2|99.99; 3|679-01-001|2|0.01");
    }
}

TEST_F(Vouchers, ARunOverUnprintedVouchersLeavesOneThatAnotherStationsBookPrintedMeanwhile)
{
    const VoucherKey key = Unbalanced(100, 99.99_d);
    Transaction book;
    // Plays the station that prints the book: it holds the month's vouchers while it gives them a
    // journal number.
    HoldVouchersOfPeriod(march);
    Execute("UPDATE TBLTAVMAS SET RES_YEVM_NO = 7");
    // The run begins before the number is committed, so it has to look at whether the voucher is
    // printed after its wait. It then passes over the voucher without a refusal, and the
    // difference stays.
    OtherStation run(database, [key] { FisYuvarlamaFarkiIsle(key, {.renew = true, .printedToo = false}); });
    EXPECT_TRUE(run.Waited());
    book.Commit();
    EXPECT_EQ(run.Finish(), "");
    EXPECT_EQ(Lines(), "1|100-01-001|1|100; 2|600-01-001|2|99.99");
}

TEST_F(Vouchers, OrRaisesTheLineThatAMaskFinds)
{
    Sql("UPDATE TAVAPRM SET YUVYONTEM = 1, YUVHESMASKE1 = '391', YUVHESMASKE3 = '39%'");
    // Debit 120 stands against 100 and 19.98, so 0.02 is missing. The mask picks the 391 line,
    // which becomes 20, and no line is added.
    Voucher voucher = Sale(120, 100);
    voucher.Add("391-01-001", -19.98_d);
    WriteVoucher(voucher, {.imbalance = Imbalance::Round});
    EXPECT_EQ(Lines(), "1|100-01-001|1|120; 2|600-01-001|2|100; 3|391-01-001|2|20");
    EXPECT_EQ(FisYuvarlamaFarkiIsle(Unbalanced(99.99_d, 100)).SIRA, 1);
    // The zero credit is not stored, so the side that falls short has no line to raise, and the
    // call is refused.
    const VoucherKey oneSided = Unbalanced(0.01_d, 0);
    EXPECT_TRUE(Message(1869).OccursIn(Refusal([&] { FisYuvarlamaFarkiIsle(oneSided); })));
}

TEST_F(Vouchers, AnELedgerClosesItsMonthAndAllBefore)
{
    CloseELedger({2024, 3});
    EXPECT_FALSE(EDefterDonemAcikMi({2023, 12, 31}));
    EXPECT_FALSE(EDefterDonemAcikMi({2024, 3, 31}));
    EXPECT_TRUE(EDefterDonemAcikMi({2024, 4, 1}));
    // Both calls ask about the same day in a closed month, and only the second argument differs: 5
    // passes, while 4 is refused and tells message -6231.
    EXPECT_TRUE(EDefterTarihKontrol(12, 5, true, {2024, 1, 1}));
    EXPECT_FALSE(EDefterTarihKontrol(12, 4, true, {2024, 1, 1}));
    EXPECT_TRUE(messages.Told(-6231));
    // The text is overwritten only when the month is closed. For an open month the caller's
    // earlier text stays.
    QString refusal = "önceki";
    EXPECT_TRUE(EDefterDonemKontrolMesaj(refusal, {2024, 4, 1}));
    EXPECT_EQ(refusal, "önceki");
    EXPECT_FALSE(EDefterDonemKontrolMesaj(refusal, {2024, 2, 29}));
    EXPECT_EQ(refusal, Message(-6311).Text());

    Session().SubeliTavelmor = true;
    // A branch's e-ledger closes the month here too while SUBELERDAHIL is NULL, and no longer does
    // when it is 0. Empty and 0 are therefore not the same.
    Sql("UPDATE kovrel.TBLEDEFTER SET SUBE_KODU = 1, SUBELERDAHIL = NULL");
    EXPECT_FALSE(EDefterDonemAcikMi({2024, 1, 1}));
    Sql("UPDATE kovrel.TBLEDEFTER SET SUBELERDAHIL = 0");
    EXPECT_TRUE(EDefterDonemAcikMi({2024, 1, 1}));

    // The e-ledger is the head office's again and would close the month, but 'H' in
    // EDEFTERBELGEKONTROL turns the control off.
    Sql("UPDATE kovrel.TBLEDEFTER SET SUBE_KODU = 0; UPDATE TBLBFORMMAS SET EDEFTERBELGEKONTROL = 'H'");
    EXPECT_TRUE(EDefterDonemAcikMi({2024, 1, 1}));
}

/// A head office that writes a branch's voucher, or a line of a branch, is bound by the e-ledger that the branch
/// produced of its own; its own vouchers are not.
TEST_F(Vouchers, ABranchsOwnELedgerClosesItsLinesToTheHeadOffice)
{
    CloseBranchELedger(3, march);
    Voucher branchs = Sale(10, 10);
    branchs.branch = 3;
    EXPECT_EQ(Refusal([&] { WriteVoucher(branchs); }), ClosedPeriodText(march5).Text());
    Voucher headOffices = Sale(10, 10);
    // One line that names branch 3 is enough to have the head office's whole voucher refused. With
    // branch 0 on that line, the same voucher is written.
    headOffices.lines[1].SubeGirilecek = true;
    headOffices.lines[1].SubeKodu = 3;
    EXPECT_EQ(Refusal([&] { WriteVoucher(headOffices); }), ClosedPeriodText(march5).Text());
    EXPECT_EQ(Lines(), "");
    headOffices.lines[1].SubeKodu = 0;
    EXPECT_TRUE(WriteVoucher(headOffices));
}

/// A voucher that waits for its month's numbers while the month's e-ledger is produced is refused once it has them,
/// instead of going into the produced month.
TEST_F(Vouchers, AMonthProducedWhileAVoucherWaitsForItsNumbersRefusesIt)
{
    // January's e-ledger leaves March open, so the writer gets as far as the numbers and waits
    // there. An open month found before the wait is not enough: it must look again once it has the
    // numbers.
    CloseELedger({2025, 1});
    Transaction numbers;
    LockVoucherNumbers(march);
    OtherStation writer(database, [] { WriteVoucher(Sale(100, 100)); });
    EXPECT_TRUE(writer.Waited());
    Sql(QString("INSERT INTO kovrel.TBLEDEFTER (SIRKET, ISLETME_KODU, SUBE_KODU, YIL_KODU, AY_KODU) "
                "VALUES ('%1', 1, 0, 2025, 3)")
            .arg(testCompany));
    numbers.Rollback();
    EXPECT_EQ(writer.Finish(), ClosedPeriodText(march5).Text());
    EXPECT_EQ(Lines(), "");
}

/// The server stops just after it has answered the read of the e-ledgers that refuses the voucher: the writer tells
/// that the connection was lost, the refusal's words in the details, where it told only the refusal and the loss went
/// unsaid. Nothing is stored, and on a new connection the voucher is refused as before.
TEST_F(Vouchers, TellALostServerThatTheirELedgerRefusalLeftBehind)
{
    CloseELedger(march);
    // The session has to run through the relay before the voucher is written, because only a
    // connection that passes through it can be cut in mid-work.
    SilentRelay relay(database.Settings());
    LoginThrough(relay.Settings());
    // The e-ledger's preparation holds its table, and the server stops once it has answered the writer's read.
    ServerLostAfterTheHeldAnswer lost(database, relay, "LOCK TABLE kovrel.TBLEDEFTER IN ACCESS EXCLUSIVE MODE");
    const ToldOfLoss told = WhatIsTold([&] { WriteVoucher(Sale(100, 100)); });
    // Stops the test here if the writer never waited on the lock, since the loss would then not
    // have struck at the read this is about.
    ASSERT_TRUE(lost.Waited());
    EXPECT_TRUE(TellsTheLoss(told, ClosedPeriodText(march5).Text()));
    EXPECT_EQ(Lines(), "");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLTAVMAS"), "0");

    EXPECT_EQ(Refusal([&] { WriteVoucher(Sale(100, 100)); }), ClosedPeriodText(march5).Text());
}

TEST_F(Vouchers, ImportedLinesFollowTheCompanyCurrencyRules)
{
    // The account for differences is set on 153, and a line on 153-01-001 below it finds it there.
    Configure(R"(UPDATE TBLMUPLAN SET CALIS_BAG = 'F' WHERE HESAP_KODU = '690-01-001';
                 UPDATE TBLMUPLAN SET ENF_FARK_HESKOD = '690-01-001' WHERE HESAP_KODU = '153';
                 INSERT INTO TBLSTOKHESDEG (HESAPKODU) VALUES ('621-01-001');
                 INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO) VALUES (2025, 3, '1'))");
    const struct {
        const char *method, *account, *key;
        Decimal companyAmount;
        const char* lines;
    } cases[] = {
        {"H", "153-01-001", "", 120, "153-01-001|1|100|120; 690-01-001|1|20|0"},
        {"H", "153-01-001", "", 80, "153-01-001|1|100|80; 690-01-001|2|20|0"},
        {"H", "153-01-001", "202X", 120, "153-01-001|1|100|120"},
        {"E", "621-01-001", "", 120, "621-01-001|1|100|0"},
        {"E", "770-01-001", "", 120, "770-01-001|1|100|120; 770-01-001|1|20|0"},
    };
    // The line's amount is 100. Under "H" a company amount of 120 adds a debit of 20 on the
    // difference account, and 80 adds a credit of 20; the line with key "202X" gets none. Under
    // "E" the account listed in TBLSTOKHESDEG has its company amount set to 0, and the other one
    // takes the difference on itself.
    for (const auto& c : cases) {
        Configure(QString("DELETE FROM TBLTAVFIS; UPDATE TBLTAVAPRM SET YEDEK8 = '%1'").arg(c.method));
        Session().DovizliTavelmorVar = u'E';
        TavFis_rec line{2025, 3, "1", 1, c.account, march5};
        line.TUTAR = 100;
        line.FIRMADOVTUT = c.companyAmount;
        line.ENTEGREFKEY = c.key;
        EXPECT_TRUE(TavFisSatirKaydet(line));
        EXPECT_EQ(Sql("SELECT HES_KOD, BA, trim_scale(TUTAR), trim_scale(FIRMADOVTUT) FROM TAVFIS ORDER BY SIRA"),
                  c.lines);
        EXPECT_EQ(Sql("SELECT COUNT(*) FROM TAVFISEK"), QString::number(line.SIRA));
    }
}

TEST_F(Vouchers, ProceduresInsertSingleRowsAndTheDocumentIsUpdatedInPlace)
{
    TKSPCall("KSP_TAVMASINSERT").Run({"7", "Dağıtım", "", 0, "M", "", "", "", 3, 0, 2025});
    for (const int line : {1, 2})
        TKSPCall("KSP_TAVFISINSERT").Run({"7", line, "770-01-001", march5, line, "a", 12.5_d, 0, "", "", 0,  0,
                                          0,   0,    "",           march5, "",   "",  "",     3, "", 0,  "H"});
    TKSPCall("KSP_TAVFISEKINSERT").Run({0, 3, "7", 1, 9, 2025});
    for (const int line : {1, 2})
        TavfisekKaydet({.BELGE_TIPI = " Fatura ", .TARIH = {1900, 1, 1}, .AYSIRA = 5, .TAVSIRA = line, .TAVFISNO = "7"},
                       march);
    EXPECT_EQ(Sql("SELECT YIL_KODU, BA, AYSIRA, BELGE_TIPI, BELGE_TARIHI FROM TAVFISEKR ORDER BY SIRA"),
              "2025|1|9|Fatura|; 2025|2|0|Fatura|");

    // The new row of a third line is refused by the database: the caller hears of it under the same words.
    Sql("ALTER TABLE TBLTAVFISEK ADD CONSTRAINT IKI_SATIR CHECK (TAVSIRA < 3)");
    const QString refusal = Refusal([] { TavfisekKaydet({.TAVSIRA = 3, .TAVFISNO = "7"}, march); });
    EXPECT_TRUE(refusal.startsWith("Tavfisek tablosunu güncelleme işleminde hata\n")) << refusal.toStdString();
    // The database's own words follow the fixed first line. PostgreSQL folds an unquoted
    // constraint name to lower case, hence the comparison that ignores case.
    EXPECT_TRUE(refusal.contains("iki_satir", Qt::CaseInsensitive)) << refusal.toStdString();
}

} // namespace
} // namespace tavelmor
