#pragma once

// The figures of a chart, taken from a rectangle of cells.

#include "ui/workbook/cell_range.h"

#include <QStringList>

#include <vector>

namespace tavelmor {

class Worksheet;

struct ChartSeries {
    QString name;
    std::vector<double> values; ///< One for each category; an empty cell counts 0.
};

/// Rows are categories and number columns are series. The nearest row above the figures whose cells are texts gives
/// the series' names; the first column of texts gives the categories' names.
struct ChartData {
    QStringList categories;
    std::vector<ChartSeries> series;

    bool IsEmpty() const;
};

/// Of the range, or of the whole sheet when the range holds no more than one cell. Rows without a figure, and columns
/// with a text among their figures, are left out, so a report's headings and labels stay out of the chart.
ChartData ChartDataOf(const Worksheet& sheet, CellRange range = {});
/// Cells with tabs between them and a line for each row, as the clipboard holds them. Figures may be written as the
/// screen shows them (1.234,50).
void ReadTabbedText(const QString& text, Worksheet& sheet);

} // namespace tavelmor
