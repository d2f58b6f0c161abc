/*
 * Turns a range of a worksheet into chart categories and series, and reads tab-separated text into
 * a worksheet. `ChartDataOf` first picks the rows, then tells label columns from number columns by
 * what those rows hold, and last looks above them for headings; each step rests on the one before.
 * `ReadTabbedText` stores cells as dates, numbers or texts, the kinds by which the columns are
 * later told apart.
 */
#include "reporting/charts/chart_data.h"

#include "platform/formats.h"
#include "ui/workbook/formula.h"
#include "ui/workbook/number_format.h"
#include "ui/workbook/worksheet.h"

#include <QRegularExpression>

namespace tavelmor {

namespace {

// Being neither figure nor blank, a date counts as a text in the tests below, so a column of dates
// labels the rows.
bool IsFigure(const Worksheet& sheet, int row, int col)
{
    // A date shows as a figure too, but it is a category.
    return sheet.ShowsFigure(row, col) && sheet.KindRC(row, col) != CellKind::Date;
}

bool IsBlank(const Worksheet& sheet, int row, int col)
{
    return sheet.TextRC(row, col).trimmed().isEmpty();
}

} // namespace

bool ChartData::IsEmpty() const
{
    // There can be categories without a series: when each column with figures also holds a text on
    // the kept rows.
    return categories.isEmpty() || series.empty();
}

ChartData ChartDataOf(const Worksheet& sheet, CellRange range)
{
    // Each sum of a long chain is worked out once for the whole chart.
    const SumsKept kept;
    // A single cell, such as row 3, column 2 alone, is widened to the whole sheet just as an empty
    // range is.
    if (range.IsEmpty() || (range.Row1 == range.Row2 && range.Col1 == range.Col2))
        range = {1, 1, sheet.LastRow(), sheet.LastCol()};
    ChartData chart;
    if (range.IsEmpty())
        return chart;

    std::vector<int> rows;
    for (int row = range.Row1; row <= range.Row2; ++row) {
        bool figure = false;
        for (int col = range.Col1; col <= range.Col2 && !figure; ++col)
            figure = IsFigure(sheet, row, col);
        if (figure && !sheet.IsRowHidden(row))
            rows.push_back(row);
    }
    if (rows.empty())
        return chart;

    // A column that holds a text on these rows names them. Rows without a text in the first such column are totals,
    // and stay out.
    const auto textColumns = [&] {
        std::vector<int> cols;
        for (int col = range.Col1; col <= range.Col2; ++col) {
            for (const int row : rows) {
                if (!IsFigure(sheet, row, col) && !IsBlank(sheet, row, col)) {
                    cols.push_back(col);
                    break;
                }
            }
        }
        return cols;
    };
    std::vector<int> labelCols = textColumns();
    if (!labelCols.empty()) {
        std::erase_if(rows, [&](int row) { return IsBlank(sheet, row, labelCols.front()); });
        // Dropping rows can change which columns hold texts. If "Toplam" stands in column 2 of a
        // row whose column 1 is blank, that row goes, and column 2, with only figures left,
        // becomes a series. At least one row remains, since the first label column had a text on
        // one of them; `rows.front()` below needs that.
        labelCols = textColumns();
    }
    const auto labelOf = [&](int row) {
        QStringList texts;
        for (const int col : labelCols)
            if (!IsFigure(sheet, row, col) && !IsBlank(sheet, row, col))
                texts << sheet.TextRC(row, col).trimmed();
        return texts.join(' ');
    };

    // Every other column with a figure on them is a series.
    std::vector<int> numberCols;
    for (int col = range.Col1; col <= range.Col2; ++col) {
        bool figures = false, texts = false;
        for (const int row : rows) {
            figures = figures || IsFigure(sheet, row, col);
            texts = texts || (!IsFigure(sheet, row, col) && !IsBlank(sheet, row, col));
        }
        if (figures && !texts)
            numberCols.push_back(col);
    }

    // The nearest row above the first kept one, still inside the range, with a text over a number
    // column. With figures from row 3, a blank row 2 and "Ocak" in row 1, it is row 1. Rows count
    // from 1, so 0 means none.
    int headingRow = 0;
    for (int row = rows.front() - 1; row >= range.Row1 && headingRow == 0; --row) {
        bool named = false;
        for (const int col : numberCols)
            named = named || (!IsBlank(sheet, row, col) && !IsFigure(sheet, row, col));
        if (named)
            headingRow = row;
    }

    for (const int col : numberCols) {
        ChartSeries& series = chart.series.emplace_back();
        series.name = headingRow > 0 ? sheet.TextRC(headingRow, col).trimmed() : QString();
        // The new series is already counted, so the third one without a heading becomes "Seri 3".
        if (series.name.isEmpty())
            series.name = QString("Seri %1").arg(chart.series.size());
        for (const int row : rows)
            series.values.push_back(sheet.NumberRC(row, col).ToDouble());
    }
    // Without label columns, the sheet's own row numbers serve as categories.
    for (const int row : rows)
        chart.categories << (labelCols.empty() ? QString::number(row) : labelOf(row));
    return chart;
}

void ReadTabbedText(const QString& text, Worksheet& sheet)
{
    static const QRegularExpression lineEnd("\r?\n");
    const QStringList lines = text.split(lineEnd);
    for (int row = 1; row <= lines.size(); ++row) {
        const QStringList cells = lines[row - 1].split('\t');
        for (int col = 1; col <= cells.size(); ++col) {
            const QString cell = cells[col - 1].trimmed();
            // A line break at the end of the text gives one more, empty line, which leaves no cell
            // behind.
            if (cell.isEmpty())
                continue;
            // A date that no calendar holds stays the text copied: its points are no thousands of a number.
            static const QRegularExpression date(R"(^\d{1,2}[./]\d{1,2}[./]\d{2,4}$)");
            // Dates are tried before numbers. "1.250" has no third part, so it goes on to
            // `TypedNumber`.
            if (date.match(cell).hasMatch()) {
                if (const QDate day = ParseDate(cell); day.isValid())
                    sheet.SetDateRC(row, col, day);
                else
                    sheet.SetTextRC(row, col, cell);
            } else if (const auto number = TypedNumber(cell))
                sheet.SetNumberRC(row, col, *number);
            else
                sheet.SetTextRC(row, col, cell);
        }
    }
}

} // namespace tavelmor
