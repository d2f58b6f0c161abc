#pragma once

// A named lock that a window's thread takes where another station's long run may hold it.

#include <QString>

#include <chrono>

namespace tavelmor {

/// As `LockUntilTransactionEnds`, but on PostgreSQL waits at most `wait` for another transaction that holds the lock:
/// false, with nothing taken, where that one still holds it then, so that the window does not stand still for as long
/// as the other station's run goes on. The other servers wait as long as it takes.
bool LockUntilTransactionEndsWithin(const QString& name, std::chrono::milliseconds wait);

/// The same, but the wait takes its turn among the other transactions that wait for the lock, as
/// `LockUntilTransactionEnds` does, where the former only looks again and again and so loses to any that waits:
/// for a window that has waited beside its work and must not lose the lock once more to the stations behind it.
bool LockInTurnUntilTransactionEndsWithin(const QString& name, std::chrono::milliseconds wait);

} // namespace tavelmor
