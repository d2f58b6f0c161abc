#pragma once

#include "platform/decimal.h"
#include "ui/workbook/cell_range.h"

#include <optional>

namespace tavelmor {

class Worksheet;

// A workbook keeps a formula as text and leaves it to the program that opens the file. Only the sum of one range is
// worked out here, so that totals also show on paper and in viewers that do not calculate.

/// The formula with its leading "="; raises "Invalid Formulas" when it is plainly malformed.
QString CheckedFormula(const QString& text);

/// The formula as it reads when copied so many rows down and columns to the right; a "$" holds a reference in place.
QString ShiftedFormula(const QString& formula, int rows, int cols);

/// The range of a formula like "=SUM(B2:B9)".
std::optional<CellRange> SummedRange(const QString& formula);

/// The value of the sum formula in a cell; 0 for any other formula.
Decimal SumResult(const Worksheet& sheet, int row, int col);

/// While one stands, the sums worked out on its thread are kept, so that whoever goes through every cell of a sheet
/// works out each sum once and not once for each sum that holds it. The sheets must not change meanwhile.
class SumsKept {
public:
    SumsKept();
    ~SumsKept();
    SumsKept(const SumsKept&) = delete;
    SumsKept& operator=(const SumsKept&) = delete;

private:
    bool outermost_;
};

} // namespace tavelmor
