#include "platform/errors.h"
#include "support/printers.h"
#include "support/sum_chain.h"
#include "ui/workbook/formula.h"
#include "ui/workbook/printout.h"
#include "ui/workbook/sheet_metrics.h"
#include "ui/workbook/web_navigator.h"

#include <QElapsedTimer>

namespace tavelmor {
namespace {

TEST(Worksheet, ShowsEachKindOfValueAndLetsItBeRewritten)
{
    TRaporBook book;
    Worksheet& sheet = book.Sheet();
    sheet.ChangeColumnFormat(2, 2, [](TCellFormat& format) { format.NumberFormat = "#,##0.00"; });
    sheet.SetTextRC(1, 1, "Şğİı € 中");
    sheet.SetNumberRC(1, 2, -1234567.895_d);
    sheet.SetDateRC(1, 5, QDate(2025, 12, 31));
    sheet.SetNumberRC(2, 2, 0);
    sheet.SetTextRC(0, 9, "outside");

    EXPECT_EQ(sheet.FormattedTextRC(1, 1), "Şğİı € 中");
    EXPECT_EQ(sheet.FormattedTextRC(1, 2), "-1.234.567,90");
    EXPECT_EQ(sheet.FormattedTextRC(1, 5), "31.12.2025");
    EXPECT_EQ(sheet.FormattedTextRC(2, 2), "0,00");
    book.ShowZeroValues = false;
    EXPECT_EQ(sheet.FormattedTextRC(2, 2), "");
    EXPECT_EQ(sheet.UsedRange(), (CellRange{1, 1, 2, 5}));
    EXPECT_EQ(sheet.LastColOfRow(7), 1);

    sheet.SetTextRC(1, 2, "metin");
    EXPECT_EQ(sheet.TextRC(1, 2), "metin");
    EXPECT_EQ(sheet.NumberRC(1, 2), 0);
}

// A format code that the user gives a cell shows on the screen and on paper as the spreadsheet that opens the saved
// file shows it: a percentage in hundredths in whichever section its sign stands, what is escaped or bracketed as the
// spreadsheet reads it.
TEST(Worksheet, ShowsSpreadsheetFormatCodesAsASpreadsheetDoes)
{
    const struct {
        const char* number;
        const char* code;
        const char* shown;
    } cases[] = {
        {"0.1234", "0.00%", "12,34%"},
        {"0.1234", "0.00%;(0.00%)", "12,34%"},
        {"-0.1234", "0.00%;(0.00%)", "(12,34%)"},
        {"0.075", "%0.00", "%7,50"},
        {"0.5", "0.0\"%\"", "0,5%"},
        {"12.5", "#,##0.00\\%", "12,50%"},
        {"-1234.5", "#,##0.00;[Red]-#,##0.00", "-1.234,50"},
        {"1234.5", "#,##0.00_);(#,##0.00)", "1.234,50 "},
        {"-1234.5", "#,##0.00_);[Red](#,##0.00)", "(1.234,50)"},
        {"1234.5", "[$TL-41F] #,##0.00", "TL 1.234,50"},
        {"1234.5", "#,##0.00 \\\"x", "1.234,50 \"x"},
        {"0", "#,##0.00;-#,##0.00;\"-\"", "-"},
        {"-1234.5", "[Red]General", "-1234,5"},
        {"45721", "[$-F800]dddd, mmmm dd, yyyy", "Çarşamba, Mart 05, 2025"},
    };
    TRaporBook book;
    Worksheet& sheet = book.Sheet();
    for (const auto& each : cases) {
        sheet.SetNumberRC(1, 1, *Decimal::Parse(each.number));
        sheet.ChangeFormat(CellRange::Cell(1, 1), [&](TCellFormat& format) { format.NumberFormat = each.code; });
        EXPECT_EQ(sheet.FormattedTextRC(1, 1), each.shown) << each.code;
    }
}

TEST(Worksheet, FitsColumnsTogetherAsEachAlone)
{
    // Rows of different lengths, a long text and a merge across two columns, a hidden column, and fixed decimals
    // whose widest number is neither the first nor the last.
    const auto fill = [](Worksheet& sheet) {
        sheet.ChangeColumnFormat(3, 3, [](TCellFormat& format) { format.NumberFormat = "#,##0.00"; });
        for (int row = 1; row <= 40; ++row) {
            sheet.SetTextRC(row, 1, QString("Hesap %1").arg(row * row));
            if (row % 3 != 0)
                sheet.SetNumberRC(row, 3, row % 7 == 0 ? -98765.4_d : Decimal(row) * 1.5_d);
            if (row % 5 == 0)
                sheet.SetTextRC(row, 4, QString(row, QChar(u'Ş')));
        }
        sheet.SetTextRC(41, 2, "Birleşik hücrenin uzun metni");
        sheet.MergeCells({41, 2, 41, 3});
        sheet.SetTextRC(42, 5, "gizli");
        sheet.SetColHidden(5, true);
    };
    TRaporBook alone;
    fill(alone.Sheet());
    for (int col = 1; col <= 5; ++col)
        SetColWidthAuto(alone.Sheet(), {2, col, 45, col});
    TRaporBook together;
    fill(together.Sheet());
    SetColWidthAuto(together.Sheet(), 2, 45, {4, 1, 5, 3, 2});
    for (int col = 1; col <= 5; ++col)
        EXPECT_EQ(together.Sheet().ColWidth(col), alone.Sheet().ColWidth(col)) << col;
    EXPECT_GT(together.Sheet().ColWidth(4), together.Sheet().ColWidth(1));
    EXPECT_EQ(together.Sheet().ColWidth(5), 0);
}

TEST(Worksheet, WorksOutSumsAndRefusesMalformedFormulas)
{
    TRaporBook book;
    Worksheet& sheet = book.Sheet();
    sheet.SetNumberRC(1, 1, 0.1_d);
    sheet.SetNumberRC(2, 1, 0.2_d);
    sheet.SetFormulaRC(3, 1, "SUM(A1:A2)");
    sheet.SetFormulaRC(4, 1, "=SUM(A1:A4)");
    EXPECT_EQ(sheet.FormulaRC(3, 1), "=SUM(A1:A2)");
    EXPECT_EQ(sheet.NumberRC(3, 1), 0.3_d);
    EXPECT_EQ(sheet.NumberRC(4, 1), 0.6_d);

    for (const char* malformed : {"=", "SUM(A1:A2", "A1+", "1**2", "\"open"})
        EXPECT_THROW(sheet.SetFormulaRC(1, 1, malformed), Exception) << malformed;
    EXPECT_EQ(sheet.NumberRC(1, 1), 0.1_d);
}

TEST(Worksheet, WorksOutSumsOfSumsHoweverDeepAndEndsCircles)
{
    TRaporBook book;
    Worksheet& sheet = book.Sheet();
    // Each sum adds the one above it and the figure beside it: a chain far longer than the thread's stack held.
    constexpr int kRows = 300'000;
    WriteChainOfSumsFromOne(sheet, 1, kRows - 1);
    EXPECT_EQ(sheet.NumberRC(kRows, 1), Decimal(1 + 2 * (kRows - 2)));
    // Two sums of each other, and a third of both and a figure: the circle counts as 0 where it closes.
    sheet.SetFormulaRC(1, 4, "=SUM(D2:D2)");
    sheet.SetFormulaRC(2, 4, "=SUM(C2:D1)");
    sheet.SetNumberRC(2, 3, 5_d);
    sheet.SetFormulaRC(3, 4, "=SUM(C1:D2)");
    EXPECT_EQ(sheet.NumberRC(1, 4), 5_d);
    EXPECT_EQ(sheet.NumberRC(2, 4), 5_d);
    EXPECT_EQ(sheet.NumberRC(3, 4), 15_d);
    // Where sums are kept for a writer, a circle still closes where each cell's own working out meets it.
    const SumsKept kept;
    EXPECT_EQ(sheet.NumberRC(2, 4), 5_d);
    EXPECT_EQ(sheet.NumberRC(1, 4), 5_d);
    EXPECT_EQ(sheet.NumberRC(3, 4), 15_d);
    EXPECT_EQ(sheet.NumberRC(kRows, 1), Decimal(1 + 2 * (kRows - 2)));
}

// Fitting a column measures each cell as it shows: each sum of a long chain is worked out once, where a double click
// on the edge of a column of two hundred thousand sums, each of the one above, never finished.
TEST(Worksheet, AColumnOfALongChainOfSumsIsFittedInTimeThatGrowsWithIt)
{
    TRaporBook book;
    Worksheet& sheet = book.Sheet();
    constexpr int kRows = 200'000;
    WriteChainOfSumsFromOne(sheet, 1, kRows - 1);
    QElapsedTimer timer;
    timer.start();
    SetColWidthAuto(sheet, {1, 1, sheet.LastRow(), 1});
    EXPECT_LT(timer.elapsed(), 30'000);
}

TEST(Worksheet, MovesWhatBelongsToRowsAndColumnsWithThem)
{
    TRaporBook book;
    Worksheet& sheet = book.Sheet();
    sheet.SetTextRC(2, 1, "a");
    sheet.SetTextRC(2, 3, "c");
    sheet.SetLinkRC(2, 1, {7, {"2025", "", "15"}});
    sheet.SetColWidth(1, 30);
    sheet.MergeCells({2, 1, 2, 2});
    sheet.AddRowPageBreak(2);

    sheet.InsertRow(1, 2);
    sheet.KolonlariDegistir();

    EXPECT_EQ(sheet.TextRC(4, 1), "c");
    EXPECT_EQ(sheet.LinkRC(4, 3).keys, QStringList({"2025", "", "15"}));
    EXPECT_EQ(sheet.ColWidth(3), 30);
    EXPECT_EQ(sheet.MergeAt(4, 3), (CellRange{4, 2, 4, 3}));
    EXPECT_EQ(sheet.RowPageBreaks(), std::set{4});
}

TEST(Printout, FitsWideSheetsAndLosesNoRowBetweenPages)
{
    TRaporBook book;
    Worksheet& sheet = book.Sheet();
    for (int row = 1; row <= 300; ++row)
        sheet.SetNumberRC(row, 14, row);
    sheet.AddRowPageBreak(11);
    book.AddSheet();
    book.Page.PrintTitleRows = 1;

    const Printout fitted(book);
    EXPECT_EQ(fitted.PageAt(1).cells, (CellRange{1, 1, 10, 14}));
    EXPECT_LT(fitted.PageAt(1).scale, 1);
    for (int page = 2; page <= fitted.PageCount(); ++page)
        EXPECT_EQ(fitted.PageAt(page).cells.Row1, fitted.PageAt(page - 1).cells.Row2 + 1);
    EXPECT_EQ(fitted.PageAt(fitted.PageCount()).cells.Row2, 300);

    book.Page.PrintScaleFitToPage = false;
    book.Page.PrintLeftToRight = true;
    EXPECT_EQ(Printout(book).PageAt(2).cells, (CellRange{1, 10, 10, 14}));

    book.Page.PrintLeftMargin = 8;
    EXPECT_THROW(Printout{book}, EKovrelWarning);
}

TEST(PageBand, CarriesOutCodesButNotThoseInALiteral)
{
    const PageBand band = PageBand::FromCodes("&L" + PageBand::Literal("A&R Ltd") + "\r\nSicil&R&B&P / &N");
    EXPECT_EQ(PlainBandLines(band.Left, {}), QStringList({"A&R Ltd", "Sicil"}));
    EXPECT_EQ(PlainBandLines(band.Right, {.page = 2, .pageCount = 9}), QStringList("2 / 9"));
}

/// A band comes back from its codes as it printed, as the page set-up keeps it for the next run: an ampersand that a
/// section prints as it is, as in "Ak & Co &Cari", does not start another section there.
TEST(PageBand, ComesBackFromItsCodesAsItPrinted)
{
    const PageBand band{.Left = "Ak & Co &Cari", .Center = "&B&A &", .Right = "Sayfa &P / &N &R&D"};
    const PageBand back = PageBand::FromCodes(band.ToCodes());
    const PageFacts facts{.page = 2, .pageCount = 3, .sheetName = "Sayfa1"};
    for (const auto section : {&PageBand::Left, &PageBand::Center, &PageBand::Right})
        EXPECT_EQ(PlainBandLines(back.*section, facts), PlainBandLines(band.*section, facts))
            << (band.*section).toStdString();
    EXPECT_EQ(PlainBandLines(back.Left, facts), QStringList("Ak & Co &Cari"));
}

TEST(WebNavigator, NamesValuesByTheFirstRowAcrossSheets)
{
    TRaporBook book;
    book.Sheet().SetTextRC(1, 1, "Şube");
    book.Sheet().SetNumberRC(2, 1, 1.5_d);
    book.AddSheet().SetTextRC(1, 1, "x");

    EXPECT_EQ(ExportToWebNavigatorData(book),
              R"({"columns":[{"name":"\u015Eube","type":"Text"}],"data":[{"\u015Eube":"1,5"},{"\u015Eube":"x"}]})");
    book.BaslikBas = true;
    EXPECT_EQ(ExportToWebNavigatorData(book, QJsonArray()), R"({"columns":[],"data":[{"\u015Eube":"1,5"}]})");
    EXPECT_TRUE(ExportToWebNavigatorTemplate(book).contains(R"("FieldName":"Şube","FieldType":"System.String")"));
}

} // namespace
} // namespace tavelmor
