#pragma once

#include "platform/messages.h"
#include "platform/widgets/control.h"

namespace tavelmor {

/// Brings the pages that hold the control to the front, which no page can refuse, unfolds the areas that hold it,
/// and focuses it if it can be.
void FocusOnItsPage(Control& control);
/// Refuses a save without a message: the user is taken to what is wrong.
[[noreturn]] void AbortAt(Control& control);
/// Says why, then takes the user to what is wrong.
[[noreturn]] void RefuseAt(Control& control, const Caption& why);

} // namespace tavelmor
