#include "ui/workbook/sheet_metrics.h"

#include "platform/widgets/theme.h"
#include "ui/workbook/formula.h"

#include <QFontMetricsF>

namespace tavelmor {
namespace {

// What spreadsheet files mean by a column's width in characters.
constexpr double kPointsPerCharacter = 5.25;
constexpr double kColumnMargin = 3.75;

constexpr double kLineSpacing = 1.28;
constexpr double kEmptyColumnWidth = 1;
/// Fonts are measured large, so that rounding to whole pixels does not count.
constexpr double kMeasuringScale = 20;
/// Another machine draws the text in a slightly different font.
constexpr double kFitAllowance = 1.04;
constexpr size_t kLatinLetters = 0x180;

/// Finds the widest text of a column without formatting every number in it.
class WidestCell {
public:
    WidestCell(const Worksheet& sheet, const SheetMetrics& metrics, int col)
        : sheet_(sheet), metrics_(metrics), col_(col)
    {
    }

    void Consider(int row)
    {
        if (sheet_.KindRC(row, col_) == CellKind::Number && CannotBeWider(row))
            return;
        const QString text = sheet_.FormattedTextRC(row, col_);
        if (!text.isEmpty())
            width_ = std::max(width_, metrics_.TextWidth(sheet_.StyleRC(row, col_), text));
    }

    double Width() const { return width_; }

private:
    /// With fixed decimals, a number between two that were measured is no wider than they are.
    bool CannotBeWider(int row)
    {
        if (!sheet_.GetCellFormat(row, col_).NumberFormat.endsWith('0'))
            return false;
        const Decimal number = sheet_.NumberRC(row, col_);
        const auto [entry, isNew] = extremes_.try_emplace(sheet_.StyleRC(row, col_), number, number);
        auto& [least, most] = entry->second;
        const bool between = !isNew && number >= least && number <= most;
        least = std::min(least, number);
        most = std::max(most, number);
        return between;
    }

    const Worksheet& sheet_;
    const SheetMetrics& metrics_;
    int col_;
    double width_ = 0;
    std::map<StyleId, std::pair<Decimal, Decimal>> extremes_;
};

} // namespace

struct SheetMetrics::Face {
    explicit Face(const TCellFormat& format)
        : metrics(FontOf(format, kMeasuringScale)), lineHeight(LineHeight(format.FontSize)), wraps(format.WordWrap)
    {
    }

    double Advance(QChar letter)
    {
        if (letter.unicode() >= kLatinLetters)
            return metrics.horizontalAdvance(letter);
        double& known = advances[letter.unicode()];
        if (known == 0)
            known = metrics.horizontalAdvance(letter);
        return known;
    }

