/*
 * Draws a label as a single line shortened to the present width, while text() keeps the full
 * wording. The size hints ignore the text, so the layout does not react to a new caption.
 */
#include "ui/controls/status_line.h"

#include <QPainter>
#include <QStyle>

namespace tavelmor {

StatusLine::StatusLine()
{
    // The layout gives it the width of the window, and asks none of it.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Without it the layout would give the line's height away when it is hidden.
    policy.setRetainSizeWhenHidden(true);
    setSizePolicy(policy);
}

void StatusLine::SetCaption(const Caption& caption)
{
    TLabel::SetCaption(caption);
    // Read back after the base class has set it, so the tip holds the unshortened text.
    setToolTip(text());
}

QSize StatusLine::sizeHint() const
{
    // One line, whatever it holds.
    const QMargins margins = contentsMargins();
    // One average character wide and one line high, plus the margins.
    return {fontMetrics().averageCharWidth() + margins.left() + margins.right(),
            fontMetrics().height() + margins.top() + margins.bottom()};
}

QSize StatusLine::minimumSizeHint() const
{
    return sizeHint();
}

QString StatusLine::ShownText() const
{
    return fontMetrics().elidedText(text(), layoutDirection() == Qt::RightToLeft ? Qt::ElideLeft : Qt::ElideRight,
                                    contentsRect().width());
}

// Replaces the label's own painting, which would draw the full text.
void StatusLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const Qt::Alignment aligned = QStyle::visualAlignment(layoutDirection(), alignment());
    style()->drawItemText(&painter, contentsRect(), int(aligned | Qt::TextSingleLine), palette(), isEnabled(),
                          ShownText(), foregroundRole());
}

} // namespace tavelmor
