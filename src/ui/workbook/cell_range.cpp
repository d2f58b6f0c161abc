/*
 * Converts between spreadsheet cell names and row and column numbers, and tests rectangles of
 * cells.
 */
#include "ui/workbook/cell_range.h"

#include "platform/errors.h"

#include <QRegularExpression>

namespace tavelmor {
namespace {

constexpr int kLetters = 26;

std::pair<int, int> RowAndColumn(const QString& name)
{
    // Allows "$B$7" too. At most seven digits keep toInt from overflowing, and the first may not
    // be 0.
    static const QRegularExpression pattern(R"(^\$?([A-Za-z]{1,3})\$?([1-9][0-9]{0,6})$)");
    const auto match = pattern.match(name.trimmed());
    if (!match.hasMatch())
        throw Exception("Geçersiz hücre adı: " + name);
    return {match.captured(2).toInt(), ColumnNumber(match.capturedView(1))};
}

} // namespace

CellRange CellRange::Cell(int row, int col)
{
    return {row, col, row, col};
}

CellRange CellRange::Named(const QString& topLeft, const QString& bottomRight)
{
    const auto [row1, col1] = RowAndColumn(topLeft);
    const auto [row2, col2] = RowAndColumn(bottomRight);
    // Sorting the bounds lets the two corners come in any order.
    return {std::min(row1, row2), std::min(col1, col2), std::max(row1, row2), std::max(col1, col2)};
}

bool CellRange::IsEmpty() const
{
    return Row1 < 1 || Col1 < 1 || Row2 < Row1 || Col2 < Col1;
}

bool CellRange::Contains(int row, int col) const
{
    return row >= Row1 && row <= Row2 && col >= Col1 && col <= Col2;
}

QString ColumnLetters(int col)
{
    QString letters;
    // There is no zero digit, hence col - 1: 28 gives 'B', then 27 / 26 = 1 gives 'A', so "AB".
    for (; col > 0; col = (col - 1) / kLetters)
        letters.prepend(QChar('A' + (col - 1) % kLetters));
    return letters;
}

int ColumnNumber(QStringView letters)
{
    if (letters.size() > 3)
        return 0;
    int number = 0;
    for (const QChar letter : letters) {
        // Clearing this bit turns a small ASCII letter into its capital.
        const char16_t upper = letter.unicode() & ~0x20;
        if (upper < 'A' || upper > 'Z')
            return 0;
        // "AB" gives 1, then 1 * 26 + 2 = 28.
        number = number * kLetters + (upper - 'A' + 1);
    }
    return number;
}

QString CellName(int row, int col)
{
    return ColumnLetters(col) + QString::number(row);
}

} // namespace tavelmor
