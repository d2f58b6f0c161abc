#pragma once

namespace tavelmor {

/// How a window was closed.
enum class ModalResult { None = 0, Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

} // namespace tavelmor
