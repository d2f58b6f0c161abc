/*
 * A scrolling view lays out, paints and edits one sheet that it does not own. The scroll bars
 * count lines, not pixels; from their values Rows and Cols work out which lines are on the screen
 * and where, and painting, mouse handling and scrolling all take positions from these. Keys and
 * mouse end in MoveTo, which stores an open edit, moves the active cell and scrolls to it. The
 * selection is the rectangle between the active cell and the anchor. Typed and pasted texts go
 * through Enter, which picks the kind of value to store.
 */
#include "reporting/result/sheet_view.h"

#include "platform/errors.h"
#include "platform/formats.h"
#include "ui/workbook/formula.h"
#include "ui/workbook/number_format.h"

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>

namespace tavelmor {
namespace {

constexpr int kEdgeGrip = 4;

/// The date of a text typed as one, with day, month and a year of two or four digits; an invalid date where no such day
/// is, and none for another text: two points alone make no date, as a number holds them between its thousands.
std::optional<QDate> TypedDate(const QString& text)
{
    // The text 1.234.567 does not match, as its second group has three digits. 31.2.2024 does
    // match and yields an invalid date, which Enter stores as text.
    static const QRegularExpression form(R"(^\s*\d\d?\.\d\d?\.(\d\d|\d{4})\s*$)");
    return form.match(text).hasMatch() ? std::optional(ParseDate(text)) : std::nullopt;
}

/// The fixed lines, then those from `scrolled` on, for as long as they begin before `room`.
Tracks LayOut(int fixed, int scrolled, int last, double start, double room, const std::function<double(int)>& sizeOf)
{
    Tracks tracks;
    for (int number = 1; start < room; ++number) {
        // Jumps over the lines scrolled away. With 2 fixed and 5 scrolled, the numbers run 1, 2,
        // 8, 9.
        if (number == fixed + 1)
            number += scrolled;
        if (number > last)
            break;
        // Whole pixels keep neighbouring edges together. A line of size 0 takes no room and gets
        // no track, so it can be neither painted nor hit.
        if (const double size = std::round(sizeOf(number)); size > 0) {
            tracks.push_back({number, start, size});
            start += size;
        }
    }
    return tracks;
}

/// The line at a position, or the nearest one.
int NumberAt(const Tracks& tracks, double position)
{
    // Only the ends are compared, so a position before the first line, as in a heading, gives the
    // first line.
    const auto track = std::ranges::find_if(tracks, [&](const Track& each) { return position < each.End(); });
    return tracks.empty() ? 1 : track == tracks.end() ? tracks.back().number : track->number;
}

/// Where the shown ones among the lines `first` to `last` begin and end.
std::pair<double, double> Span(const Tracks& tracks, int first, int last)
{
    // The pair stays at -1 when none of the lines is on the screen. RectOf and the callers test
    // for that or draw outside the view.
    std::pair<double, double> span{-1, -1};
    for (const Track& track : tracks) {
        if (track.number >= first && track.number <= last)
            span = {span.first < 0 ? track.start : span.first, track.End()};
    }
    return span;
}

QRectF RectOf(const CellRange& range, const Tracks& rows, const Tracks& cols)
{
    const auto [top, bottom] = Span(rows, range.Row1, range.Row2);
    const auto [left, right] = Span(cols, range.Col1, range.Col2);
    return top < 0 || left < 0 ? QRectF() : QRectF(QPointF(left, top), QPointF(right, bottom));
}

/// Scrolls so that the line lies wholly within `room`.
void ScrollTo(QScrollBar& bar, int number, int fixed, double room, const std::function<Tracks()>& tracks)
{
    if (number <= fixed)
        return;
    const int place = number - fixed - 1;
    // A line above the view comes to the top at once. For one far below, the bar first jumps to
    // about a screenful before it, so that the loop takes few steps.
    bar.setValue(std::clamp(bar.value(), std::max(place - int(tracks().size()), 0), place));
    const auto shows = [&] {
        const auto [start, end] = Span(tracks(), number, number);
        return start >= 0 && end <= room;
    };
    // Line sizes differ, so the layout is worked out again after each step. The loop ends at place
    // even for a line larger than the room, and at the bar's maximum, where setValue would no
    // longer move it.
    while (bar.value() < std::min(place, bar.maximum()) && !shows())
        bar.setValue(bar.value() + 1);
}

} // namespace

SheetView::SheetView() : Control(this), editor_(new QLineEdit(viewport()))
{
    editor_->hide();
    editor_->setFrame(false);
    // Without tracking, Qt reports no moves while the buttons are up, and OnCellHover depends on
    // those.
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setLayoutDirection(Qt::LeftToRight);
}

SheetView::~SheetView() = default;

void SheetView::SetSheet(Worksheet* sheet)
{
    // An open edit is dropped before the sheet is exchanged, or its text could land in the new
    // one. The metrics have to be in place before FitScrollBars, which measures rows with them.
    EndEdit(false);
    const bool another = sheet != sheet_;
    sheet_ = sheet;
    metrics_ = sheet ? std::make_unique<SheetMetrics>(sheet->Book()) : nullptr;
    FitScrollBars();
    if (another)
        MoveTo(1, 1);
}

Worksheet* SheetView::Sheet() const
{
    return sheet_;
}

int SheetView::ActiveRow() const
{
    return active_.y();
}

int SheetView::ActiveCol() const
{
    return active_.x();
}

void SheetView::MoveTo(int row, int col, bool extend)
{
    if (!sheet_)
        return;
    // The edit is stored first because it belongs to the old active cell, and because it can
    // extend the sheet. With LastRow 10, a text typed in row 11 makes row 12 reachable for the
    // clamp below. If Enter raises, the active cell stays.
    EndEdit(true);
    active_ = {std::clamp(col, 1, sheet_->LastCol() + 1), std::clamp(row, 1, sheet_->LastRow() + 1)};
    if (!extend)
        anchor_ = active_;
    Reveal();
    OnSelectionChanged();
}

CellRange SheetView::Selection() const
{
    return {std::min(active_.y(), anchor_.y()), std::min(active_.x(), anchor_.x()), std::max(active_.y(), anchor_.y()),
            std::max(active_.x(), anchor_.x())};
}

int SheetView::ViewScale() const
{
    return scale_;
}

void SheetView::SetViewScale(int percent)
{
    scale_ = std::clamp(percent, 20, 400);
    FitScrollBars();
}

void SheetView::FreezePanel(bool freeze)
{
    // With row 4, column 3 active, rows 1 to 3 and columns 1 and 2 are fixed. The bars return to 0
    // because their values count from the first line that is not fixed.
    sheet_->FixedRows = freeze ? ActiveRow() - 1 : 0;
    sheet_->FixedCols = freeze ? ActiveCol() - 1 : 0;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    FitScrollBars();
}

void SheetView::EditCopy() const
{
    // Each sum of a long chain is worked out once for the copy, not once for each sum that holds it.
    const SumsKept kept;
    const CellRange range = Selection();
    QStringList lines;
    for (int row = range.Row1; row <= range.Row2; ++row) {
        QStringList cells;
        for (int col = range.Col1; col <= range.Col2; ++col)
            cells << sheet_->FormattedTextRC(row, col);
        lines << cells.join('\t');
    }
    // Zero-width spaces that came in with a text would stick to the numbers where the copy is pasted.
    QApplication::clipboard()->setText(lines.join('\n').remove(QChar(0xFEFF)));
}

void SheetView::EditCut()
{
    if (!AllowInCellEditing)
        return;
    EditCopy();
    sheet_->ClearRange(Selection());
    viewport()->update();
}

void SheetView::EditPaste()
{
    if (!sheet_ || !AllowInCellEditing)
        return;
    const CellRange range = Selection();
    int row = range.Row1;
    // Pasting starts at the top left of the selection, whatever its size. An empty line, such as
    // the one after a final line break, leaves its row alone, while an empty field between two
    // tabs clears its cell.
    for (const QString& line : QApplication::clipboard()->text().remove('\r').split('\n')) {
        int col = range.Col1;
        for (const QString& text : line.isEmpty() ? QStringList() : line.split('\t'))
            Enter(row, col++, text);
        ++row;
    }
}

void SheetView::Enter(int row, int col, const QString& text)
{
    // Read before anything is stored: a cell that holds a text keeps taking texts, so 00123 or =A1
    // stays there as typed.
    const bool isText = sheet_->KindRC(row, col) == CellKind::Text;
    // The order of the cases matters. A lone = is no formula, and a text in the form of a date but
    // without such a day skips the number case as well and is stored as text.
    if (text.isEmpty())
        sheet_->ClearRange(CellRange::Cell(row, col));
    else if (!isText && text.startsWith('=') && text.size() > 1)
        sheet_->SetFormulaRC(row, col, text);
    else if (const std::optional<QDate> date = isText ? std::nullopt : TypedDate(text); date && date->isValid())
        sheet_->SetDateRC(row, col, *date);
    else if (const std::optional<Decimal> number = isText || date ? std::nullopt : TypedNumber(text))
        sheet_->SetNumberRC(row, col, *number);
    else
        sheet_->SetTextRC(row, col, text);
    FitScrollBars();
}

QString SheetView::Text() const
{
    return sheet_ ? sheet_->FormattedTextRC(ActiveRow(), ActiveCol()) : QString();
}

void SheetView::Input(const QString& text)
{
    if (!sheet_ || !AllowInCellEditing)
        RefuseInput(text);
    Enter(ActiveRow(), ActiveCol(), text);
}

double SheetView::Unit() const
{
    // Pixels for one point: at 96 dpi and 150 percent it is 2, so a row of 15 points takes 30
    // pixels.
    return logicalDpiY() / 72.0 * scale_ / 100;
}

QSize SheetView::HeadingSize() const
{
    const int digits = std::max(int(QString::number(sheet_->LastRow() + 1).size()), 3);
    return {fontMetrics().horizontalAdvance('0') * (digits + 2), fontMetrics().height() + 4};
}

Tracks SheetView::Rows() const
{
    return LayOut(sheet_->FixedRows, verticalScrollBar()->value(), TRaporBook::kMaxRows, HeadingSize().height(),
                  viewport()->height(), [this](int row) { return metrics_->RowHeight(*sheet_, row) * Unit(); });
}

Tracks SheetView::Cols() const
{
    return LayOut(sheet_->FixedCols, horizontalScrollBar()->value(), TRaporBook::kMaxCols, HeadingSize().width(),
                  viewport()->width(),
                  [this](int col) { return SheetMetrics::ColumnPoints(sheet_->ColWidth(col)) * Unit(); });
}

int SheetView::EdgeAt(QPointF point) const
{
    for (const Track& col : point.y() < HeadingSize().height() ? Cols() : Tracks()) {
        if (std::abs(col.End() - point.x()) <= kEdgeGrip)
            return col.number;
    }
    return 0;
}

void SheetView::FitScrollBars()
{
    // At its maximum the bar shows the line after the last one first, so a new line can be typed
    // there. With 100 rows and 2 fixed the maximum is 98, and row 3 + 98 = 101 follows the fixed
    // ones.
    verticalScrollBar()->setRange(0, sheet_ ? std::max(sheet_->LastRow() - sheet_->FixedRows, 0) : 0);
    horizontalScrollBar()->setRange(0, sheet_ ? std::max(sheet_->LastCol() - sheet_->FixedCols, 0) : 0);
    if (sheet_) {
        verticalScrollBar()->setPageStep(std::max(int(Rows().size()) - sheet_->FixedRows - 1, 1));
        horizontalScrollBar()->setPageStep(std::max(int(Cols().size()) - sheet_->FixedCols - 1, 1));
    }
    viewport()->update();
}

void SheetView::Reveal()
{
    ScrollTo(*verticalScrollBar(), ActiveRow(), sheet_->FixedRows, viewport()->height(), [this] { return Rows(); });
    ScrollTo(*horizontalScrollBar(), ActiveCol(), sheet_->FixedCols, viewport()->width(), [this] { return Cols(); });
    viewport()->update();
}

void SheetView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::white);
    if (!sheet_)
        return;
    const Tracks rows = Rows();
    const Tracks cols = Cols();
    painter.save();
    SheetPainter cells(painter, *sheet_, *metrics_, Unit());
    cells.GridColor = QColor(0xE4, 0xE6, 0xEA);
    cells.Paint(rows, cols);
    painter.restore();
    // The headings come last and cover the parts of the selection frame and the dividing lines
    // that reach into them.
    PaintSelection(painter, rows, cols);
    PaintHeadings(painter, rows, cols);
}

