/*
 * Writes small reports and reads the finished book back as text, so that one string shows the
 * order of headings, rows, subtotals, counts and totals. Columns and layout are set before the
 * first row; each detail row then feeds the sums and closes the groups whose value changed, and
 * finishing closes what is still open. Further tests cover page and sheet breaks, column widths
 * and scaling. The last group turns a finished book into the bytes of a dot matrix print and
 * checks page length, alignment, header, speed and character set.
 */
#include "platform/clock.h"
#include "platform/data/memory_data_set.h"
#include "reporting/result/column_fit.h"
#include "reporting/result/draft_print.h"
#include "reporting/result/report_writer.h"
#include "support/printers.h"
#include "support/sum_chain.h"
#include "ui/workbook/sheet_metrics.h"

#include <QElapsedTimer>

namespace tavelmor {
namespace {

// Does nothing: the tests only compare which function a cell's link points to.
void OpenAccount(const QStringList&) {}

/// A finished report's rows of one sheet as they are shown, empty cells too: "İzmir; x|1,00; |1,00".
QString FinishedRows(ReportWriter& report, int number = 1)
{
    // Finishing writes the last groups' subtotals and the grand total, so it must come before
    // reading. A test that reads two sheets gets here twice, and the second call must add no rows.
    report.Finish();
    const Worksheet& sheet = report.Book.Sheet(number);
    QStringList rows;
    for (int row = 1; row <= sheet.LastRow(); ++row) {
        QStringList cells;
        for (int col = 1; col <= sheet.LastColOfRow(row); ++col)
            cells << sheet.FormattedTextRC(row, col);
        rows << cells.join('|');
    }
    return rows.join("; ");
}

class Report : public testing::Test {
protected:
    // Only the second column is summed, so totals appear under Tutar and leave the first cell
    // empty.
    Report() { report.SetColumns({TextColumn("Kod"), AmountColumn("Tutar").Summed()}); }

    QString Rows(int number = 1) { return FinishedRows(report, number); }

    void WriteGroups()
    {
        TMemoryDataSet records({{"GRUP", ftString}, {"TUTAR", ftInteger}});
        records.Open();
        for (const auto& [group, amount] : {std::pair("A", 100), {"a", 200}, {"A", 50}, {"B", 40}, {"B", 60}})
            records.AppendRecord({group, amount});
        // The level is named with a table alias, while the data set's field is plain GRUP; the
        // group value is still found. It has to be set before the first detail row, which opens
        // the first group.
        report.Layout.Breaks = {{"T.GRUP", true}};
        for (records.First(); !records.Eof(); records.Next())
            report.Detail(records, {At(2, records["TUTAR"])});
    }

