/*
 * Sets up books with a small chart of accounts and gives the tests their ways to fill, close,
 * renumber, print and read them. Most helpers write by plain SQL, so a test can reach a state
 * without going through the program's own rules. The concurrent ones hold a month's voucher
 * numbers on one side while the other side runs a step that needs them, and report whether it
 * really waited. Readers return the books as one ordered string, fit for comparing before and
 * after.
 */
#include "support/ledger_fixture.h"

#include "core/db/sql.h"
#include "core/session/core_thread.h"
#include "core/session/session.h"
#include "ledger/books/journal_book.h"
#include "ledger/books/journal_numbering.h"
#include "ledger/eledger/e_ledger_preparation.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/renumbering/date_renumbering.h"
#include "platform/errors.h"
#include "platform/turkish_text.h"
#include "support/other_station.h"

#include <QDeadlineTimer>
#include <QThread>

#include <atomic>

namespace tavelmor {

void LedgerTest::SetUp()
{
    CompanyTest::SetUp();
    QStringList statements;
    // Only lines that begin with "sql " count, and each must hold its whole statement, since the
    // file is cut at line ends. The four characters of the prefix are dropped.
    for (const QString& step : ReadTextFile("tests/support/fixtures/small_chart.scn").split(u'\n'))
        if (step.startsWith("sql "))
            statements << step.mid(4);
    Configure(statements.join(u';'));
}

void LedgerTest::CloseELedger(Period period)
{
    Configure(QString(R"(INSERT INTO TBLBFORMMAS (ISLETME_KODU, SUBE_KODU) VALUES (1, 0) ON CONFLICT DO NOTHING;
                         UPDATE TBLBFORMMAS SET EDEFTERBELGEKONTROL = 'E';
                         INSERT INTO kovrel.TBLEDEFTER (SIRKET, ISLETME_KODU, SUBE_KODU, YIL_KODU, AY_KODU)
                         VALUES ('%1', 1, 0, %2, %3))")
                  .arg(testCompany)
                  .arg(period.year)
                  .arg(period.month));
}

void LedgerTest::CloseBranchELedger(int branch, Period period)
{
    // Closes the period for branch 0 first and then turns the record into the branch's own. The
    // UPDATE has no condition, so e-ledger records from earlier calls move to this branch as well.
    CloseELedger(period);
    Sql(QString(R"(INSERT INTO TBLSUBELER (SUBE_KODU, ISLETME_KODU, UNVAN) VALUES (%1, 1, 'Şube %1')
                   ON CONFLICT DO NOTHING;
                   UPDATE kovrel.TBLEDEFTER SET SUBE_KODU = %1, SUBELERDAHIL = 0)")
            .arg(branch));
    Session().SubeliTavelmor = true;
}

QString LedgerTest::ProduceWhileWaiting(Period period, std::function<void()> step)
{
    // Closes the December before, so for March 2025 that is December 2024. It is done before the
    // numbers are locked.
    CloseELedger({period.year - 1, 12});
    Transaction numbers;
    LockVoucherNumbers(period);
    // Started only once the numbers are locked, so that the step runs into the lock. The e-ledger
    // is recorded after the wait has been seen, and the rollback then lets the step go on.
    OtherStation station(database, std::move(step));
    EXPECT_TRUE(station.Waited()) << "the step did not wait for the month's numbers";
    RecordELedger(period);
    numbers.Rollback();
    return station.Finish();
}

bool LedgerTest::ProduceWhileHereWaiting(Period period, const std::function<void()>& step, int branch)
{
    return WorkWhileHereWaiting(period, step, [&] { RecordELedger(period, branch); });
}

bool LedgerTest::WorkWhileHereWaiting(Period period, const std::function<void()>& step,
                                      const std::function<void()>& work)
{
    // Both flags are atomic because the other thread sets them while this one reads.
    std::atomic<bool> holding = false;
    std::atomic<bool> waited = false;
    TCoreThread other([&] {
        Transaction transaction;
        LockVoucherNumbers(period);
        holding = true;
        // The work starts only after someone is seen waiting for a lock, and the commit after it
        // lets that waiter continue.
        waited = WaitForLockWaiters(database);
        work();
        transaction.Commit();
    });
    other.start();
    // Polls every 5 ms for at most 10 seconds, so a thread that fails before it takes the lock
    // cannot hang the test.
    for (const QDeadlineTimer deadline(10'000); !holding && !deadline.hasExpired();)
        QThread::msleep(5);
    EXPECT_TRUE(holding) << "the other station did not take the month's numbers";
    // Without the lock the step would meet no wait and prove nothing, so it is skipped.
    if (holding)
        step();
    // The thread uses this function's locals by reference, so it must have ended before the
    // return; only then is the result of the wait final.
    EXPECT_NO_THROW(other.Join());
    return waited;
}

void LedgerTest::RecordELedger(Period period, int branch)
{
    Sql(QString("INSERT INTO kovrel.TBLEDEFTER (SIRKET, ISLETME_KODU, SUBE_KODU, YIL_KODU, AY_KODU, SUBELERDAHIL) "
                "VALUES ('%1', 1, %2, %3, %4, %5)")
            .arg(testCompany)
            .arg(branch)
            .arg(period.year)
            .arg(period.month)
            .arg(branch == 0 ? 1 : 0));
}

void LedgerTest::BookAFebruaryVoucher()
{
    Sql(R"(INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO) VALUES (2025, 2, '000000000000001');
           INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR) VALUES
             (2025, 2, '000000000000001', 1, '100-01-001', '2025-02-20', '1', 100),
             (2025, 2, '000000000000001', 2, '600-01-001', '2025-02-20', '2', 100))");
}

void LedgerTest::MoveTheFebruaryVoucherIntoMarch()
{
    // This lock shuts out even plain readers of the voucher headers until the transaction ends, so
    // the caller needs one open. Taking it first means nobody sees the voucher gone from February
    // and not yet in March.
    Execute("LOCK TABLE TBLTAVMAS IN ACCESS EXCLUSIVE MODE");
    Execute(R"(DELETE FROM TBLTAVMAS WHERE AY_KODU = 2;
               INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO) VALUES (2025, 3, '000000000000001');
               INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR) VALUES
                 (2025, 3, '000000000000001', 1, '100-01-001', '2025-03-05', '1', 100),
                 (2025, 3, '000000000000001', 2, '600-01-001', '2025-03-05', '2', 100))");
}

