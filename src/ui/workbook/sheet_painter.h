#pragma once

#include "ui/workbook/sheet_metrics.h"

#include <QColor>
#include <QRectF>

class QPainter;

namespace tavelmor {

/// A row or a column as it lies on a device.
struct Track {
    int number;
    double start;
    double size;

    double End() const;
};
using Tracks = std::vector<Track>;

/// Paints the cells where the given rows and columns cross. The screen and paper use the same one.
class SheetPainter {
public:
    SheetPainter(QPainter& painter, const Worksheet& sheet, const SheetMetrics& metrics, double unitsPerPoint);

    QColor GridColor; ///< Invalid for no grid.
    bool BlackAndWhite = false;

    void Paint(const Tracks& rows, const Tracks& cols);

private:
    struct Placed {
        int row;
        int col;
        QRectF box;  ///< What the text is aligned in.
        QRectF clip; ///< What it may cover.
    };

    std::vector<Placed> PlaceTexts(const Tracks& rows, const Tracks& cols) const;
    Placed PlaceMerge(const CellRange& merge, const Tracks& rows, const Tracks& cols) const;
    QRectF RoomFor(int row, const Tracks& cols, size_t index, const QRectF& box) const;
    void PaintGrid(const Tracks& rows, const Tracks& cols);
    void PaintFill(int row, int col, const QRectF& box);
    void PaintText(const Placed& placed);
    void PaintBorders(int row, int col, const QRectF& box);

    QPainter& painter_;
    const Worksheet& sheet_;
    const SheetMetrics& metrics_;
    double unit_;
    std::map<StyleId, QFont> fonts_;
};

} // namespace tavelmor
