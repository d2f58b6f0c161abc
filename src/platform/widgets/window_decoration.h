#pragma once

#include <QMargins>
#include <QWidget>

namespace tavelmor {

/// The room that the desktop's title bar and borders take round a window of its own: what the window system reports
/// once it has framed the window, and before that, as the style draws the title bar of a window in the host's area.
QMargins WindowDecoration(const QWidget& window);

} // namespace tavelmor
