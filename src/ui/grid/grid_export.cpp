/*
 * Copies what a grid shows into a workbook, and registers the commands that send it from the grid
 * menu. WriteGrid does the copying for the text export, the spreadsheet command and the automation
 * copy alike, spreading titles, records and footers over as many sheets as they need. SendToExcel
 * asks for the right first, then calls OnBeforeExport, writes the file and opens it. The smart
 * grid takes the same columns and records, but hands them to a grid box instead of a workbook.
 */
#include "ui/grid/grid_export.h"

#include "core/lib/desktop.h"
#include "core/lib/environment.h"
#include "core/lib/rights.h"
#include "core/session/installation.h"
#include "core/session/session.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/message_box.h"
#include "platform/services.h"
#include "ui/grid/data_grid.h"
#include "ui/grid/grid_box.h"
#include "ui/grid/grid_extensions.h"
#include "ui/grid/list_grid.h"
#include "ui/workbook/number_format.h"
#include "ui/workbook/workbook.h"
#include "ui/workbook/workbook_file.h"

#include <QDir>
#include <QUuid>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message DosyaAcilamadi{-1482};
constexpr Message GrafikHazirla{-2494};
constexpr Message Excel{-5420};
constexpr Message AkilliGrideGonder{-5646};
constexpr Message AktarimHakkiYok{-7032};
constexpr Message KlasorOlusturulamadi{14795};
} // namespace msg

constexpr CellColor kTitleFill = 0xD3D3D3;

/// A cell goes out as a number or a date only when it is shown as one.
void WriteCell(Worksheet& sheet, int row, int col, const Variant& value, const QString& text)
{
    TCellFormat format;
    // The text must parse too: a numeric value that is displayed as a word falls through to the
    // text branch.
    if (value.IsNumber() && ParseNumber(text)) {
        // The shown text decides the decimals. With "." for thousands and "," for decimals,
        // "1.234,50" is 8 long with its comma at 5, so 8 - 5 - 1 = 2 decimals; "1.234" gets 0, and
        // "1234" gets no format at all.
        const qsizetype comma = text.indexOf(kDecimalSeparator);
        if (comma >= 0 || text.contains(kThousandSeparator))
            format.NumberFormat = GroupedNumberFormat(comma < 0 ? 0 : static_cast<int>(text.size() - comma - 1));
        // The number comes from the value, not from the parsed text, which only chooses the
        // format.
        sheet.SetNumberRC(row, col, value.AsDecimal());
    } else if (value.IsDate() && text == FormatDate(value.AsDate())) {
        format.NumberFormat = kDateFormat;
        sheet.SetDateRC(row, col, value.AsDate());
    } else if (!text.isEmpty()) {
        sheet.SetTextRC(row, col, text);
    }
    if (!format.NumberFormat.isEmpty())
        sheet.SetStyleRC(row, col, sheet.Book().Style(format));
}

/// The sheet whose rows carry captions beside them, as the months of an account's totals: they go out as its first
/// column, without which its rows could not be told apart. The second-generation grid keeps its fixed column out of
/// sight, and out of what it sends.
const TStrGrid* CaptionedSheet(const TableView& grid)
{
    const auto* sheet = dynamic_cast<const TStrGrid*>(&grid);
    if (!sheet || dynamic_cast<const TStrGrid2*>(&grid) || sheet->FixedCols() == 0)
        return nullptr;
    // One filled cell is enough. A fixed column that is blank beside every record does not count,
    // or the export would begin with an empty column.
    for (int record = 0; record < grid.RecordCount(); ++record) {
        if (!sheet->Cells(0, record + sheet->FixedRows()).isEmpty())
            return sheet;
    }
    return nullptr;
}

// Records count from 0 below the fixed rows: with one fixed row, record 0 is cell row 1.
QString CaptionOf(const TStrGrid& sheet, int record)
{
    return sheet.Cells(0, record + sheet.FixedRows());
}

