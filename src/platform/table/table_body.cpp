/*
 * Paints a table's cells over QTableView and turns its mouse, keyboard, scroll and selection
 * events into calls on the owning TableView, which supplies the records, formats, groups and
 * editing state. A small item model announces row and column counts to Qt and reads texts from the
 * view; after a change in the view, Sync brings the two in line. A paint goes in layers: Qt draws
 * the cells through the delegate, which calls PaintCell, then paintEvent adds grid lines, group
 * titles and frozen columns on top. Frozen columns are no second widget: visualRect and indexAt
 * are overridden so that painting and hit tests agree on where they stand. Handlers check `body_`
 * and `syncing_` of the view before calling back into one that is still being built or synced.
 */
#include "platform/table/table_body.h"

#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/table/table_bars.h"
#include "platform/table/table_view.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/theme.h"

#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>

namespace tavelmor {

namespace {

namespace msg {
// Stands in the middle of the viewport when no rows are shown.
constexpr Message VeriYok{-5431};
} // namespace msg

// Hands a cell straight to TableBody::PaintCell, so that Qt's own pass and PaintFrozen, which
// calls the delegate itself, draw cells by the same code.
class CellPainter : public QStyledItemDelegate {
public:
    explicit CellPainter(TableBody& body) : QStyledItemDelegate(&body), body_(body) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        body_.PaintCell(*painter, option, index);
    }

private:
    TableBody& body_;
};

/// The indicator column, whose lines fall on the device pixels of the body's.
class RowHeader : public QHeaderView {
public:
    explicit RowHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent) { setSectionsClickable(true); }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int row) const override
    {
        // The style draws the lines of a section one logical pixel wide, which at 125 % covers one device pixel or two
        // by turns, and not always those of the body's lines. The section is drawn a pixel larger, so that the style's
        // lines fall outside it, and its lines are drawn as the body draws its own, in its last pixels.
        painter->save();
        // Cuts off the extra pixel of the enlarged section. Intersecting keeps whatever clip the
        // painter already has, which replacing it would lose.
        painter->setClipRect(rect, Qt::IntersectClip);
        QHeaderView::paintSection(painter, rect.adjusted(0, 0, 1, 1), row);
        painter->restore();
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        // The colour of the style's own outline.
        painter->setPen(QPen(palette().color(QPalette::Window).darker(140), 0));
        // Half a pixel in from the edge is the middle of the last pixel: a section from 0 to 20
        // gets its right line at 19.5.
        const QRectF section = QRectF(rect).adjusted(0, 0, -0.5, -0.5);
        painter->drawLine(section.bottomLeft(), section.bottomRight());
        painter->drawLine(section.topRight(), section.bottomRight());
        painter->restore();
    }
};

// Moves each channel from `base` towards `tint` by `share`, where 0 gives the base and 1 the tint.
// A channel of 1.0 against a tint of 0.0 at 0.24 comes out at 0.76. Alpha is not carried over, so
// the result is opaque.
QColor Blend(const QColor& base, const QColor& tint, float share)
{
    const auto mix = [share](float a, float b) { return a + (b - a) * share; };
    return QColor::fromRgbF(mix(base.redF(), tint.redF()), mix(base.greenF(), tint.greenF()),
                            mix(base.blueF(), tint.blueF()));
}

// Draws one line of text, cut with an ellipsis where it does not fit. The text is taken by value
// because line breaks are folded first: "a\r\nb" is drawn as "a b". In a cell 100 pixels wide the
// padding leaves 90, and a text is cut once it is wider than 91.
void DrawCellText(QPainter& painter, const QRect& cell, QString text, Qt::Alignment alignment)
{
    const QRect area = cell.adjusted(kCellPadding, 0, -kCellPadding, 0);
    text.remove('\r').replace('\n', ' ');
    painter.drawText(area, int(alignment | Qt::AlignVCenter) | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(text, Qt::ElideRight, area.width() + 1));
}

} // namespace

/// The table as Qt's item views and its accessibility layer know it. It keeps its own size, which changes only in
/// `Resize`, so that Qt never sees rows come or go unannounced.
class TableBody::Items : public QAbstractTableModel {
public:
    Items(TableBody& body, TableView& view) : QAbstractTableModel(&body), body_(body), view_(view) {}

