#pragma once

// Where the user finds a field, in words for a message that asks him to mend what is typed there.

#include "platform/widgets/control.h"

#include <QString>

namespace tavelmor {

/// The caption before a control, as the user reads it; empty for a control without one.
QString FieldCaption(const Control& control);
/// A control as the user finds it, in words that go before "alanında": its caption (else its name) and the box, or
/// else the page, that holds it, as «Düzenleyen Bilgileri» bölümündeki «E-Posta».
QString FieldPlace(const Control& control);

} // namespace tavelmor
