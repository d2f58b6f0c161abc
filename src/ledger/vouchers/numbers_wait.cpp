/*
 * Waits by taking the lock on the period's voucher numbers in a short transaction of its own, and
 * hands control back to the window once the lock was granted.
 */
#include "ledger/vouchers/numbers_wait.h"

#include "core/db/sql.h"

namespace tavelmor {

void AwaitVoucherNumbers(WindowRun& run, Period period, std::function<void()> onceFree, std::function<void()> ended)
{
    run.Start({.run =
                   [&run, period] {
                       // Ends with this function and without a commit, so the lock is not kept for
                       // onceFree.
                       Transaction transaction;
                       run.Progress(kVoucherNumbersAwaited.Text());
                       LockVoucherNumbers(period);
                   },
               .done = [] { return Caption(); },
               .stopped = WindowRun::Stopped,
               .after =
                   [onceFree = std::move(onceFree)](bool worked) {
                       if (worked)
                           onceFree();
                   },
               .ownFailureWords = true,
               .logged = false,
               .ended = std::move(ended)});
}

} // namespace tavelmor
