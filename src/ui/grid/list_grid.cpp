/*
 * Gives TStrGrid2 its access by shown row, its ticked values, its menus and a layout that the user
 * can store. A shown row becomes a record through FilteredRecord, and a cell row once FixedRows is
 * added. Layouts are kept under a key that contains the grid's name, so the name must be set
 * before InitGrid2 loads one.
 */
#include "ui/grid/list_grid.h"

#include "core/db/catalogue_text.h"
#include "core/lib/sql_text.h"
#include "ui/grid/grid_extensions.h"
#include "ui/grid/grid_settings.h"

#include <QMenu>

namespace tavelmor {

TStrGrid2::TStrGrid2()
{
    SetFixedRows(0);
    SetMultiSelect(true);
    // Resolves references only in the text for display; the cell keeps its value.
    OnGetDisplayText += [](int, int, QString& text) { text = ResolveCatalogueReference(text); };
}

void TStrGrid2::InitGrid2()
{
    ClearAllLines();
    if (SaveLayoutEnable)
        LoadLayoutGrid();
}

void TStrGrid2::ClearAllLines()
{
    // Leaves the fixed rows and no records.
    SetRowCount(FixedRows());
}

int TStrGrid2::FilteredRecord(int row) const
{
    if (GroupColumns().empty())
        return RecordOfRow(row);
    // In a grouped grid the row counts through the shown records: if these are 4, 7 and 9, row 1
    // gives 7 and row 3 gives -1.
    const std::vector<int> records = ShownRecords();
    return row >= 0 && row < std::ssize(records) ? records[row] : -1;
}

QString TStrGrid2::FilteredCells(const ColumnRef& col, int row) const
{
    const int record = FilteredRecord(row);
    // Without this test, -1 would address the row before the first record.
    return record < 0 ? QString() : Cells(col, record + FixedRows());
}

void TStrGrid2::SetFilteredCells(const ColumnRef& col, int row, const Variant& value)
{
    // A row without a record is passed over silently.
    if (const int record = FilteredRecord(row); record >= 0)
        SetCells(col, record + FixedRows(), value);
}

QStringList TStrGrid2::GetCheckedValueList(const ColumnRef& checkColumn, const ColumnRef& valueColumn,
                                           bool quoted) const
{
    QStringList texts;
    for (const int record : CheckedRecords(checkColumn)) {
        // Takes the value, not the shown text. Values that occur in several ticked rows are
        // repeated.
        const QString text = ValueAt(valueColumn, record).AsString();
        texts << (quoted ? SQLQuotedStr(text) : text);
    }
    return texts;
}

QString TStrGrid2::LayoutKey() const
{
    return "KCXGRIDVIEW_" + GridSettingScope(Name());
}

QString TStrGrid2::LayoutInfoKey() const
{
    return "KCXGRIDVIEW_INFO_" + GridSettingScope(Name());
}

void TStrGrid2::SaveLayoutGrid()
{
    WriteGridSetting(LayoutKey(), LayoutText());
}

void TStrGrid2::LoadLayoutGrid()
{
    if (RestoreLayout(ReadGridSetting(LayoutKey())))
        layoutLoaded_ = true;
}

void TStrGrid2::DeleteLayoutGrid()
{
    // Removes only the stored text: the grid on screen and LayoutLoaded stay as they are.
    DeleteGridSetting(LayoutKey());
}

bool TStrGrid2::LayoutLoaded() const
{
    return layoutLoaded_;
}

void TStrGrid2::ClickTitle(int column, bool add)
{
    // Calls TableView directly and so skips TStrGrid, the nearer base, while BuildTitleMenu runs
    // both.
    TableView::ClickTitle(column, add);
}

void TStrGrid2::BuildTitleMenu(QMenu& menu, int column)
{
    TStrGrid::BuildTitleMenu(menu, column);
    TableView::BuildTitleMenu(menu, column);
}

void TStrGrid2::DoDblClick()
{
    // An editable box has been ticked by the first click already.
    const TableColumn& column = ColumnAt(CurrentColumn());
    // A read-only box is toggled here, but only in a grid without a Source. The base handling of
    // the double click follows in either case.
    if (column.Type == CellType::Check && !column.CanEdit && !Source()) {
        EditCell(CurrentColumn(), CurrentRecord(),
                 IsChecked(CurrentColumn(), CurrentRecord()) ? column.UncheckedValue : column.CheckedValue);
    }
    TStrGrid::DoDblClick();
}

void TStrGrid2::AddMenuItems(QMenu& menu)
{
    if (GonderEnable)
        AddSendToMenu(menu, *this);
    TableView::AddMenuItems(menu);
    if (SaveLayoutEnable)
        AddLayoutMenu(
            menu, [this] { SaveLayoutGrid(); }, [this] { DeleteLayoutGrid(); });
    // Comes last, so that entries registered for End close the menu.
    GridMenuExtension::Build(GridMenuExtension::End, *this, menu);
}

} // namespace tavelmor