void WriteTitles(TableView& grid, Worksheet& sheet)
{
    const StyleId style = sheet.Book().Style({.FontBold = true, .PatternFG = kTitleFill});
    int col = 0;
    // The caption column moves all others one to the right. WriteGrid makes the same test for its
    // rows, and the two must agree or titles and values no longer line up.
    if (const TStrGrid* captioned = CaptionedSheet(grid)) {
        sheet.SetTextRC(1, ++col, captioned->Cells(0, 0));
        sheet.SetStyleRC(1, col, style);
    }
    for (const int column : grid.VisibleColumns()) {
        sheet.SetTextRC(1, ++col, grid.ColumnAt(column).Title.Text());
        sheet.SetStyleRC(1, col, style);
        // From pixels to characters, with one to spare: a column of 70 pixels in a font whose "0"
        // is 7 wide becomes 70 / 7 + 1 = 11.
        sheet.SetColWidth(col, double(grid.ColumnWidth(column)) / grid.fontMetrics().horizontalAdvance(u'0') + 1);
    }
    sheet.FixedRows = 1;
}

/// A copy of the rows that the user can sort, filter and group.
void ShowSmartGrid(TableView& grid)
{
    TKovGridBoxParams box{.Caption = msg::AkilliGrideGonder,
                          .ShowButtons = false,
                          .Width = 800,
                          .FilterRow = true,
                          .DblClkOk = false,
                          .GroupByBox = true};
    const std::vector<int> columns = grid.VisibleColumns();
    const TStrGrid* captioned = CaptionedSheet(grid);
    if (captioned)
        box.Columns.push_back({"CAPTION", captioned->Cells(0, 0)});
    // Fields are named after the column's index, as "C3" for column 3, so that columns with equal
    // titles stay distinct.
    for (const int column : columns)
        box.Columns.push_back(
            {QString("C%1").arg(column), grid.ColumnAt(column).Title, 0, grid.ColumnAt(column).NDSType});
    grid.FetchAllRecords();
    for (const int record : grid.ShownRecords()) {
        // ListSource carries no field names, so the values must follow the order in which the
        // columns were added above, caption first.
        std::vector<Variant>& row = box.ListSource.emplace_back();
        if (captioned)
            row.push_back(CaptionOf(*captioned, record));
        for (const int column : columns)
            row.push_back(grid.ValueAt(column, record));
    }
    ShowGridBox(box);
}

// Registered during static initialisation. The commands hold the grid by reference, so it must
// still exist when one of them is chosen.
const GridMenuExtension sendTo(GridMenuExtension::SendTo, [](TableView& grid, QMenu& menu) {
    AddMenuCommand(menu, "mnExcel", msg::Excel, [&grid] { SendToExcel(grid); });
    // The chart and the smart grid are offered only for a TStrGrid that is not a TStrGrid2; other
    // grids get the Excel entry alone.
    if (!dynamic_cast<TStrGrid*>(&grid) || dynamic_cast<TStrGrid2*>(&grid))
        return;
    AddMenuCommand(menu, "mnGrafik", msg::GrafikHazirla,
                   [&grid] { RequireService<GridCharts>().LoadChartFunction(grid); });
    AddMenuCommand(menu, "MiSendDevX", msg::AkilliGrideGonder, [&grid] { ShowSmartGrid(grid); });
});

/// Under test automation every sent workbook is also kept where the test run looks for it: one file for each program,
/// replaced by the next send.
void WriteAutomationCopy(TableView& grid)
{
    if (!FindParamSwitch("UIAUTOMATION"))
        return;
    const TBasisClass& session = Session();
    const TOnayliVer version = session.OnayliVer;
    // KokDizin is joined as it stands, so it has to end with a separator. Version 4.1.7 gives the
    // folder "4_1_7".
    const QString folder = session.GetInstallation().KokDizin + "Automation_Exports/" +
                           QString("%1_%2_%3").arg(version.Major).arg(version.Minor).arg(version.Release);
    // mkpath also succeeds when the folder is already there, so repeated sends pass.
    if (!QDir().mkpath(folder))
        RaiseWarning(msg::KlasorOlusturulamadi.Format(folder));
    TRaporBook book;
    WriteGrid(grid, book);
    WriteWorkbook(
        book,
        folder +
            QString("/%1_%2_%3.xlsx").arg(session.UrunNumarasi).arg(session.GetModulNo()).arg(session.GetProgramNo()));
}

} // namespace

