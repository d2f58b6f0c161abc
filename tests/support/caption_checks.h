#pragma once

// Whether the captions of a window show whole, as the walks through every window and the scenarios' step "captions"
// look at them.

#include <QStringList>

class QWidget;

namespace tavelmor {

/// The captions of the window's page in sight that its layout has cut short. A button that shows only its icon keeps
/// its caption for the tip.
QStringList CutCaptions(QWidget& window);

} // namespace tavelmor
