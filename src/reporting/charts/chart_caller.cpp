/*
 * Gathers figures from the clipboard, a result or a grid and opens the chart window on them.
 * Clipboard text and grid rows are first written into a temporary book, so that `ChartDataOf`
 * reads a worksheet in all three cases, and `Show` is the common last step. The two service
 * structs lead to the same static functions.
 */
#include "reporting/charts/chart_caller.h"

#include "platform/errors.h"
#include "platform/services.h"
#include "platform/table/table_view.h"
#include "reporting/charts/chart_form.h"
#include "reporting/result/result_form.h"
#include "reporting/result/result_services.h"
#include "reporting/result/sheet_view.h"
#include "ui/grid/grid_export.h"
#include "ui/workbook/workbook.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>

namespace tavelmor {

namespace {

/// The hourglass while the figures are gathered; the chart window brings the usual cursor back.
class Hourglass {
public:
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { Restore(); }
    void Restore()
    {
        // Qt stacks override cursors, so a second restore could take off one set elsewhere. The
        // flag lets `Show` restore early and the destructor run afterwards without effect.
        if (std::exchange(on_, false))
            QApplication::restoreOverrideCursor();
    }

private:
    bool on_ = true;
};

constexpr const char* kNoFigures = "Grafik için sayı içeren hücreler seçiniz.";

bool Show(const ChartData& data, const QString& title, TBasisKovForm* owner, Hourglass& hourglass)
{
    // Left to the destructor, the hourglass would stay until `Show` had returned or thrown.
    hourglass.Restore();
    if (data.IsEmpty())
        RaiseWarning(kNoFigures);
    ShowChart(data, title, owner);
    return true;
}

struct ResultCharts : ReportChartService {
    void PrepChartByReport(TRaporForm& result) override { ChartDLLCaller::LoadChartFunction(result); }
};

struct TableCharts : GridCharts {
    void LoadChartFunction(TableView& grid) override { ChartDLLCaller::LoadChartFunction(grid); }
};

const Provide<ReportChartService, ResultCharts> provideResultCharts;
const Provide<GridCharts, TableCharts> provideGridCharts;

} // namespace

bool ChartDLLCaller::LoadChartFunction()
{
    Hourglass hourglass;
    TRaporBook book;
    ReadTabbedText(QApplication::clipboard()->text(), book.Sheet());
    return Show(ChartDataOf(book.Sheet()), {}, nullptr, hourglass);
}

bool ChartDLLCaller::LoadChartFunction(TRaporForm& result)
{
    Hourglass hourglass;
    const Worksheet* sheet = result.View().Sheet();
    if (!sheet)
        RaiseWarning(kNoFigures);
    return Show(ChartDataOf(*sheet, result.View().Selection()), result.GetCaption(), &result, hourglass);
}

bool ChartDLLCaller::LoadChartFunction(TableView& grid)
{
    Hourglass hourglass;
    TRaporBook book;
    WriteGrid(grid, book);
    // The owner is null where the grid's window is no `TBasisKovForm`, as it is for the clipboard.
    return Show(ChartDataOf(book.Sheet()), {}, dynamic_cast<TBasisKovForm*>(grid.window()), hourglass);
}

} // namespace tavelmor
