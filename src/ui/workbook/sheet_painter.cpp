/*
 * Draws the given rows and columns of a sheet in layers, each over the whole area before the next:
 * grid, fills, texts, borders. That order lets a long text run over its neighbours' fills and
 * keeps the borders on top. Paint settles the place of each text first, since the grid is cleared
 * there before anything else is drawn. A place holds the box that a text is aligned in and the
 * clip that it may show in; these differ for long texts and for merges cut by the page.
 */
#include "ui/workbook/sheet_painter.h"

#include <QPainter>

namespace tavelmor {
namespace {

constexpr double kGridWidth = 0.3;
constexpr double kThinWidth = 0.5;
constexpr double kMediumWidth = 1.25;

QRectF BoxOf(const Track& row, const Track& col)
{
    return {col.start, row.start, col.size, row.size};
}

Qt::Alignment Horizontal(const Worksheet& sheet, int row, int col)
{
    switch (sheet.GetCellFormat(row, col).AlignHorizontal) {
    case HAlign::General: return sheet.ShowsFigure(row, col) ? Qt::AlignRight : Qt::AlignLeft;
    case HAlign::Center:
    case HAlign::Distributed: return Qt::AlignHCenter;
    case HAlign::Right: return Qt::AlignRight;
    case HAlign::Justify: return Qt::AlignJustify;
    default: return Qt::AlignLeft;
    }
}

// With a line height of 12.8, a box lower than 15.36 centres its text whatever alignment is set.
Qt::Alignment Vertical(const TCellFormat& format, double boxHeight, double lineHeight)
{
    // Fonts differ in the room they keep above and below; a line that fills its row looks right in the middle.
    if (boxHeight < lineHeight * 1.2 || format.AlignVertical == VAlign::Center)
        return Qt::AlignVCenter;
    return format.AlignVertical == VAlign::Bottom ? Qt::AlignBottom : Qt::AlignTop;
}

/// Where the tracks numbered `first` to `last` begin and end, as far as they are there.
std::optional<std::pair<Track, Track>> Within(const Tracks& tracks, int first, int last)
{
    // The numbers may jump, as when title rows 1 and 2 stand before rows 10 to 20: a merge of rows
    // 2 to 12 then gives tracks 2 and 12.
    std::optional<std::pair<Track, Track>> found;
    for (const Track& track : tracks) {
        if (track.number >= first && track.number <= last)
            found = {found ? found->first : track, track};
    }
    return found;
}

} // namespace

double Track::End() const
{
    return start + size;
}

SheetPainter::SheetPainter(QPainter& painter, const Worksheet& sheet, const SheetMetrics& metrics, double unitsPerPoint)
    : painter_(painter), sheet_(sheet), metrics_(metrics), unit_(unitsPerPoint)
{
}

void SheetPainter::Paint(const Tracks& rows, const Tracks& cols)
{
    if (rows.empty() || cols.empty())
        return;
    painter_.save();
    // Otherwise Qt would swap left and right alignment under a right-to-left interface.
    painter_.setLayoutDirection(Qt::LeftToRight);
    const std::vector<Placed> texts = PlaceTexts(rows, cols);
    if (GridColor.isValid()) {
        PaintGrid(rows, cols);
        // The patches stop 0.75 points short of each edge, so the grid lines around a text stay
        // and those it runs across go.
        for (const Placed& text : texts)
            painter_.fillRect(text.clip.adjusted(0.75 * unit_, 0.75 * unit_, -0.75 * unit_, -0.75 * unit_), Qt::white);
    }
    for (const Track& row : rows) {
        for (const Track& col : cols)
            PaintFill(row.number, col.number, BoxOf(row, col));
    }
    for (const Placed& text : texts)
        PaintText(text);
    for (const Track& row : rows) {
        for (const Track& col : cols)
            PaintBorders(row.number, col.number, BoxOf(row, col));
    }
    painter_.restore();
}

std::vector<SheetPainter::Placed> SheetPainter::PlaceTexts(const Tracks& rows, const Tracks& cols) const
{
    std::vector<Placed> texts;
    for (const CellRange& merge : sheet_.Merges()) {
        // A merge gets one place however many of its cells are shown, even when its first cell is
        // not among them.
        if (Within(rows, merge.Row1, merge.Row2) && Within(cols, merge.Col1, merge.Col2))
            texts.push_back(PlaceMerge(merge, rows, cols));
    }
    for (const Track& row : rows) {
        for (size_t index = 0; index < cols.size(); ++index) {
            const int col = cols[index].number;
            if (sheet_.KindRC(row.number, col) == CellKind::Empty ||
                sheet_.MergeAt(row.number, col) != CellRange::Cell(row.number, col))
                continue;
            const QRectF box = BoxOf(row, cols[index]);
            texts.push_back({row.number, col, box, RoomFor(row.number, cols, index, box)});
        }
    }
    return texts;
}

SheetPainter::Placed SheetPainter::PlaceMerge(const CellRange& merge, const Tracks& rows, const Tracks& cols) const
{
    const auto [top, bottom] = *Within(rows, merge.Row1, merge.Row2);
    const auto [left, right] = *Within(cols, merge.Col1, merge.Col2);
    const QRectF shown = BoxOf(top, left).united(BoxOf(bottom, right));
    const auto width = [this](int col1, int col2) {
        double points = 0;
        for (int col = col1; col <= col2; ++col)
            points += SheetMetrics::ColumnPoints(sheet_.ColWidth(col));
        return points * unit_;
    };
    // The box takes the merge's full width, so that the text is aligned as if no column were cut
    // off. With columns 2 to 5 of 50 points and tracks that start at column 4, 100 points are
    // shown and the box reaches another 100 to the left.
    const QRectF box = shown.adjusted(-width(merge.Col1, left.number - 1), 0, width(right.number + 1, merge.Col2), 0);
    return {merge.Row1, merge.Col1, box, shown};
}

/// A text that is too long runs on over empty neighbours, as in any spreadsheet.
QRectF SheetPainter::RoomFor(int row, const Tracks& cols, size_t index, const QRectF& box) const
{
    const int col = cols[index].number;
    // Figures and wrapped texts stay in their own cell; PaintText replaces a figure that is too
    // wide with marks.
    if (sheet_.ShowsFigure(row, col) || sheet_.GetCellFormat(row, col).WordWrap)
        return box;
    const double needed =
        (metrics_.TextWidth(sheet_.StyleRC(row, col), sheet_.TextRC(row, col)) + 2 * SheetMetrics::kPadding) * unit_;
    const Qt::Alignment side = Horizontal(sheet_, row, col);
    const double excess = needed - box.width();
    // For a box of 40 and a need of 100 the excess is 60: a centred text asks for 30 on each side,
    // a right-aligned one for 60 on the left. A negative excess ends both loops at once.
    const double toLeft = side == Qt::AlignRight ? excess : side == Qt::AlignHCenter ? excess / 2 : 0;
    const auto isFree = [&](size_t at) { return sheet_.KindRC(row, cols[at].number) == CellKind::Empty; };
    QRectF room = box;
    for (size_t at = index + 1; at < cols.size() && room.right() < box.right() + excess - toLeft && isFree(at); ++at)
        room.setRight(cols[at].End());
    for (size_t at = index; at > 0 && room.left() > box.left() - toLeft && isFree(at - 1); --at)
        room.setLeft(cols[at - 1].start);
    return room;
}

void SheetPainter::PaintGrid(const Tracks& rows, const Tracks& cols)
{
    const QRectF all = BoxOf(rows.front(), cols.front()).united(BoxOf(rows.back(), cols.back()));
    painter_.setPen(QPen(GridColor, kGridWidth * unit_));
    painter_.drawLine(all.topLeft(), all.topRight());
    painter_.drawLine(all.topLeft(), all.bottomLeft());
    for (const Track& row : rows)
        painter_.drawLine(QLineF(all.left(), row.End(), all.right(), row.End()));
    for (const Track& col : cols)
        painter_.drawLine(QLineF(col.End(), all.top(), col.End(), all.bottom()));
}

void SheetPainter::PaintFill(int row, int col, const QRectF& box)
{
    // Each cell of a merge takes the fill of its first cell, so the visible part is filled even
    // when that cell is not shown.
    const CellRange merge = sheet_.MergeAt(row, col);
    if (const auto fill = sheet_.GetCellFormat(merge.Row1, merge.Col1).PatternFG; fill && !BlackAndWhite)
        painter_.fillRect(box, QColor(*fill));
}

void SheetPainter::PaintText(const Placed& placed)
{
    const StyleId style = sheet_.StyleRC(placed.row, placed.col);
    const TCellFormat format = sheet_.Book().ResolvedFormat(style);
    const double padding = SheetMetrics::kPadding * unit_;
    const QRectF box = placed.box.adjusted(padding, 0, -padding, 0);
    QString text = sheet_.FormattedTextRC(placed.row, placed.col);
    const double width = metrics_.TextWidth(style, text) * unit_;
    const bool isFigure = sheet_.ShowsFigure(placed.row, placed.col);
    // A figure may overrun by one padding before it turns into marks. A box of 30 inside its
    // padding and marks 6 wide give 5 of them; at least one is drawn.
    if (isFigure && width > box.width() + padding) {
        // Half an amount would be read as a smaller one.
        text = QString(std::max(1, int(box.width() / (metrics_.TextWidth(style, "#") * unit_))), '#');
    }
    const bool wraps = format.WordWrap && !isFigure;
    const bool needsClip = wraps || (!isFigure && width > box.width());

    const auto [font, isNew] = fonts_.try_emplace(style);
    if (isNew)
        font->second = SheetMetrics::FontOf(format, unit_);
    painter_.setFont(font->second);
    painter_.setPen(QColor(BlackAndWhite ? color::Black : format.FontColor));
    const Qt::Alignment alignment = Horizontal(sheet_, placed.row, placed.col) |
                                    Vertical(format, box.height(), SheetMetrics::LineHeight(format.FontSize) * unit_);
    // TextDontClip below switches off Qt's own clipping to the box, so this clip holds the text
    // instead. Intersecting keeps any clip that the painter already had.
    if (needsClip) {
        painter_.save();
        painter_.setClipRect(placed.clip, Qt::IntersectClip);
    }
    painter_.drawText(box, int(alignment) | Qt::TextDontClip | (wraps ? Qt::TextWordWrap : Qt::TextSingleLine), text);
    if (needsClip)
        painter_.restore();
}

void SheetPainter::PaintBorders(int row, int col, const QRectF& box)
{
    const TCellFormat& format = sheet_.GetCellFormat(row, col);
    const CellRange merge = sheet_.MergeAt(row, col);
    const auto draw = [this](bool atEdge, BorderLine line, QPointF from, QPointF to) {
        if (!atEdge || line == BorderLine::None)
            return;
        painter_.setPen(QPen(Qt::black, (line == BorderLine::Thin ? kThinWidth : kMediumWidth) * unit_));
        painter_.drawLine(from, to);
    };
    // Only the outer edges of a merge get lines, each from the cells that touch it: in a merge
    // over columns 2 to 4 of one row, the cell in column 3 draws just its top and bottom. An
    // unmerged cell counts as its own merge and may draw all four.
    draw(col == merge.Col1, format.BorderLeft, box.topLeft(), box.bottomLeft());
    draw(row == merge.Row1, format.BorderTop, box.topLeft(), box.topRight());
    draw(col == merge.Col2, format.BorderRight, box.topRight(), box.bottomRight());
    draw(row == merge.Row2, format.BorderBottom, box.bottomLeft(), box.bottomRight());
}

} // namespace tavelmor
