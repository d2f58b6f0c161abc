#pragma once

#include "ledger/posting/voucher.h"
#include "support/company_fixture.h"
#include "support/printers.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace tavelmor {

class OtherStation;
class ReportWriter;

/// A company with the chart of fixtures/small_chart.scn.
class LedgerTest : public CompanyTest {
protected:
    void SetUp() override;

    /// Switches the e-ledger's lock on, and records that month's e-ledger.
    void CloseELedger(Period period);
    /// The same where branches keep their own books, for `branch` alone, a branch of the head office's unit: the head
    /// office's own months stay open.
    void CloseBranchELedger(int branch, Period period);
    /// Holds `period`'s voucher numbers while `step` runs as another station, produces the month's e-ledger once the
    /// step waits for them, and lets them go: what the step raised, as `OtherStation::Finish` gives it, once it ended.
    /// The e-ledger's lock is on, with an earlier month produced. A step that did not wait fails the test.
    QString ProduceWhileWaiting(Period period, std::function<void()> step);
    /// The other way round, for a step that must run here, as a window's: another station holds `period`'s voucher
    /// numbers, `step` runs once it holds them, and the station produces the month's e-ledger once something waits for
    /// them and lets them go; whether something waited. The e-ledger's lock must be on. The e-ledger is that of
    /// `branch`, which a branch other than the head office produces for itself alone.
    bool ProduceWhileHereWaiting(Period period, const std::function<void()>& step, int branch = 0);
    /// The same where the station does `work` once something waits for the numbers, and then lets them go.
    bool WorkWhileHereWaiting(Period period, const std::function<void()>& step, const std::function<void()>& work);
    /// Records `period`'s e-ledger of `branch` as produced: the head office's, or a branch's for itself alone.
    void RecordELedger(Period period, int branch = 0);
    /// The vouchers' last digits, each voucher's amounts in line order, and the balances of 100-01-001 and 600-01-001,
    /// in one line: enough to see what a run between two stations did to a few vouchers of those accounts.
    QString CashAndSalesBooks();
    /// Renumbers March of 2025 by date, and once the run holds the month and has read it, takes `step` as another
    /// station: the station, whose step has ended or waits for the run.
    std::unique_ptr<OtherStation> RenumberMarchMeanwhile(std::function<void()> step);
    /// Prints March 2025's official journal book of every branch, which numbers its entries, into `report`.
    static void PrintMarchOfficially(ReportWriter& report);
    /// The same of another month, of 2025 unless `year` says otherwise.
    static void PrintOfficially(int month, ReportWriter& report, int year = 2025);
    /// Prepares the e-ledger of a month of 2025 over the branches, with no source chosen.
    static void PrepareELedger(int month);
    /// The same of the days of `month` from `firstDay` to `lastDay`, over the branches or of the session's alone.
    static void PrepareELedgerDays(int month, int firstDay, int lastDay, bool allBranches = true);
    /// Takes the one notice that nothing claimed, which must be `told` as it reads.
    void ExpectToldOnce(const Caption& told);
    /// Each voucher's number, journal number and last date, by number.
    QString JournalNumbers();
    /// Books a voucher of 100 from sales to cash on the 10th of each month of 2025 given, under the number given.
    void BookEntries(const std::vector<std::pair<int, QString>>& vouchers);
    /// Books a voucher of 100 from sales to cash on 20 February 2025.
    void BookAFebruaryVoucher();
    /// In the caller's open transaction, holds the vouchers' headers and moves that voucher to 5 March, as another
    /// station whose move a report of March meets while it is written: what the accounts bring forward is read without
    /// the headers, their lines with them.
    void MoveTheFebruaryVoucherIntoMarch();
};

} // namespace tavelmor
