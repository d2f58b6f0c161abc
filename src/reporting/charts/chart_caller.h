#pragma once

// Draws charts of a result, of a grid, or of what the user copied.

namespace tavelmor {

class TRaporForm;
class TableView;

/// Each call shows the chart window over the figures and returns whether a chart was shown. With the hourglass while it
/// gathers them.
class ChartDLLCaller {
public:
    /// Of the tab-separated cells on the clipboard.
    static bool LoadChartFunction();
    /// Of the selected cells of the result's sheet, or of the whole sheet.
    static bool LoadChartFunction(TRaporForm& result);
    /// Of the rows that the grid shows.
    static bool LoadChartFunction(TableView& grid);
};

} // namespace tavelmor