    // Brings the announced size to the one given, columns first. Qt's ranges include their last
    // index, so going from 3 rows to 5 announces 3 to 4. The counts change between the begin and
    // end calls, as Qt's model contract demands. An unchanged size announces nothing, even if the
    // contents differ, which is why Sync repaints as well.
    void Resize(int rows, int columns)
    {
        if (columns > columns_) {
            beginInsertColumns({}, columns_, columns - 1);
            columns_ = columns;
            endInsertColumns();
        } else if (columns < columns_) {
            beginRemoveColumns({}, columns, columns_ - 1);
            columns_ = columns;
            endRemoveColumns();
        }
        if (rows > rows_) {
            beginInsertRows({}, rows_, rows - 1);
            rows_ = rows;
            endInsertRows();
        } else if (rows < rows_) {
            beginRemoveRows({}, rows, rows_ - 1);
            rows_ = rows;
            endRemoveRows();
        }
    }

    // The model is flat: a valid parent is a cell, and cells have no children.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : columns_; }

    // The view may already have fewer columns than were last announced, so the column is checked
    // against the view and not against `columns_`. Only the display role is answered; colours,
    // fonts and icons are PaintRecordCell's business.
    QVariant data(const QModelIndex& index, int role) const override
    {
        QString text;
        if (role != Qt::DisplayRole || index.column() >= view_.ColumnCount())
            return {};
        Guarded([&] { text = view_.TextAt(index.column(), view_.RecordOfRow(index.row())); });
        return text;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal)
            return role == Qt::DisplayRole && section < view_.ColumnCount() ? view_.ColumnAt(section).Title.Text()
                                                                            : QVariant();
        // A row without a record, such as a group's, gets no text in the row header.
        const int record = view_.RecordOfRow(section);
        return role == Qt::DisplayRole && record >= 0 ? view_.RowHeaderText(record) : QVariant();
    }

    // Qt asks for more whenever it lays out, in or out of sight; only the last row on the screen is a reason.
    bool canFetchMore(const QModelIndex&) const override
    {
        // The flags keep a layout in the middle of a sync or an update from fetching records into
        // it. With no rows the position asked for is that of row -1, which Qt gives as -1, so an
        // empty table may fetch too.
        return view_.HasMoreRecords() && !view_.IsUpdating() && !view_.syncing_ &&
               body_.rowViewportPosition(rows_ - 1) < body_.viewport()->height();
    }

    void fetchMore(const QModelIndex& parent) override
    {
        // Asked again here, so that a call that comes without the question first still adds
        // nothing at the wrong moment.
        if (canFetchMore(parent))
            Guarded([this] { view_.FetchMore(); });
    }

private:
    TableBody& body_;
    TableView& view_;
    // The size Qt has been told of, which can lag behind the view until the next Sync.
    int rows_ = 0;
    int columns_ = 0;
};

