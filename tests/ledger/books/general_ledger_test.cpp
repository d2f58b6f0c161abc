#include "core/db/sql.h"
#include "ledger/books/general_ledger.h"
#include "reporting/result/report_writer.h"
#include "support/ledger_fixture.h"
#include "support/other_station.h"
#include "support/workbook_text.h"

namespace tavelmor {
namespace {

class GeneralLedgerTest : public LedgerTest {};

// Another station moves a February voucher into March while the book of March is printed: the book reads the books
// as they stood when it began, where it counted the voucher both in what the cash account brought forward and among
// March's lines, and ended on twice its amount.
TEST_F(GeneralLedgerTest, AVoucherMovedMeanwhileIsCountedOnce)
{
    BookAFebruaryVoucher();
    Transaction other;
    MoveTheFebruaryVoucherIntoMarch();
    ReportWriter report;
    OtherStation book(database, [&] {
        WriteGeneralLedger(
            {.accounts = {"100", "100"}, .first = {2025, 3, 1}, .last = {2025, 3, 31}, .movedOnly = false}, report);
    });
    EXPECT_TRUE(book.Waited());
    other.Commit();
    EXPECT_EQ(book.Finish(), "");
    const QStringList rows = WrittenRowTexts(report.Book.Sheet(1));
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_TRUE(rows.contains("100|Kasa|100,00|0,00")) << rows.join("; ").toStdString();
    EXPECT_FALSE(rows.join("; ").contains("05.03.2025")) << rows.join("; ").toStdString();
    EXPECT_EQ(rows.last(), "Bakiye|100,00");
}

} // namespace
} // namespace tavelmor
