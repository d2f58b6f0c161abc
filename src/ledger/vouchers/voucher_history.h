#pragma once

// The lines that one document has posted, first and reversing entries alike. They share its GUID.

#include "ledger/posting/voucher.h"

#include <QString>

#include <functional>
#include <optional>

namespace tavelmor {

/// A block for each voucher, with its totals and the running ones. Empty when there are no such lines.
QString VoucherHistoryPage(const QString& guid);

/// What taking the latest posting back came to.
struct PostingDeletion {
    bool deleted = false;
    /// The month whose numbers another station's work holds, as the printing of its official journal book: nothing
    /// was deleted, so that a window can wait for that work beside its own and then take the deletion anew.
    std::optional<Period> numbersHeld;
};

/// Deletes the lines of the latest posting, and a voucher that they leave empty; all or nothing. The months' numbers
/// are held first, in the order of time, as by the other writers of their vouchers: `holdNumbers` takes them, false
/// where another station holds them. Raises a warning when a guard refuses.
PostingDeletion DeleteLastPosting(const QString& guid, const std::function<bool(Period)>& holdNumbers);
/// The same, waiting for the months' numbers as long as it takes. False when there were no such lines.
bool DeleteLastPosting(const QString& guid);

} // namespace tavelmor
