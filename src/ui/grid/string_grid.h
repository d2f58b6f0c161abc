#pragma once

#include "platform/table/table_view.h"

class QLineEdit;

namespace tavelmor {

enum TColorParam { cpEnable, cpDisable, cpCheck };

/// A grid addressed like a sheet: row 0 holds the titles, column 0 the rows' captions, and the data starts at (1, 1).
/// Its rows stay in the order they were written.
///
/// Only the functions declared here count that way; those of `TableView` count records and columns from 0. A column
/// given by its field's name is the same in both.
class TStrGrid : public TableView {
public:
    TStrGrid();

    int FixedRows() const;
    int FixedCols() const;
    /// 0 or 1.
    void SetFixedCols(int count);

    /// As it is shown; empty outside the grid.
    QString Cells(const ColumnRef& col, int row) const;
    /// Adds the rows and columns that are missing. A text goes into a number or date column as what it reads as.
    void SetCells(const ColumnRef& col, int row, const Variant& value);
    int RowCount() const;
    void SetRowCount(int count);
    int ColCount() const;
    /// The current cell; -1 when there is none.
    int Row() const;
    int Col() const;
    void SelectAndFocusCell(int row, int col);

    /// Leaves one empty row below the titles.
    virtual void ClearAllLines();
    void AddNewLine();
    /// The only row is emptied instead.
    void RemoveActiveLine();

    /// Marks a row, takes its mark away or asks for it, and tells whether that changed or found one. A mark goes by
    /// the row's texts, and so follows them. Row 0 with `cpDisable` takes all marks away.
    bool SetRowColor(int row, TColorParam param);

    /// What the window's security allows of a column, counted from 0. A column hidden so cannot be shown by the user.
    void ApplyColumnSecurity(int column, bool visible, bool enabled);

    /// Opens an edit over the column's title; leaving it searches the column for what was typed.
    void ShowKovEdit(const ColumnRef& column);
    /// Goes to the first record whose cell reads exactly so.
    virtual void SearchColumn(int column, const QString& text);

    /// Whether users' own columns are merged in. Holding Ctrl as the grid loads leaves them out.
    bool CustomColumnsEnabled() const;
    void SetCustomColumnsEnabled(bool enabled);

    void ClickTitle(int column, bool add = false) override;
    void BuildTitleMenu(QMenu& menu, int column) override;

    static QString CurrentRowSign();

    /// Of the text of marked rows.
    QColor SelectedRowColor;
    /// A mark also goes by the row's caption.
    bool HashFromFixedCol = false;
    /// Offers the "Gönder" submenu.
    bool GonderEnable = true;
    /// For the export: a handler decides in place of the user's rights.
    Event<bool&> OnExcelExportRightCheck;
    Event<> OnBeforeExport;

protected:
    void SetFixedRows(int count);
    void AddMenuItems(QMenu& menu) override;
    QString RowHeaderText(int record) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The column of `TableView`; -1 for the captions.
    int DataColumn(const ColumnRef& col) const;
    QString MarkKey(int record) const;
    void EndSearch(bool search);

    int fixedRows_ = 1;
    int fixedCols_ = 1;
    /// By row.
    QStringList captions_;
    QSet<QString> marks_;
    QLineEdit* kovEdit_;
    int searchColumn_ = -1;
    mutable bool customColumns_ = true;
};

} // namespace tavelmor
