/*
 * Shows a TableModel as a widget made of a group bar, a body with its header, a footer and a
 * scroll bar of its own. Changes of the model arrive in TableChanged, which brings the parts into
 * step at once and leaves measuring to a timer that runs Settle. Settle prepares the rows in
 * sight, lets FitColumns work out the widths wanted, and ShareSpareWidth turns these into the
 * widths on screen. Wanted widths stay in states_, apart from the shared ones. While syncing_ is
 * set, resizes made by the view itself are not taken for the user's.
 */
#include "platform/table/table_view.h"

#include "platform/errors.h"
#include "platform/services.h"
#include "platform/table/table_bars.h"
#include "platform/table/table_body.h"
#include "platform/widgets/guarded.h"

#include <QBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSet>
#include <QTimer>

#include <set>

namespace tavelmor {

namespace {

/// How many rows are measured when they are loaded, and when the user asks for a best fit.
constexpr int kRowsFittedOnLoad = 100;
constexpr int kRowsFittedOnRequest = 2000;
// Longer texts do not widen a column beyond this many characters, unless it asks for WholeTexts.
constexpr int kWidestFittedText = 48;
/// Of a column that narrows to fit the grid's width: the characters its cells keep room for beside their buttons, and
/// the lines its title may take.
constexpr int kNarrowestText = 4;
constexpr int kMostTitleLines = 10;
/// Of a text column that narrows to fit where the grid has no other room: the characters it keeps at least of its
/// longest text, the rest cut short with an ellipsis (its hint shows it whole), so that amounts beside long names stay
/// in sight; and the lines that the other titles are given room for meanwhile.
constexpr int kFittedText = 20;
constexpr int kFittedTitleLines = 3;
/// The characters that a text column of a grid sharing out its width is given room for, when its title is shorter.
constexpr int kTextColumnRoom = 14;

/// Qt's own bar would lie between the cells and their totals.
QScrollBar* MirrorOf(QScrollBar& hidden, QWidget& parent)
{
    auto* bar = new QScrollBar(Qt::Horizontal, &parent);
    bar->hide();
    // The hidden bar knows the range; the visible one copies it and shows itself when there is
    // something to scroll.
    QObject::connect(&hidden, &QScrollBar::rangeChanged, bar, [bar, &hidden](int minimum, int maximum) {
        bar->setRange(minimum, maximum);
        bar->setPageStep(hidden.pageStep());
        bar->setSingleStep(bar->fontMetrics().height());
        bar->setVisible(maximum > minimum);
    });
    // The two connections do not chase each other, since setValue emits nothing when the value
    // stays the same.
    QObject::connect(&hidden, &QScrollBar::valueChanged, bar, &QScrollBar::setValue);
    QObject::connect(bar, &QScrollBar::valueChanged, &hidden, &QScrollBar::setValue);
    return bar;
}

} // namespace

TableView::TableView() : Control(this), settleTimer_(new QTimer(this))
{
    // Starting a running timer restarts it, so a burst of changes ends in one Settle.
    settleTimer_->setSingleShot(true);
    OnSignal(settleTimer_, &QTimer::timeout, [this] { Settle(); });
    body_ = new TableBody(*this);
    footer_ = new TableFooter(*this, *body_);
    groupBar_ = new TableGroupBar(*this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins({});
    column->setSpacing(0);
    column->addWidget(groupBar_);
    column->addWidget(body_, 1);
    column->addWidget(footer_);
    column->addWidget(MirrorOf(*body_->horizontalScrollBar(), *this));
    setFrameShape(QFrame::StyledPanel);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(body_);

    connect(&body_->Header(), &QHeaderView::sectionResized, this, [this](int section, int, int width) {
        // A width set by the user is fixed, and later fits leave it alone. Hiding a column reports
        // the width 0, which must not replace the remembered one.
        if (!syncing_ && width > 0 && section < std::ssize(states_)) {
            states_[section].width = width;
            states_[section].fixed = true;
        }
    });
    // The body's own answer to the double click goes, so that the fit below is the one that sets
    // the width.
    disconnect(&body_->Header(), &QHeaderView::sectionHandleDoubleClicked, body_, nullptr);
    connect(&body_->Header(), &QHeaderView::sectionHandleDoubleClicked, this, [this](int section) {
        Guarded([&] { SetColumnWidth(section, WidthNeeded(section, 0, kRowsFittedOnRequest)); });
    });
    OnSignal(body_->verticalHeader(), &QHeaderView::sectionClicked, [this] { DoRecordPicked(); });
}

TableView::~TableView()
{
    // The parts call back into the view, so they must go while it is whole.
    syncing_ = true;
    // The footer was given the body by reference, so it goes before it. Deleting a child also
    // takes it off its parent, which then does not delete it again.
    delete editor_;
    delete groupBar_;
    delete footer_;
    delete body_;
}

void TableView::TableChanged(Change change)
{
    // Changes are ordered by reach, so this covers Rows and Columns. Rows that move because an
    // edit is being posted must not cancel that same edit.
    if (change >= Change::Rows && !posting_)
        CancelEdit();
    {
        const QScopedValueRollback guard(syncing_, true);
        body_->Sync();
        if (change == Change::Columns)
            SyncColumns();
        if (change >= Change::Rows) {
            body_->Header().SyncFilters();
            groupBar_->Sync();
        }
        if (change >= Change::Rows || !body_->currentIndex().isValid())
            SyncCurrent();
    }
    // Measuring waits for the event loop, so that many changes in a row are measured once.
    freshRows_ = true;
    settleTimer_->start();
    // Comes after the guard has ended, so handlers run with syncing_ restored and may move the
    // current row themselves.
    if (announced_ != CurrentRecord())
        CurrentMoved();
}

// Keeps appended_ on the same record. At 5 it becomes 6 when a record comes in at 3, stays 5 when
// record 7 goes, and becomes -1 when record 5 itself goes.
void TableView::RecordsMoved(int record, int by)
{
    if (appended_ == record && by < 0)
        appended_ = -1;
    else if (appended_ >= record)
        appended_ += by;
}

// A column whose field and designed width are unchanged keeps its state, so a width the user
// dragged survives a new Columns change.
void TableView::SyncColumns()
{
    QHeaderView& header = body_->Header();
    bool sameColumns = std::ssize(states_) == ColumnCount();
    states_.resize(ColumnCount());
    for (int column = 0; column < ColumnCount(); ++column) {
        const TableColumn& design = ColumnAt(column);
        ColumnState& state = states_[column];
        sameColumns = sameColumns && state.field == design.DataField;
        if (state.field != design.DataField || state.designedWidth != design.Width)
            state = {design.DataField, design.Width};
        header.setSectionHidden(column, !design.ColVisible || design.Width < 0);
    }
    // The design's order is restored when the columns themselves have changed; otherwise the user
    // may have moved them and keeps that order. Going from left to right, a column once placed is
    // not moved again.
    for (int column = 0; !sameColumns && column < ColumnCount(); ++column)
        header.moveSection(header.visualIndex(column), column);
}

// Puts the view's current index back on the model's current record after rows or columns changed.
// A record that is no longer shown gives way to the first row, unless a group's row was current.
void TableView::SyncCurrent()
{
    int row = RowOfRecord(CurrentRecord());
    // A row of a group stays where it is as the group opens and closes.
    if (row < 0)
        row = GroupOfRow(CurrentRow()) ? CurrentRow() : 0;
    int column = CurrentColumn();
    const auto usable = [this](int candidate) { return ColumnAt(candidate).ColEnabled; };
    // When no visible column is enabled, NextColumn gives -1 and column 0 is taken.
    if (column < 0 || body_->isColumnHidden(column) || !usable(column))
        column = std::max(NextColumn(-1, 1, usable), 0);

    const QModelIndex index = body_->model()->index(row, column);
    // With automatic scrolling on, setting the index would scroll the cells away from where the
    // user was looking.
    body_->setAutoScroll(false);
    body_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    body_->setAutoScroll(true);
    // The row chosen may belong to another record, or to a group, for which -1 is stored.
    StoreCurrentRecord(RecordOfRow(row));
}

// announced_ takes the new record before the event fires, so a handler that moves again is
// compared with the right one. A move within the same record fires OnSelectionChanged alone.
void TableView::CurrentMoved()
{
    StoreCurrentRecord(RecordOfRow(CurrentRow()));
    if (const int previous = std::exchange(announced_, CurrentRecord()); previous != CurrentRecord())
        OnFocusRowChanged(previous, CurrentRecord());
    OnSelectionChanged();
}

int TableView::CurrentRow() const
{
    return body_->currentIndex().row();
}

int TableView::CurrentColumn() const
{
    return body_->currentIndex().column();
}

void TableView::MoveTo(int row, int column)
{
    // The row can be current and yet not selected, as after SelectRecord has deselected it; then
    // the full move is needed to select it again.
    if (row == CurrentRow() && column == CurrentColumn() && body_->selectionModel()->isRowSelected(row))
        return body_->scrollTo(body_->currentIndex());
    // The edit is posted while its cell is still current, and before the index is made, since
    // posting can change the rows.
    PostEdit();
    const QModelIndex index = body_->model()->index(row, std::max(column, 0));
    if (!index.isValid())
        return;
    {
        // What the handlers raise goes to the caller, and so must not pass through Qt.
        const QScopedValueRollback guard(syncing_, true);
        body_->selectionModel()->setCurrentIndex(index,
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        body_->scrollTo(index);
    }
    CurrentMoved();
}

// Reads packets until the row exists. If the source ends first, the index in MoveTo is invalid and
// the current cell stays.
void TableView::SetCurrentRow(int row)
{
    while (row >= ShownRowCount() && FetchMore()) {
    }
    MoveTo(row, CurrentColumn());
}

void TableView::SetCurrentRecord(int record)
{
    if (ColumnCount() > 0)
        SetCurrentCell(std::max(CurrentColumn(), 0), record);
}

void TableView::SetCurrentColumn(const ColumnRef& column)
{
    MoveTo(CurrentRow(), IndexOfColumn(column));
}

// Brings the record into view by the mildest means that works: reading on, then opening the
// groups, then dropping the user's filters. The condition from SetRecordFilter stays in force.
void TableView::SetCurrentCell(const ColumnRef& column, int record)
{
    while (record >= RecordCount() && FetchMore()) {
    }
    if (record < 0 || record >= RecordCount())
        return;
    // The rows may not be arranged yet, so the record is just remembered; SyncCurrent finds its
    // row later.
    if (IsUpdating())
        return StoreCurrentRecord(record);
    if (RowOfRecord(record) < 0 && !GroupColumns().empty())
        ExpandAllGroups(true);
    if (RowOfRecord(record) < 0)
        ClearFilters();
    const int index = IndexOfColumn(column);
    // A disabled or hidden column cannot become current, so the present one is kept.
    MoveTo(RowOfRecord(record), ColumnAt(index).ColEnabled && !body_->isColumnHidden(index) ? index : CurrentColumn());
}

// Walks the visible columns in their order on screen; only the sign of step counts. A `from` that
// is not among them, such as -1, starts at the edge: the leftmost column going forward, the
// rightmost going back.
int TableView::NextColumn(int from, int step, const std::function<bool(int)>& accepts) const
{
    std::vector<int> columns = VisibleColumns();
    if (step < 0)
        std::ranges::reverse(columns);
    const auto start = std::ranges::find(columns, from);
    const auto found = std::find_if(start == columns.end() ? columns.begin() : start + 1, columns.end(), accepts);
    return found == columns.end() ? -1 : *found;
}

// Rows are taken to be of the default height. The last one may be cut off: 100 pixels at 22 a row
// give first + 4, five rows in all. Without rows the result is {0, -1}, which a loop from first to
// last passes over.
std::pair<int, int> TableView::VisibleRows() const
{
    const int first = std::max(body_->rowAt(0), 0);
    const int fitting = body_->viewport()->height() / body_->verticalHeader()->defaultSectionSize();
    return {first, std::min(first + fitting, ShownRowCount() - 1)};
}

int TableView::TopRecordIndex() const
{
    return RecordOfRow(VisibleRows().first);
}

std::vector<int> TableView::SelectedRecords() const
{
    // The set puts the rows in screen order and drops repeats; the rows of groups fall out below.
    std::set<int> rows;
    for (const QItemSelectionRange& range : body_->selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.insert(row);
    }
    std::vector<int> records;
    for (const int row : rows) {
        if (RecordOfRow(row) >= 0)
            records.push_back(RecordOfRow(row));
    }
    return records;
}

void TableView::SelectRecord(int record, bool selected)
{
    // No Clear flag is given, so the other selected rows stay as they are.
    body_->selectionModel()->select(body_->model()->index(RowOfRecord(record), 0),
                                    (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                        QItemSelectionModel::Rows);
}

void TableView::ClearSelection()
{
    body_->clearSelection();
}

void TableView::SetMultiSelect(bool multiple)
{
    body_->setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

// Goes by position on the header, so the result follows the order to which the user has moved the
// columns.
std::vector<int> TableView::VisibleColumns() const
{
    const QHeaderView& header = body_->Header();
    std::vector<int> columns;
    for (int position = 0; position < header.count(); ++position) {
        const int column = header.logicalIndex(position);
        if (column < ColumnCount() && !header.isSectionHidden(column))
            columns.push_back(column);
    }
    return columns;
}

// The position counts hidden columns too, and is held within the header.
void TableView::MoveColumn(const ColumnRef& column, int position)
{
    QHeaderView& header = body_->Header();
    header.moveSection(header.visualIndex(IndexOfColumn(column)), std::clamp(position, 0, header.count() - 1));
}

int TableView::ColumnWidth(const ColumnRef& column) const
{
    return body_->columnWidth(IndexOfColumn(column));
}

void TableView::SetColumnWidth(const ColumnRef& column, int pixels)
{
    ColumnState& state = states_.at(IndexOfColumn(column));
    // Remembers the width as asked for; the column may still show wider when ColumnAutoWidth
    // shares out spare room.
    state.width = pixels;
    state.fixed = true;
    ShareSpareWidth();
}

void TableView::ApplyBestFit()
{
    // Work still waiting is done first; a later fit of fresh rows could otherwise widen the
    // columns again.
    Settle();
    for (const int column : VisibleColumns()) {
        states_[column].width = WidthNeeded(column, 0, kRowsFittedOnRequest);
        states_[column].fixed = false;
    }
    // From now on FitColumns no longer takes the designed width as the least.
    fitted_ = true;
    ShareSpareWidth();
}

void TableView::ApplyBestFitFromSample(int rows)
{
    // The sample takes the place of the fit to the first rows of a fresh load.
    if (std::exchange(freshRows_, false))
        footer_->Sync();
    Settle();
    // For 10000 rows and a sample of 200, every 50th row is measured. With fewer rows than the
    // sample, all are.
    const int step = std::max(1, ShownRowCount() / std::max(rows, 1));
    for (const int column : VisibleColumns()) {
        states_[column].width = WidthNeeded(column, 0, ShownRowCount() - 1, step);
        states_[column].fixed = false;
    }
    fitted_ = true;
    ShareSpareWidth();
}

int TableView::WidthForColumns() const
{
    int columns = 0;
    for (const int column : VisibleColumns())
        columns += states_[column].width;
    // Adds what lies around the cells, such as the frame and the row headers.
    return columns + width() - body_->viewport()->width();
}

int TableView::WidthNeeded(int column, int firstRow, int lastRow, int step) const
{
    return std::max(CellsWidthNeeded(column, firstRow, lastRow, step), body_->Header().TitleWidth(column));
}

int TableView::CellsWidthNeeded(int column, int firstRow, int lastRow, int step) const
{
    const TableColumn& design = ColumnAt(column);
    const CellFormat format = FormatOf(column);
    const QFontMetrics bold(BoldFont(*this));
    // A handler of OnCellStyle may make a cell bold, so the wider font is assumed for the whole
    // column.
    const QFontMetrics metrics = OnCellStyle || design.Style.bold ? bold : fontMetrics();
    const auto [firstShown, lastShown] = VisibleRows();
    int widest = 0;
    // A column's cells often repeat a text (a country, a count, a unit), whose width is measured once: laying out a
    // text costs some microseconds.
    QSet<QString> measured;
    for (int row = firstRow; row <= std::min(lastRow, ShownRowCount() - 1); row += step) {
        const int record = RecordOfRow(row);
        // Measuring is no reason to compute the cells of a record that is out of sight.
        const bool inSight = row >= firstShown && row <= lastShown;
        // The row of a group has record -1, reads as null here and so asks for no width of its
        // own.
        const Variant value = StoredValue(column, record);
        if (format.Type() == CellType::Button || format.TypeOf(value) == CellType::Check)
            continue;
        const QString text = inSight ? TextAt(column, record) : format.Text(value);
        if (measured.contains(text))
            continue;
        measured.insert(text);
        widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    // Choices count even when no row holds them yet, with a line's height added beside the text.
    for (const CellChoice& choice : design.Items)
        widest = std::max(widest, metrics.horizontalAdvance(choice.text.Text()) + metrics.height());
    if (!design.WholeTexts)
        widest = std::min(widest, WidthOfCharacters(*this, kWidestFittedText));
    // The total comes after the cap on long texts, so it is given its full width.
    widest = std::max(widest + body_->ButtonsWidth(design), bold.horizontalAdvance(footer_->TextOf(column)));
    return widest + 2 * kCellPadding + 2;
}

// Widths grow here and do not shrink, so columns stay steady while the user scrolls through
// shorter and longer texts.
void TableView::FitColumns(int firstRow, int lastRow)
{
    for (const int column : VisibleColumns()) {
        ColumnState& state = states_[column];
        if (state.fixed)
            continue;
        const TableColumn& design = ColumnAt(column);
        const CellType type = FormatOf(column).Type();
        // A text column with a designed width and no ColMaxWidth is not widened by its cells:
        // designed at 120 under a title of 60, it stays at 120 until a best fit.
        const bool mayBeCut =
            design.Width > 0 && !design.ColMaxWidth && (type == CellType::Text || type == CellType::Auto);
        const int needed = mayBeCut ? body_->Header().TitleWidth(column) : WidthNeeded(column, firstRow, lastRow);
        state.width = std::max({state.width, fitted_ ? 0 : design.Width, needed});
    }
}

void TableView::ShareSpareWidth()
{
    // Without the guard the resize handler would store the shared widths as the user's own and fix
    // the columns.
    const QScopedValueRollback guard(syncing_, true);
    const std::vector<int> columns = VisibleColumns();
    int used = 0;
    for (const int column : columns)
        used += states_[column].width;
    const int room = body_->viewport()->width();
    // Too little room leads here: columns are narrowed and titles wrapped, while states_ keeps the
    // wanted widths for when the grid is wider again.
    if (FitToWidth && WrapTitles && used > room) {
        const int height = body_->Header().TitleHeight();
        const std::vector<int> widths = WidthsWithin(columns, room);
        for (size_t index = 0; index < columns.size(); ++index)
            body_->setColumnWidth(columns[index], widths[index]);
        // The titles' lines follow the widths, and the row of titles its lines.
        if (body_->Header().TitleHeight() != height) {
            // The header's height is read again by the layout on this signal; without it, the new
            // lines would not get their room.
            Q_EMIT body_->Header().geometriesChanged();
            updateGeometry();
        }
        return;
    }
    int spare = std::max(room - used, 0);
    std::vector<int> widths;
    for (const int column : columns)
        widths.push_back(states_[column].width);
    if (ColumnAutoWidth) {
        // A text column under a short title, with nothing in it yet, first takes room for a few words from the spare,
        // as a column of the form's own width would have: shared by the widths alone, it would stay the narrowest.
        for (size_t index = 0; index < columns.size() && spare > 0; ++index) {
            const int column = columns[index];
            const CellType type = FormatOf(column).Type();
            if (states_[column].fixed || (type != CellType::Text && type != CellType::Auto))
                continue;
            const int wanted = body_->ButtonsWidth(ColumnAt(column)) + WidthOfCharacters(*this, kTextColumnRoom) +
                               2 * kCellPadding + 2;
            const int wider = std::clamp(wanted - widths[index], 0, spare);
            widths[index] += wider;
            // used grows with the width given, as the shares below are measured against it.
            used += wider;
            spare -= wider;
        }
    }
    // Each share is taken from what is left, so rounding loses no pixel. A spare 10 over three
    // columns of 30 gives 10*30/90 = 3, then 7*30/60 = 3, then 4*30/30 = 4. Without
    // ColumnAutoWidth, a last column of text that is not fixed takes all of it.
    for (size_t index = 0; index < columns.size(); ++index) {
        const int column = columns[index];
        const ColumnState& state = states_[column];
        const CellType type = FormatOf(column).TypeOf(StoredValue(column, 0));
        int extra = 0;
        if (ColumnAutoWidth && used > 0)
            extra = spare * widths[index] / used;
        else if (column == columns.back() && !state.fixed && type == CellType::Text)
            extra = spare;
        used -= widths[index];
        spare -= extra;
        body_->setColumnWidth(column, widths[index] + extra);
    }
}

void TableView::CutLongTexts(const std::vector<int>& columns, int room, std::vector<int>& least) const
{
    // What the columns need beyond the room, with their titles on a few lines, comes off their long texts, each
    // giving in proportion to what it holds beyond the few words that it keeps. A column of whole texts, a list's
    // names that a choice is made by, gives last: only what the others and the titles over all their lines leave.
    const auto total = [&](int lines) {
        // Sums the widths at which the titles take that many lines, held between a column's least
        // and wanted width.
        int sum = 0;
        for (size_t index = 0; index < columns.size(); ++index) {
            const int column = columns[index];
            sum += std::clamp(body_->Header().TitleWidthIn(column, lines), least[index],
                              std::max(least[index], states_[column].width));
        }
        return sum;
    };
    std::vector<int> given(columns.size(), 0);
    for (size_t index = 0; index < columns.size(); ++index) {
        const int column = columns[index];
        const CellType type = FormatOf(column).Type();
        if (states_[column].fixed || (type != CellType::Text && type != CellType::Auto && type != CellType::Choice))
            continue;
        const int kept =
            body_->ButtonsWidth(ColumnAt(column)) + WidthOfCharacters(*this, kFittedText) + 2 * kCellPadding + 2;
        const int title = body_->Header().TitleWidthIn(column, kMostTitleLines);
        // What the column can give up: with a least width of 300, 140 for the kept words and 90
        // for the title, that is 160.
        given[index] = std::max(least[index] - std::max(kept, title), 0);
    }
    const auto cut = [&](bool whole, int lines) {
        int cuttable = 0;
        for (size_t index = 0; index < columns.size(); ++index) {
            if (ColumnAt(columns[index]).WholeTexts == whole)
                cuttable += given[index];
        }
        // When the columns already fit, or nothing can be cut, this is zero or less; the loop is
        // skipped, and with it the division by cuttable.
        const int excess = std::min(total(lines) - room, cuttable);
        int left = excess;
        for (size_t index = 0; index < columns.size() && excess > 0; ++index) {
            if (ColumnAt(columns[index]).WholeTexts != whole)
                continue;
            // The 1 rounds up so that no rest remains, and the limits keep the sum exact. An
            // excess of 100 over 160 and 40 takes 100*160/200+1 = 81 from the first and the
            // remaining 19 from the second. The product is made in 64 bits lest it overflow.
            const int share = std::min({left, int(qint64(excess) * given[index] / cuttable + 1), given[index]});
            least[index] -= share;
            left -= share;
        }
    };
    // The second pass measures anew, so whole texts give only what the first could not, with the
    // titles on their most lines.
    cut(false, kFittedTitleLines);
    cut(true, kMostTitleLines);
}

// Works in three steps: the least widths, then the fewest title lines that fit, then the sharing
// of what remains. If even the least widths exceed the room, they are returned as they are and the
// grid scrolls.
std::vector<int> TableView::WidthsWithin(const std::vector<int>& columns, int room) const
{
    const TableHeader& header = body_->Header();
    const auto [first, last] = VisibleRows();
    // No column narrower than its cells with their buttons and a few characters, nor than its title's longest word.
    std::vector<int> least;
    for (const int column : columns) {
        const int buttons = body_->ButtonsWidth(ColumnAt(column));
        const int cells = std::max(CellsWidthNeeded(column, first, last),
                                   buttons + WidthOfCharacters(*this, kNarrowestText) + 2 * kCellPadding + 2);
        const int title = header.TitleWidthIn(column, kMostTitleLines);
        const ColumnState& state = states_[column];
        // A fixed column keeps its width. Another one does not go above its wanted width here,
        // which also keeps the limits of the later clamp in order.
        least.push_back(state.fixed ? state.width : std::min(state.width, std::max(cells, title)));
    }
    CutLongTexts(columns, room, least);
    // The fewest lines of titles at which the columns stand within the room; else they stand at their least.
    std::vector<int> widths = least;
    for (int lines = 1; lines < kMostTitleLines; ++lines) {
        std::vector<int> trial;
        int total = 0;
        for (size_t index = 0; index < columns.size(); ++index) {
            const int column = columns[index];
            trial.push_back(std::clamp(header.TitleWidthIn(column, lines), least[index], states_[column].width));
            total += trial.back();
        }
        if (total <= room) {
            widths = std::move(trial);
            break;
        }
    }
    int used = 0;
    for (const int width : widths)
        used += width;
    int spare = std::max(room - used, 0);
    // What is left over first takes a line off the tallest titles while it is enough, so the row of titles is lower.
    for (size_t step = 0; step < 4 * columns.size(); ++step) {
        size_t tallest = 0;
        int lines = 0;
        for (size_t index = 0; index < columns.size(); ++index) {
            // Among equally tall titles the leftmost is taken first.
            if (const int taken = header.TitleLinesAt(columns[index], widths[index]); taken > lines) {
                tallest = index;
                lines = taken;
            }
        }
        const int wider = lines > 1 ? header.TitleWidthIn(columns[tallest], lines - 1) - widths[tallest] : 0;
        // The tallest title sets the height of the row, so when it cannot lose a line, widening
        // others would not lower it.
        if (wider <= 0 || wider > spare || states_[columns[tallest]].fixed)
            break;
        widths[tallest] += wider;
        spare -= wider;
        used += wider;
    }
    // And then it is shared by the widths.
    for (int& width : widths) {
        // Shares from the remainder, as ShareSpareWidth does, so the widths add up to the room.
        const int extra = used > 0 ? spare * width / used : 0;
        used -= width;
        spare -= extra;
        width += extra;
    }
    return widths;
}

// Does the measuring put off by TableChanged. The rows in sight are prepared before FitColumns
// measures them, and the row headers get their width before the viewport's room is shared out.
void TableView::Settle()
{
    if (IsUpdating())
        return;
    // A total must cover all records, not just the packets read so far.
    if (HasFooters())
        FetchAllRecords();
    // Stopped after the fetch, because new records can start the timer again through TableChanged.
    settleTimer_->stop();
    const auto [first, last] = VisibleRows();
    int headerWidth = std::max(fontMetrics().horizontalAdvance(body_->Corner().text()),
                               fontMetrics().horizontalAdvance(indicatorRoom_));
    for (int row = first; row <= last; ++row) {
        PrepareRecord(RecordOfRow(row));
        if (RecordOfRow(row) >= 0)
            headerWidth = std::max(headerWidth, fontMetrics().horizontalAdvance(RowHeaderText(RecordOfRow(row))));
    }
    QHeaderView& rows = *body_->verticalHeader();
    headerWidth = std::max(headerWidth, WidthOfCharacters(*this, 2)) + 2 * kCellPadding;
    // The row headers only widen. setFixedWidth also sets the minimum, so minimumWidth tells the
    // last width given.
    if (headerWidth > rows.minimumWidth()) {
        rows.setFixedWidth(headerWidth);
        Q_EMIT rows.geometriesChanged();
    }

    // Once after a change of the table the first rows are measured as well, so the widths do not
    // depend only on what is in sight.
    if (std::exchange(freshRows_, false)) {
        footer_->Sync();
        FitColumns(0, kRowsFittedOnLoad);
    }
    FitColumns(first, last);
    ShareSpareWidth();
}

bool TableView::FilterRowVisible() const
{
    return body_->Header().FilterRowVisible();
}

void TableView::ShowFilterRow(bool show)
{
    body_->Header().ShowFilterRow(show);
    // Otherwise the filters would go on hiding records with no row left to show them.
    if (!show)
        ClearFilters();
}

bool TableView::GroupByBoxVisible() const
{
    return !groupBar_->isHidden();
}

void TableView::ShowGroupByBox(bool show)
{
    groupBar_->Sync();
    groupBar_->setVisible(show);
}

void TableView::SetColumnMoving(bool allowed)
{
    body_->Header().setSectionsMovable(allowed);
}

void TableView::SetIndicator(bool show)
{
    body_->verticalHeader()->setVisible(show);
}

void TableView::SetIndicatorRoom(const QString& widest)
{
    indicatorRoom_ = widest;
    // A text shorter than the present row headers changes nothing, since Settle does not narrow
    // them.
    Settle();
}

int TableView::IndicatorWidth() const
{
    return body_->verticalHeader()->width();
}

void TableView::SetPreferredRows(int rows)
{
    preferredRows_ = rows;
    updateGeometry();
    body_->updateGeometry();
}

void TableView::KeepPreferredRows()
{
    keepsRows_ = true;
    body_->updateGeometry();
}

void TableView::SetFrozenColumns(int count)
{
    frozenColumns_ = std::max(0, count);
    body_->viewport()->update();
    body_->Header().viewport()->update();
}

int TableView::FrozenColumns() const
{
    return frozenColumns_;
}

QString TableView::RowHeaderText(int record) const
{
    return record == CurrentRecord() ? "›" : "";
}

void TableView::SetCornerText(const QString& text)
{
    body_->Corner().setText(text);
    // Leaves measuring to the timer, unlike SetIndicatorRoom, so several changes are measured
    // together.
    settleTimer_->start();
}

QRect TableView::CellRect(const ColumnRef& column, int record) const
{
    const QRect cell = body_->visualRect(body_->model()->index(RowOfRecord(record), IndexOfColumn(column)));
    // The body reports the cell in its viewport's coordinates; callers get those of the whole
    // view.
    return cell.translated(body_->viewport()->mapTo(this, QPoint()));
}

QRect TableView::TitleRect(const ColumnRef& column) const
{
    const TableHeader& header = body_->Header();
    const int index = IndexOfColumn(column);
    return {header.mapTo(this, QPoint(header.sectionViewportPosition(index), 0)),
            QSize(header.sectionSize(index), header.TitleHeight())};
}

QSize TableView::sizeHint() const
{
    int width = WidthOfCharacters(*this, 7);
    // A column counts with the largest of its designed width, its title and ten characters, so
    // narrow ones still get some room.
    for (const int column : VisibleColumns())
        width += std::max({ColumnAt(column).Width, body_->Header().TitleWidth(column), WidthOfCharacters(*this, 10)});
    // The flags count as 0 or 1: titles, a filter row and footers make 3 bars, each reckoned as
    // high as the titles.
    const int bars = 1 + FilterRowVisible() + GroupByBoxVisible() + HasFooters();
    return {std::min(width, WidthOfCharacters(*this, 110)),
            bars * body_->Header().TitleHeight() + preferredRows_ * body_->verticalHeader()->defaultSectionSize() +
                2 * frameWidth()};
}

void TableView::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    // Handlers may raise while the rows are prepared, and that must not pass through Qt's event
    // handling.
    Guarded([this] {
        RefreshColumnsNDSValues();
        Settle();
    });
}

void TableView::RefreshColumnsNDSValues()
{
    // Without the service the number display stays as it was.
    if (auto* settings = FindService<NumberDisplaySettings>())
        SetNumberDisplay(settings->For(this));
}

QString TableView::Text() const
{
    return CurrentColumn() < 0 ? QString() : TextAt(CurrentColumn(), CurrentRecord());
}

} // namespace tavelmor
