/*
 * Works out column widths from the texts that the cells show. An ordinary result is fitted sheet
 * by sheet, with exceptional columns sized by one typical or chosen text so that a long heading
 * does not stretch them. A dot-matrix result is first measured over all sheets, because the summed
 * line length decides the font size; only then is one set of widths written to the sheets.
 * `DraftColumnWidths` later turns widths back into characters, so its pitch, font size and padding
 * must match those of `DraftWidth`.
 */
#include "reporting/result/column_fit.h"

#include "ui/workbook/sheet_metrics.h"

namespace tavelmor {
namespace {

/// An exceptional column is judged by so many first rows.
constexpr int kSampledRows = 255;
constexpr double kWidestColumn = 68;
/// Letters are wider on average than the digit that widths are counted in.
constexpr double kLetterWidth = 292.0 / 256;

constexpr char kDraftFont[] = "Courier New";
constexpr int kDraftFontSize = 10;
constexpr int kCondensedFontSize = 7;
constexpr int kPortraitLine = 80;
constexpr int kLandscapeLine = 140;
/// The width of a fixed-pitch letter, as a share of its font's size.
constexpr double kDraftPitch = 0.6;

int LengthAt(const Worksheet& sheet, int row, int col)
{
    return int(sheet.FormattedTextRC(row, col).size());
}

/// The most frequent length among the column's texts; of equally frequent ones, that which comes first.
int UsualLength(const Worksheet& sheet, int col)
{
    std::vector<int> lengths;
    for (int row = 1; row <= std::min(sheet.LastRow(), kSampledRows); ++row) {
        if (const int length = LengthAt(sheet, row, col); length > 0)
            lengths.push_back(length);
    }
    // `max_element` returns the first of equal maxima, which settles ties: lengths 3, 5, 5, 3 give
    // 3. Counting anew for each entry is quadratic, but the sample holds at most 255.
    const auto usual =
        std::ranges::max_element(lengths, {}, [&](int length) { return std::ranges::count(lengths, length); });
    return usual == lengths.end() ? 0 : *usual;
}

bool IsHeadingRow(const Worksheet& sheet, int row)
{
    // The first cell speaks for the whole row, whichever column is being measured.
    const TCellFormat& format = sheet.GetCellFormat(row, 1);
    return format.FontBold && format.FontColor != color::Black;
}

/// The row of the longest text outside the headings, or of a heading that is not much longer; 0 when all are empty.
int WidestRow(const Worksheet& sheet, int col, int tolerance)
{
    constexpr int kAssumedLength = 15;
    int widest = 0;
    int length = 0;
    for (int row = 1; row <= std::min(sheet.LastRow(), kSampledRows); ++row) {
        if (const int here = LengthAt(sheet, row, col); here > 0 && here >= length && !IsHeadingRow(sheet, row))
            std::tie(widest, length) = std::pair(row, here);
    }
    const bool onlyHeadings = widest == 0;
    for (int row = 1; row <= sheet.LastRow(); ++row) {
        const int here = IsHeadingRow(sheet, row) ? LengthAt(sheet, row, col) : 0;
        // Each heading taken raises the limit for the next: with a text of 10 and a tolerance of
        // 3, a heading of 12 is taken, then one of up to 15. Where no text was found, the limit
        // stays at 15 plus the tolerance.
        if (here > length && here <= (onlyHeadings ? kAssumedLength : length) + tolerance)
            std::tie(widest, length) = std::pair(row, here);
    }
    return widest;
}

void GenislikAyari(Worksheet& sheet, int col, const ReportLayout& layout)
{
    if (!layout.UseMaxColumnWidth) {
        // One character is added to the usual length: 10 gives 11 * 1.140625, about 12.5. A length
        // of 0 means that the sampled rows are empty, so all rows are fitted instead.
        if (const int length = UsualLength(sheet, col); length > 0)
            sheet.SetColWidth(col, (length + 1) * kLetterWidth);
        else
            SetColWidthAuto(sheet, {1, col, sheet.LastRow(), col}, kWidestColumn);
    } else if (const int row = WidestRow(sheet, col, layout.HeaderTolerance); row > 0) {
        SetColWidthAuto(sheet, CellRange::Cell(row, col), kWidestColumn);
    } else {
        sheet.SetColWidth(col, 2 * kLetterWidth);
    }
}

/// With the blank that parts it from the next column.
int DraftLength(const Worksheet& sheet, const CellRange& column, bool exceptional)
{
    // The usual length is not held to the cap below. When the sampled rows are empty, the column
    // is measured like the others.
    if (const int usual = exceptional ? UsualLength(sheet, column.Col1) : 0; usual > 0)
        return usual + 2;
    int longest = 0;
    for (int row = std::max(column.Row1, 1); row <= std::min(column.Row2, sheet.LastRow()); ++row)
        longest = std::max(longest, LengthAt(sheet, row, column.Col1));
    // An empty column still takes 1 character, and a text of 80 is held to 68.
    return std::min(longest + 1, int(kWidestColumn));
}

double DraftWidth(int characters, int fontSize)
{
    return SheetMetrics::ColumnCharacters(characters * kDraftPitch * fontSize + 2 * SheetMetrics::kPadding);
}

/// The rows that count on one sheet: the range starts on the first sheet and ends on the last.
CellRange ColumnOf(const TRaporBook& book, int sheet, const CellRange& range, int col)
{
    // Rows 5 to 40 over three sheets give 5 to the last possible row, then all rows, then 1 to 40.
    return {sheet == 1 ? range.Row1 : 1, col, sheet == book.NumSheets() ? range.Row2 : TRaporBook::kMaxRows, col};
}

void RapFormat_Draft(TRaporBook& book, const CellRange& range, const std::set<int>& exceptionalColumns)
{
    std::map<int, int> lengths;
    for (int number = 1; number <= book.NumSheets(); ++number) {
        const Worksheet& sheet = book.Sheet(number);
        for (int col = std::max(range.Col1, 1); col <= std::min(range.Col2, sheet.LastCol()); ++col) {
            if (!sheet.ColInfo(col).hidden) {
                const CellRange column = ColumnOf(book, number, range, col);
                lengths[col] = std::max(lengths[col], DraftLength(sheet, column, exceptionalColumns.contains(col)));
            }
        }
    }
    int line = 0;
    for (const auto& [col, length] : lengths)
        line += length;
    // At 100 characters a portrait page is condensed while a landscape one keeps size 10; at 150
    // the page is condensed and ends up landscape.
    const bool condensed = line > (book.Page.PrintLandscape ? kLandscapeLine : kPortraitLine);
    book.Page.PrintLandscape |= line > kLandscapeLine;
    book.Page.PrintScaleFitToPage = false;
    book.Page.PrintHCenter = true;
    book.DefaultFontName = kDraftFont;
    book.DefaultFontSize = condensed ? kCondensedFontSize : kDraftFontSize;
    for (int number = 1; number <= book.NumSheets(); ++number) {
        Worksheet& sheet = book.Sheet(number);
        // Cells give up their own font so that the book's default governs. That default must be
        // set before this loop, since the widths below are computed from its size.
        sheet.ChangeFormat(sheet.UsedRange(), [](TCellFormat& format) {
            format.FontName.clear();
            format.FontSize = 0;
        });
        for (const auto& [col, length] : lengths) {
            if (!sheet.ColInfo(col).hidden)
                sheet.SetColWidth(col, DraftWidth(length, book.DefaultFontSize));
        }
    }
}

} // namespace

void FitColumns(TRaporBook& book, const CellRange& range, const ReportLayout& layout,
                const std::set<int>& exceptionalColumns)
{
    if (layout.Taslak)
        return RapFormat_Draft(book, range, exceptionalColumns);
    for (int number = 1; number <= book.NumSheets(); ++number) {
        Worksheet& sheet = book.Sheet(number);
        std::vector<int> fitted;
        for (int col = std::max(range.Col1, 1); col <= std::min(range.Col2, sheet.LastCol()); ++col) {
            if (const LineInfo info = sheet.ColInfo(col); info.hidden || info.size > 0)
                continue;
            if (exceptionalColumns.contains(col))
                GenislikAyari(sheet, col, layout);
            else
                fitted.push_back(col);
        }
        // Just the rows of this range are used, so its column is a filler.
        const CellRange rows = ColumnOf(book, number, range, 1);
        SetColWidthAuto(sheet, rows.Row1, rows.Row2, fitted);
    }
}

std::vector<int> DraftColumnWidths(const TRaporBook& book)
{
    std::vector<int> widths;
    for (int number = 1; number <= book.NumSheets(); ++number) {
        const Worksheet& sheet = book.Sheet(number);
        widths.resize(std::max(widths.size(), size_t(sheet.LastCol())));
        for (int col = 1; col <= sheet.LastCol(); ++col) {
            // Undoes `DraftWidth`: 60 points at size 10 give 60 / 6 = 10 characters. A negative
            // result leaves the width at 0.
            const double points = SheetMetrics::ColumnPoints(sheet.ColWidth(col)) - 2 * SheetMetrics::kPadding;
            int& width = widths[size_t(col - 1)];
            width = std::max(width, qRound(points / (kDraftPitch * book.DefaultFontSize)));
        }
    }
    return widths;
}

} // namespace tavelmor
