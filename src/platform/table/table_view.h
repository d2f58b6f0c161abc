#pragma once

#include "platform/table/table_model.h"
#include "platform/widgets/control.h"

#include <QFrame>
#include <QPointer>

class QMenu;
class QTimer;

namespace tavelmor {

class TableBody;
class TableFooter;
class TableGroupBar;

/// The one grid. It is its own `TableModel`, so columns, records and cells are reached through it; what it adds is
/// the current cell, the selection, the editor and the menus. See docs/guide/grids.md.
class TableView : public QFrame, public Control, public TableModel {
public:
    TableView();
    ~TableView() override;

    // The current cell and the selection. Moving from code posts the open editor first, and raises when it refuses.

    int CurrentRow() const;
    int CurrentColumn() const;
    void SetCurrentRow(int row);
    /// Opens its group, and clears the user's filters when they hide it.
    void SetCurrentRecord(int record);
    void SetCurrentColumn(const ColumnRef& column);
    void SetCurrentCell(const ColumnRef& column, int record);
    /// The first record on the screen; -1 when there is none.
    int TopRecordIndex() const;
    /// In the order shown.
    std::vector<int> SelectedRecords() const;
    void SelectRecord(int record, bool selected = true);
    void ClearSelection();
    /// On by default.
    void SetMultiSelect(bool multiple);

    // Editing in place.

    /// Opens the editor of the current cell, with its text or with `typed`. False when the cell takes no typing.
    bool BeginEdit(const std::optional<QString>& typed = {});
    bool IsEditing() const;
    /// Stores what the open editor holds. A value that is refused raises, and the editor stays.
    void PostEdit();
    void CancelEdit();

    // What a user does, for scripts and scenarios too.

    void ClickCell(const ColumnRef& column, int record);
    void DoubleClickCell(const ColumnRef& column, int record);
    /// Does nothing where `CellButtonsWork` says no.
    void ClickCellButton(const ColumnRef& column, int record, int button = 0);
    /// Whether the cell's buttons act: its column is enabled, the rule of its row takes the cell, and each button has
    /// work in it.
    bool CellButtonsWork(const ColumnRef& column, int record) const;
    /// Goes to the cell, types the text and posts it. Raises for a cell that cannot be edited.
    void InputCell(const ColumnRef& column, int record, const QString& text);
    /// Sorts by the column, or turns its order round; with `add`, after the columns sorted already.
    virtual void ClickTitle(int column, bool add = false);
    /// The current cell; or the selected rows, with tabs between their cells, when there are several.
    void CopyToClipboard() const;
    /// Fills the editable cells from the current one on, as if each were typed.
    void PasteFromClipboard();

    // The look.

    /// From left to right as the user has them.
    std::vector<int> VisibleColumns() const;
    void MoveColumn(const ColumnRef& column, int position);
    int ColumnWidth(const ColumnRef& column) const;
    void SetColumnWidth(const ColumnRef& column, int pixels);
    /// Fits every column to its title and its texts, whatever width it had.
    void ApplyBestFit();
    /// The same, from the texts of so many rows spread evenly over all of them: quick, however many there are.
    void ApplyBestFitFromSample(int rows);
    /// How wide the grid must stand for every shown column to have its own width, before any spare is shared out.
    int WidthForColumns() const;
    bool FilterRowVisible() const;
    /// Hiding it clears the filters.
    void ShowFilterRow(bool show);
    bool GroupByBoxVisible() const;
    void ShowGroupByBox(bool show);
    /// Whether the user may drag the titles into another order. On by default.
    void SetColumnMoving(bool allowed);
    /// The column on the left that points at the current row. On by default.
    void SetIndicator(bool show);
    /// Keeps that column at least as wide as the text, so that it does not widen as longer captions come into view.
    void SetIndicatorRoom(const QString& widest);
    /// How wide that column is.
    int IndicatorWidth() const;
    /// How many rows the layout should make room for.
    void SetPreferredRows(int rows);
    /// The layout gives the grid no less than room for those rows under its titles, however many lines the titles
    /// come to take: a page of several grids then scrolls rather than squeeze one below its rows.
    void KeepPreferredRows();
    /// The first so many columns stay at the left while the others scroll sideways beneath them, as a status
    /// column that must stay in sight. None by default.
    void SetFrozenColumns(int count);
    int FrozenColumns() const;
    /// Where the cell lies in this widget; empty when it is not shown.
    QRect CellRect(const ColumnRef& column, int record) const;
    QRect TitleRect(const ColumnRef& column) const;
    /// Takes the decimals of the window's program; the view does so itself as it is shown.
    void RefreshColumnsNDSValues();
    /// Brings computed cells, widths and footers up to date now; the view otherwise does so from the event loop.
    void Settle();

