#pragma once

#include <vector>

class QWidget;

namespace tavelmor {

/// The widgets inside `container` that the focus can rest on, in the order of their layouts. Disabled and hidden ones
/// are listed too, so that Tab knows where to go on from one of them.
std::vector<QWidget*> FocusStops(const QWidget& container);

/// Whether Tab stops at the widget now.
bool IsTabStop(const QWidget& widget);

/// Makes Shift+Tab pass the widget by, so that only Tab reaches it: the invisible stop after a window's last field,
/// whose entry saves the record, must not save as the user goes back out of the list below it.
void StopOnlyGoingForward(QWidget& widget);
bool StopsGoingBack(const QWidget& widget);

} // namespace tavelmor
