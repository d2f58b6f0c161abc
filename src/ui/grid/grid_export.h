#pragma once

// Sending what a grid shows to another program.

#include <QString>

namespace tavelmor {

class TableView;
class TRaporBook;

/// Shows a grid's rows elsewhere in the suite.
struct GridCharts {
    static constexpr const char* kServiceName = "Grafik hazırlama";
    virtual ~GridCharts() = default;
    virtual void LoadChartFunction(TableView& grid) = 0;
};

/// The titles, every row that the filters let through, and the footers. Numbers and dates keep their type.
void WriteGrid(TableView& grid, TRaporBook& book);
/// As text, with tabs between the cells.
void ExportToFile(TableView& grid, const QString& fileName);
/// Tells the user who lacks the right to export from the running program, and is false then.
bool MayExportGrid(TableView& grid);
/// Writes a new workbook in the temporary folder and opens it, if the user may. Returns its name.
QString SendToExcel(TableView& grid);

} // namespace tavelmor