    QFontMetricsF metrics;
    double lineHeight;
    bool wraps;
    double advances[kLatinLetters] = {};
};

SheetMetrics::SheetMetrics(const TRaporBook& book) : book_(book) {}

SheetMetrics::~SheetMetrics() = default;

double SheetMetrics::ColumnPoints(double characters)
{
    return characters > 0 ? characters * kPointsPerCharacter + kColumnMargin : 0;
}

double SheetMetrics::ColumnCharacters(double points)
{
    return std::max(0.0, (points - kColumnMargin) / kPointsPerCharacter);
}

double SheetMetrics::LineHeight(int fontSize)
{
    return fontSize * kLineSpacing;
}

QFont SheetMetrics::FontOf(const TCellFormat& resolved, double unitsPerPoint)
{
    QFont font = PrintedFont(resolved.FontName);
    // The hint would otherwise reset the strategy.
    font.setStyleHint(resolved.FontName.startsWith("Courier") ? QFont::TypeWriter : QFont::SansSerif,
                      font.styleStrategy());
    // Rounded down and unhinted, so that a text that was measured to fit does fit.
    font.setPixelSize(std::max(1, int(resolved.FontSize * unitsPerPoint + 0.01)));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setBold(resolved.FontBold);
    font.setItalic(resolved.FontItalic);
    font.setUnderline(resolved.FontUnderline);
    font.setStrikeOut(resolved.FontStrikeout);
    return font;
}

SheetMetrics::Face& SheetMetrics::FaceOf(StyleId style) const
{
    if (style >= faces_.size())
        faces_.resize(style + 1);
    std::unique_ptr<Face>& face = faces_[style];
    if (!face)
        face = std::make_unique<Face>(book_.ResolvedFormat(style));
    return *face;
}

double SheetMetrics::TextWidth(StyleId style, const QString& text) const
{
    Face& face = FaceOf(style);
    double width = 0;
    for (const QChar letter : text)
        width += face.Advance(letter);
    return width / kMeasuringScale;
}

double SheetMetrics::WrappedHeight(const Worksheet& sheet, int row, int col) const
{
    const double room = ColumnPoints(sheet.ColWidth(col)) - 2 * kPadding;
    if (room <= 0 || sheet.KindRC(row, col) != CellKind::Text || sheet.MergeAt(row, col) != CellRange::Cell(row, col))
        return 0;
    const QFontMetricsF& metrics = FaceOf(sheet.StyleRC(row, col)).metrics;
    const QRectF needed =
        metrics.boundingRect(QRectF(0, 0, room * kMeasuringScale, 0), Qt::TextWordWrap, sheet.TextRC(row, col));
    return needed.height() > 1.5 * metrics.lineSpacing() ? needed.height() / kMeasuringScale : 0;
}

double SheetMetrics::RowHeight(const Worksheet& sheet, int row) const
{
    if (sheet.IsRowHidden(row))
        return 0;
    if (const double chosen = sheet.RowInfo(row).size; chosen > 0)
        return chosen;
    if (sheet.DefaultRowHeight > 0)
        return sheet.DefaultRowHeight;
    double height = 0;
    for (int col = sheet.StoredCols(row); col >= 1; --col) {
        if (sheet.KindRC(row, col) == CellKind::Empty)
            continue;
        const Face& face = FaceOf(sheet.StyleRC(row, col));
        height = std::max({height, face.lineHeight, face.wraps ? WrappedHeight(sheet, row, col) : 0});
    }
    return height > 0 ? height : FaceOf(0).lineHeight;
}

double SheetMetrics::StatedRowHeight(const Worksheet& sheet, int row) const
{
    if (const double chosen = sheet.RowInfo(row).size; chosen > 0 || sheet.DefaultRowHeight > 0)
        return chosen;
    constexpr double kTallestRow = 409;
    double height = 0;
    for (int col = sheet.StoredCols(row); col >= 1; --col) {
        if (FaceOf(sheet.StyleRC(row, col)).wraps)
            height = std::max(height, WrappedHeight(sheet, row, col));
    }
    return std::min(height, kTallestRow);
}

void SetColWidthAuto(Worksheet& sheet, const CellRange& range, double maxCharacters)
{
    std::vector<int> cols;
    for (int col = std::max(range.Col1, 1); col <= range.Col2; ++col)
        cols.push_back(col);
    SetColWidthAuto(sheet, range.Row1, range.Row2, cols, maxCharacters);
}

void SetColWidthAuto(Worksheet& sheet, int row1, int row2, const std::vector<int>& cols, double maxCharacters)
{
    // Every cell of the columns is measured as it shows: each sum of a long chain is worked out once, not once for
    // each sum that holds it. Widths change no value.
    const SumsKept kept;
    const SheetMetrics metrics(sheet.Book());
    std::vector<int> ascending = cols;
    std::ranges::sort(ascending);
    std::vector<std::pair<int, WidestCell>> shown;
    shown.reserve(ascending.size());
    for (const int col : ascending) {
        if (!sheet.ColInfo(col).hidden)
            shown.emplace_back(col, WidestCell(sheet, metrics, col));
    }
    // Row by row, since a row's cells lie together and a column's do not: a long sheet is read once, not once for
    // each column.
    const int lastRow = std::min(row2, sheet.LastRow());
    for (int row = std::max(row1, 1); row <= lastRow; ++row) {
        const int stored = sheet.StoredCols(row);
        for (auto& [col, widest] : shown) {
            if (col > stored)
                break;
            if (const CellRange merge = sheet.MergeAt(row, col); merge.Col1 == merge.Col2)
                widest.Consider(row);
        }
    }
    for (const auto& [col, widest] : shown) {
        const double points = widest.Width() * kFitAllowance + 2 * SheetMetrics::kPadding + 2;
        const double characters = widest.Width() > 0 ? SheetMetrics::ColumnCharacters(points) : 0;
        sheet.SetColWidth(col, std::clamp(characters, kEmptyColumnWidth, maxCharacters));
    }
}

} // namespace tavelmor
