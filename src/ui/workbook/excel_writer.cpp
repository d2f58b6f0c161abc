/*
 * Builds a workbook in memory through small layout calls and puts it on disk when `SaveAs` is
 * called. The cell, row and column calls go through `sheet_`, a pointer into `book_` that
 * `ChangeActiveSheet` moves, so the same call lands on another sheet afterwards. Cell writes first
 * pass `PrepareCell`, which may refuse the position and lets a handler change the format before
 * the value is set. Exceptions raised by layout calls reach the caller, while `SaveAs` turns an
 * `Exception` into false and a kept message.
 */
#include "ui/workbook/excel_writer.h"

#include "core/lib/desktop.h"
#include "core/lib/environment.h"
#include "core/lib/text_helpers.h"
#include "core/session/host.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "ui/controls/wait_dialog.h"
#include "ui/workbook/formula.h"
#include "ui/workbook/sheet_metrics.h"

#include <QDir>
#include <QFileInfo>

namespace tavelmor {

namespace msg {
constexpr Message SayiDegil{14926};
constexpr Message TarihDegil{14832};
} // namespace msg
namespace {

constexpr int kFirstSheets = 3;

// Makes cells of the first row out of column names, so that callers can use `Col1` and `Col2`:
// "B:D" gives B1 and D1. Without a colon both sections are the whole text, so "B" gives B1 twice,
// a range of one column.
CellRange Columns(const QString& names)
{
    return CellRange::Named(names.section(':', 0, 0) + '1', names.section(':', -1) + '1');
}

} // namespace

// `sheet_` is set from `book_`, so `book_` must stay declared before it in the class.
TExcelWriter::TExcelWriter(bool applicationVisible) : sheet_(&book_.Sheet()), visible_(applicationVisible)
{
    book_.Page.PrintScaleFitToPage = false;
    ChangeSheetName(1, "Sheet1");
    while (SheetsCount() < kFirstSheets)
        AddNewSheet();
    if (IsDesktopWebStyle())
        wait_ = std::make_unique<TWaitDialog>(QString("Lütfen Bekleyiniz .. "), QString("Excel Dosya Hazırlanıyor "));
}

// Defined here, where `TWaitDialog` is a complete type; the header only declares it, and
// `unique_ptr` could not delete it there.
TExcelWriter::~TExcelWriter() = default;

TRaporBook& TExcelWriter::Book()
{
    return book_;
}

Worksheet& TExcelWriter::Sheet()
{
    return *sheet_;
}

int TExcelWriter::SheetsCount() const
{
    return book_.NumSheets();
}

void TExcelWriter::ChangeSheetName(int sheet, const QString& name)
{
    book_.Sheet(sheet).SheetName = name;
}

void TExcelWriter::ChangeActiveSheet(int sheet)
{
    sheet_ = &book_.Sheet(sheet);
}

void TExcelWriter::AddNewSheet(const QString& name)
{
    // `sheet_` is not taken anew after this, so the sheets already in the book must keep their
    // addresses when one is added.
    book_.AddSheet(name.isEmpty() ? QString("Sheet%1").arg(SheetsCount() + 1) : name);
}

// False tells the caller to skip the write; the handler is then not called either.
bool TExcelWriter::PrepareCell(int row, int col)
{
    if (row < 1 || col < 1)
        return false;
    if (OnWritingToCell)
        sheet_->ChangeFormat(CellRange::Cell(row, col),
                             [&](TCellFormat& format) { OnWritingToCell(row, col, format); });
    return true;
}

void TExcelWriter::WriteToCell(int row, int col, const QString& text)
{
    if (PrepareCell(row, col))
        sheet_->SetTextRC(row, col, text);
}

void TExcelWriter::WriteToCellAsNumber(int row, int col, Decimal number)
{
    if (PrepareCell(row, col))
        sheet_->SetNumberRC(row, col, number);
}

void TExcelWriter::WriteToCellAsDate(int row, int col, QDate date)
{
    if (PrepareCell(row, col))
        sheet_->SetDateRC(row, col, date);
}

void TExcelWriter::WriteToCellAsNumber(int row, int col, const QString& text)
{
    // The position is tested and the handler called before the text is read. A bad text at row 0
    // therefore raises nothing, and one in a real cell raises after the handler has had the cell's
    // format.
    if (!PrepareCell(row, col))
        return;
    const std::optional<Decimal> number = ParseNumber(text);
    if (!number)
        throw EConvertError(msg::SayiDegil.Format(text));
    sheet_->SetNumberRC(row, col, *number);
}

void TExcelWriter::WriteToCellAsDate(int row, int col, const QString& text)
{
    if (!PrepareCell(row, col))
        return;
    const QDate date = ParseDate(text);
    if (!date.isValid())
        throw EConvertError(msg::TarihDegil.Format(text));
    sheet_->SetDateRC(row, col, date);
}

void TExcelWriter::SetFormulaR1C1(const QString& topLeft, const QString& bottomRight, const QString& formula)
{
    const CellRange range = CellRange::Named(topLeft, bottomRight);
    for (int row = range.Row1; row <= range.Row2; ++row) {
        for (int col = range.Col1; col <= range.Col2; ++col)
            sheet_->SetFormulaRC(row, col, ShiftedFormula(formula, row - range.Row1, col - range.Col1));
    }
}

void TExcelWriter::MergeCells(const QString& topLeft, const QString& bottomRight)
{
    sheet_->MergeCells(CellRange::Named(topLeft, bottomRight));
}

void TExcelWriter::SetCellAlignment(const QString& topLeft, const QString& bottomRight, HAlign horizontal,
                                    VAlign vertical)
{
    sheet_->ChangeFormat(CellRange::Named(topLeft, bottomRight), [=](TCellFormat& format) {
        format.AlignHorizontal = horizontal;
        format.AlignVertical = vertical;
        format.WordWrap = true;
    });
}

void TExcelWriter::SetCellDataType(const QString& topLeft, const QString& bottomRight, const QString& numberFormat)
{
    sheet_->ChangeFormat(CellRange::Named(topLeft, bottomRight),
                         [&](TCellFormat& format) { format.NumberFormat = numberFormat; });
}

void TExcelWriter::DrawBorder(const QString& topLeft, const QString& bottomRight)
{
    const CellRange range = CellRange::Named(topLeft, bottomRight.isEmpty() ? topLeft : bottomRight);
    sheet_->SetBorder(range, BorderLine::Thin, BorderLine::Thin);
    OnDrawingBorder(range);
}

void TExcelWriter::SetColumnWidth(int col, double characters)
{
    sheet_->SetColWidth(col, characters);
}

// Unlike `SetCellAlignment`, this leaves `WordWrap` as it was.
void TExcelWriter::SetColumnAlignment(const QString& columns, HAlign horizontal, VAlign vertical)
{
    const CellRange range = Columns(columns);
    sheet_->ChangeColumnFormat(range.Col1, range.Col2, [=](TCellFormat& format) {
        format.AlignHorizontal = horizontal;
        format.AlignVertical = vertical;
    });
}

void TExcelWriter::SetColumnDataType(const QString& columns, const QString& numberFormat)
{
    const CellRange range = Columns(columns);
    sheet_->ChangeColumnFormat(range.Col1, range.Col2,
                               [&](TCellFormat& format) { format.NumberFormat = numberFormat; });
}

void TExcelWriter::AutoFit(const QString& topLeft, const QString& bottomRight)
{
    const CellRange range = CellRange::Named(topLeft, bottomRight);
    // The rows of the given range do not count: with a last row of 40, B5:D9 fits columns B to D
    // over rows 1 to 40.
    SetColWidthAuto(*sheet_, {1, range.Col1, sheet_->LastRow(), range.Col2});
}

void TExcelWriter::SetColumnAutoFit(int col)
{
    // The width comes from the rows present now, so call this after the column is filled; longer
    // texts written later do not widen it.
    SetColWidthAuto(*sheet_, {1, col, sheet_->LastRow(), col});
    sheet_->ChangeColumnFormat(col, col, [](TCellFormat& format) { format.WordWrap = true; });
}

void TExcelWriter::SetRowHeight(int row, double points)
{
    sheet_->SetRowHeight(row, points);
}

void TExcelWriter::SetRowsHeight(double points)
{
    sheet_->DefaultRowHeight = points;
    // Rows with an entry of their own are set one by one, as the default alone would not replace
    // their heights.
    for (const auto& [row, info] : sheet_->RowInfos())
        sheet_->SetRowHeight(row, points);
}

void TExcelWriter::Group(const QString& topLeft, const QString& bottomRight, bool basedRows)
{
    const CellRange range = CellRange::Named(topLeft, bottomRight);
    if (basedRows)
        sheet_->GroupRows(range.Row1, range.Row2);
    else
        sheet_->GroupColumns(range.Col1, range.Col2);
}

void TExcelWriter::SetShowLevel(int level)
{
    sheet_->ShownOutlineLevel = level;
}

void TExcelWriter::CopyRowsFromTo(int firstRow, int lastRow, int toRow)
{
    sheet_->CopyRows(*sheet_, firstRow, lastRow, toRow);
}

// Works on the two sheets given by number, whichever sheet is current.
void TExcelWriter::CopyRowsFromTo(int sourceSheet, int firstRow, int lastRow, int toSheet, int toRow)
{
    book_.Sheet(toSheet).CopyRows(book_.Sheet(sourceSheet), firstRow, lastRow, toRow);
}

void TExcelWriter::InsertPageBreak(int row)
{
    sheet_->AddRowPageBreak(row);
}

bool TExcelWriter::SaveAs(const QString& path)
try {
    const bool webStyle = IsDesktopWebStyle();
    const BookFile kind = BookFileOf(path).value_or(SaveFormat);
    QString file = path.isEmpty() ? NewGuidStr() : path;
    // Only the file's name survives here: a path such as "raporlar/ocak.xlsx" loses its folder on
    // the web-style desktop.
    if (path.isEmpty() || webStyle)
        file = QDir(GetTempDir()).filePath(QFileInfo(file).fileName());
    // The extension is added, not exchanged. A new GUID name gets one here, and a name whose
    // ending tells no kind keeps that ending in front of it.
    if (!BookFileOf(file))
        file += ExtensionOf(kind);
    WriteWorkbook(book_, file, kind);
    // Set after the write, so a write that raises leaves the name of the previous saved file.
    savedFile_ = file;
    if (webStyle) {
        // The box is made only in the constructor, so later saves by the same writer show none.
        wait_.reset();
        SendWebActionData({.WebActionType = webActionDownload, .LocalFileName = file});
    } else if (visible_)
        Guarded([&file] { ShellCalistir("open", file); });
    lastError_.clear();
    return true;
} catch (const Exception& error) {
    lastError_ = error.Message;
    return false;
}

const QString& TExcelWriter::LastError() const
{
    return lastError_;
}

const QString& TExcelWriter::SavedFile() const
{
    return savedFile_;
}

} // namespace tavelmor
