#include "core/db/sql.h"
#include "ledger/books/general_ledger.h"
#include "platform/turkish_text.h"
#include "reporting/result/report_writer.h"
#include "support/ledger_fixture.h"
#include "support/other_station.h"
#include "support/workbook_text.h"
#include "ui/workbook/printout.h"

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

// Each account of the book begins a page, on paper and in a saved workbook, which is left unscaled so that a
// spreadsheet program keeps the breaks, where a spreadsheet program fitted the book to the page and dropped them.
TEST_F(GeneralLedgerTest, ASavedBookKeepsAPageForEachAccount)
{
    BookEntries({{3, "000000000000001"}});
    ReportWriter report;
    WriteGeneralLedger({.accounts = {"100", "600"}, .first = {2025, 3, 1}, .last = {2025, 3, 31}}, report);
    report.Finish();

    const Worksheet& sheet = report.Book.Sheet(1);
    int second = 0;
    for (int row = 1; row <= sheet.LastRow() && second == 0; ++row)
        second = row > 1 && sheet.TextRC(row, 1) == "Hesap Kodu" ? row : 0;
    ASSERT_GT(second, 1);
    EXPECT_EQ(sheet.RowPageBreaks(), std::set{second});
    EXPECT_FALSE(report.Book.Page.PrintScaleFitToPage);
    const Printout paper(report.Book);
    ASSERT_EQ(paper.PageCount(), 2);
    EXPECT_EQ(paper.PageAt(2).cells.Row1, second);
    EXPECT_EQ(paper.PageAt(2).cells.Col2, sheet.LastCol());
    EXPECT_EQ(SavedPaging(report.Book), QString("breaks before %1; unscaled").arg(second));
}

} // namespace
} // namespace tavelmor
