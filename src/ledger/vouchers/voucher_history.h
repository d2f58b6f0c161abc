#pragma once

// The lines that one document has posted, first and reversing entries alike. They share its GUID.

#include "ledger/posting/voucher.h"
#include "platform/number_display.h"

#include <QString>

#include <functional>
#include <optional>

namespace tavelmor {

/// A block for each voucher, with its totals and the running ones, the amounts and quantities with the places that
/// `display` gives them, as the voucher window shows them. Empty when there are no such lines.
QString VoucherHistoryPage(const QString& guid, const NumberDisplay& display = {});

/// The page, and what it shows of the postings themselves, read at once: each line's voucher and its type, the line's
/// number, posting, kind, account, date, side, amount and quantity; without the account names and voucher descriptions
/// beside them, which change nothing of what a deletion takes.
struct VoucherHistory {
    QString page;
    QString postings;
};
VoucherHistory ReadVoucherHistory(const QString& guid, const NumberDisplay& display = {});

/// What taking the latest posting back came to.
struct PostingDeletion {
    /// False where there was nothing to delete once the posting's months were held, or where it no longer stood as
    /// seen: nothing was deleted.
    bool deleted = false;
    /// The month whose numbers another station's work holds, as the printing of its official journal book: nothing
    /// was deleted, so that a window can wait for that work beside its own and then take the deletion anew.
    std::optional<Period> numbersHeld;
};

/// Deletes the lines of the latest posting, and a voucher that they leave empty; all or nothing. The months' numbers
/// are held first, oldest first, as by the other writers of their vouchers (`holdNumbers` takes them, false where
/// another station holds them), then the vouchers' headers by number and their lines; only then is the posting read
/// that goes, and `asSeen`, where given, tells whether it still stands as the user saw it. Raises a warning when a
/// guard refuses.
PostingDeletion DeleteLastPosting(const QString& guid, const std::function<bool(Period)>& holdNumbers,
                                  const std::function<bool()>& asSeen = {});
/// The same, waiting for the months' numbers as long as it takes. False when there were no such lines.
bool DeleteLastPosting(const QString& guid);

} // namespace tavelmor