    ReportWriter report;
};

TEST_F(Report, GroupsGetSubtotalsCountsAndAGrandTotal)
{
    // "A", "a" and "A" are one group: 100 + 200 + 50 = 350. With B's 40 + 60 = 100 the grand total
    // is 450, on row 12, the row whose colour is checked below.
    report.Layout.KirKaySay = true;
    WriteGroups();
    EXPECT_EQ(Rows(), "A; |100,00; |200,00; |50,00; |350,00; Kayıt Sayısı 3; "
                      "B; |40,00; |60,00; |100,00; Kayıt Sayısı 2; |450,00");
    EXPECT_EQ(report.Sheet().GetCellFormat(12, 2).FontColor, color::Maroon);
}

TEST_F(Report, ADotMatrixPrintMayStartEachGroupOnAPage)
{
    report.Layout.Taslak = true;
    WriteGroups();
    report.Finish();
    // The ten rows fit easily on a page of 66 lines, so the second page below comes from the
    // change of group alone, and none is put before the first group.
    EXPECT_EQ(DraftYaz(report.Book, 66, false).pages, 1);
    EXPECT_EQ(DraftYaz(report.Book, 66, false, {.NewPageOnBreak = true}).pages, 2);
}

TEST_F(Report, CumulatedGroupsAreOneRowEach)
{
    // The records are left out, and the group's heading moves into the row of its subtotal.
    report.Layout.Kumule = true;
    WriteGroups();
    EXPECT_EQ(Rows(), "A|350,00; B|100,00; |450,00");
}

TEST_F(Report, AnInnerChangeClosesOnlyTheInnerGroup)
{
    report.Layout.Breaks = {{"IL", true}, {"ILCE", true}};
    report.GroupedDetail({"35", "ç"}, {"x", 1}, {}, "İzmir");
    // Here "ç" and "Ç" are two groups, unlike "a" and "A" above. The outer value stays 35, so only
    // the inner subtotal is written and the heading İzmir is not repeated.
    report.GroupedDetail({"35", "Ç"}, {"y", 2}, {}, "İzmir");
    // A group that adds up to zero still gets its subtotal row, but an empty one: hence the two
    // blank rows before the grand total of 3.
    report.GroupedDetail({"06", "Ç"}, {"z", 0}, {}, "Ankara");
    EXPECT_EQ(Rows(), "İzmir; ç; x|1,00; |1,00; Ç; y|2,00; |2,00; |3,00; Ankara; Ç; z|0,00; ; ; |3,00");
}

// Where both levels change, both subtotals come first, inner before outer, and then both counts; a blank group value
// is a group of its own, and a level whose credits outweigh shows its total below zero.
TEST_F(Report, AnOuterChangeClosesBothLevelsSubtotalsBeforeTheirCounts)
{
    report.Layout.Breaks = {{"GRUP", true}, {"HESAP", true}};
    report.Layout.KirKaySay = true;
    report.GroupedDetail({"", "900"}, {"a", 100});
    report.GroupedDetail({"32", "320"}, {"b", -3200});
    report.GroupedDetail({"32", "320"}, {"c", -800});
    report.GroupedDetail({"32", "329"}, {"d", 0});
    // The text opens with an empty row, the heading of the blank group. Group 32 adds up to -3200
    // - 800 + 0 = -4000, its second account shows a blank subtotal, and 100 - 4000 leaves -3900.
    EXPECT_EQ(Rows(), "; 900; a|100,00; |100,00; |100,00; Kayıt Sayısı 1; Kayıt Sayısı 1; 32; 320; b|-3.200,00; "
                      "c|-800,00; |-4.000,00; Kayıt Sayısı 2; 329; d|0,00; ; |-4.000,00; Kayıt Sayısı 1; "
                      "Kayıt Sayısı 3; |-3.900,00");
}

// Without subtotals, two levels still count their groups' records, the last groups too, and list the records even where
// the listing is cumulative, but write no headings and no grand total; one level alone groups nothing.
TEST(ReportGroups, LevelsWithoutSubtotalsCountTheirRecords)
{
    for (const auto& [levels, rows] :
         {std::pair(std::vector<BreakLevel>{{"IL"}, {"ILCE"}},
                    "x|1,00; y|2,00; Kayıt Sayısı 2; z|3,00; Kayıt Sayısı 1; Kayıt Sayısı 3; w|4,00; Kayıt Sayısı 1; "
                    "Kayıt Sayısı 1"),
          {{{"IL"}}, "x|1,00; y|2,00; z|3,00; w|4,00"}}) {
        ReportWriter report;
        report.SetColumns({TextColumn("Kod"), AmountColumn("Tutar").Summed()});
        report.Layout.Breaks = levels;
        report.Layout.KirKaySay = true;
        // Group 35 holds two records under "a" and one under "b": the counts are 2, then 1 for "b"
        // and 3 for the whole group when the outer value changes to 06.
        report.Layout.Kumule = true;
        for (const auto& [il, ilce, kod, tutar] :
             {std::tuple("35", "a", "x", 1), {"35", "a", "y", 2}, {"35", "b", "z", 3}, {"06", "c", "w", 4}})
            report.GroupedDetail({il, ilce}, {kod, tutar});
        EXPECT_EQ(FinishedRows(report), rows) << levels.size();
    }
}

TEST_F(Report, WithoutRecordsThereIsNoGrandTotal)
{
    report.Layout.Breaks = {{"GRUP", true}};
    report.Titles();
    // A summed column and a break level are both set, yet no row of zeros follows the titles.
    EXPECT_EQ(Rows(), "Kod|Tutar");
}

TEST_F(Report, ColumnsDecideWhatARowShows)
{
    // Of the two columns switched off, one is missing from the sheet and the other stays as an
    // empty column of width zero. Sıra is thus declared fourth but stands third.
    report.SetColumns({TextColumn("Kod").Linked(OpenAccount).Cut(5), TextColumn("Birim").When(false),
                       TextColumn("Açıklama").HiddenUnless(false), NumberColumn("Sıra"), DateColumn("Tarih"),
                       NumberColumn("Kur", ndstKur).Summed()});
    report.Titles();
    report.Detail({"  100-01", "AD", "gizli", 1200, QDate(2025, 3, 1), 1.5_d});
    // Positions count the declared columns, so 6 is Kur, the fifth on the sheet. An empty value
    // given for a number shows as zero, while the cells not given stay blank.
    report.Detail({ReportCell("F").Linked(OpenAccount, {"2025", "3"}), At(6, Variant())});
    // A character outside the basic plane counts once, and is never cut in half.
    report.Detail({"Ağaç𝓐𝓑"});
    report.Total(report.GrandTotal(), {"Tümü"});

    EXPECT_EQ(Rows(), "Kod||Sıra|Tarih|Kur;   100||1.200|01.03.2025|1,5000; F||||0,0000; Ağaç𝓐; Tümü||||1,5000");
    const Worksheet& sheet = report.Sheet();
    EXPECT_EQ(sheet.ColWidth(2), 0);
    EXPECT_EQ(report.TargetOf(sheet.LinkRC(2, 1)), LinkTarget(OpenAccount));
    // The cut applies to the shown text only, leading blanks included: "  100" is displayed, but
    // the link keeps the whole code without the blanks. Keys given with the cell, as in the next
    // row, are taken as they are, and the total row has no link.
    EXPECT_EQ(sheet.LinkRC(2, 1).keys, QStringList("100-01"));
    EXPECT_EQ(sheet.LinkRC(3, 1).keys, QStringList({"2025", "3"}));
    EXPECT_EQ(sheet.LinkRC(5, 1).target, 0);
}

TEST_F(Report, SumsAreRoundedOnRequestAndScaledOnlyOnce)
{
    report.Layout.RoundSums = true;
    report.Layout.NDSOlcek[ndstTutar] = 1000;
    report.Detail({"a", 1500.005_d});
    report.Detail({"b", 2500.005_d});
    report.Total(report.GrandTotal());
    // Each amount is rounded before it is added: 1500.01 + 2500.01 = 4000.02, where the bare
    // amounts would give 4000.01. The sum is kept unscaled and divided by 1000 only when shown;
    // dividing twice would print 0,00.
    EXPECT_EQ(report.GrandTotal()[2], 4000.02_d);
    EXPECT_EQ(Rows(), "a|1,50; b|2,50; |4,00");
}

TEST_F(Report, AFullPageEndsWithItsTotalAndTheNextCarriesItOver)
{
    // The writer adds each detail row to these sums as well as to the grand total. The callback
    // holds a reference to them, so it may only run while the report lives.
    ReportSums& page = report.AddSums();
    report.CarryOver(3, [&] {
        report.Total(page, {"Sayfa"});
        // The reset comes after the page total is written. Without it the second page would show
        // 15 instead of 4 + 5 = 9.
        page.Reset();
        report.PageBreak();
        report.Total(report.GrandTotal(), {"Devir"});
    });
    for (int amount = 1; amount <= 5; ++amount)
        report.Detail({"x", amount});
    EXPECT_EQ(Rows(), "x|1,00; x|2,00; x|3,00; Sayfa|6,00; Devir|6,00; x|4,00; x|5,00; Sayfa|9,00; Devir|15,00");
    // A break is named by the first row of the new page: row 5 is the first Devir. Finishing ends
    // the last page the same way although it holds only two rows, which puts the second break at
    // row 9.
    EXPECT_EQ(report.Sheet().RowPageBreaks(), (std::set{5, 9}));
}

// A report that prints its own pages chose whether to scale them: a spreadsheet program drops the manual breaks of a
// sheet scaled to fit, so a break must not switch the scaling on.
TEST(ReportPages, ABreakKeepsTheScalingTheReportChose)
{
    for (const bool fit : {false, true}) {
        ReportWriter report;
        report.SetColumns({TextColumn("Kod")});
        report.Book.Page.PrintScaleFitToPage = fit;
        report.Detail({"a"});
        report.PageBreak();
        report.Detail({"b"});
        report.Finish();
        EXPECT_EQ(report.Book.Page.PrintScaleFitToPage, fit);
        EXPECT_EQ(report.Sheet().RowPageBreaks(), std::set{2});
    }
}

TEST_F(Report, AFullSheetGoesOnUnderTheSameTitles)
{
    // One row of titles and two records fill a sheet, so the third record opens the second sheet.
    report.Book.MaxRow = 3;
    report.Titles();
    for (int amount = 1; amount <= 3; ++amount)
        report.Detail({"x", amount});
    EXPECT_EQ(Rows(1), "Kod|Tutar; x|1,00; x|2,00");
    EXPECT_EQ(Rows(2), "Kod|Tutar; x|3,00");
}

TEST_F(Report, ColumnsFitTheirWidestFigureButNotALongHeading)
{
    report.SetColumns({TextColumn().Exceptional(), AmountColumn({})});
    report.Heading({QString(60, 'B')});
    for (const Decimal amount : {5_d, -98765432101.5_d, 70_d})
        report.Line({"100-01", amount});
    report.Finish();

    const Worksheet& sheet = report.Sheet();
    // The 60 letters of the heading must not widen the column; its codes need far less.
    EXPECT_LT(sheet.ColWidth(1), 10);
    // Column widths are in a unit of their own and are turned into points before comparing. Row 3
    // holds the widest amount, after the heading and the first line.
    EXPECT_GT(SheetMetrics::ColumnPoints(sheet.ColWidth(2)),
              SheetMetrics(report.Book).TextWidth(sheet.StyleRC(3, 2), "-98.765.432.101,50"));
}

TEST(DraftReport, LongLinesAreCondensedAndThenTurnedSideways)
{
    for (const auto& [line, fontSize, landscape] : {std::tuple(80, 10, false), {81, 7, false}, {141, 7, true}}) {
        ReportWriter report;
        report.Layout.Taslak = true;
        // Each column takes one character more than its longest text, so the first two make 40 +
        // 30 = 70 and the others share the rest. For 81 they are 5 and 6 wide, which gives 81
        // exactly.
        report.Line({QString(39, 'a'), QString(29, 'b'), QString((line - 70) / 2 - 1, 'c'),
                     QString(line - 70 - (line - 70) / 2 - 1, 'd')});
        report.Finish();
        EXPECT_EQ(report.Book.DefaultFontSize, fontSize) << line;
        EXPECT_EQ(report.Book.Page.PrintLandscape, landscape) << line;
    }
}

TEST(DraftReport, PagesAreOfTheGivenLengthOnlyWithinItsBounds)
{
    ReportWriter report;
    report.Layout.Taslak = true;
    report.Line({"x"});
    report.Finish();
    // The print starts with the printer's page length command, ESC C and the number of lines. The
    // lengths 7 and 100 are taken as given; 0, 6 and 120 fall back to 66.
    for (const auto& [perfore, sent] : {std::pair(0, 66), {6, 66}, {7, 7}, {100, 100}, {120, 66}})
        EXPECT_TRUE(DraftYaz(report.Book, perfore, false).bytes.startsWith("\x1B\x43" + QByteArray(1, char(sent))))
            << perfore;
}

TEST(DraftReport, FiguresStandRightInTheirColumnAndTheHeaderFramesThePage)
{
    SetNow(QDateTime(QDate(2025, 3, 31), QTime(9, 5)));
    ReportWriter report;
    report.Layout.Taslak = true;
    report.SetColumns({NumberColumn("Adet"), TextColumn("Ad")});
    // This row sets the widths: nine digits and one blank make the first column ten wide, and the
    // long text leaves room for the header.
    report.Line({"123456789", "ilk satırın uzun açıklaması, başlığa yer açar"});
    report.Line({1234, "Çay"});
    report.Line({0, "sıfır"});
    // The zero in the third line therefore prints as ten blanks, which keeps the text after it in
    // its column.
    report.Book.ShowZeroValues = false;
    report.Book.Page.PrintHeader = {"KOVREL A.Ş.", "Stok Listesi", "&D &T"};
    report.Finish();
    const QByteArray bytes = DraftYaz(report.Book, 66, false).bytes;
    ResetClock();

    // The first column is ten characters wide: a figure takes its right end but one.
    EXPECT_TRUE(bytes.contains("    1.234 \x12\x1BH\x80"
                               "ay\r\n"))
        << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("          \x12\x1BHs\x8D"
                               "f\x8D"
                               "r\r\n"))
        << bytes.toStdString();
    const int width = int(DraftColumnWidths(report.Book)[0] + DraftColumnWidths(report.Book)[1]);
    // The name is converted before it is padded, so that the blanks are counted in printed
    // characters, one byte each.
    const QByteArray company = ConvertToCodePage857("KOVREL A.Ş.").leftJustified(width - 20, ' ');
    EXPECT_TRUE(bytes.contains("\x1BG" + company + "31.03.2025 09:05\r\n\x1BH")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains(QByteArray((width - 12) / 2, ' ') + "Stok Listesi\r\n\r\n")) << bytes.toStdString();
}

// A draft print measures and prints each cell as it shows: each sum of a long chain is worked out once, where a
// column of sums, each of the one above, held the print for minutes at twenty thousand rows.
TEST(DraftReport, ALongChainOfSumsIsPrintedInTimeThatGrowsWithIt)
{
    TRaporBook book;
    Worksheet& sheet = book.Sheet();
    constexpr int kRows = 20'000;
    WriteChainOfSumsFromOne(sheet, 1, kRows - 1);
    QElapsedTimer timer;
    timer.start();
    const DraftPrint print = DraftYaz(book, 66, false);
    // A wide limit, meant to tell steady growth from minutes of work and not to measure the
    // machine.
    EXPECT_LT(timer.elapsed(), 30'000);
    // The blanks around the number keep it from matching inside a longer one.
    EXPECT_TRUE(print.bytes.contains(" 39997 ")) << "the last sum, 1 + 2 × 19998";
}

TEST(DraftReport, TextReachesThePrinterInItsCodePage)
{
    // Turkish and some Western letters have a byte of their own. Tabs and escapes inside a text
    // become blanks, so a cell can't send commands to the printer, and a character unknown to the
    // code page becomes one question mark.
    for (const auto& [text, bytes] : {std::pair("ŞişLİ Ğüç", QByteArray("\x9Ei\x9FL\x98 \xA6\x81\x87")),
                                      {"José £5 ½", "Jos\x82 \x9C"
                                                    "5 \xAB"},
                                      {"a\tb\x1B", "a b "},
                                      {"Kerimə 中", "Kerim? ?"}})
        EXPECT_EQ(ConvertToCodePage857(text), bytes) << text;
}

} // namespace
} // namespace tavelmor