void SheetView::PaintSelection(QPainter& painter, const Tracks& rows, const Tracks& cols) const
{
    // The Active group keeps the colour the same when the window loses the focus.
    QColor accent = palette().color(QPalette::Active, QPalette::Highlight);
    painter.setPen(QPen(accent, 2));
    if (const QRectF active = RectOf(CellRange::Cell(ActiveRow(), ActiveCol()), rows, cols); active.isValid())
        painter.drawRect(active);
    accent.setAlpha(40);
    if (active_ != anchor_)
        painter.fillRect(RectOf(Selection(), rows, cols), accent);

    painter.setPen(Qt::darkGray);
    // With nothing fixed, Span gives -1 and the line falls outside the view.
    const double belowFixed = Span(rows, 1, sheet_->FixedRows).second;
    const double besideFixed = Span(cols, 1, sheet_->FixedCols).second;
    painter.drawLine(QLineF(0, belowFixed, viewport()->width(), belowFixed));
    painter.drawLine(QLineF(besideFixed, 0, besideFixed, viewport()->height()));
}

void SheetView::PaintHeadings(QPainter& painter, const Tracks& rows, const Tracks& cols) const
{
    const QSize size = HeadingSize();
    const auto paint = [&](const QRectF& box, const QString& text, bool active) {
        painter.fillRect(box, active ? palette().window().color().darker(110) : palette().window().color());
        painter.setPen(palette().mid().color());
        painter.drawRect(box);
        painter.setPen(palette().windowText().color());
        painter.drawText(box, Qt::AlignCenter, text);
    };
    // A sheet in a small type has rows lower than the window's letters; their numbers shrink with them, so that they
    // stay inside their boxes.
    const QFont usual = painter.font();
    for (const Track& row : rows) {
        if (const int room = int(row.size) - 2; room > 0 && room < fontMetrics().height()) {
            QFont small = usual;
            // With room 10, a font of 13 pixels and a font height of 16, the size is 130 / 16, cut
            // to 8.
            small.setPixelSize(std::max(6, room * QFontInfo(usual).pixelSize() / fontMetrics().height()));
            painter.setFont(small);
        }
        paint({0, row.start, double(size.width()), row.size}, QString::number(row.number), row.number == ActiveRow());
        painter.setFont(usual);
    }
    for (const Track& col : cols)
        paint({col.start, 0, col.size, double(size.height())}, ColumnLetters(col.number), col.number == ActiveCol());
    paint({QPointF(), size}, {}, false);
}