TableBody::TableBody(TableView& view)
    : QTableView(&view),
      view_(view),
      items_(new Items(*this, view)),
      header_(new TableHeader(view, *this)),
      corner_(new QLabel(this))
{
    setHorizontalHeader(header_);
    setVerticalHeader(new RowHeader(this));
    setModel(items_);
    setItemDelegate(new CellPainter(*this));
    setFrameShape(QFrame::NoFrame);
    setEditTriggers(NoEditTriggers);
    setSelectionBehavior(SelectRows);
    setTabKeyNavigation(false);
    setHorizontalScrollMode(ScrollPerPixel);
    setVerticalScrollMode(ScrollPerItem);
    // The bar is hidden but still holds the sideways position: scrollTo and moveCursor scroll by
    // setting its value.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The cells keep the room of their lines, which PaintGridLines draws.
    setGridStyle(Qt::NoPen);

    QHeaderView& rows = *verticalHeader();
    rows.setMinimumSectionSize(1);
    // A font 16 pixels high gives rows of 21. ButtonWidth takes this size as the least width of a
    // button, and minimumSizeHint counts rows in it.
    rows.setDefaultSectionSize(fontMetrics().height() + 5);
    rows.setSectionResizeMode(QHeaderView::Fixed);
    rows.setHighlightSections(false);
    corner_->setIndent(kCellPadding);
    // The label lies over the corner, and clicks on it go to what is beneath.
    corner_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

TableHeader& TableBody::Header() const
{
    return *header_;
}

QLabel& TableBody::Corner() const
{
    return *corner_;
}

// To be called once the view's rows, columns or values have changed. The cached group footers go
// first, since they are kept by row number and a row may now belong to another group. The repaints
// are asked for outright because Resize is silent when the size stays the same.
void TableBody::Sync()
{
    groupFooters_.clear();
    items_->Resize(view_.ShownRowCount(), view_.ColumnCount());
    viewport()->update();
    header_->viewport()->update();
    verticalHeader()->viewport()->update();
}

// The caption with padding on both sides, plus a square of the font's height for an icon, but no
// narrower than a default row is high. With a font height of 16 and a caption of 30 pixels that is
// 40, or 56 with an icon.
int TableBody::ButtonWidth(const CellButton& button) const
{
    return std::max(verticalHeader()->defaultSectionSize(), fontMetrics().horizontalAdvance(button.caption.Text()) +
                                                                2 * kCellPadding +
                                                                (button.icon.isNull() ? 0 : fontMetrics().height()));
}

int TableBody::ButtonsWidth(const TableColumn& column) const
{
    int width = 0;
    for (const CellButton& button : column.Buttons)
        width += ButtonWidth(button);
    return width;
}

// What the buttons at the right leave of the cell; without buttons, the whole cell. It goes
// through the overridden visualRect, so it holds for frozen cells too.
QRect TableBody::TextRect(const QModelIndex& index) const
{
    return visualRect(index).adjusted(0, 0, -ButtonsWidth(view_.ColumnAt(index.column())), 0);
}

// Gives the place of a button in viewport coordinates; `button` must be an index into the column's
// buttons. PaintRecordCell draws by it and ButtonAt tests clicks by it, so the two cannot drift
// apart.
QRect TableBody::ButtonRect(const QModelIndex& index, int button) const
{
    const TableColumn& column = view_.ColumnAt(index.column());
    const QRect cell = visualRect(index);
    if (column.Type == CellType::Button) {
        // In a button column the buttons share the whole cell equally. The division drops the
        // remainder: three buttons in 100 pixels get 33 each, and the last pixel stays free.
        const int width = cell.width() / static_cast<int>(column.Buttons.size());
        return {cell.left() + button * width, cell.top(), width, cell.height()};
    }
    // QRect::right() is the last pixel inside, hence the 1. In a cell 200 wide at 0 with buttons
    // of 21 and 40, the text takes 0 to 138 and the buttons start at 139 and 160.
    int left = TextRect(index).right() + 1;
    for (int before = 0; before < button; ++before)
        left += ButtonWidth(column.Buttons[before]);
    return {left, cell.top(), ButtonWidth(column.Buttons[button]), cell.height()};
}

// The button under a viewport position, or -1 where there is no cell or no button. It does not
// look at the kind of row, so a group row can answer with a button as well; callers check the
// record themselves.
int TableBody::ButtonAt(const QPoint& position) const
{
    const QModelIndex index = indexAt(position);
    for (int button = 0; index.isValid() && button < std::ssize(view_.ColumnAt(index.column()).Buttons); ++button) {
        if (ButtonRect(index, button).contains(position))
            return button;
    }
    return -1;
}

// Sorts the rows: a group's row gets its footer text in this column, a record's row its value, and
// any other row is left alone. The group's title comes later, from paintEvent, over these cells.
void TableBody::PaintCell(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.column() >= view_.ColumnCount())
        return;
    painter.save();
    try {
        if (const RecordGroup* group = view_.GroupOfRow(index.row())) {
            const std::pair cell(index.row(), index.column());
            // A footer is worked out at its first paint and kept by row and column until Sync
            // clears the cache, so that scrolling does not sum the group's records again.
            if (!groupFooters_.contains(cell))
                groupFooters_.insert(cell, view_.FooterText(index.column(), group));
            painter.setFont(BoldFont(*this));
            painter.fillRect(option.rect, ThemeColor(Tone::Band));
            DrawCellText(painter, option.rect, groupFooters_.value(cell), Qt::AlignRight);
        } else if (view_.RecordOfRow(index.row()) >= 0) {
            PaintRecordCell(painter, option, index);
        }
    } catch (...) {
        // A box opened while painting would paint again, and fail again: the first failure is told, afterwards.
        if (!std::exchange(paintFailed_, true))
            RunLater(&view_, [error = std::current_exception()] { std::rethrow_exception(error); });
    }
    // Reached after a failure too, so that one bad cell does not leave its pen, font or opacity to
    // the next.
    painter.restore();
}