void WriteGrid(TableView& grid, TRaporBook& book)
{
    // Loads the remaining records before anything looks at them, the caption test inside
    // WriteTitles included.
    grid.FetchAllRecords();
    const std::vector<int> columns = grid.VisibleColumns();
    Worksheet* sheet = &book.Sheet();
    WriteTitles(grid, *sheet);
    int row = 1;
    // Moves to the next free row, and past MaxRow to a new sheet with titles of its own. If MaxRow
    // were 5, records 1 to 4 would fill rows 2 to 5, and the fifth would go to row 2 of the second
    // sheet.
    const auto nextRow = [&] {
        if (++row <= book.MaxRow)
            return;
        sheet = &book.AddSheet();
        WriteTitles(grid, *sheet);
        row = 2;
    };
    const TStrGrid* captioned = CaptionedSheet(grid);
    for (const int record : grid.ShownRecords()) {
        nextRow();
        int col = 0;
        // Captions bypass WriteCell, so one such as "2024" stays text.
        if (captioned)
            sheet->SetTextRC(row, ++col, CaptionOf(*captioned, record));
        for (const int column : columns)
            WriteCell(*sheet, row, ++col, grid.ValueAt(column, record), grid.TextAt(column, record));
    }
    if (!grid.HasFooters())
        return;
    // The footers also go through nextRow, as the last record may have filled the sheet.
    nextRow();
    // Starting at 1 leaves the cell under the captions empty.
    int col = captioned ? 1 : 0;
    for (const int column : columns)
        WriteCell(*sheet, row, ++col, grid.FooterValue(column), grid.FooterText(column));
}

void ExportToFile(TableView& grid, const QString& fileName)
{
    TRaporBook book;
    WriteGrid(grid, book);
    WriteWorkbook(book, fileName, BookFile::Txt);
}

bool MayExportGrid(TableView& grid)
{
    bool allowed = ExcelAktarimHakkiVarMi(Session().GetModulNo(), Session().GetProgramNo());
    auto* sheet = dynamic_cast<TStrGrid*>(&grid);
    const bool rightsOnly = dynamic_cast<TStrGrid2*>(&grid) && !dynamic_cast<TKovrelCxGrid*>(&grid);
    if (sheet && sheet->OnExcelExportRightCheck && !rightsOnly) {
        // The handler's answer takes the place of the general right. It starts from false, so a
        // handler that sets nothing refuses.
        allowed = false;
        sheet->OnExcelExportRightCheck(allowed);
    }
    if (!allowed)
        Tell(msg::AktarimHakkiYok);
    return allowed;
}

QString SendToExcel(TableView& grid)
{
    if (!MayExportGrid(grid))
        return {};
    if (auto* sheet = dynamic_cast<TStrGrid*>(&grid))
        sheet->OnBeforeExport();
    // A new name for each send, so that a workbook still open from an earlier one is not
    // overwritten.
    const QString file = GetTempDir() + QUuid::createUuid().toString() + ".xlsx";
    {
        // The block ends the busy cursor before the file is opened or a message appears.
        const BusyCursor busy;
        WriteAutomationCopy(grid);
        TRaporBook book;
        WriteGrid(grid, book);
        WriteWorkbook(book, file);
    }
    try {
        ShellCalistir("open", file);
    } catch (const EKovrelWarning&) {
        Tell(msg::DosyaAcilamadi);
    }
    // Returned even when opening failed, as the file has been written by then; a refused right
    // gives an empty name.
    return file;
}

} // namespace tavelmor