void SheetView::resizeEvent(QResizeEvent*)
{
    FitScrollBars();
}

void SheetView::scrollContentsBy(int, int)
{
    // The editor has a fixed place in the viewport and would lie over another cell after
    // scrolling, so its text is stored first. Storing can raise, and Qt does not support
    // exceptions that leave an event handler.
    Guarded([this] { EndEdit(true); });
    viewport()->update();
}

void SheetView::mousePressEvent(QMouseEvent* event)
{
    if (!sheet_ || event->button() != Qt::LeftButton)
        return;
    const QPointF point = event->position();
    // Set anew on each left press, since mouseMoveEvent uses it to tell a column being resized
    // from a selection being dragged.
    sizedCol_ = EdgeAt(point);
    if (sizedCol_ > 0)
        return;
    Guarded([&] {
        const int row = NumberAt(Rows(), point.y());
        const int col = NumberAt(Cols(), point.x());
        MoveTo(row, col, event->modifiers().testFlag(Qt::ShiftModifier));
        // A heading selects its whole line.
        if (point.y() < HeadingSize().height())
            std::tie(active_.ry(), anchor_.ry()) = std::pair(1, std::max(sheet_->LastRow(), 1));
        // The ends are set directly, as MoveTo would scroll to the far one. The corner meets both
        // conditions and selects the whole sheet.
        if (point.x() < HeadingSize().width())
            std::tie(active_.rx(), anchor_.rx()) = std::pair(1, std::max(sheet_->LastCol(), 1));
        OnSelectionChanged();
    });
}

