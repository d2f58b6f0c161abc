/*
 * Lays sheet addresses over `TableView`: a sheet row less the fixed rows is a record, a sheet
 * column less the fixed column is a data column, and the captions lie in a list of their own by
 * sheet row. Colour marks are kept as row texts rather than row numbers, and are looked up again
 * whenever a cell is styled. The title search runs from `ShowKovEdit` through `eventFilter` to
 * `EndSearch`, with `searchColumn_` telling whether one is open.
 */
#include "ui/grid/string_grid.h"

#include "core/session/session.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/theme.h"
#include "ui/grid/grid_extensions.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace tavelmor {

namespace {

/// The edition that is sold without user-defined columns.
constexpr int kProductWithoutCustomColumns = 2;

// A text that does not parse comes back unchanged, so the cell still shows what the window wrote:
// "12" for an Integer column becomes a `Decimal`, "abc" stays a text.
Variant TypedFor(CellType type, const Variant& value)
{
    if (value.IsText() && (type == CellType::Number || type == CellType::Integer)) {
        if (const std::optional<Decimal> number = ParseNumber(value.AsString()))
            return *number;
    } else if (value.IsText() && type == CellType::Date) {
        if (const QDateTime moment = ParseDateTime(value.AsString()); moment.isValid())
            return moment;
    }
    return value;
}

} // namespace

TStrGrid::TStrGrid() : SelectedRowColor(ThemeColor(Tone::Error)), kovEdit_(new QLineEdit(this))
{
    kovEdit_->hide();
    kovEdit_->installEventFilter(this);
    SetMultiSelect(false);
}

int TStrGrid::FixedRows() const
{
    return fixedRows_;
}

void TStrGrid::SetFixedRows(int count)
{
    fixedRows_ = count;
}

int TStrGrid::FixedCols() const
{
    return fixedCols_;
}

void TStrGrid::SetFixedCols(int count)
{
    fixedCols_ = std::clamp(count, 0, 1);
}

// With one fixed column, index 3 gives 2 and index 0 gives -1, the captions. A name skips the
// shift, as `IndexOfColumn` already counts from 0.
int TStrGrid::DataColumn(const ColumnRef& col) const
{
    return col.name.isEmpty() ? col.index - fixedCols_ : IndexOfColumn(col);
}

QString TStrGrid::Cells(const ColumnRef& col, int row) const
{
    const int column = DataColumn(col);
    if (column < 0)
        return captions_.value(row);
    if (column >= ColumnCount() || row < 0)
        return {};
    return row < fixedRows_ ? ColumnAt(column).Title.Text() : TextAt(column, row - fixedRows_);
}

void TStrGrid::SetCells(const ColumnRef& col, int row, const Variant& value)
{
    if (row < 0)
        return;
    const int column = DataColumn(col);
    // New columns are named by the position they take: index 5 in a grid of two data columns means
    // column 4, so Column2, Column3 and Column4 are added.
    while (column >= ColumnCount())
        AddColumn({{}, QString("Column%1").arg(ColumnCount())});

    if (column < 0) {
        if (row >= RowCount())
            SetRowCount(row + 1);
        // `SetRowCount` can shorten the captions but not lengthen them, so the list is grown here
        // before it is indexed.
        captions_.resize(std::max<qsizetype>(captions_.size(), row + 1));
        captions_[row] = value.AsString();
        SetCornerText(fixedRows_ > 0 ? captions_.first() : QString());
        Announce(Change::Cells);
    } else if (row < fixedRows_) {
        ChangeColumn(column)->Title = value.AsString();
    } else {
        // A bound number field that the window rewrites as text shows that text.
        const TableColumn& design = ColumnAt(column);
        const bool ownType = design.Type != CellType::Auto || design.NDSType != ndstNone;
        SetValueAt(column, row - fixedRows_, ownType ? TypedFor(FormatOf(column).Type(), value) : value);
    }
}

int TStrGrid::RowCount() const
{
    return RecordCount() + fixedRows_;
}

void TStrGrid::SetRowCount(int count)
{
    // The captions of the fixed rows survive any count. A count of 3 with one fixed row leaves at
    // most 3 captions and 2 records.
    captions_.resize(std::min<qsizetype>(captions_.size(), std::max(count, fixedRows_)));
    SetRecordCount(count - fixedRows_);
}

int TStrGrid::ColCount() const
{
    return ColumnCount() + fixedCols_;
}

int TStrGrid::Row() const
{
    return CurrentRecord() < 0 ? -1 : CurrentRecord() + fixedRows_;
}

int TStrGrid::Col() const
{
    return CurrentColumn() < 0 ? -1 : CurrentColumn() + fixedCols_;
}

void TStrGrid::SelectAndFocusCell(int row, int col)
{
    SetFocus();
    if (ColumnCount() > 0)
        SetCurrentCell(std::clamp(col - fixedCols_, 0, ColumnCount() - 1), row - fixedRows_);
}

void TStrGrid::ClearAllLines()
{
    const TableUpdate update(*this);
    // Going down to no records first drops the old values and captions; with one fixed row, the
    // next call then adds the single empty record.
    SetRowCount(fixedRows_);
    SetRecordCount(fixedRows_);
}

void TStrGrid::AddNewLine()
{
    AppendRecord();
}

void TStrGrid::RemoveActiveLine()
{
    if (RecordCount() <= 1)
        return ClearAllLines();
    // The caption goes first, because `Row()` is worked out from the current record, which the
    // removal below may change.
    if (Row() >= 0 && Row() < captions_.size())
        captions_.removeAt(Row());
    RemoveRecord(CurrentRecord());
}

