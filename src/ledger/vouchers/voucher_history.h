#pragma once

// The lines that one document has posted, first and reversing entries alike. They share its GUID.

#include <QString>

namespace tavelmor {

/// A block for each voucher, with its totals and the running ones. Empty when there are no such lines.
QString VoucherHistoryPage(const QString& guid);

/// Deletes the lines of the latest posting, and a voucher that they leave empty; all or nothing. Raises a warning
/// when a guard refuses. False when there were none.
bool DeleteLastPosting(const QString& guid);

} // namespace tavelmor
