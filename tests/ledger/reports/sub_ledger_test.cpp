#include "core/db/sql.h"
#include "ledger/reports/sub_ledger.h"
#include "platform/turkish_text.h"
#include "reporting/result/report_writer.h"
#include "support/form_link_text.h"
#include "support/ledger_fixture.h"
#include "support/other_station.h"
#include "support/workbook_text.h"
#include "ui/links/form_link.h"
#include "ui/workbook/containers.h"
#include "ui/workbook/printout.h"
#include "ui/workbook/workbook_file.h"

#include <QRegularExpression>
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

    /// March's voucher 1 booked, and the sub-ledger of `options` written over it into `report` and finished.
    void WriteOverMarchsVoucher(const SubLedgerOptions& options, ReportWriter& report)
    {
        BookEntries({{3, "000000000000001"}});
        WriteSubLedger(options, report);
        report.Finish();
    }
};

// A slip that tells a returned cheque opens as a general slip whatever its kind, and a quick payment as a cash entry
// on its date; the other documents as the voucher window opens them.
TEST_F(SubLedgerTest, LinesLeadToTheirDocuments)
{
    const std::pair<PostedLine, QString> cases[] = {
        {{"11000000FT00001234S9", "B9", "ÇEK İADESİ"}, Described(GetKovLink(ActGenelDekont, {"FT", "B9"}))},
        {{"11000000SM00001234S9", "B9", "SENET İADESİ"}, Described(GetKovLink(ActGenelDekont, {"SM", "B9"}))},
        {{"11000000FT00001234S9", "B9"}, Described(GetKovLink(ActGenelGiderCariHesapFatura, {"FT", "1234"}))},
        {{"0617K1  000012345678", "B9", "", {2025, 3, 5}},
         Described(GetKovLink(ActKasaKayit, {"05.03.2025", "1", "K", "12345678"}))},
        {{"0615K1", "B9"}, Described(GetKovLink(ActHizliTahsilat, {"B9"}))},
        {{"", "B9"}, Described(GetKovLink(ActMsenDevir, {"B9"}))},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(Described(SubLedgerDocumentLink(line)), expected) << line.ENTEGREFKEY.toStdString();
}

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
    SubLedgerOptions options = March("100", "600");
    options.pagePerAccount = true;
    ReportWriter report;
    WriteOverMarchsVoucher(options, report);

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
    EXPECT_EQ(SavedPaging(report.Book), QString("breaks before %1; unscaled").arg(second));
}

// Saved as a workbook, the sub-ledger reads as its result: a date as a date, an amount with its two decimals, a balance
// below zero as a negative number, its totals bold, a framed total with its frame, and each column as wide.
TEST_F(SubLedgerTest, ASavedSubLedgerReadsAsTheResult)
{
    SubLedgerOptions options = March("600", "600");
    options.runningBalance = true;
    ReportWriter report;
    WriteOverMarchsVoucher(options, report);
    const Worksheet& sheet = report.Book.Sheet(1);
    report.Box({sheet.LastRow(), 5, sheet.LastRow(), 6});
    const QTemporaryDir folder;
    WriteWorkbook(report.Book, folder.filePath("muavin.xlsx"));
    PackageParts saved = ReadPackage(ReadFileBytes(folder.filePath("muavin.xlsx")));
    const QString styles = saved["xl/styles.xml"];
    const QString cells = saved["xl/worksheets/sheet1.xml"];

    const auto nth = [&](const QString& list, int index) {
        const QString within = styles.section("<" + list, 1).section("</" + list + ">", 0, 0);
        return within.split(QRegularExpression("<(xf|font|border)[ >]")).value(index + 1);
    };
    const auto number = [](const QString& xml, const QString& attribute) {
        return QRegularExpression(attribute + R"re(="([^"]*)")re").match(xml).captured(1);
    };
    // The cell's value, number format, type and frame, as a spreadsheet program reads them.
    const auto look = [&](const QString& cell) {
        const QString element =
            QRegularExpression(QString(R"(<c r="%1" s="\d+"[^>]*>.*?</c>)").arg(cell)).match(cells).captured(0);
        const QString xf = nth("cellXfs", number(element, "s").toInt());
        const QString format = number(styles.section(QString(R"(numFmtId="%1")").arg(number(xf, "numFmtId")), 1, 1,
                                                     QString::SectionIncludeLeadingSep),
                                      "formatCode");
        const QString border = nth("borders", number(xf, "borderId").toInt());
        return QStringList{element.section("<v>", 1).section("</v>", 0, 0), format,
                           nth("fonts", number(xf, "fontId").toInt()).contains("<b/>") ? "kalın" : "düz",
                           QString::number(border.count("medium"))}
            .join('|');
    };
    for (const auto& [cell, expected] : {std::pair("A4", "45726|dd.mm.yyyy|düz|0"),
                                         {"G4", "-100|#,##0.00|düz|0"},
                                         {"F5", "100|#,##0.00|kalın|0"},
                                         {"E8", "0|#,##0.00|kalın|3"},
                                         {"F8", "100|#,##0.00|kalın|3"}})
        EXPECT_EQ(look(cell), expected) << cell;
    for (int col = 1; col <= sheet.LastCol(); ++col) {
        const QString width =
            number(cells.section(QString(R"(<col min="%1" max="%1")").arg(col), 1, 1).section("/>", 0, 0), "width");
        EXPECT_NEAR(width.toDouble(), sheet.ColWidth(col), 1) << col;
    }
}

} // namespace
} // namespace tavelmor
