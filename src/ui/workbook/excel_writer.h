#pragma once

#include "ui/workbook/workbook_file.h"

#include <memory>

namespace tavelmor {

class TWaitDialog;

/// Lays out a spreadsheet file cell by cell, for exports whose form is prescribed. Every operation works on the
/// current sheet. Rows, columns and sheets count from 1; cells are named like "B7" and columns like "B" or "B:D".
/// A name or number that does not exist raises.
class TExcelWriter {
public:
    /// Starts with "Sheet1", "Sheet2" and "Sheet3". With `applicationVisible` a saved file is opened for the user.
    /// On the web-style desktop a box asks the user to wait until the file is saved.
    explicit TExcelWriter(bool applicationVisible = false);
    ~TExcelWriter();

    /// Before each cell write, with the cell's format to be changed.
    Event<int, int, TCellFormat&> OnWritingToCell;
    /// After each `DrawBorder`.
    Event<const CellRange&> OnDrawingBorder;
    /// For a file name whose extension does not tell.
    BookFile SaveFormat = BookFile::Xlsx;

    TRaporBook& Book();
    Worksheet& Sheet();

    int SheetsCount() const;
    void ChangeSheetName(int sheet, const QString& name);
    void ChangeActiveSheet(int sheet);
    /// Adds a last sheet, by default named "Sheet" and its number. The current sheet stays.
    void AddNewSheet(const QString& name = {});

    /// A row or column below 1 writes nothing.
    void WriteToCell(int row, int col, const QString& text);
    void WriteToCellAsNumber(int row, int col, Decimal number);
    void WriteToCellAsDate(int row, int col, QDate date);
    /// These read "1234,5" and "31.12.2025"; a text that does not convert raises and leaves the cell's value.
    void WriteToCellAsNumber(int row, int col, const QString& text);
    void WriteToCellAsDate(int row, int col, const QString& text);
    /// The formula is the top left cell's, in A1 style; the other cells get it as if it were copied there.
    void SetFormulaR1C1(const QString& topLeft, const QString& bottomRight, const QString& formula);

    void MergeCells(const QString& topLeft, const QString& bottomRight);
    /// Also wraps the cells' texts.
    void SetCellAlignment(const QString& topLeft, const QString& bottomRight, HAlign horizontal, VAlign vertical);
    void SetCellDataType(const QString& topLeft, const QString& bottomRight, const QString& numberFormat);
    /// Thin lines around and between the cells.
    void DrawBorder(const QString& topLeft, const QString& bottomRight = {});

    void SetColumnWidth(int col, double characters);
    void SetColumnAlignment(const QString& columns, HAlign horizontal, VAlign vertical);
    void SetColumnDataType(const QString& columns, const QString& numberFormat);
    /// Fits the whole columns of the range.
    void AutoFit(const QString& topLeft, const QString& bottomRight);
    /// Fits the column, then wraps its texts.
    void SetColumnAutoFit(int col);
    void SetRowHeight(int row, double points);
    void SetRowsHeight(double points);

    /// Puts the range's rows, or its columns, one outline level deeper.
    void Group(const QString& topLeft, const QString& bottomRight, bool basedRows);
    /// Level 1 folds every group of rows.
    void SetShowLevel(int level);
    void CopyRowsFromTo(int firstRow, int lastRow, int toRow);
    void CopyRowsFromTo(int sourceSheet, int firstRow, int lastRow, int toSheet, int toRow);
    void InsertPageBreak(int row);

    /// False when the file could not be written; `LastError` then says why. An empty path saves in the temporary
    /// folder. So does a web-style desktop, which is then handed the file.
    [[nodiscard]] bool SaveAs(const QString& path);
    const QString& LastError() const;
    /// The file that the last save wrote, its extension included.
    const QString& SavedFile() const;

private:
    bool PrepareCell(int row, int col);

    TRaporBook book_;
    Worksheet* sheet_;
    bool visible_;
    QString lastError_;
    QString savedFile_;
    std::unique_ptr<TWaitDialog> wait_;
};

} // namespace tavelmor
