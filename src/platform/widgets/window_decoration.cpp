/*
 * Measures the frame round a window.
 */
#include "platform/widgets/window_decoration.h"

#include <QStyle>
#include <QWindow>

namespace tavelmor {

QMargins WindowDecoration(const QWidget& window)
{
    // Margins of zero on all sides count as not yet framed, so the style answers then.
    if (const QWindow* handle = window.windowHandle(); handle && !handle->frameMargins().isNull())
        return handle->frameMargins();
    const QStyle* style = window.style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &window);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    // A border of 4 and a title of 24 give 28 at the top.
    return {border, title + border, border, border};
}

} // namespace tavelmor
