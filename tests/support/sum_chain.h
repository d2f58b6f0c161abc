#pragma once

#include "platform/decimal.h"
#include "ui/workbook/cell_range.h"
#include "ui/workbook/worksheet.h"

#include <QString>

namespace tavelmor {

/// Writes a chain of sums down column `col` from row `first` to row `last`: each sum adds the cell above it and the
/// figure beside that, and each figure beside a sum is 2, so each sum stands on all the ones above it. What the chain
/// starts from, the row above `first`, is the caller's to write.
inline void WriteChainOfSums(Worksheet& sheet, int first, int last, int col = 1)
{
    const QString sum = QString("=SUM(%1%3:%2%3)").arg(ColumnLetters(col), ColumnLetters(col + 1));
    for (int row = first; row <= last; ++row) {
        sheet.SetFormulaRC(row, col, sum.arg(row - 1));
        sheet.SetNumberRC(row, col + 1, 2_d);
    }
}

/// Writes 1 into row `start` of column `col` and a chain of `sums` sums below it, each standing on all above it, so
/// that the last is 1 + 2 × (sums − 1).
inline void WriteChainOfSumsFromOne(Worksheet& sheet, int start, int sums, int col = 1)
{
    sheet.SetNumberRC(start, col, 1_d);
    WriteChainOfSums(sheet, start + 1, start + sums, col);
}

} // namespace tavelmor
