#pragma once

#include "ui/grid/list_grid.h"

namespace tavelmor {

class TDataSet;

/// The grid for a list of objects (`BindList`) or a copy of a query's rows. A double click shows the row in the
/// controls bound to its columns, and cells copied from a spreadsheet can be pasted into the rows that have their key.
class TKovrelCxGrid : public TStrGrid2 {
public:
    TKovrelCxGrid();

    /// Shows a copy of an open data set's rows.
    void BindToQuery(TDataSet& query);
    /// The first selected record; -1 when there is none.
    int SelectedIndex() const;
    /// Makes the record current and selects it, clearing the filters that hide it.
    void SelectRow(int record);

    /// `show` takes the place of writing the cell's text into the control.
    void BindControl(const QString& field, Control& control, std::function<void(const Variant&)> show = {});
    void FillBoundControls();

    /// Each line holds the keys, then the values, with tabs between them. Returns how many rows were ticked.
    int PasteFromExcel(const QString& text);
    bool PasteFromExcel_InProgress() const;

    /// One layout for each window too.
    QString LayoutKey() const override;
    /// These do nothing while `SaveLayoutEnable` is off.
    void SaveLayoutGrid() override;
    void DeleteLayoutGrid() override;

    /// Offers the paste in the menu.
    bool PasteFromExcel_Enabled = false;
    QStringList PasteFromExcel_KeyList, PasteFromExcel_ValueList;
    /// The check column that a paste ticks in the rows it finds.
    QString PasteFromExcel_SelectionColumnName;
    Event<> OnAfterBind;

protected:
    void DoDblClick() override;
    void AddMenuItems(QMenu& menu) override;
    void showEvent(QShowEvent* event) override;

private:
    void PasteSelections();
    QString TitlesOf(const QStringList& fields) const;

    std::vector<std::function<void(int record)>> boundControls_;
    bool pasting_ = false;
    bool shown_ = false;
};

} // namespace tavelmor