// Draws from the bottom up: background, icon, value, buttons, and last the frame of the current
// cell. The value shows as an icon alone, a check box or text; a button column has no text besides
// its buttons.
void TableBody::PaintRecordCell(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int record = view_.RecordOfRow(index.row());
    const TableColumn& column = view_.ColumnAt(index.column());
    const Variant value = view_.ValueAt(index.column(), record);
    const CellFormat format = view_.FormatOf(index.column());
    const CellStyle look = view_.StyleAt(index.column(), record);

    // The selection is a tint, so that colours that mean something show through it.
    QColor background = look.background.isValid() ? look.background : palette().color(QPalette::Base);
    // A cell's own background wins over the striping. Rows count from 0, so the striped ones are
    // the second, the fourth and so on.
    if (!look.background.isValid() && column.DrawOddColor && index.row() % 2 == 1)
        background = view_.OddRowColor.isValid() ? view_.OddRowColor : palette().color(QPalette::AlternateBase);
    // The tint is half as strong while the keyboard is elsewhere.
    if (option.state & QStyle::State_Selected)
        background = Blend(background, ThemeColor(Tone::Accent), view_.Focused() ? 0.24F : 0.12F);
    painter.fillRect(option.rect, background);

    QRect area = TextRect(index);
    const bool iconAlone = !look.icon.isNull() && look.iconAlone;
    if (iconAlone) {
        const int side = fontMetrics().height();
        look.icon.paint(&painter, QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, {side, side}, area));
    } else if (!look.icon.isNull()) {
        const int side = fontMetrics().height();
        // Centres the icon by height: in a row of 21 from 0 the centre is 10, so an icon of 16
        // covers 3 to 18.
        look.icon.paint(&painter, area.left() + kCellPadding, area.center().y() - side / 2 + 1, side, side);
        // DrawCellText adds its own padding, so with an icon of 16 the text starts 26 pixels into
        // the cell: padding, icon, padding.
        area.adjust(side + kCellPadding, 0, 0, 0);
    }
    QStyleOptionButton control;
    control.initFrom(this);
    // initFrom copies the state of the whole table, focus and hover included. Setting it afresh
    // keeps those out of the boxes and buttons of all cells.
    control.state = isEnabled() ? QStyle::State_Enabled : QStyle::State_None;
    if (iconAlone) {
        // The icon shows the value.
    } else if (format.TypeOf(value) == CellType::Check) {
        QStyleOptionButton box = control;
        const int side = style()->pixelMetric(QStyle::PM_IndicatorWidth);
        box.rect = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, {side, side}, area);
        box.state |= format.IsChecked(value) ? QStyle::State_On : QStyle::State_Off;
        // Faint only where the column can be edited but this cell cannot; in a column closed to
        // editing the boxes keep full strength.
        if (column.CanEdit && !view_.CanEditCell(index.column(), record))
            painter.setOpacity(0.35);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter);
    } else if (format.Type() != CellType::Button) {
        QFont cellFont = font();
        cellFont.setBold(look.bold);
        cellFont.setItalic(look.italic);
        painter.setFont(cellFont);
        painter.setPen(look.text.isValid() ? look.text : palette().color(QPalette::Text));
        DrawCellText(painter, area, view_.TextAt(index.column(), record), format.Alignment(value));
    }

    painter.setFont(font());
    // Buttons that do nothing in this cell are drawn faint, as a check box that cannot be ticked is.
    const bool faint = !column.Buttons.empty() && !view_.CellButtonsWork(index.column(), record);
    if (faint)
        painter.setOpacity(0.35);
    for (int button = 0; button < std::ssize(column.Buttons); ++button) {
        control.rect = ButtonRect(index, button);
        control.text = column.Buttons[button].caption.Text();
        control.icon = column.Buttons[button].icon;
        control.iconSize = QSize(fontMetrics().ascent(), fontMetrics().ascent());
        style()->drawControl(QStyle::CE_PushButton, &control, &painter);
    }
    // The frame of the current cell must not come out faint along with the buttons.
    painter.setOpacity(1);
    if (index == currentIndex() && view_.Focused()) {
        painter.setPen(ThemeColor(Tone::Accent));
        // With a thin pen drawRect reaches one pixel past the rectangle's size, so the rectangle
        // is shrunk to stay within the cell.
        painter.drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
}

// Covers the row's cells with a band that starts at the viewport's left edge however far the cells
// are scrolled. The height leaves the last pixel to the grid line.
void TableBody::PaintGroupTitle(QPainter& painter, int row, const RecordGroup& group) const
{
    QRect band(0, rowViewportPosition(row), viewport()->width(), rowHeight(row) - 1);
    for (const int column : view_.VisibleColumns()) {
        // The band ends before the first column with a footer, so that the totals PaintCell drew
        // stay in sight: with that column at 240, the last pixel is 239. A column at or left of 0
        // is passed over, as it would leave no band at all.
        if (view_.ColumnAt(column).Footer != Summary::None && columnViewportPosition(column) > 0) {
            band.setRight(columnViewportPosition(column) - 1);
            break;
        }
    }
    const QColor plain = ThemeColor(Tone::Band);
    painter.fillRect(band, row == currentIndex().row() ? Blend(plain, ThemeColor(Tone::Accent), 0.24F) : plain);

    const int step = fontMetrics().height();
    QStyleOption arrow;
    arrow.initFrom(this);
    // Each level indents by the font's height: at 16 pixels, level 2 has its arrow at 34.
    arrow.rect = QRect(group.level * step + 2, band.top(), step, band.height());
    style()->drawPrimitive(group.expanded ? QStyle::PE_IndicatorArrowDown : QStyle::PE_IndicatorArrowRight, &arrow,
                           &painter);
    painter.setFont(BoldFont(*this));
    // The arguments go in with a single call, which replaces all places at once; chained calls
    // would take a "%2" inside a title or a value for a place of their own.
    const QString title =
        QString("%1: %2 (%3)")
            .arg(view_.ColumnAt(group.column).Title.Text(), group.text, QString::number(group.records.size()));
    DrawCellText(painter, band.adjusted(arrow.rect.right(), 0, 0, 0), title, Qt::AlignLeft);
}

