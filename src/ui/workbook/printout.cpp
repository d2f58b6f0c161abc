/*
 * Cuts the sheets of a workbook into pages when a Printout is built, then paints those pages on
 * request. Construction settles the body area first, because pagination divides it into stretches
 * of rows and columns; each pair of stretches becomes one entry in pages_. Painting reads that
 * entry, lays out its rows and columns again with the same sizes, draws the header and footer, and
 * hands the cells to a SheetPainter. Sizes stay in points while pages are cut and turn into
 * twentieths of a point for drawing.
 */
#include "ui/workbook/printout.h"

#include "platform/clock.h"
#include "platform/errors.h"
#include "ui/workbook/formula.h"

#include <QFontMetricsF>
#include <QPageRanges>
#include <QPagedPaintDevice>
#include <QPainter>

namespace tavelmor {

namespace msg {
constexpr Message KenarBosluklariFazla{14796};
constexpr Message YazdirmaBaslatilamadi{14928};
constexpr Message SayfaYazdirilamadi{14929};
constexpr Message YazdirmaTamamlanamadi{14930};
} // namespace msg
namespace {

constexpr double kPointsPerInch = 72;
/// Pages are drawn in twentieths of a point, because a font's size is a whole number of units.
constexpr double kUnitsPerPoint = 20;
constexpr double kBandMargin = 26;
constexpr double kBandGap = 6;
constexpr int kBandFontSize = 9;
constexpr double kRowHeadingWidth = 42;
constexpr double kSmallestBody = 36;

using Span = std::pair<int, int>;
using SizeOf = std::function<double(int)>;

double Total(int first, int last, const SizeOf& sizeOf)
{
    double total = 0;
    for (int number = first; number <= last; ++number)
        total += sizeOf(number);
    return total;
}

/// Cuts rows or columns into stretches that fit `room`; every stretch after the titles leaves room for them.
std::vector<Span> Cut(int last, int titles, double room, const SizeOf& sizeOf, const std::set<int>& breaks)
{
    // Fitting to the page makes the room equal to the sum of the columns, apart from rounding;
    // without this slack the last column could slip onto a page of its own.
    constexpr double kRoundingSlack = 0.01;
    const double titlesSize = Total(1, titles, sizeOf);
    std::vector<Span> spans;
    int first = 1;
    double used = 0;
    for (int number = 1; number <= last; ++number) {
        const double size = sizeOf(number);
        // The first test keeps at least one row or column in each stretch, so one larger than the
        // room still gets its place. A hidden one has size 0 and does not start a stretch by its
        // size. With room 50, two titles and nine rows of 10, rows 1 to 5 fill the first stretch,
        // 6 to 8 the second, where the titles take 20, and 9 the third.
        if (number > first && (breaks.contains(number) || (size > 0 && used + size > room + kRoundingSlack))) {
            spans.emplace_back(first, number - 1);
            first = number;
            // A stretch that begins within the titles starts from 0, because Lay repeats them only
            // for one that begins after them.
            used = number > titles ? titlesSize : 0;
        }
        used += size;
    }
    spans.emplace_back(first, last);
    return spans;
}

// Places the visible rows or columns of a stretch end to end from `start`, in drawing units. Those
// of size 0 are dropped and the others keep their numbers, so the numbers may jump.
Tracks Lay(Span span, int titles, double start, const SizeOf& sizeOf)
{
    Tracks tracks;
    const auto add = [&](int first, int last) {
        for (int number = first; number <= last; ++number) {
            if (const double size = sizeOf(number) * kUnitsPerPoint; size > 0)
                tracks.push_back({number, std::exchange(start, start + size), size});
        }
    };
    if (span.first > titles)
        add(1, titles);
    add(span.first, span.second);
    return tracks;
}

SizeOf ColumnWidths(const Worksheet& sheet)
{
    return [&sheet](int col) { return SheetMetrics::ColumnPoints(sheet.ColWidth(col)); };
}

/// The used cells, and the columns that a last long text runs over.
CellRange PrintedRange(const Worksheet& sheet, const SheetMetrics& metrics)
{
    CellRange range = sheet.UsedRange();
    const SizeOf widths = ColumnWidths(sheet);
    for (int row = 1; row <= range.Row2; ++row) {
        const int col = sheet.LastColOfRow(row);
        const TCellFormat& format = sheet.GetCellFormat(row, col);
        if (sheet.KindRC(row, col) != CellKind::Text || format.WordWrap || format.AlignHorizontal > HAlign::Left ||
            sheet.ColWidth(col) == 0 || sheet.MergeAt(row, col) != CellRange::Cell(row, col))
            continue;
        // Columns up to Col2 already give room, including those that earlier rows added. A text of
        // 100 points in a last column of 50 leaves 100 + 2 - 50 = 52, so two more columns of 50
        // are taken in.
        double beyond = metrics.TextWidth(sheet.StyleRC(row, col), sheet.TextRC(row, col)) + SheetMetrics::kPadding -
                        Total(col, range.Col2, widths);
        while (beyond > 0)
            beyond -= widths(++range.Col2);
    }
    return range;
}

TCellFormat FormatOfRun(const BandRun& run, const TRaporBook& book)
{
    return {.FontName = run.fontName.isEmpty() ? book.DefaultFontName : run.fontName,
            .FontSize = run.fontSize > 0 ? run.fontSize : kBandFontSize,
            .FontBold = run.bold,
            .FontItalic = run.italic,
            .FontUnderline = run.underline,
            .FontStrikeout = run.strikeout};
}

double HeightOf(const BandLine& line)
{
    int size = line.isEmpty() ? kBandFontSize : 0;
    for (const BandRun& run : line)
        size = std::max(size, run.fontSize > 0 ? run.fontSize : kBandFontSize);
    return SheetMetrics::LineHeight(size);
}

void PaintHeading(QPainter& painter, const QRectF& box, const QString& text)
{
    painter.drawRect(box);
    painter.drawText(box, Qt::AlignCenter | Qt::TextDontClip, text);
}

} // namespace

// The order matters: BodyArea needs the layout and the metrics, and Paginate needs body_. The time
// is taken once, so that all pages show the same one.
Printout::Printout(const TRaporBook& book, const QPageSize& paper)
    : book_(book),
      setup_(book.Page),
      metrics_(book),
      layout_(paper, setup_.PrintLandscape ? QPageLayout::Landscape : QPageLayout::Portrait, {}),
      printed_(Now())
{
    layout_.setMode(QPageLayout::FullPageMode);
    body_ = BodyArea();
    for (int sheet = 1; sheet <= book.NumSheets(); ++sheet)
        Paginate(sheet);
}

int Printout::PageCount() const
{
    return int(pages_.size());
}

const Printout::SheetPage& Printout::PageAt(int page) const
{
    return pages_.at(size_t(page - 1));
}

QSizeF Printout::PaperSize() const
{
    return layout_.fullRect(QPageLayout::Point).size();
}

// The three sections stand side by side, so the tallest decides. Title and sheet name are given as
// dashes, which makes the height the same for every page.
double Printout::BandHeight(const PageBand& band) const
{
    double tallest = 0;
    for (const QString& section : {band.Left, band.Center, band.Right}) {
        double height = 0;
        for (const BandLine& line : ExpandBandSection(section, {.printed = printed_, .title = "-", .sheetName = "-"}))
            height += HeightOf(line);
        tallest = std::max(tallest, height);
    }
    return tallest;
}

QRectF Printout::BodyArea() const
{
    // A tall header or footer pushes the cells away instead of lying over them.
    const auto clear = [this](double inches, const PageBand& band) {
        // A margin of 0.75 inch is 54 points, but a header of two 9-point lines needs 26 + 2 *
        // 11.52 + 6 = 55.04, so the body starts there instead.
        return std::max(inches * kPointsPerInch, band.IsEmpty() ? 0 : kBandMargin + BandHeight(band) + kBandGap);
    };
    const QRectF area =
        QRectF({}, PaperSize())
            .adjusted(setup_.PrintLeftMargin * kPointsPerInch, clear(setup_.PrintTopMargin, setup_.PrintHeader),
                      -setup_.PrintRightMargin * kPointsPerInch, -clear(setup_.PrintBottomMargin, setup_.PrintFooter));
    if (area.width() < kSmallestBody || area.height() < kSmallestBody)
        RaiseWarning(msg::KenarBosluklariFazla);
    return area;
}

void Printout::Paginate(int sheetNumber)
{
    const Worksheet& sheet = book_.Sheet(sheetNumber);
    const CellRange range = PrintedRange(sheet, metrics_);
    if (range.IsEmpty())
        return;
    const SizeOf widths = ColumnWidths(sheet);
    const SizeOf heights = [&](int row) { return metrics_.RowHeight(sheet, row); };
    const double headingWidth = setup_.PrintRowHeading ? kRowHeadingWidth : 0;
    const double headingHeight = setup_.PrintColHeading ? SheetMetrics::LineHeight(book_.DefaultFontSize) : 0;
    // Fitting looks at the width alone and only shrinks: a body of 500 and columns with heading of
    // 1000 give 0.5, while a narrower sheet stays at 1. Otherwise the chosen percentage is held
    // between 10 and 400.
    const double scale = setup_.PrintScaleFitToPage
                             ? std::min(1.0, body_.width() / (headingWidth + Total(1, range.Col2, widths)))
                             : std::clamp(setup_.PrintScale, 10, 400) / 100.0;
    // Cut works in unscaled points, so the body is divided by the scale; the headings are scaled
    // with the cells and come off afterwards. At 0.5 a body of 700 has room for 1400 less the
    // heading.
    const auto rows =
        Cut(range.Row2, setup_.PrintTitleRows, body_.height() / scale - headingHeight, heights, sheet.RowPageBreaks());
    const auto cols = Cut(range.Col2, setup_.PrintTitleCols, body_.width() / scale - headingWidth, widths, {});
    // With two row stretches and three column stretches, index 4 means the second of each when
    // going left to right, but the first row stretch and the third column stretch when going down
    // first.
    for (size_t index = 0; index < rows.size() * cols.size(); ++index) {
        const Span down = rows[setup_.PrintLeftToRight ? index / cols.size() : index % rows.size()];
        const Span across = cols[setup_.PrintLeftToRight ? index % cols.size() : index / rows.size()];
        pages_.push_back({sheetNumber, {down.first, across.first, down.second, across.second}, scale});
    }
}

void Printout::PaintPage(QPainter& painter, int page) const
{
    const SheetPage& shown = PageAt(page);
    const PageFacts facts{page, PageCount(), printed_, book_.Title, book_.Sheet(shown.sheet).SheetName};
    painter.save();
    painter.scale(1 / kUnitsPerPoint, 1 / kUnitsPerPoint);
    PaintBands(painter, facts);
    // Comes after the bands, because it moves and scales the painter and leaves that for restore
    // to undo.
    PaintBody(painter, shown);
    painter.restore();
}

void Printout::PaintBands(QPainter& painter, const PageFacts& facts) const
{
    PaintBand(painter, setup_.PrintHeader, facts, kBandMargin);
    PaintBand(painter, setup_.PrintFooter, facts, PaperSize().height() - kBandMargin - BandHeight(setup_.PrintFooter));
}

void Printout::PaintBand(QPainter& painter, const PageBand& band, const PageFacts& facts, double top) const
{
    constexpr double kShares[] = {0, 0.5, 1};
    const QList<BandLine> sections[] = {ExpandBandSection(band.Left, facts), ExpandBandSection(band.Center, facts),
                                        ExpandBandSection(band.Right, facts)};
    const double room = body_.width() * kUnitsPerPoint;
    const double gap = kBandGap * kUnitsPerPoint;
    // A line whose sections are too wide for the page together is drawn smaller, so that none runs off the paper.
    std::map<qsizetype, double> shrink;
    const auto fontOf = [&](const BandRun& run, qsizetype number) {
        QFont font = SheetMetrics::FontOf(FormatOfRun(run, book_), kUnitsPerPoint);
        // Finds nothing until the factors are set below, so texts are first measured at full size
        // and later at the size they are drawn in.
        if (const auto smaller = shrink.find(number); smaller != shrink.end())
            font.setPixelSize(std::max(1, int(font.pixelSize() * smaller->second)));
        return font;
    };
    const auto widthOf = [&](const BandLine& line, qsizetype number) {
        double width = 0;
        for (const BandRun& run : line)
            width += QFontMetricsF(fontOf(run, number)).horizontalAdvance(run.text);
        return width;
    };
    // For each line, the width of its texts and of the gaps between them.
    std::map<qsizetype, std::pair<double, double>> needed;
    for (const QList<BandLine>& lines : sections) {
        for (qsizetype number = 0; number < lines.size(); ++number) {
            if (const double width = widthOf(lines[number], number); width > 0) {
                auto& [texts, gaps] = needed[number];
                gaps += texts > 0 ? gap : 0;
                texts += width;
            }
        }
    }
    for (const auto& [number, widths] : needed) {
        // Only the texts shrink, not the gaps. With 600 of text, two gaps of 6 and a room of 500,
        // the factor is (500 - 12) / 600, about 0.81.
        if (const auto [texts, gaps] = widths; texts + gaps > room)
            shrink[number] = std::max(0.0, room - gaps) / texts;
    }

    painter.setPen(Qt::black);
    // What is painted on each line so far ends here; a section that would lie over it moves to the right.
    std::map<qsizetype, double> taken;
    for (size_t section = 0; section < std::size(sections); ++section) {
        double y = top;
        for (qsizetype number = 0; number < sections[section].size(); ++number) {
            const BandLine& line = sections[section][number];
            const double width = widthOf(line, number);
            double x = body_.left() * kUnitsPerPoint + (room - width) * kShares[section];
            x = std::max(x, taken[number]);
            // From here y is the bottom of the line in points, and the baseline lies a quarter of
            // the line's height above it, 2.88 for a 9-point line. A shrunk line keeps its full
            // height, as BandHeight counted it.
            y += HeightOf(line);
            for (const BandRun& run : line) {
                const QFont font = fontOf(run, number);
                painter.setFont(font);
                painter.drawText(QPointF(x, (y - HeightOf(line) / 4) * kUnitsPerPoint), run.text);
                x += QFontMetricsF(font).horizontalAdvance(run.text);
            }
            if (width > 0)
                taken[number] = x + gap;
        }
    }
}

void Printout::PaintBody(QPainter& painter, const SheetPage& page) const
{
    const Worksheet& sheet = book_.Sheet(page.sheet);
    const double left = setup_.PrintRowHeading ? kRowHeadingWidth * kUnitsPerPoint : 0;
    const double top = setup_.PrintColHeading ? SheetMetrics::LineHeight(book_.DefaultFontSize) * kUnitsPerPoint : 0;
    // The first track starts after the heading, so the end of the last one covers heading and
    // cells together.
    const Tracks rows = Lay({page.cells.Row1, page.cells.Row2}, setup_.PrintTitleRows, top,
                            [&](int row) { return metrics_.RowHeight(sheet, row); });
    const Tracks cols = Lay({page.cells.Col1, page.cells.Col2}, setup_.PrintTitleCols, left, ColumnWidths(sheet));
    if (rows.empty() || cols.empty())
        return;

    const QSizeF spare = body_.size() * kUnitsPerPoint - QSizeF(cols.back().End(), rows.back().End()) * page.scale;
    // Both shifts come before the scaling, since they are measured on the paper and not in scaled
    // cells.
    painter.translate(body_.topLeft() * kUnitsPerPoint);
    painter.translate(setup_.PrintHCenter ? spare.width() / 2 : 0, setup_.PrintVCenter ? spare.height() / 2 : 0);
    painter.scale(page.scale, page.scale);

    SheetPainter cells(painter, sheet, metrics_, kUnitsPerPoint);
    cells.GridColor = setup_.PrintGridLines ? QColor(Qt::gray) : QColor();
    cells.BlackAndWhite = setup_.PrintNoColor;
    cells.Paint(rows, cols);

    painter.setFont(SheetMetrics::FontOf(book_.ResolvedFormat(0), kUnitsPerPoint));
    painter.setPen(QPen(Qt::black, kUnitsPerPoint / 3));
    for (const Track& row : setup_.PrintRowHeading ? rows : Tracks())
        PaintHeading(painter, {0, row.start, left, row.size}, QString::number(row.number));
    for (const Track& col : setup_.PrintColHeading ? cols : Tracks())
        PaintHeading(painter, {col.start, 0, col.size, top}, ColumnLetters(col.number));
}

void Printout::Print(QPagedPaintDevice& device, const Progress& progress) const
{
    device.setPageLayout(layout_);
    QPainter painter;
    if (!painter.begin(&device))
        throw EFileError(msg::YazdirmaBaslatilamadi);
    const SumsKept kept;
    if (PageCount() == 0) {
        // A result without cells still says on its page what it is, rather than leaving a blank sheet.
        painter.scale(device.logicalDpiX() / kPointsPerInch / kUnitsPerPoint,
                      device.logicalDpiY() / kPointsPerInch / kUnitsPerPoint);
        PaintBands(painter, {1, 1, printed_, book_.Title, book_.Sheet(1).SheetName});
    }
    const QPageRanges wanted = device.pageRanges();
    bool first = true;
    for (int page = 1; page <= PageCount(); ++page) {
        if (!wanted.isEmpty() && !wanted.contains(page))
            continue;
        if (progress)
            progress(page, PageCount());
        // The first page is open since begin, so newPage is called only from the second drawn page
        // on. `first` follows the pages drawn, not their numbers: a range may start at page 3.
        if (!std::exchange(first, false) && !device.newPage())
            throw EFileError(msg::SayfaYazdirilamadi.Format(page));
        // Scaling on top of the last page's transform would multiply the two. At 600 dots per inch
        // a point becomes 600 / 72, about 8.33 dots.
        painter.resetTransform();
        painter.scale(device.logicalDpiX() / kPointsPerInch, device.logicalDpiY() / kPointsPerInch);
        PaintPage(painter, page);
    }
    if (!painter.end())
        throw EFileError(msg::YazdirmaTamamlanamadi);
}

} // namespace tavelmor
