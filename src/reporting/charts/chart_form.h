#pragma once

#include "reporting/charts/chart_data.h"

#include <QString>

namespace tavelmor {

class TBasisKovForm;

/// The window that draws the figures, modally, over the owner's window. Columns, bars, lines, areas or a pie (of the
/// first series), as the user chooses.
void ShowChart(const ChartData& data, const QString& title, TBasisKovForm* owner);

} // namespace tavelmor