QColor TableBody::GridColor() const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // The style packs the colour's four bytes into an int, which has to be read as unsigned again.
    return QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
}

void TableBody::PaintGridLines(QPainter& painter) const
{
    // Qt draws a line one logical pixel wide, which at 125 % covers one device pixel or two by turns; a cosmetic pen
    // covers one wherever the line falls, as the lines of a result sheet do. Each line stands in the last pixel of its
    // row or column, the one that the cells leave for it.
    const QHeaderView& rows = *verticalHeader();
    const QHeaderView& columns = *horizontalHeader();
    if (!showGrid() || rows.count() == 0 || columns.count() == 0)
        return;
    // The lines stop where the rows do or at the viewport's edge, whichever comes first: ten rows
    // of 21 scrolled by 42 end at 168.
    const int bottom = std::min(viewport()->height(), rows.length() - rows.offset());
    const int right = std::min(viewport()->width(), columns.length() - columns.offset());
    // The first and last section in sight, by visual position, since sections can be moved.
    // visualIndexAt gives -1 where no section lies; that becomes the first section at one end and
    // the last at the other.
    const auto span = [](const QHeaderView& header, int length) {
        const int last = header.visualIndexAt(length - 1);
        return std::pair(std::max(header.visualIndexAt(0), 0), last < 0 ? header.count() - 1 : last);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(GridColor(), 0));
    for (auto [visual, last] = span(rows, bottom); visual <= last; ++visual) {
        const int row = rows.logicalIndex(visual);
        if (rows.isSectionHidden(row))
            continue;
        // A row at 42 that is 21 high has its line at 62.5, the middle of its last pixel.
        const qreal y = rowViewportPosition(row) + rowHeight(row) - 0.5;
        painter.drawLine(QLineF(0, y, right, y));
    }
    for (auto [visual, last] = span(columns, right); visual <= last; ++visual) {
        const int column = columns.logicalIndex(visual);
        if (columns.isSectionHidden(column))
            continue;
        const qreal x = columnViewportPosition(column) + columnWidth(column) - 0.5;
        painter.drawLine(QLineF(x, 0, x, bottom));
    }
    painter.restore();
}

void TableBody::paintEvent(QPaintEvent* event)
{
    // Must return before the painter below is opened, as a widget takes one painter at a time.
    QTableView::paintEvent(event);
    QPainter painter(viewport());
    PaintGridLines(painter);
    const auto [first, last] = view_.VisibleRows();
    for (int row = first; row <= last; ++row) {
        // A group may still name a column that the view no longer has; its title would need that
        // column's, so it is left out.
        if (const RecordGroup* group = view_.GroupOfRow(row); group && group->column < view_.ColumnCount())
            PaintGroupTitle(painter, row, *group);
    }
    // After the grid and the titles, because it has to cover what has scrolled beneath the frozen
    // columns.
    PaintFrozen(painter);
    if (view_.ShownRowCount() == 0) {
        painter.setPen(ThemeColor(Tone::Muted));
        painter.drawText(viewport()->rect(), Qt::AlignCenter, msg::VeriYok.Text());
    }
}

// The frozen columns are the first ones by visual position, not by index. Hidden ones count
// towards the number but are left out: three frozen with one hidden gives two.
QList<int> TableBody::FrozenShown() const
{
    QList<int> columns;
    for (int visual = 0; visual < std::min(view_.FrozenColumns(), header_->count()); ++visual) {
        if (const int column = header_->logicalIndex(visual); !header_->isSectionHidden(column))
            columns << column;
    }
    return columns;
}

int TableBody::FrozenWidth() const
{
    int width = 0;
    for (const int column : FrozenShown())
        width += columnWidth(column);
    return width;
}

// Where a frozen column starts in the viewport, whatever the scroll position; -1 for a column that
// is hidden or not frozen. With widths of 80, 50 and 60 the third starts at 130.
int TableBody::FrozenLeft(int column) const
{
    int left = 0;
    for (const int frozen : FrozenShown()) {
        if (frozen == column)
            return left;
        left += columnWidth(frozen);
    }
    return -1;
}

