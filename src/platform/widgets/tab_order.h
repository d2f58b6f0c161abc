#pragma once

#include <vector>

class QWidget;

namespace tavelmor {

/// The widgets inside `container` that the focus can rest on, in the order of their layouts. Disabled and hidden ones
/// are listed too, so that Tab knows where to go on from one of them.
std::vector<QWidget*> FocusStops(const QWidget& container);

/// Whether Tab stops at the widget now.
bool IsTabStop(const QWidget& widget);

} // namespace tavelmor