QString LedgerTest::CashAndSalesBooks()
{
    // Three parts parted by slashes: the vouchers' last digits, each voucher's amounts in line
    // order, and the two accounts' balances. After BookAFebruaryVoucher the first is 1 and the
    // amounts are 100 100. Every part is ordered, so equal books give equal strings.
    return Sql("SELECT string_agg(RIGHT(MAS_FISNO, 1), ' ' ORDER BY MAS_FISNO) FROM TBLTAVMAS") + " / " +
           Sql(R"(SELECT RIGHT(FISNO, 1), string_agg(trim_scale(TUTAR)::text, ' ' ORDER BY SIRA) FROM TBLTAVFIS
                  GROUP BY FISNO ORDER BY 1)") +
           " / " + Sql(R"(SELECT trim_scale(SUM(BOAY_TUT3)), trim_scale(SUM(ALAY_TUT3)) FROM BAKIYEPARCA
                  WHERE HESAP_KODU IN ('100-01-001', '600-01-001') GROUP BY HESAP_KODU ORDER BY HESAP_KODU)");
}

std::unique_ptr<OtherStation> LedgerTest::RenumberMarchMeanwhile(std::function<void()> step)
{
    std::unique_ptr<OtherStation> other;
    TTarihBaziFisNoParamData parameters{.month = 3, .year = 2025, .firstNumber = "000000000000001"};
    TXTavTarihBaziNumaralandirma renumbering(parameters);
    renumbering.showCompletion = false;
    renumbering.OnProgress = [&](const TXTavTarihBaziProcessInfo* info) {
        // Acts at the first report that has a total but nothing done yet, when the vouchers are
        // counted and none is renumbered. The check on other keeps a repeated report from starting
        // a second station.
        if (info && info->total > 0 && info->done == 0 && !other)
            other = std::make_unique<OtherStation>(database, step);
    };
    renumbering.Process();
    // Null when no such report came, as when there was nothing to renumber; otherwise the caller
    // finishes the station.
    return other;
}

QString LedgerTest::JournalNumbers()
{
    // The join leaves out vouchers without lines, and the date shown is the latest among a
    // voucher's lines.
    return Sql(R"(SELECT M.MAS_FISNO, M.RES_YEVM_NO, MAX(F.TARIH) FROM TAVMAS M
                  JOIN TAVFIS F ON (F.YIL_KODU, F.AY_KODU, F.FISNO) = (M.YIL_KODU, M.AY_KODU, M.MAS_FISNO)
                  GROUP BY 1, 2 ORDER BY 1)");
}

void LedgerTest::PrintMarchOfficially(ReportWriter& report)
{
    PrintOfficially(3, report);
}

void LedgerTest::PrintOfficially(int month, ReportWriter& report, int year)
{
    const QDate first(year, month, 1);
    WriteJournalBook({.extent = {.year = year,
                                 .month = month,
                                 .first = first,
                                 .last = first.addMonths(1).addDays(-1),
                                 .vouchers = WholeVoucherRange(true)},
                      .official = true},
                     report);
}

void LedgerTest::PrepareELedger(int month)
{
    PrepareELedgerDays(month, 1, QDate(2025, month, 1).daysInMonth());
}

void LedgerTest::PrepareELedgerDays(int month, int firstDay, int lastDay, bool allBranches)
{
    // The year is fixed at 2025, and both days must exist in the month.
    TEDefterManager preparation;
    preparation.EDefterParamData = {.Ay = month,
                                    .Yil = 2025,
                                    .SubelerDahil = allBranches,
                                    .BasTarih = QDate(2025, month, firstDay),
                                    .BitTarih = QDate(2025, month, lastDay)};
    preparation.ProcessHazirlik();
}

void LedgerTest::ExpectToldOnce(const Caption& told)
{
    EXPECT_EQ(messages.unclaimed.size(), 1);
    // The size check above does not stop the test, so an empty list has to be left here before a
    // notice is taken.
    if (messages.unclaimed.isEmpty())
        return;
    // Taken out of the list, so that later checks for unclaimed notices do not meet it again.
    const Notice notice = messages.unclaimed.takeFirst();
    EXPECT_TRUE(notice.Holds(told.Source()));
    EXPECT_EQ(notice.text.toStdString(), told.Text().toStdString());
}

void LedgerTest::BookEntries(const std::vector<std::pair<int, QString>>& vouchers)
{
    // Each voucher gets two lines of 100 dated the 10th, a day that every month has; make_date
    // spares padding the month.
    for (const auto& [month, number] : vouchers)
        Sql(QString(R"(INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP) VALUES (2025, %1, '%2', 'M');
                       INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR)
                       VALUES (2025, %1, '%2', 1, '100-01-001', make_date(2025, %1, 10), '1', 100),
                              (2025, %1, '%2', 2, '600-01-001', make_date(2025, %1, 10), '2', 100))")
                .arg(month)
                .arg(number));
}

} // namespace tavelmor