// Frozen cells stay put sideways and take their height from the row as usual. Their rectangle
// takes in the last pixel of the row and column, where PaintFrozen draws the grid lines.
QRect TableBody::visualRect(const QModelIndex& index) const
{
    const int left = index.isValid() ? FrozenLeft(index.column()) : -1;
    if (left < 0)
        return QTableView::visualRect(index);
    return {left, rowViewportPosition(index.row()), columnWidth(index.column()), rowHeight(index.row())};
}

// Over the frozen strip the cell on top must answer, not the one scrolled beneath it. Below the
// last row rowAt gives -1, and the question goes on to Qt.
QModelIndex TableBody::indexAt(const QPoint& point) const
{
    if (point.x() >= 0 && point.x() < FrozenWidth()) {
        const int row = rowAt(point.y());
        for (const int column : FrozenShown()) {
            const int left = FrozenLeft(column);
            if (row >= 0 && point.x() >= left && point.x() < left + columnWidth(column))
                return model()->index(row, column);
        }
    }
    return QTableView::indexAt(point);
}

void TableBody::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // Rows just added reach the scroll bars' range only with the layout that Qt leaves for later, and a scroll
    // beyond the old range would stop short of them.
    executeDelayedItemsLayout();
    // Qt knows nothing of the frozen columns and may scroll sideways to where one would stand
    // without freezing; the old value undoes that below.
    const int before = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (!index.isValid() || view_.FrozenColumns() == 0)
        return;
    // A frozen cell is always in sight sideways; one that scrolls must not stay beneath the frozen ones.
    if (FrozenLeft(index.column()) >= 0) {
        horizontalScrollBar()->setValue(before);
    } else if (const int hidden = FrozenWidth() - columnViewportPosition(index.column()); hidden > 0) {
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
    }
}

// Draws the frozen columns again at their fixed place over the cells that Qt has scrolled. With no
// sideways scroll they already stand there, and nothing is done.
void TableBody::PaintFrozen(QPainter& painter)
{
    const int width = FrozenWidth();
    if (width == 0 || horizontalOffset() == 0)
        return;
    painter.fillRect(QRect(0, 0, width, viewport()->height()), palette().base());
    const int first = std::max(0, rowAt(0));
    const int lastShown = rowAt(viewport()->height() - 1);
    // rowAt gives -1 when the rows end above the viewport's bottom; the last row is then the end.
    // In an empty table that makes it -1, and the loop does not run.
    const int last = lastShown < 0 ? model()->rowCount() - 1 : lastShown;
    QStyleOptionViewItem base;
    initViewItemOption(&base);
    const QPen grid(GridColor(), 0);
    for (int row = first; row <= last; ++row) {
        if (isRowHidden(row))
            continue;
        for (const int column : FrozenShown()) {
            const QModelIndex index = model()->index(row, column);
            QStyleOptionViewItem option = base;
            option.rect = visualRect(index);
            // The base option describes the table, so selection and focus have to be set for each
            // cell, as Qt does in its own pass.
            option.state.setFlag(QStyle::State_Selected, selectionModel()->isSelected(index));
            option.state.setFlag(QStyle::State_HasFocus, index == currentIndex() && hasFocus());
            itemDelegate()->paint(&painter, option, index);
            if (showGrid()) {
                // In the last pixel of the cell, as PaintGridLines draws the others.
                const QRectF cell = QRectF(option.rect).adjusted(0, 0, -0.5, -0.5);
                painter.setPen(grid);
                painter.drawLine(cell.bottomLeft(), cell.bottomRight());
                painter.drawLine(cell.topRight(), cell.bottomRight());
            }
        }
    }
    // Where the cells pass beneath.
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(width - 1, 0, width - 1, viewport()->height());
}

void TableBody::keyPressEvent(QKeyEvent* event)
{
    // What a key sets off may delete the body; the check after it must come before `view_` is
    // touched.
    const QPointer<TableBody> alive = this;
    Guarded([&] {
        const KeyStroke key(*event);
        if (view_.SpendListEnter(key))
            return;
        const int before = view_.CurrentRecord();
        // The records are fetched before the key moves anything, so that Ctrl+End reaches the true
        // end and Down or Page Down on the last row has a row to go to.
        if (key.Is(Qt::Key_End, Qt::ControlModifier))
            view_.FetchAllRecords();
        else if ((key.Key == Qt::Key_Down || key.Key == Qt::Key_PageDown) &&
                 view_.CurrentRow() == view_.ShownRowCount() - 1)
            view_.FetchMore();
        // The view has the first say, and Qt's navigation gets what it leaves.
        if (!view_.HandleKey(key)) {
            // What an editor passes on must not move the current cell from under it.
            if (view_.IsEditing())
                return event->ignore();
            QTableView::keyPressEvent(event);
        }
        // Told once, after the move, and only if it ended on another record; a row without a
        // record is not a pick.
        if (alive && view_.CurrentRecord() != before && view_.CurrentRecord() >= 0)
            view_.DoRecordPicked();
    });
}