    /// Order, widths, visibility, sorting, groups, filters and footers, as JSON.
    QString LayoutText() const;
    /// False, and nothing changes, for a text that was made for other columns.
    bool RestoreLayout(const QString& text);

    /// The window's own items, which stand above the grid's.
    void SetPopupMenu(TPopupMenu* menu);
    /// Fills the menu of a right click on the cells.
    void BuildMenu(QMenu& menu);
    /// Fills the menu of a right click on a title.
    virtual void BuildTitleMenu(QMenu& menu, int column);

    /// The current cell's text.
    QString Text() const override;
    /// Types into the current cell.
    void Input(const QString& text) override;
    /// A lookup's code goes into the current cell when it takes typing; a cell that cannot be edited keeps its value.
    void SetLookupValue(const QString& value) override;
    void Click() override;
    QSize sizeHint() const override;

    /// Down on the last row and Insert add a row, and so does pasting.
    bool AllowAppend = false;
    /// With `AllowAppend`, where set: the keys and the paste that would add an empty row ask this to add one instead,
    /// as a table whose rows its own button adds and fills; the row that it appends is the one entered, and where it
    /// appends none, nothing is added.
    std::function<void()> AddRowByUser;
    /// Ctrl+Delete removes the selected rows.
    bool AllowDelete = false;
    /// Tab moves from cell to cell whether or not the cell was typed into, as from an editor, so that a form of rows
    /// can be typed through with an empty cell passed over, and a cell whose value a button chose left for the next;
    /// Shift+Tab leaves from the first editable cell. Otherwise Tab from a cell not being edited leaves the grid, as
    /// from a list that only takes ticks.
    bool TabMovesOn = false;
    /// Tab and Enter, with Shift or without, from a cell not being edited go to the next column shown of its row, or
    /// to the first column of the next row, read-only or not; on the last row's last column they stay, but for Tab,
    /// which leaves the grid there. A grid of corrections is so walked through column by column.
    bool KeysGoThroughColumns = false;
    /// Enter, and Enter or Tab from an editor, go on past the last row's last editable cell to the first row's first,
    /// as in a grid edited through the controls of its columns; otherwise they move out of the grid to what follows.
    bool MovesOnToFirstRow = false;
    /// All columns share the spare width; by default the last one takes it, when it holds text.
    bool ColumnAutoWidth = false;
    /// Long titles break between words onto further lines, so that a grid of many columns stands narrower.
    bool WrapTitles = false;
    /// With `WrapTitles`: columns that would run past the grid's width narrow to it, their titles broken over as few
    /// lines as that leaves, each keeping the room of its cells and buttons.
    bool FitToWidth = false;
    /// False: a right click on the cells opens no menu.
    bool HasPopupMenu = true;
    /// The menu holds only the window's items and those of `OnBuildMenu`, none of the grid's own.
    bool OwnMenuOnly = false;
    /// Of every second row; invalid for the theme's.
    QColor OddRowColor;

    /// The record left and the record entered; either may be -1.
    Event<int, int> OnFocusRowChanged;
    /// Another cell became current, or other rows were selected.
    Event<> OnSelectionChanged;
    /// Column and record.
    Event<int, int> OnCellClick;
    /// Column and record of a cell pressed with the right button, before its menu opens.
    Event<int, int> OnCellRightClick;
    /// Column, record and the tool tip, which starts as the text of a cell that is cut short.
    Event<int, int, QString&> OnCellHint;
    /// Before the user removes a record; raise to keep it. The other selected records go all the same, and the first
    /// refusal is raised once they have.
    Event<int> OnDeleteRecord;
    /// Column, record and the text of the cell's editor, at each change that the user types, before it is stored;
    /// once more with the cell's own text when the editor closes without storing what was typed.
    Event<int, int, const QString&> OnEditTextChanged;
    Event<> OnAfterScroll;
    /// After the grid has added its own entries.
    Event<QMenu&> OnBuildMenu;

protected:
    void TableChanged(Change change) override;
    void RecordsMoved(int record, int by) override;
    void DoExit() override;
    bool WantsKey(const KeyStroke& key) const override;
    void KeyDown(KeyStroke& key) override;
    void TakeKeyboard(Qt::FocusReason reason) override;
    void showEvent(QShowEvent* event) override;