// Rows with equal texts share one key and so one mark, unless `HashFromFixedCol` puts differing
// captions in front.
QString TStrGrid::MarkKey(int record) const
{
    // The separator keeps "1", "23" apart from "12", "3".
    QStringList texts(HashFromFixedCol ? captions_.value(record + fixedRows_) : QString());
    for (int column = 0; column < ColumnCount(); ++column)
        texts << TextAt(column, record);
    return texts.join('\n');
}

bool TStrGrid::SetRowColor(int row, TColorParam param)
{
    if (param == cpCheck)
        return marks_.contains(MarkKey(row - fixedRows_));
    const qsizetype before = marks_.size();
    if (param == cpEnable)
        marks_.insert(MarkKey(row - fixedRows_));
    else if (row == 0)
        marks_.clear();
    else
        marks_.remove(MarkKey(row - fixedRows_));

    // Taking the handler off before adding it again keeps it from piling up with each call, and
    // leaves no keys to work out per cell when nothing is marked.
    OnCellStyle.Remove(this);
    if (!marks_.isEmpty()) {
        OnCellStyle.Add(this, [this](int, int record, CellStyle& style) {
            if (marks_.contains(MarkKey(record)))
                style.text = SelectedRowColor;
        });
    }
    Announce(Change::Cells);
    // One call either adds or removes, so an equal size means that nothing changed: marking the
    // same row twice returns false the second time.
    return marks_.size() != before;
}

void TStrGrid::ApplyColumnSecurity(int column, bool visible, bool enabled)
{
    try {
        ColumnChange change = ChangeColumn(column);
        change->ColVisible = visible;
        change->Customizable = visible;
        change->ColEnabled = enabled;
    } catch (const Exception& error) {
        RaiseWarning("Form bazı güvenlik hatası\r\n" + error.Message);
    }
}

// The column goes straight to `IndexOfColumn`, so a number counts from 0 here, unlike in `Cells`.
void TStrGrid::ShowKovEdit(const ColumnRef& column)
{
    if (!SetFocus())
        return;
    searchColumn_ = IndexOfColumn(column);
    SetCurrentColumn(searchColumn_);
    kovEdit_->setGeometry(TitleRect(searchColumn_));
    kovEdit_->setPlaceholderText(ColumnAt(searchColumn_).Title.Text());
    kovEdit_->clear();
    kovEdit_->show();
    kovEdit_->raise();
    kovEdit_->setFocus();
}

bool TStrGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == kovEdit_ && event->type() == QEvent::KeyPress) {
        const KeyStroke key(static_cast<QKeyEvent&>(*event));
        if (key.Is(Qt::Key_Return) || key.Is(Qt::Key_Escape)) {
            Guarded([&] { EndSearch(key.Is(Qt::Key_Return)); });
            return true;
        }
    } else if (watched == kovEdit_ && event->type() == QEvent::FocusOut && searchColumn_ >= 0) {
        // The check waits until the focus has settled; if the edit has it back by then, the search
        // stays open.
        RunLater(this, [this] {
            if (window()->focusWidget() != kovEdit_)
                EndSearch(true);
        });
    }
    return TableView::eventFilter(watched, event);
}

// `searchColumn_` is reset before the focus moves: `eventFilter` then ignores the FocusOut that
// this causes, and a call still queued finds -1 and searches nothing.
void TStrGrid::EndSearch(bool search)
{
    const int column = std::exchange(searchColumn_, -1);
    if (window()->focusWidget() == kovEdit_)
        TakeKeyboard(Qt::OtherFocusReason);
    kovEdit_->hide();
    if (search && column >= 0 && !kovEdit_->text().trimmed().isEmpty())
        SearchColumn(column, kovEdit_->text());
}

void TStrGrid::SearchColumn(int column, const QString& text)
{
    // Records not read yet are fetched first, so that a match further down is found too. Without a
    // match the current cell stays where it is.
    FetchAllRecords();
    for (const int record : ShownRecords()) {
        if (TextAt(column, record) == text)
            return SetCurrentCell(column, record);
    }
}

// Asking can change the answer for good: once Ctrl or the edition has switched the columns off,
// they stay off until `SetCustomColumnsEnabled` turns them on.
bool TStrGrid::CustomColumnsEnabled() const
{
    if (QGuiApplication::keyboardModifiers() & Qt::ControlModifier ||
        (HasSession() && Session().UrunNumarasi == kProductWithoutCustomColumns))
        customColumns_ = false;
    return customColumns_;
}

void TStrGrid::SetCustomColumnsEnabled(bool enabled)
{
    customColumns_ = enabled;
}

void TStrGrid::ClickTitle(int, bool) {}

void TStrGrid::BuildTitleMenu(QMenu& menu, int column)
{
    if (column >= 0)
        AddMenuCommand(menu, "mnSearchColumn", "Bu Kolonda Ara", [this, column] { ShowKovEdit(column); });
}

void TStrGrid::AddMenuItems(QMenu& menu)
{
    if (GonderEnable)
        AddSendToMenu(menu, *this);
    GridMenuExtension::Build(GridMenuExtension::End, *this, menu);
}

QString TStrGrid::CurrentRowSign()
{
    return HasSession() && Session().IsRightToLeft() ? "<<" : ">>";
}

QString TStrGrid::RowHeaderText(int record) const
{
    // Once the captions reach below the titles, a row without one gets an empty header instead of
    // the base class's text.
    return captions_.size() > fixedRows_ ? captions_.value(record + fixedRows_) : TableView::RowHeaderText(record);
}

} // namespace tavelmor