void SheetView::mouseMoveEvent(QMouseEvent* event)
{
    if (!sheet_)
        return;
    const QPointF point = event->position();
    const int row = NumberAt(Rows(), point.y());
    const int col = NumberAt(Cols(), point.x());
    if (!event->buttons().testFlag(Qt::LeftButton)) {
        const bool inCells = point.y() > HeadingSize().height() && point.x() > HeadingSize().width();
        const bool linked = inCells && sheet_->LinkRC(row, col).target != 0;
        viewport()->setCursor(EdgeAt(point) ? Qt::SplitHCursor : linked ? Qt::PointingHandCursor : Qt::ArrowCursor);
        Guarded([&] { OnCellHover(inCells ? row : 0, inCells ? col : 0); });
    } else if (sizedCol_ > 0) {
        // The distance from the column's left edge, turned back into points: 120 pixels at a Unit
        // of 2 are 60.
        const double width = (point.x() - Span(Cols(), sizedCol_, sizedCol_).first) / Unit();
        sheet_->SetColWidth(sizedCol_, std::max(SheetMetrics::ColumnCharacters(width), 1.0));
        viewport()->update();
    } else {
        Guarded([&] { MoveTo(row, col, true); });
    }
}

void SheetView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!sheet_)
        return;
    if (const int col = EdgeAt(event->position())) {
        SetColWidthAuto(*sheet_, {1, col, sheet_->LastRow(), col});
        viewport()->update();
    } else {
        // The first press of the double click has already made the cell active.
        Guarded([this] { OnCellOpen(ActiveRow(), ActiveCol()); });
    }
}

