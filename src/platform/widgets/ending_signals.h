#pragma once

namespace tavelmor {

/// From now on, a request to end the program (SIGTERM, SIGINT, SIGHUP) closes its windows as the user would: each
/// window's own checks run, and may keep it open, as a voucher that must be balanced first does. Once the last window
/// is gone the event loop ends, and with it what the program holds, such as the private database server. Call it on
/// the main thread, with an application object and an event loop to come.
void CloseWindowsOnEndingSignals();

} // namespace tavelmor
