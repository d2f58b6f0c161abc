#pragma once

// A named lock that a window's thread takes where another station's long run may hold it.

#include <QString>

#include <chrono>

namespace tavelmor {

/// As `LockUntilTransactionEnds`, but on PostgreSQL waits at most `wait` for another transaction that holds the lock:
/// false, with nothing taken, where that one still holds it then, so that the window does not stand still for as long
/// as the other station's run goes on. The other servers wait as long as it takes.
bool LockUntilTransactionEndsWithin(const QString& name, std::chrono::milliseconds wait);

} // namespace tavelmor
