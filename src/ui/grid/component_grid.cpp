/*
 * Lays one of the window's controls over a grid cell, loads it with the cell's text and writes the
 * result back. `MakeCellReadyToUse` opens the control, and `EndEditing` closes it, whether by key,
 * exit, scrolling or the opening of another cell. They share `active_`, which is null while
 * nothing is open, and the cell's position, which outlasts the closing, for `MoveToNextControl` to
 * start from. Typed keys and pasted text go through `SetValue`, and so pass the same checks as a
 * double click.
 */
#include "ui/grid/component_grid.h"

#include "platform/errors.h"
#include "platform/widgets/focus.h"
#include "platform/widgets/guarded.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTableView>

namespace tavelmor {

TKovCompGrid::TKovCompGrid()
{
    OnFocusRowChanged += [this](int, int) { ClearActiveControl(); };
    // Where the grid widens a column to a longer text, or scrolls, the open control follows its cell, rather than stand
    // over another one.
    const QTableView* body = findChild<QTableView*>();
    connect(body->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { PlaceControl(false); });
    for (const QScrollBar* bar : {body->horizontalScrollBar(), body->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] { Guarded([this] { PlaceControl(true); }); });
}

void TKovCompGrid::PlaceOverCell(QWidget& widget, int col, int row) const
{
    // `CellRect` counts without the fixed columns and rows: with one fixed column, column 3 is its
    // column 2. The shift by `pos()` turns the grid's coordinates into those of the parent, which
    // the control shares with the grid.
    const QRect cell = CellRect(col - FixedCols(), row - FixedRows()).translated(pos());
    widget.setFixedSize(cell.size());
    widget.move(cell.topLeft());
}

void TKovCompGrid::PlaceControl(bool scrolled)
{
    if (!active_ || ending_)
        return;
    // A cell scrolled out of sight is no longer worked in: its value is stored, as a move to another cell stores it,
    // rather than the control follow it out of the grid, over the window's other fields.
    const QWidget& cells = *findChild<QTableView*>()->viewport();
    const QRect cell = CellRect(activeCol_ - FixedCols(), activeRow_ - FixedRows());
    // Both rectangles are in the grid's own coordinates here. When the value is refused, the
    // control stays open and follows its cell after all.
    if (scrolled && !QRect(cells.mapTo(this, QPoint()), cells.size()).intersects(cell) && ClearActiveControl())
        return;
    PlaceOverCell(active_->Widget(), activeCol_, activeRow_);
}

void TKovCompGrid::SetColumnControl(int col, Control& control)
{
    if (&control == this)
        throw Exception("Cannot set circular reference object");
    // The grid keeps a plain pointer, so the control must outlive its use here. A second call for
    // a column replaces its control.
    controls_[col] = &control;
}

Control* TKovCompGrid::ControlOf(int col) const
{
    Control* control = nullptr;
    OnFindControl(col, control);
    return control || !controls_.contains(col) ? control : controls_.at(col);
}

void TKovCompGrid::MakeCellReadyToUse(int col, int row)
{
    // The fixed rows open no control. Without an `OnCheckDataValue` handler, `allowed` stays true
    // for any column that has one.
    Control* control = row >= FixedRows() ? ControlOf(col) : nullptr;
    bool allowed = control != nullptr;
    if (allowed)
        OnCheckDataValue(col, row, allowed);
    if (!allowed || !ClearActiveControl())
        return;
    // The cell is focused while `active_` is still null, so a row change that this raises has
    // nothing to close.
    SelectAndFocusCell(row, col);
    if (OnGetDataValue)
        OnGetDataValue(col, row, Cells(col, row));
    else
        control->SetText(Cells(col, row));

    QWidget& widget = control->Widget();
    widget.setParent(parentWidget());
    PlaceOverCell(widget, col, row);
    widget.show();
    widget.raise();
    control->SetFocus();

    active_ = control;
    activeCol_ = col;
    activeRow_ = row;
    control->OnKeyDown.Add(this, [this](KeyStroke& key) { ControlKeyDown(key); });
    control->OnExit.Add(this, [this] { EndEditing(FocusScope::Of(this)->ActiveControl() == this); });
}

bool TKovCompGrid::EndEditing(bool store)
{
    if (!active_)
        return false;
    const QScopedValueRollback ending(ending_, true);
    if (store) {
        // With a handler the text starts as the cell's old one, and the handler puts the new one
        // into it; without a handler the control's text is stored as it is.
        QString value = OnSetDataValue ? Cells(activeCol_, activeRow_) : active_->Text();
        try {
            OnSetDataValue(activeCol_, activeRow_, value);
        } catch (const EAbort&) {
            // Within an exit, taking the focus back refuses the move.
            active_->SetFocus();
            return false;
        }
        SetCells(activeCol_, activeRow_, value);
    } else if (OnGetDataValue) {
        // Given up: the control holds the cell's value again, which its own check on leaving takes.
        OnGetDataValue(activeCol_, activeRow_, Cells(activeCol_, activeRow_));
    } else {
        active_->SetText(Cells(activeCol_, activeRow_));
    }
    // `active_` is cleared and the handlers are removed before the focus moves, or the exit would
    // end the same editing again.
    Control& control = *std::exchange(active_, nullptr);
    control.OnKeyDown.Remove(this);
    control.OnExit.Remove(this);
    // The grid takes the focus before the hiding, since Qt passes the focus of a hidden widget on
    // to another one.
    if (control.Focused())
        SetFocus();
    control.Widget().hide();
    return true;
}

bool TKovCompGrid::ClearActiveControl()
{
    return !active_ || EndEditing(true);
}

void TKovCompGrid::ControlKeyDown(KeyStroke& key)
{
    const bool store = key.Is(Qt::Key_Return) || key.Is(Qt::Key_Tab);
    if (!store && !key.Is(Qt::Key_Escape))
        return;
    key.Handled = true;
    if (EndEditing(store) && store)
        MoveToNextControl();
}

void TKovCompGrid::MoveToNextControl()
{
    const int columns = ColumnCount();
    const qint64 cells = qint64(columns) * RecordCount();
    const qint64 from = qint64(activeRow_ - FixedRows()) * columns + activeCol_ - FixedCols();
    // Whether a column has a control does not depend on the row, so one round of the columns tells.
    for (int step = 1; step <= columns && cells > 0; ++step) {
        // Cells are numbered row by row, and the last is followed by the first. With 3 columns and
        // 4 rows, row 1 column 2 is cell 5; one step gives cell 6, row 2 column 0, and a step from
        // cell 11 wraps to 0.
        const qint64 cell = (from + step) % cells;
        const int column = static_cast<int>(cell % columns);
        if (ColumnAt(column).ColVisible && ColumnAt(column).ColEnabled && ControlOf(column + FixedCols()))
            return SetCurrentCell(column, static_cast<int>(cell / columns));
    }
}

void TKovCompGrid::SetValue(const QString& value)
{
    MakeCellReadyToUse(Col(), Row());
    if (active_ && !value.isEmpty())
        active_->SetText(value);
}

void TKovCompGrid::SetLookupValue(const QString& value)
{
    SetValue(value);
}

void TKovCompGrid::Input(const QString& text)
{
    if (!ControlOf(Col()))
        return TStrGrid::Input(text);
    // An editing still open is given up first; otherwise opening the cell again would store its
    // half-typed value.
    EndEditing(false);
    SetValue(text);
    if (EndEditing(true))
        MoveToNextControl();
}

void TKovCompGrid::KeyDown(KeyStroke& key)
{
    const bool opens = key.Is(Qt::Key_F2) || key.Is(Qt::Key_Space);
    const bool pastes = key.Is(Qt::Key_V, Qt::ControlModifier);
    if (!ControlOf(Col()) || (!opens && !pastes && key.Character.isNull()))
        return TStrGrid::KeyDown(key);
    key.Handled = true;
    SetValue(pastes ? QGuiApplication::clipboard()->text().trimmed() : QString());
    if (!active_ || opens || pastes)
        return;
    // The cell's text is selected, so that the typed character, sent on to the control below,
    // replaces it.
    if (auto* edit = dynamic_cast<QLineEdit*>(&active_->Widget()))
        edit->selectAll();
    QKeyEvent typed(QEvent::KeyPress, key.Key, key.Modifiers, QString(key.Character));
    QCoreApplication::sendEvent(&active_->Widget(), &typed);
}

void TKovCompGrid::DoDblClick()
{
    TStrGrid::DoDblClick();
    MakeCellReadyToUse(Col(), Row());
}

} // namespace tavelmor
