#pragma once

#include "ui/grid/string_grid.h"

namespace tavelmor {

/// A sheet whose cells are edited through the window's own controls, each laid over the current cell of its column.
/// Typing, F2, Space or a double click opens it; Enter and Tab store its value and move on; Escape, or leaving for
/// another control, stores nothing. A value that `OnSetDataValue` refuses with `Abort()` is not stored, and the control
/// stays open with the focus, to be corrected or given up with Escape. Columns and rows count as in `TStrGrid`.
class TKovCompGrid : public TStrGrid {
public:
    TKovCompGrid();

    /// The control belongs to the grid's window, and to no layout.
    void SetColumnControl(int col, Control& control);
    void MakeCellReadyToUse(int col, int row);
    /// Ends the editing, and stores the value. False when the value was refused, and the control is still open.
    bool ClearActiveControl();
    /// Opens the current cell's control with this text in it.
    void SetValue(const QString& value);

    void SetLookupValue(const QString& value) override;
    /// The text goes through the column's control into the current cell.
    void Input(const QString& text) override;

    /// Column, row and the cell's text, to load the control with. Without a handler it takes the text as it is.
    Event<int, int, const QString&> OnGetDataValue;
    /// Column, row and the text to store. Without a handler that is the control's. `Abort()` refuses it.
    Event<int, int, QString&> OnSetDataValue;
    /// Column, row and whether the control may open.
    Event<int, int, bool&> OnCheckDataValue;
    /// May name another control for the column.
    Event<int, Control*&> OnFindControl;

protected:
    void KeyDown(KeyStroke& key) override;
    void DoDblClick() override;

private:
    Control* ControlOf(int col) const;
    void ControlKeyDown(KeyStroke& key);
    /// Hides the control, and returns whether there was one; false too when the value was refused.
    bool EndEditing(bool store);
    void MoveToNextControl();
    void PlaceOverCell(QWidget& widget, int col, int row) const;
    /// Lays the open control over its cell, wherever the cell is now; a cell scrolled out of sight stores and closes
    /// it.
    void PlaceControl(bool scrolled);

    std::map<int, Control*> controls_;
    Control* active_ = nullptr;
    int activeCol_ = -1;
    int activeRow_ = -1;
    /// While a control closes, what its storing moves in the grid leaves it where it is.
    bool ending_ = false;
};

} // namespace tavelmor
