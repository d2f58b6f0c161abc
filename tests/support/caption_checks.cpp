/*
 * Measures a window's visible buttons and labels against the room their text needs, and describes
 * each one that got less. It compares sizes the layout has already given, so the window must be
 * laid out before the call.
 */
#include "support/caption_checks.h"

#include <QAbstractButton>
#include <QLabel>
#include <QToolButton>

#include <algorithm>

namespace tavelmor {
namespace {

/// The width of the caption's longest line.
int WidestLine(const QWidget& widget, const QString& caption)
{
    int widest = 0;
    // Each line is measured by itself, since a caption with line breaks is only as wide as its
    // longest line.
    for (const QString& line : caption.split('\n'))
        widest = std::max(widest, widget.fontMetrics().horizontalAdvance(line));
    return widest;
}

} // namespace

QStringList CutCaptions(QWidget& window)
{
    QStringList found;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        QString caption;
        if (auto* tool = qobject_cast<QToolButton*>(widget); tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            caption = button->text().remove('&');
        else if (auto* label = qobject_cast<QLabel*>(widget); label && label->textFormat() != Qt::RichText)
            caption = label->text().remove('&');
        // Visibility is asked relative to the window, so a hidden page drops out even when the
        // window itself is not shown.
        if (caption.trimmed().isEmpty() || !widget->isVisibleTo(&window))
            continue;
        // A caption that wraps needs the height of its lines at its width, not the width of one line.
        auto* label = qobject_cast<QLabel*>(widget);
        // For a wrapping label the needed width is 0, so only its height decides.
        const QSize least = label && label->wordWrap()
                                ? QSize(0, label->heightForWidth(label->width()))
                                : widget->minimumSizeHint().expandedTo({WidestLine(*widget, caption), 0});
        // One pixel is forgiven: where 100 are needed, 99 pass and 98 are reported.
        if (widget->width() < least.width() - 1 || widget->height() < least.height() - 1)
            found << QString("the caption \"%1\" of %2 is cut short: %3 by %4, where it needs %5 by %6")
                         .arg(caption, widget->objectName())
                         .arg(widget->width())
                         .arg(widget->height())
                         .arg(least.width())
                         .arg(least.height());
    }
    return found;
}

} // namespace tavelmor
