/*
 * Lays a hatched red overlay over another widget.
 */
#include "ui/controls/selection_shape.h"

#include <QPainter>

namespace tavelmor {

TNFDShape::TNFDShape(QWidget& window) : QWidget(&window)
{
    setCursor(Qt::PointingHandCursor);
    hide();
}

void TNFDShape::Cover(const QWidget& control)
{
    // The control must lie inside the window passed as parent, since mapTo translates only into an
    // ancestor.
    setGeometry(QRect(control.mapTo(parentWidget(), QPoint()), control.size()));
    raise();
    show();
}

void TNFDShape::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::darkRed, 2));
    painter.setBrush(QBrush(Qt::red, Qt::DiagCrossPattern));
    // Inset by 1, the 2-pixel pen stays within the widget.
    painter.drawRoundedRect(rect().adjusted(1, 1, -1, -1), 4, 4);
}

} // namespace tavelmor
