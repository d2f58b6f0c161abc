#pragma once

#include "ui/workbook/workbook.h"

#include <QFont>

#include <memory>

namespace tavelmor {

/// Measures a workbook's texts, rows and columns in points, the same for the screen, paper and files.
/// It remembers the fonts it has seen, so make a new one after changing the workbook's default font.
class SheetMetrics {
public:
    /// The free space between a text and each side of its cell.
    static constexpr double kPadding = 2;

    explicit SheetMetrics(const TRaporBook& book);
    ~SheetMetrics();

    static double ColumnPoints(double characters);
    static double ColumnCharacters(double points);
    static double LineHeight(int fontSize);
    /// The font for a device that has so many units to the point.
    static QFont FontOf(const TCellFormat& resolved, double unitsPerPoint);

    double TextWidth(StyleId style, const QString& text) const;
    /// 0 for a hidden row.
    double RowHeight(const Worksheet& sheet, int row) const;
    /// The height that a file must state: one that was set, or that wrapped texts need, since not every program
    /// makes room for those when it opens a file. 0 for any other row.
    double StatedRowHeight(const Worksheet& sheet, int row) const;

private:
    struct Face;
    Face& FaceOf(StyleId style) const;
    double WrappedHeight(const Worksheet& sheet, int row, int col) const;

    const TRaporBook& book_;
    mutable std::vector<std::unique_ptr<Face>> faces_;
};

/// Makes each column of the range as wide as its widest text among the range's rows, up to `maxCharacters`.
/// A column without any text becomes a narrow gap; hidden columns and merged cells are left out.
void SetColWidthAuto(Worksheet& sheet, const CellRange& range, double maxCharacters = 255);
/// The same for these columns, over rows `row1` to `row2`, in one pass over the rows.
void SetColWidthAuto(Worksheet& sheet, int row1, int row2, const std::vector<int>& cols, double maxCharacters = 255);

} // namespace tavelmor
