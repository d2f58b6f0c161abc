#pragma once

#include "reporting/result/report_layout.h"
#include "ui/workbook/workbook.h"

namespace tavelmor {

/// Sizes the range's columns on every sheet to the range's rows; a width that the report set itself stays.
/// For a dot-matrix result it also sets the fixed-pitch font, and the print size and paper direction that its lines
/// need.
void FitColumns(TRaporBook& book, const CellRange& range, const ReportLayout& layout,
                const std::set<int>& exceptionalColumns);

/// How many characters of a dot-matrix line each column takes, by column number less one: the most over all sheets.
std::vector<int> DraftColumnWidths(const TRaporBook& book);

} // namespace tavelmor