void TableBody::keyboardSearch(const QString& search)
{
    // Qt would read every row's text, and so compute every row.
    if (!view_.OnPrepareRecord)
        QTableView::keyboardSearch(search);
}

// Skips columns that are not enabled: from Qt's target the search goes left for Left and End and
// right for other moves. If it finds none, the move keeps its row but stays in the current column.
QModelIndex TableBody::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex target = QTableView::moveCursor(action, modifiers);
    // Home takes the columns that scroll back to their start too, though the frozen cell it goes to is in sight.
    if (action == MoveHome && view_.FrozenColumns() > 0)
        horizontalScrollBar()->setValue(0);
    if (!target.isValid() || view_.ColumnAt(target.column()).ColEnabled)
        return target;
    const int column = view_.NextColumn(target.column(), action == MoveLeft || action == MoveEnd ? -1 : 1,
                                        [this](int next) { return view_.ColumnAt(next).ColEnabled; });
    return target.siblingAtColumn(column >= 0 ? column : currentIndex().column());
}

void TableBody::mousePressEvent(QMouseEvent* event)
{
    Guarded([&] { Pressed(*event); });
}

void TableBody::Pressed(QMouseEvent& event)
{
    // The click has taken the keyboard from the editor, which needs it back should its value be refused.
    view_.TakeKeyboard(Qt::MouseFocusReason);
    // Comes before the cell is looked up and made current. If it throws, the rest of the click is
    // dropped and the current cell stays where it is.
    view_.PostEdit();
    const QModelIndex index = indexAt(event.pos());
    if (!index.isValid())
        return;
    const int column = index.column();
    const int record = view_.RecordOfRow(index.row());
    if (event.button() == Qt::RightButton && record >= 0)
        view_.OnCellRightClick(column, record);
    // A right click inside the selection keeps it, so that the menu can act on all the selected
    // rows.
    if (event.button() == Qt::RightButton && selectionModel()->isSelected(index))
        return;
    const bool plain = event.button() == Qt::LeftButton && event.modifiers() == Qt::NoModifier;
    // Must be read before QTableView::mousePressEvent, which makes the clicked cell current. Only
    // a click on the cell that was already current goes on to BeginEdit.
    const bool again = index == currentIndex();
    // Also found beforehand, since making the cell current can scroll it away from under the
    // mouse.
    const int button = ButtonAt(event.pos());
    // A column that is not enabled does not take the current cell, but the click is still passed
    // on below.
    if (view_.ColumnAt(column).ColEnabled)
        QTableView::mousePressEvent(&event);
    if (record < 0) {
        // A plain left click anywhere on a group's row opens or closes it; clicks with other
        // buttons or with modifiers do nothing more there.
        if (const RecordGroup* group = view_.GroupOfRow(index.row()); group && plain)
            view_.ExpandGroup(index.row(), !group->expanded);
    } else if (!plain) {
        view_.DoRecordPicked();
    } else if (button >= 0) {
        view_.ClickCellButton(column, record, button);
    } else {
        // ClickCell may delete the body, and editing must not begin in one that is gone.
        const QPointer<TableBody> alive = this;
        view_.ClickCell(column, record);
        if (alive && again)
            view_.BeginEdit();
    }
}

// Leaves Qt's handling out altogether. Off the cells the index has row -1 and just the record is
// tested, so RecordOfRow must give a negative number for such a row.
void TableBody::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->pos());
    const int record = view_.RecordOfRow(index.row());
    if (event->button() == Qt::LeftButton && record >= 0 && ButtonAt(event->pos()) < 0)
        Guarded([&] { view_.DoubleClickCell(index.column(), record); });
}

void TableBody::contextMenuEvent(QContextMenuEvent* event)
{
    if (!view_.HasPopupMenu)
        return;
    Guarded([&] {
        auto* menu = new QMenu(this);
        // popup returns at once, so the menu has to delete itself when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        view_.BuildMenu(*menu);
        // The keyboard asks for it at the current cell, where the mouse would have been.
        const QRect cell = visualRect(currentIndex());
        const bool keyboard = event->reason() == QContextMenuEvent::Keyboard && cell.isValid();
        menu->popup(keyboard ? viewport()->mapToGlobal(cell.bottomLeft()) : event->globalPos());
    });
}

