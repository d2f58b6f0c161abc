#pragma once

#include "platform/messages.h"
#include "platform/widgets/control.h"

#include <initializer_list>

namespace tavelmor {

/// A control whose caption changes with what it shows takes the width of the widest of its captions, so that the
/// controls after it keep their place meanwhile. It is left showing the first.
void KeepRoomForCaptions(Control& control, std::initializer_list<Caption> captions);

} // namespace tavelmor
