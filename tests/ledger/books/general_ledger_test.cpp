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

class GeneralLedgerTest : public LedgerTest {
protected:
    void BookATwelveAccountMarch();
};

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

// March of twelve accounts, 28 lines in twelve vouchers, and February's capital of 5.000 in cash brought forward. An
// account's block is its two heading rows, its titles, its lines, the month's total, its total and its balance: 100
// and 102 have four lines, 120, 153, 391 and 600 three, 320 and 621 two, and 191, 500, 632 and 770 one.
void GeneralLedgerTest::BookATwelveAccountMarch()
{
    Sql(R"(INSERT INTO TBLTAVMAS (YIL_KODU, AY_KODU, MAS_FISNO, FISTIP)
                   SELECT 2025, A, '0000000000000' || LPAD(F::text, 2, '0'), 'M'
                   FROM (VALUES (2, 1), (3, 1), (3, 2), (3, 3), (3, 4), (3, 5), (3, 6), (3, 7), (3, 8), (3, 9),
                                (3, 10), (3, 11), (3, 12)) V(A, F);
                   INSERT INTO TBLTAVFIS (YIL_KODU, AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR)
                   SELECT 2025, EXTRACT(MONTH FROM T::date)::int, '0000000000000' || LPAD(F::text, 2, '0'), S,
                          H || '-01-001', T::date, B, A
                   FROM (VALUES ('2025-02-10', 1, 1, '100', '1', 5000), ('2025-02-10', 1, 2, '500', '2', 5000),
                     ('2025-03-03', 1, 1, '100', '1', 10000), ('2025-03-03', 1, 2, '500', '2', 10000),
                     ('2025-03-05', 2, 1, '102', '1', 6000), ('2025-03-05', 2, 2, '100', '2', 6000),
                     ('2025-03-07', 3, 1, '153', '1', 3000), ('2025-03-07', 3, 2, '191', '1', 600),
                     ('2025-03-07', 3, 3, '320', '2', 3600),
                     ('2025-03-10', 4, 1, '120', '1', 2400), ('2025-03-10', 4, 2, '600', '2', 2000),
                     ('2025-03-10', 4, 3, '391', '2', 400),
                     ('2025-03-10', 5, 1, '621', '1', 1500), ('2025-03-10', 5, 2, '153', '2', 1500),
                     ('2025-03-14', 6, 1, '770', '1', 500), ('2025-03-14', 6, 2, '102', '2', 500),
                     ('2025-03-17', 7, 1, '102', '1', 2400), ('2025-03-17', 7, 2, '120', '2', 2400),
                     ('2025-03-20', 8, 1, '320', '1', 3600), ('2025-03-20', 8, 2, '102', '2', 3600),
                     ('2025-03-24', 9, 1, '100', '1', 1200), ('2025-03-24', 9, 2, '600', '2', 1000),
                     ('2025-03-24', 9, 3, '391', '2', 200),
                     ('2025-03-26', 10, 1, '632', '1', 150), ('2025-03-26', 10, 2, '100', '2', 150),
                     ('2025-03-28', 11, 1, '120', '1', 600), ('2025-03-28', 11, 2, '600', '2', 500),
                     ('2025-03-28', 11, 3, '391', '2', 100),
                     ('2025-03-31', 12, 1, '621', '1', 400), ('2025-03-31', 12, 2, '153', '2', 400)) V(T, F, S, H, B, A))");
}

// The book counts its lines from page to page as the printer's page holds them: a page ends after every length - 3
// lines counted, the first page counts one line before its first row, a page that an account begins counts from its
// heading, and the titles that a page break repeats are not counted. So on pages of 10 the first page holds 3 lines
// under its heading and every page that the book runs on to 7 under its titles; a block begins a page only where each
// account is asked to, and otherwise runs on where the page before ends, even between its heading rows. No page holds
// the titles alone: none follows the last balance, and none stands before an account that begins a page.
TEST_F(GeneralLedgerTest, PagesHoldTheLinesThatTheyCount)
{
    BookATwelveAccountMarch();
    const struct {
        int length;
        bool pagePerAccount;
        int rows;
        std::set<int> breaks;
    } cases[] = {
        {10, true, 108, {7, 12, 19, 23, 30, 33, 40, 43, 50, 57, 59, 66, 69, 76, 83, 86, 93, 95, 102}},
        {10, false, 114, {7, 15, 23, 31, 39, 47, 55, 63, 71, 79, 87, 95, 103, 111}},
        {12, true, 102, {9, 12, 21, 23, 32, 41, 48, 56, 65, 72, 81, 89, 96}},
        {12, false, 111, {9, 19, 29, 39, 49, 59, 69, 79, 89, 99, 109}},
        {20, true, 100, {11, 21, 30, 39, 46, 54, 63, 70, 79, 87, 94}},
        {20, false, 105, {17, 35, 53, 71, 89}},
        {66, true, 100, {11, 21, 30, 39, 46, 54, 63, 70, 79, 87, 94}},
        {66, false, 101, {63}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << (c.pagePerAccount ? " a page for each account" : " running on"));
        ReportWriter report;
        report.Layout.Perfore = c.length;
        WriteGeneralLedger({.accounts = {"100", "770"},
                            .first = {2025, 3, 1},
                            .last = {2025, 3, 31},
                            .pagePerAccount = c.pagePerAccount},
                           report);
        const Worksheet& sheet = report.Book.Sheet(1);
        EXPECT_EQ(sheet.LastRow(), c.rows);
        EXPECT_EQ(sheet.RowPageBreaks(), c.breaks);
        EXPECT_EQ(sheet.TextRC(sheet.LastRow(), 6), "Bakiye");
        for (int row = 2; row <= sheet.LastRow(); ++row) {
            const bool heading = sheet.TextRC(row, 1) == "Hesap Kodu";
            const bool titles = sheet.TextRC(row, 1) == "Tarih";
            if (c.breaks.contains(row))
                EXPECT_TRUE(c.pagePerAccount ? heading || titles : titles) << row;
            else if (heading)
                EXPECT_FALSE(c.pagePerAccount) << row;
        }
    }
}

} // namespace
} // namespace tavelmor
