#pragma once

#include <QString>

namespace tavelmor {

/// This test program's database server is its own, in a folder of its own, and keeps what was committed as the
/// product's does: its tests stop it as a crash would.
QString StressFolder();

/// Stops the test server in immediate mode, as a crash of the server would, and returns when it is gone.
void StopServerImmediately();
/// Starts it again after a stop, and returns when it accepts connections, whatever it had to recover.
void RestartServer();

} // namespace tavelmor