void SheetView::leaveEvent(QEvent* event)
{
    QAbstractScrollArea::leaveEvent(event);
    Guarded([this] { OnCellHover(0, 0); });
}

bool SheetView::WantsKey(const KeyStroke& key) const
{
    return key.Is(Qt::Key_Return);
}

void SheetView::keyPressEvent(QKeyEvent* event)
{
    const KeyStroke key(*event);
    Guarded([&] {
        // Until the report is shown its window takes the keys, as Escape, which stops the run.
        if (!sheet_)
            return event->ignore();
        if (Navigate(key))
            return;
        if (key.Is(Qt::Key_Space, Qt::ControlModifier))
            OnCellOpen(ActiveRow(), ActiveCol());
        else if (key.Is(Qt::Key_Escape) && editor_->isVisible())
            EndEdit(false);
        else if (key.Is(Qt::Key_Delete) && AllowInCellEditing)
            sheet_->ClearRange(Selection());
        else if (!key.Character.isNull() && !key.Modifiers.testFlag(Qt::ControlModifier) && AllowInCellEditing)
            BeginEdit(key.Character);
        else
            event->ignore();
        viewport()->update();
    });
}

bool SheetView::Navigate(const KeyStroke& key)
{
    const bool far = key.Modifiers.testFlag(Qt::ControlModifier);
    const int lastRow = sheet_->LastRow();
    const int page = verticalScrollBar()->pageStep();
    int row = ActiveRow();
    int col = ActiveCol();
    switch (key.Key) {
    case Qt::Key_Up: row = far ? 1 : row - 1; break;
    case Qt::Key_Return:
    case Qt::Key_Down: row = far ? lastRow : row + 1; break;
    case Qt::Key_Left: col = far ? 1 : col - 1; break;
    case Qt::Key_Right: col = far ? sheet_->LastCol() : col + 1; break;
    case Qt::Key_PageUp: row -= page; break;
    case Qt::Key_PageDown: row += page; break;
    case Qt::Key_Home: std::tie(row, col) = std::pair(far ? 1 : row, 1); break;
    case Qt::Key_End: std::tie(row, col) = std::pair(far ? lastRow : row, sheet_->LastCol()); break;
    // Going to the last cell first and extending back leaves the active cell at row 1, column 1,
    // in view. Without Ctrl the key is not used here and gets typed into the cell.
    case Qt::Key_A:
        if (far)
            MoveTo(lastRow, sheet_->LastCol());
        if (far)
            MoveTo(1, 1, true);
        return far;
    default: return false;
    }
    // Targets may lie outside the sheet, such as row 0 after Up in row 1; MoveTo clamps them.
    MoveTo(row, col, key.Modifiers.testFlag(Qt::ShiftModifier));
    return true;
}

void SheetView::BeginEdit(const QString& text)
{
    // The cell has to be on the screen first, or RectOf would give the editor an empty rectangle.
    Reveal();
    editor_->setGeometry(RectOf(CellRange::Cell(ActiveRow(), ActiveCol()), Rows(), Cols()).toRect());
    editor_->setText(text);
    editor_->show();
    editor_->setFocus();
}

void SheetView::EndEdit(bool store)
{
    if (editor_->isHidden())
        return;
    // The view takes the focus before the editor hides, or Qt would pass it on to another widget.
    // Hiding comes before Enter, whose FitScrollBars can scroll and so call EndEdit again; that
    // call then returns at once.
    setFocus();
    editor_->hide();
    if (store)
        Enter(ActiveRow(), ActiveCol(), editor_->text());
}

} // namespace tavelmor
