#pragma once

#include "ui/workbook/sheet_painter.h"

#include <QPageLayout>

class QPagedPaintDevice;

namespace tavelmor {

/// A workbook cut into pages by its page set-up. The workbook must not change while this lives.
class Printout {
public:
    struct SheetPage {
        int sheet;
        CellRange cells; ///< Without the repeated titles.
        double scale;
    };

    /// Is told the number of each page before it is drawn, and may raise to stop.
    using Progress = std::function<void(int page, int pageCount)>;

    explicit Printout(const TRaporBook& book, const QPageSize& paper = QPageSize(QPageSize::A4));

    /// Empty sheets take no page.
    int PageCount() const;
    /// Pages count from 1.
    const SheetPage& PageAt(int page) const;
    /// The paper as it lies, in points.
    QSizeF PaperSize() const;

    /// Paints one page with a painter whose unit is the point and whose origin is the paper's corner.
    void PaintPage(QPainter& painter, int page) const;
    /// Draws the pages that the device asks for, or all; raises when the device fails. A workbook without cells
    /// takes one page, of its header and footer.
    void Print(QPagedPaintDevice& device, const Progress& progress = {}) const;

private:
    void Paginate(int sheetNumber);
    QRectF BodyArea() const;
    double BandHeight(const PageBand& band) const;
    /// With a painter whose unit is the twentieth of a point.
    void PaintBands(QPainter& painter, const PageFacts& facts) const;
    void PaintBand(QPainter& painter, const PageBand& band, const PageFacts& facts, double top) const;
    void PaintBody(QPainter& painter, const SheetPage& page) const;

    const TRaporBook& book_;
    const PageSetup& setup_;
    SheetMetrics metrics_;
    QPageLayout layout_;
    QRectF body_;
    QDateTime printed_;
    std::vector<SheetPage> pages_;
};

} // namespace tavelmor
