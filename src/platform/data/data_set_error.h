#pragma once

#include "platform/errors.h"

namespace tavelmor {

/// Misuse of a data set, and the root of the database's errors.
struct EDatabaseError : Exception {
    using Exception::Exception;
};

} // namespace tavelmor
