#pragma once

#include <QString>

namespace tavelmor {

/// A rectangle of cells. Rows and columns count from 1, and both ends belong to it.
struct CellRange {
    int Row1 = 0;
    int Col1 = 0;
    int Row2 = 0;
    int Col2 = 0;

    static CellRange Cell(int row, int col);
    /// The rectangle between two cells named like "B7"; raises when a name is not a cell's.
    static CellRange Named(const QString& topLeft, const QString& bottomRight);

    /// True when a bound is below 1 or the ends are the wrong way round; operations ignore such a range.
    bool IsEmpty() const;
    bool Contains(int row, int col) const;
    bool operator==(const CellRange&) const = default;
};

/// 1 is "A", 27 is "AA".
QString ColumnLetters(int col);
/// The reverse of `ColumnLetters`, in either case; 0 when the text is not a column's name.
int ColumnNumber(QStringView letters);
/// Row 7 of column 2 is "B7".
QString CellName(int row, int col);

} // namespace tavelmor
