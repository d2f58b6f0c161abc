#pragma once

#include <exception>

namespace tavelmor {

/// Tells what stopped a command: its message on standard error with its details on the lines after it, and, where
/// nobody reads the terminal, as a program started from a desktop icon has none, in a box too, whose folded details
/// keep the same lines.
void TellCommandFailure(std::exception_ptr error, bool inABox);

} // namespace tavelmor
