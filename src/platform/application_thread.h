#pragma once

#include <functional>

namespace tavelmor {

/// Runs `call` on the application's thread, which alone may show a window, and waits until it has run; an exception
/// that it raises is raised again here. Without an application, or on its thread, it runs at once.
void RunOnApplicationThread(const std::function<void()>& call);

} // namespace tavelmor
