#pragma once

// Changes to many accounts of the chart at once. Each is made whole or not at all.

#include <QString>

#include <functional>

namespace tavelmor {

/// Told of each account before it is changed; what it raises undoes the whole change.
using AccountProgress = std::function<void(const QString& account)>;

/// Copies an account and those below it under a new code; accounts that are there already stay as they are.
/// Returns false when the new code has no account group, so that the copies went into the old code's.
bool CopyAccountTree(const QString& base, const QString& code, const AccountProgress& progress = {});

/// Raises an error that names the first account which has lines, or sub-accounts beyond the range.
void DeleteAccountRange(const QString& first, const QString& last, const AccountProgress& progress = {});

/// Says whether the accounts follow the current accounts.
void LinkAccountRange(const QString& first, const QString& last, bool linked);

} // namespace tavelmor
