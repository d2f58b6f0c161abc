#pragma once

#include "ui/grid/string_grid.h"

namespace tavelmor {

/// The string grid that the user sorts, filters and groups, and whose look can be stored. It has no title row: row r
/// of `Cells` is record r. Column 0 is still the fixed one.
class TStrGrid2 : public TStrGrid {
public:
    TStrGrid2();

    /// Empties the grid, and applies the stored layout to its columns.
    void InitGrid2();
    void ClearAllLines() override;

    /// `Cells`, with the row counted among the records that the filters let through.
    QString FilteredCells(const ColumnRef& col, int row) const;
    void SetFilteredCells(const ColumnRef& col, int row, const Variant& value);
    /// The texts of `valueColumn` in the records whose `checkColumn` is ticked; `quoted` makes them SQL literals.
    QStringList GetCheckedValueList(const ColumnRef& checkColumn, const ColumnRef& valueColumn,
                                    bool quoted = false) const;

    /// One layout for each company, grid name, user and program.
    virtual QString LayoutKey() const;
    QString LayoutInfoKey() const;
    virtual void SaveLayoutGrid();
    /// A layout that was stored for other columns is passed over.
    void LoadLayoutGrid();
    /// The grid keeps its look until it is opened again.
    virtual void DeleteLayoutGrid();
    bool LayoutLoaded() const;

    void ClickTitle(int column, bool add = false) override;
    void BuildTitleMenu(QMenu& menu, int column) override;

    bool SaveLayoutEnable = true;

protected:
    void DoDblClick() override;
    void AddMenuItems(QMenu& menu) override;

private:
    int FilteredRecord(int row) const;

    bool layoutLoaded_ = false;
};

} // namespace tavelmor
