#pragma once

#include "platform/errors.h"

namespace tavelmor {

/// A failure of the host that the user can act on: its text says what went wrong and what to do.
struct HostError : EKovrelWarning {
    using EKovrelWarning::EKovrelWarning;
};

} // namespace tavelmor