// Picks the tip: over a button its own hint, for a date the day written out with month and weekday
// names, and otherwise the text, provided the cell cuts it off. OnCellHint is called last, also
// when the hint is empty.
QString TableBody::HintAt(const QPoint& position) const
{
    const QModelIndex index = indexAt(position);
    const int record = view_.RecordOfRow(index.row());
    if (record < 0)
        return {};
    QString hint = view_.TextAt(index.column(), record);
    const Variant value = view_.ValueAt(index.column(), record);
    if (const int button = ButtonAt(position); button >= 0) {
        const CellButton& pressed = view_.ColumnAt(index.column()).Buttons[button];
        hint = pressed.hintOf ? pressed.hintOf(record) : QString();
        // A hint made for the record comes first; the button's fixed one fills in where that is
        // missing or empty.
        if (hint.isEmpty())
            hint = pressed.hint.Text();
    } else if (value.IsDate() && !hint.isEmpty()) {
        const QDate day = value.AsDate();
        hint = QString("%1 %2 %3 %4")
                   .arg(day.day())
                   .arg(MonthName(day.month()))
                   .arg(day.year())
                   .arg(DayName(day.dayOfWeek()));
    } else if (fontMetrics().horizontalAdvance(hint) + 2 * kCellPadding <= TextRect(index).width()) {
        hint.clear();
    }
    view_.OnCellHint(index.column(), record, hint);
    return hint;
}

bool TableBody::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        // At once, or a vertical scroll bar that has just come would bring a horizontal one with it.
        if (view_.body_ && !view_.syncing_ && !view_.IsUpdating())
            view_.ShareSpareWidth();
        // Starting a running timer sets it back, so a row of resizes or scrolls counts as one
        // until they stop.
        view_.settleTimer_->start();
    }
    if (event->type() != QEvent::ToolTip)
        return QTableView::viewportEvent(event);
    const auto& help = static_cast<QHelpEvent&>(*event);
    QString hint;
    Guarded([&] { hint = HintAt(help.pos()); });
    // A cell's text is never markup.
    QToolTip::showText(help.globalPos(), hint.isEmpty() ? view_.toolTip() : Qt::convertFromPlainText(hint), this);
    // Marks the tip as dealt with, so Qt does not go on to show one from the model.
    return true;
}

bool TableBody::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || watched != view_.editor_)
        return QTableView::eventFilter(watched, event);
    // Stays true if the handler throws, so that the editor does not act on a key whose handling
    // has failed.
    bool handled = true;
    Guarded([&] { handled = view_.HandleEditorKey(KeyStroke(static_cast<QKeyEvent&>(*event))); });
    return handled;
}

QSize TableBody::minimumSizeHint() const
{
    QSize least = QTableView::minimumSizeHint();
    // Room for the header and the preferred number of rows: a header of 24 and 5 rows of 21 make
    // 129, as the body has no frame. Qt's own minimum holds where it is larger.
    if (view_.keepsRows_) {
        least.setHeight(std::max(least.height(), header_->sizeHint().height() +
                                                     view_.preferredRows_ * verticalHeader()->defaultSectionSize() +
                                                     2 * frameWidth()));
    }
    return least;
}

void TableBody::updateGeometries()
{
    QTableView::updateGeometries();
    // Titles broken over more lines, as the columns narrow, need more room above the rows.
    if (const int titles = header_->sizeHint().height(); std::exchange(titlesHeight_, titles) != titles)
        updateGeometry();
    // As wide as the row header, since the viewport starts where that ends, and as high as the
    // titles, which leaves out the filter row.
    corner_->setGeometry(0, 0, viewport()->x(), header_->TitleHeight());
    header_->PlaceFilters();
    view_.PlaceEditor();
}

void TableBody::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // The filter edits and the cell editor are widgets of their own, so they are put back over
    // their columns and cell after the contents have moved.
    header_->PlaceFilters();
    view_.PlaceEditor();
    // Group titles and frozen columns do not scroll sideways with the cells.
    viewport()->update();
    if (dx != 0 && view_.FrozenColumns() > 0)
        header_->viewport()->update();
    view_.settleTimer_->start();
    if (dy != 0)
        Guarded([this] { view_.OnAfterScroll(); });
}

void TableBody::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    verticalHeader()->viewport()->update();
    // While the view syncs, the current cell moves by the view's own doing, and CurrentMoved is
    // not called.
    if (view_.body_ && !view_.syncing_) // The first call comes while the view is still being built.
        Guarded([this] { view_.CurrentMoved(); });
}

void TableBody::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableView::selectionChanged(selected, deselected);
    // A plain move has told of itself as the current cell changed.
    const QItemSelection selection = selectionModel()->selection();
    // Looks at the whole selection, not at the change. Rows 3 to 5 are one range of height 3, and
    // two separate rows are two ranges; both are told. A single row or an empty selection is not.
    if (!view_.syncing_ && (selection.size() > 1 || (selection.size() == 1 && selection.first().height() > 1)))
        Guarded([this] { view_.OnSelectionChanged(); });
}

} // namespace tavelmor
