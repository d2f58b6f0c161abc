#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/rights.h"
#include "ledger/posting/e_ledger_lock.h"
#include "ledger/valuation/adjustment_cancel.h"
#include "ledger/valuation/adjustment_vouchers.h"
#include "ledger/vouchers/voucher_guards.h"
#include "ledger/vouchers/voucher_tags.h"
#include "support/ledger_fixture.h"

#include <QJsonObject>

namespace tavelmor {
namespace {

const QDate march31(2025, 3, 31);
const QString key = "122025030300000ENFLASYONDUZELTME";

class AdjustmentVouchersTest : public LedgerTest {
protected:
    AdjustmentVouchers Run(const AdjustmentKind& kind = adjustment::ExchangeDifference)
    {
        return AdjustmentVouchers(kind, {.date = march31, .key = key});
    }

    /// A pair in the local column: the account against the cash.
    static void AddPair(AdjustmentVouchers& run, const QString& account, Decimal amount)
    {
        run.AddEntry({run.Line(account, AmountColumn::Local, amount, "ENFLASYONA GÖRE DÜZELTME"),
                      run.Line("100-01-001", AmountColumn::Local, -amount, "ENF. DÜZELTME")});
    }

    QString Headers() { return Sql("SELECT MAS_FISNO, MASACIK1, YEDEK6 FROM TBLTAVMAS ORDER BY MAS_FISNO"); }
};

TEST_F(AdjustmentVouchersTest, SplitsAtTheLastLineAVoucherMayHaveWithoutParting)
{
    AdjustmentVouchers run = Run();
    run.StartVoucher("TÜM HESAPLAR ÇEVRİM FARKI");
    // One line short of two full vouchers: the pair that would not fit whole opens the second voucher.
    for (int pair = 0; pair < AdjustmentVouchers::kMaxLines / 2 + 1; ++pair)
        AddPair(run, "120-01-001", 1);
    const std::vector<VoucherKey> written = RunAdjustment(run, [] {});
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(Headers(), "000000000000001|TÜM HESAPLAR ÇEVRİM FARKI|X; 000000000000002|TÜM HESAPLAR ÇEVRİM FARKI|X");
    EXPECT_EQ(Sql("SELECT FISNO, COUNT(*), SUM(CASE BA WHEN '1' THEN TUTAR ELSE -TUTAR END), MIN(ENTEGREFKEY), "
                  "MIN(TARIH), MIN(EVRAKTARIHI), MIN(KAYITYAPANKUL) FROM TBLTAVFIS GROUP BY FISNO ORDER BY FISNO"),
              "000000000000001|32766|0|" + key + "|2025-03-31|2025-03-31|ADMIN; 000000000000002|2|0|" + key +
                  "|2025-03-31|2025-03-31|ADMIN");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLTAVFISEK"), "32768");
}

TEST_F(AdjustmentVouchersTest, ARerunReplacesOnlyWhatTheEarlierRunWrote)
{
    AdjustmentVouchers first = Run();
    AddPair(first, "120-01-001", 10);
    RunAdjustment(first, [] {});
    // A voucher of the same month that a person entered, with a line that carries the key.
    Sql(R"(INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP) VALUES (2025, 3, '000000000000002', 'M');
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, ENTEGREFKEY) VALUES
             (2025, 3, '000000000000002', 1, '120-01-001', '2025-03-05', '1', 7, ')" +
        key + R"('), (2025, 3, '000000000000002', 2, '100-01-001', '2025-03-05', '2', 7, NULL))");

    AdjustmentVouchers second = Run();
    AddPair(second, "120-01-001", 25);
    RunAdjustment(second, [] {});
    EXPECT_EQ(Headers(), "000000000000002||; 000000000000003|DÖVİZ ÇEVRİM FARKI|X");
    EXPECT_EQ(Sql("SELECT FISNO, SIRA, trim_scale(TUTAR) FROM TBLTAVFIS ORDER BY FISNO, SIRA"),
              "000000000000002|1|7; 000000000000002|2|7; 000000000000003|1|25; 000000000000003|2|25");

    // A run that fails leaves the earlier one as it was, and writes nothing.
    AdjustmentVouchers failing = Run();
    EXPECT_TRUE(Refusal([&] {
                    RunAdjustment(failing, [&] {
                        AddPair(failing, "120-01-001", 40);
                        RaiseWarning("Endeks bulunamadı.");
                    });
                }).contains("Endeks"));
    EXPECT_EQ(Headers(), "000000000000002||; 000000000000003|DÖVİZ ÇEVRİM FARKI|X");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLTAVFIS"), "4");
}

TEST_F(AdjustmentVouchersTest, ARerunRemovesTheEarlierVouchersInStatementsThatDoNotGrowWithThem)
{
    // The statements of a rerun that replaces an earlier run of so many vouchers with one voucher.
    const auto rerun = [&](int vouchers) {
        Sql("DELETE FROM TBLTAVMAS");
        AdjustmentVouchers first = Run();
        for (int voucher = 0; voucher < vouchers; ++voucher) {
            first.StartVoucher("TÜM HESAPLAR ÇEVRİM FARKI");
            AddPair(first, "120-01-001", 10);
        }
        RunAdjustment(first, [] {});
        AdjustmentVouchers second = Run();
        AddPair(second, "120-01-001", 25);
        const qint64 before = StatementCount();
        RunAdjustment(second, [] {});
        const qint64 statements = StatementCount() - before;
        EXPECT_EQ(Sql("SELECT COUNT(*), MIN(MASACIK1) FROM TBLTAVMAS"), "1|DÖVİZ ÇEVRİM FARKI");
        EXPECT_EQ(Sql("SELECT COUNT(*), SUM(TUTAR) FROM TBLTAVFIS"), "2|50");
        return statements;
    };
    // The first run reads the settings that the others find read.
    rerun(1);
    EXPECT_EQ(rerun(1), rerun(5));

    // Where deleted vouchers are kept, each voucher whose header went is logged once.
    Configure("UPDATE TBLSILINENKAYITLARPARAM SET GERI_ALINABILSIN = 'E'");
    rerun(3);
    EXPECT_EQ(Sql("SELECT KEY1, KEY2, KEY3 FROM SILINENKAYITLAR ORDER BY KEY2"),
              "3|000000000000001|2025; 3|000000000000002|2025; 3|000000000000003|2025");
}

TEST_F(AdjustmentVouchersTest, NeverWritesAVoucherThatDoesNotBalance)
{
    AdjustmentVouchers run = Run();
    EXPECT_TRUE(Refusal([&] {
                    run.AddEntry({run.Line("120-01-001", AmountColumn::CompanyCurrency, 10),
                                  run.Line("100-01-001", AmountColumn::CompanyCurrency, -9.99_d)});
                }).contains("0,01"));
    // Amounts that round to the same cent balance; a line that rounds to nothing is left out.
    run.AddEntry({run.Line("120-01-001", AmountColumn::CompanyCurrency, 10.004_d),
                  run.Line("100-01-001", AmountColumn::CompanyCurrency, -10),
                  run.Line("600-01-001", AmountColumn::CompanyCurrency, 0.001_d)});
    // A correction balances another voucher, and so may leave this one out of balance, by its own amount only.
    run.AddCorrection(run.Line("600-01-001", AmountColumn::CompanyCurrency, -3));
    RunAdjustment(run, [] {});
    EXPECT_EQ(Sql("SELECT HES_KOD, BA, trim_scale(TUTAR), FIRMADOVTIP, trim_scale(FIRMADOVTUT) FROM TBLTAVFIS "
                  "ORDER BY SIRA"),
              "120-01-001|1|0|0|10; 100-01-001|2|0|0|10; 600-01-001|2|0|0|3");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLTAVMAS"), "1");
}

TEST_F(AdjustmentVouchersTest, MergesLinesOfOneAccountAndSide)
{
    AdjustmentVouchers run = Run();
    for (const auto& [account, amount] : {std::pair{"120-01-001", 5_d}, {"153-01-001", 7_d}, {"191-01-001", -2_d}})
        run.AddEntry({run.Line(account, AmountColumn::CompanyCurrency, amount),
                      run.Line(amount > 0 ? "679-01-001" : "689-01-001", AmountColumn::CompanyCurrency, -amount)},
                     true);
    EXPECT_EQ(run.LineCount(), 5);
    RunAdjustment(run, [] {});
    EXPECT_EQ(Sql("SELECT HES_KOD, BA, trim_scale(FIRMADOVTUT) FROM TBLTAVFIS ORDER BY SIRA"),
              "120-01-001|1|5; 679-01-001|2|12; 153-01-001|1|7; 191-01-001|2|2; 689-01-001|1|2");
}

TEST_F(AdjustmentVouchersTest, RefusesAMonthThatTheELedgerHasClosed)
{
    AdjustmentVouchers first = Run();
    AddPair(first, "120-01-001", 10);
    RunAdjustment(first, [] {});
    CloseELedger({2025, 3});
    AdjustmentVouchers second = Run();
    AddPair(second, "120-01-001", 20);
    EXPECT_FALSE(Refusal([&] { RunAdjustment(second, [] {}); }).isEmpty());
    EXPECT_EQ(Sql("SELECT trim_scale(SUM(TUTAR)) FROM TBLTAVFIS"), "20");
}

/// A rerun that waits for the month's numbers while the month's e-ledger is produced is refused once it holds them, and
/// leaves the earlier run's vouchers, also where it has nothing new to write.
TEST_F(AdjustmentVouchersTest, ARerunRefusesAMonthProducedWhileItWaitedForItsNumbers)
{
    AdjustmentVouchers first = Run();
    AddPair(first, "120-01-001", 10);
    RunAdjustment(first, [] {});
    AdjustmentVouchers second = Run();
    const QString refusal = ProduceWhileWaiting({2025, 3}, [&] { RunAdjustment(second, [] {}); });
    EXPECT_TRUE(refusal.contains("Mart")) << refusal.toStdString();
    EXPECT_EQ(Sql("SELECT trim_scale(SUM(TUTAR)) FROM TBLTAVFIS"), "20");
}

/// The cancel of a month's adjustment vouchers that waits for the month's numbers while the month's e-ledger is
/// produced is refused once it holds them, and the vouchers stay.
TEST_F(AdjustmentVouchersTest, ACancelRefusesAMonthProducedWhileItWaitedForItsNumbers)
{
    AdjustmentVouchers run = Run();
    AddPair(run, "120-01-001", 10);
    RunAdjustment(run, [] {});
    Sql(QString("UPDATE TBLTAVMAS SET %1 = 'X'").arg(spare::tavmas::Defter));
    const QString refusal = ProduceWhileWaiting({2025, 3}, [] { DuzeltmeFisleriniIptalEt({2025, 3}); });
    EXPECT_TRUE(refusal.contains("Mart")) << refusal.toStdString();
    EXPECT_EQ(Sql("SELECT COUNT(*), trim_scale(SUM(TUTAR)) FROM TBLTAVFIS"), "2|20");
}

/// Where branches keep their own books, a branch's own e-ledger binds the head office's rerun and cancel to the
/// branch's lines of the earlier run: both are refused in a month that the branch produced, and its lines stay; the
/// head office's own lines are not so bound.
TEST_F(AdjustmentVouchersTest, ABranchsOwnELedgerKeepsItsLinesFromAHeadOfficesRerunAndCancel)
{
    AdjustmentVouchers first = Run();
    AddPair(first, "120-01-001", 10);
    RunAdjustment(first, [] {});
    CloseBranchELedger(3, {2025, 3});
    Sql("UPDATE TBLTAVFIS SET SUBE_KODU = 3 WHERE HES_KOD = '120-01-001'");
    AdjustmentVouchers second = Run();
    AddPair(second, "120-01-001", 20);
    EXPECT_EQ(Refusal([&] { RunAdjustment(second, [] {}); }), ClosedPeriodText(march31).Text());
    EXPECT_EQ(Refusal([] { DuzeltmeFisleriniIptalEt({2025, 3}); }), ClosedPeriodText(march31).Text());
    EXPECT_EQ(Sql("SELECT SUBE_KODU, trim_scale(TUTAR) FROM TBLTAVFIS ORDER BY SUBE_KODU"), "0|10; 3|10");

    Sql("UPDATE TBLTAVFIS SET SUBE_KODU = 0");
    AdjustmentVouchers third = Run();
    AddPair(third, "120-01-001", 20);
    EXPECT_EQ(Refusal([&] { RunAdjustment(third, [] {}); }), "");
    EXPECT_EQ(Sql("SELECT trim_scale(SUM(TUTAR)) FROM TBLTAVFIS"), "40");
    EXPECT_EQ(DuzeltmeFisleriniIptalEt({2025, 3}).vouchers, 1);
}

// The earlier run's vouchers go only where the user may work: a rerun at the month's end by a user whose lock begins
// later leaves the one dated before as it was, and writes nothing.
TEST_F(AdjustmentVouchersTest, ARerunRemovesNoVoucherDatedOutsideTheUsersDateLock)
{
    AdjustmentVouchers first(adjustment::ExchangeDifference, {.date = QDate(2025, 3, 10), .key = key});
    AddPair(first, "120-01-001", 10);
    RunAdjustment(first, [] {});
    const UserKey user = AddUser("AYSE");
    Books().Grant(user, adjustment::ExchangeDifference.program, rightAll);
    Books().SetDateLock(user, {QDate(2025, 3, 25), QDate(2025, 3, 31)}, adjustment::ExchangeDifference.program);
    LoginAs("AYSE");
    AdjustmentVouchers second = Run();
    AddPair(second, "120-01-001", 20);
    EXPECT_TRUE(Refusal([&] { RunAdjustment(second, [] {}); }).contains("10.03.2025"));
    EXPECT_EQ(Sql("SELECT MIN(TARIH), trim_scale(SUM(TUTAR)) FROM TBLTAVFIS"), "2025-03-10|20");
}

// Nor one that somebody locked, administrator or not.
TEST_F(AdjustmentVouchersTest, ARerunRemovesNoLockedVoucher)
{
    AdjustmentVouchers first = Run();
    AddPair(first, "120-01-001", 10);
    RunAdjustment(first, [] {});
    Sql(R"(INSERT INTO TBLLOCKEDDATAMAS (MODUL_NO, PROGRAM_NO, KEYDATA) VALUES (12, 4, '2025#$$#3#$$#000000000000001'))");
    AdjustmentVouchers second = Run();
    AddPair(second, "120-01-001", 20);
    EXPECT_TRUE(Refusal([&] { RunAdjustment(second, [] {}); }).startsWith("000000000000001 numaralı fiş: "));
    EXPECT_EQ(Sql("SELECT trim_scale(SUM(TUTAR)) FROM TBLTAVFIS"), "20");

    // Nor one that another station locked while the rerun waited for the month's numbers.
    Sql("DELETE FROM TBLLOCKEDDATAMAS");
    QString refusal;
    EXPECT_TRUE(WorkWhileHereWaiting(
        {2025, 3}, [&] { refusal = Refusal([&] { RunAdjustment(second, [] {}); }); },
        [] {
            Execute("INSERT INTO TBLLOCKEDDATAMAS (MODUL_NO, PROGRAM_NO, KEYDATA) "
                    "VALUES (12, 4, '2025#$$#3#$$#000000000000001')");
        }));
    EXPECT_TRUE(refusal.startsWith("000000000000001 numaralı fiş: ")) << refusal.toStdString();
    EXPECT_EQ(Sql("SELECT trim_scale(SUM(TUTAR)) FROM TBLTAVFIS"), "20");
}

// A lock against changes only lets the rerun replace the voucher, and goes with it, that of the IFRS window too: left
// behind, it would lock the voucher that takes the number.
TEST_F(AdjustmentVouchersTest, ARerunTakesTheLocksOfTheVouchersThatItRemoves)
{
    AdjustmentVouchers first = Run();
    AddPair(first, "120-01-001", 10);
    RunAdjustment(first, [] {});
    Sql(R"(INSERT INTO TBLLOCKEDDATAMAS (MODUL_NO, PROGRAM_NO, KEYDATA, KILITLENECEK_ISLEM) VALUES
             (12, 4, '2025#$$#3#$$#000000000000001', 1), (12, 275, '2025#$$#3#$$#000000000000001', 1))");
    AdjustmentVouchers second = Run();
    AddPair(second, "120-01-001", 20);
    RunAdjustment(second, [] {});
    EXPECT_EQ(Sql("SELECT trim_scale(SUM(TUTAR)) FROM TBLTAVFIS"), "40");
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM TBLLOCKEDDATAMAS"), "0");
}

// The tags of the vouchers that a rerun or a cancel removes go with them, those of the IFRS window too: left behind,
// they would show on the voucher that takes the number, as the rerun's own voucher does.
TEST_F(AdjustmentVouchersTest, ARerunAndACancelTakeTheTagsOfTheVouchersThatTheyRemove)
{
    const VoucherKey voucher{{2025, 3}, "000000000000001"};
    AdjustmentVouchers first = Run();
    AddPair(first, "120-01-001", 10);
    RunAdjustment(first, [] {});
    GiveVoucherTags(
        voucher, {QJsonObject{{"TAG", "kur farkı"}}, QJsonObject{{"TAG", "ufrs"}, {"PROGRAMID", kIfrsVoucherProgram}}});
    AdjustmentVouchers second = Run();
    AddPair(second, "120-01-001", 20);
    RunAdjustment(second, [] {});
    EXPECT_EQ(Sql("SELECT MAS_FISNO FROM TBLTAVMAS"), voucher.number);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM HASHTAG"), "0");

    GiveVoucherTags(voucher, {QJsonObject{{"TAG", "kur farkı"}}});
    EXPECT_EQ(DuzeltmeFisleriniIptalEt({2025, 3}).vouchers, 1);
    EXPECT_EQ(Sql("SELECT COUNT(*) FROM HASHTAG"), "0");
}

TEST_F(AdjustmentVouchersTest, Books502On503WhereTheSideDoesNotSuitTheSource)
{
    Sql(R"(INSERT INTO TBLMUPLAN (HESAP_KODU, AGM, CALIS_TIP, HS_GRKOD, HS_ADI) VALUES
             ('502', 'A', 'A', '50', 'Sermaye Düzeltmesi'), ('502-01', 'G', 'A', '50', 'Sermaye Düzeltmesi'),
             ('502-01-001', 'M', 'A', '50', 'Sermaye Düzeltmesi'))");
    const AdjustmentVouchers inflation = Run(adjustment::InflationAdjustment);
    // 500-01-001 works on the credit side, 120-01-001 on the debit side.
    EXPECT_EQ(inflation.AccountFor("502-01-001", Side::Credit, "500-01-001"), "502-01-001");
    EXPECT_EQ(inflation.AccountFor("502-01-001", Side::Debit, "500-01-001"), "503-01-001");
    EXPECT_EQ(inflation.AccountFor("502-01-001", Side::Credit, "120-01-001"), "503-01-001");
    EXPECT_EQ(inflation.AccountFor("502-01-001", Side::Debit, "999-99-999"), "502-01-001");
    EXPECT_EQ(inflation.AccountFor("600-01-001", Side::Debit, "500-01-001"), "600-01-001");
    EXPECT_EQ(Run().AccountFor("502-01-001", Side::Debit, "500-01-001"), "502-01-001");
    SetSpecialParameter("TAVELMOR", "ENF_502_FARKHESAP_DEGISMESIN", "1");
    EXPECT_EQ(Run(adjustment::InflationAdjustment).AccountFor("502-01-001", Side::Debit, "500-01-001"), "502-01-001");
}

TEST(ProportionalShares, AddUpToTheAmountWithTheRemainderOnTheLastShare)
{
    const auto shares = [](Decimal amount, std::vector<Decimal> weights) {
        QStringList texts;
        for (const Decimal share : ProportionalShares(amount, weights, 2))
            texts << share.ToString(2);
        return texts.join(' ');
    };
    EXPECT_EQ(shares(100, {1, 1, 1}), "33.33 33.33 33.34");
    EXPECT_EQ(shares(-100, {1, 1, 1}), "-33.33 -33.33 -33.34");
    EXPECT_EQ(shares(10, {12, 30, 3}), "2.67 6.67 0.66");
    EXPECT_EQ(shares(10, {5, -5}), "");
    EXPECT_EQ(shares(10, {}), "");
    EXPECT_EQ(shares(0.05_d, {1, 1, 1, 1}), "0.01 0.01 0.01 0.02");
}

TEST(InflationTransferPasses, FollowTheLetterInAnyCase)
{
    using enum AmountColumn;
    const std::vector<std::pair<QChar, std::vector<AmountColumn>>> cases{
        {u'I', {CompanyCurrency}},
        {u'i', {CompanyCurrency}},
        {u'E', {Local}},
        {u'n', {Local}},
        {u'B', {CompanyCurrency, Local}},
        {u'T', {}},
        {u' ', {}},
    };
    for (const auto& [letter, passes] : cases)
        EXPECT_EQ(InflationTransferPasses(letter), passes) << QString(letter).toStdString();
}

} // namespace
} // namespace tavelmor