    /// A double click on a record, or Space. Fires `OnDblClick`.
    virtual void DoDblClick();
    /// The user, not code, chose the current record with the mouse or the keys.
    virtual void DoRecordPicked();
    virtual void AddMenuItems(QMenu& menu);
    /// What the indicator column shows.
    virtual QString RowHeaderText(int record) const;
    void SetCornerText(const QString& text);

private:
    friend class TableBody;

    /// What the view keeps of a column beside its description.
    struct ColumnState {
        QString field;
        int designedWidth = 0;
        int width = 0;
        /// The user, a stored layout or code set the width, so it no longer follows the texts.
        bool fixed = false;
    };

    void SyncColumns();
    void SyncCurrent();
    void CurrentMoved();
    void MoveTo(int row, int column);
    int NextColumn(int from, int step, const std::function<bool(int)>& accepts) const;
    std::pair<int, int> VisibleRows() const;
    /// Of the rows from the first to the last, every `step`th.
    int WidthNeeded(int column, int firstRow, int lastRow, int step = 1) const;
    /// The cells' part of `WidthNeeded`, without the title.
    int CellsWidthNeeded(int column, int firstRow, int lastRow, int step = 1) const;
    void FitColumns(int firstRow, int lastRow);
    void ShareSpareWidth();
    /// The widths of the columns in `FitToWidth` once they need more than `room`: none narrower than its cells, but
    /// for a long text that would still leave the columns past the room.
    std::vector<int> WidthsWithin(const std::vector<int>& columns, int room) const;
    /// Takes what `least` needs beyond `room` off its long texts, down to a few words each.
    void CutLongTexts(const std::vector<int>& columns, int room, std::vector<int>& least) const;

    bool HandleKey(const KeyStroke& key);
    /// Whether the key is the Enter by which the editor's list has just picked its entry, and is spent.
    bool SpendListEnter(const KeyStroke& key);
    bool HandleGroupKey(const KeyStroke& key);
    bool HandleEditorKey(const KeyStroke& key);
    void MoveToNextEditable(int step);
    /// With `KeysGoThroughColumns`: whether the key moved on through the columns, or stayed where it is.
    bool GoThroughColumns(const KeyStroke& key);
    /// Whether a cell that Tab stops at comes after the current one (`step` 1) or before it (-1), in its row or
    /// another.
    bool HasEditableAhead(int step) const;
    /// A cell that the user fills: one that takes typing, and where Tab goes on from cell to cell, one whose value its
    /// button chooses.
    bool IsTabStop(int column, int record) const;
    void ToggleCheck();
    bool InsertRowByUser(int before);
    /// The row that `AddRowByUser` appended; -1 for none.
    int AppendRowByOwner();
    void DeleteRowsByUser();
    void PlaceEditor();

    QTimer* settleTimer_;
    TableBody* body_ = nullptr;
    TableFooter* footer_ = nullptr;
    TableGroupBar* groupBar_ = nullptr;
    std::vector<ColumnState> states_;
    QPointer<QWidget> editor_;
    int editColumn_ = -1;
    int editRecord_ = -1;
    QString editStart_;
    QPointer<QMenu> windowMenu_;
    /// The record that `OnFocusRowChanged` last told of.
    int announced_ = -1;
    /// The record that the keyboard added past the end, followed as records come and go before it, until the grid is
    /// left.
    int appended_ = -1;
    int preferredRows_ = 8;
    bool keepsRows_ = false;
    int frozenColumns_ = 0;
    QString indicatorRoom_;
    bool syncing_ = false;
    bool posting_ = false;
    /// The editor's list has picked an entry, and the Enter that picked it may still come to the grid.
    bool listPicked_ = false;
    bool freshRows_ = true;
    /// A best fit has taken the place of the designed widths.
    bool fitted_ = false;
};

/// Adds a command to a grid's menu. `name` is what scenarios know it by.
QAction& AddMenuCommand(QMenu& menu, const QString& name, const Caption& caption, std::function<void()> run,
                        std::optional<bool> checked = {});
QMenu& AddSubMenu(QMenu& menu, const QString& name, const Caption& caption);

} // namespace tavelmor
