#include "core/db/sql.h"
#include "ledger/reports/sub_ledger.h"
#include "platform/turkish_text.h"
#include "reporting/result/report_writer.h"
#include "support/ledger_fixture.h"
#include "support/other_station.h"
#include "support/workbook_text.h"
#include "ui/workbook/containers.h"
#include "ui/workbook/printout.h"
#include "ui/workbook/workbook_file.h"

#include <QTemporaryDir>

namespace tavelmor {
namespace {

class SubLedgerTest : public LedgerTest {
protected:
    /// The sub-ledger of March over the accounts from `first` to `last`.
    static SubLedgerOptions March(const QString& first, const QString& last)
    {
        SubLedgerOptions options;
        options.selection.from = {2025, 3, 1};
        options.selection.to = {2025, 3, 31};
        options.selection.accounts = {first, last};
        return options;
    }
};

// Another station moves a February voucher into March while the sub-ledger of March is written: the report reads the
// books as they stood when it began, where it counted the voucher both in what the cash account brought forward and
// among March's lines, and ended on twice its amount.
TEST_F(SubLedgerTest, AVoucherMovedMeanwhileIsCountedOnce)
{
    BookAFebruaryVoucher();
    Transaction other;
    MoveTheFebruaryVoucherIntoMarch();
    SubLedgerOptions options = March("100", "100");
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

// A page for each account: the second account's titles begin the second page, on paper and in a saved workbook, which
// is left unscaled so that a spreadsheet program keeps the break.
TEST_F(SubLedgerTest, APageForEachAccountBeginsAtItsTitles)
{
    BookEntries({{3, "000000000000001"}});
    SubLedgerOptions options = March("100", "600");
    options.pagePerAccount = true;
    ReportWriter report;
    WriteSubLedger(options, report);
    report.Finish();

    const Worksheet& sheet = report.Book.Sheet(1);
    int second = 0;
    for (int row = 1; row <= sheet.LastRow() && second == 0; ++row)
        second = sheet.TextRC(row, 1) == "600-01-001" ? row - 1 : 0;
    ASSERT_GT(second, 1);
    EXPECT_EQ(sheet.RowPageBreaks(), std::set{second});
    EXPECT_TRUE(sheet.TextRC(second - 1, 1).isEmpty() && sheet.TextRC(second - 2, 1).isEmpty());
    EXPECT_FALSE(report.Book.Page.PrintScaleFitToPage);
    EXPECT_EQ(report.Book.DefaultFontSize, 7);
    const Printout paper(report.Book);
    ASSERT_EQ(paper.PageCount(), 2);
    EXPECT_EQ(paper.PageAt(2).cells.Row1, second);

    const QTemporaryDir folder;
    WriteWorkbook(report.Book, folder.filePath("muavin.xlsx"));
    const QByteArray saved = ReadPackage(ReadFileBytes(folder.filePath("muavin.xlsx")))["xl/worksheets/sheet1.xml"];
    EXPECT_TRUE(
        saved.contains(QString(R"(<rowBreaks count="1" manualBreakCount="1"><brk id="%1")").arg(second - 1).toUtf8()))
        << saved.toStdString();
    EXPECT_FALSE(saved.contains("fitToPage"));
}

} // namespace
} // namespace tavelmor
