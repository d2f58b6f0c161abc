#include "core/db/sql.h"
#include "ledger/reports/sub_ledger.h"
#include "reporting/result/report_writer.h"
#include "support/ledger_fixture.h"
#include "support/other_station.h"
#include "support/workbook_text.h"

namespace tavelmor {
namespace {

class SubLedgerTest : public LedgerTest {};

// Another station moves a February voucher into March while the sub-ledger of March is written: the report reads the
// books as they stood when it began, where it counted the voucher both in what the cash account brought forward and
// among March's lines, and ended on twice its amount.
TEST_F(SubLedgerTest, AVoucherMovedMeanwhileIsCountedOnce)
{
    BookAFebruaryVoucher();
    Transaction other;
    MoveTheFebruaryVoucherIntoMarch();
    SubLedgerOptions options;
    options.selection.from = {2025, 3, 1};
    options.selection.to = {2025, 3, 31};
    options.selection.accounts = {"100", "100"};
    options.withIdleAccounts = true;
    ReportWriter report;
    OtherStation subLedger(database, [&] { WriteSubLedger(options, report); });
    EXPECT_TRUE(subLedger.Waited());
    other.Commit();
    EXPECT_EQ(subLedger.Finish(), "");
    const QString rows = WrittenRowTexts(report.Book.Sheet(1)).join("; ");
    EXPECT_TRUE(rows.contains("100-01-001|Kasa|100,00|0,00")) << rows.toStdString();
    EXPECT_FALSE(rows.contains("05.03.2025")) << rows.toStdString();
    EXPECT_TRUE(rows.contains("Bakiye|100,00|0,00")) << rows.toStdString();
}

} // namespace
} // namespace tavelmor
