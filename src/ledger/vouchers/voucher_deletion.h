#pragma once

#include "ledger/posting/voucher.h"

#include <functional>
#include <optional>

namespace tavelmor {

struct DeletionOptions {
    /// Tells the users who asked to hear of cancelled vouchers, once the voucher is gone.
    bool notify = false;
    /// An IFRS voucher leaves no image among the deleted documents, and its mail lists no lines.
    bool ifrs = false;
    /// Refuses, by raising, where the key no longer names the voucher that the caller read: another station may have
    /// renumbered or merged the month's vouchers since. It runs once the voucher is locked, before the guards.
    std::function<void()> requireAsRead = {};
    /// The voucher lives on under this key, moved there with its lines: it leaves no image among the deleted documents,
    /// an opening voucher moved within its year takes its year change with it, and the year is not taken back; moved to
    /// another year, it takes the year back.
    std::optional<VoucherKey> movedTo = {};
    /// Where another station holds the voucher, as a renumbering holds those that it moves, hears true before the
    /// deletion waits for it and false once the wait has ended. May come on a worker's thread.
    std::function<void(bool waiting)> waiting = {};
};

/// The one way in which a user's voucher leaves the books. In one transaction it runs every guard, keeps the image,
/// deletes the voucher and its document lock, and takes back the year change that an opening voucher made, unless the
/// voucher has moved.
///
/// Raises a warning when a guard refuses or the voucher is gone already; whatever it raises, nothing was deleted and
/// nobody told. To learn which guard would refuse, ask `CheckVoucherChange({key, Access::Delete})` first.
void DeleteVoucher(const VoucherKey& key, const DeletionOptions& options = {});

/// An opening voucher moved to another key of its year opens its year still: the year change names it there. For the
/// runs that move vouchers by themselves, in their transaction.
void YearChangeFollows(const VoucherKey& key, const VoucherKey& movedTo);

/// Removes what the voucher windows keep under the keys of vouchers that have left the books, the document locks and
/// the tags, those of their IFRS window too: left behind, they would fall to the voucher that takes the number. For the
/// runs that delete vouchers by themselves, in their transaction; a statement each, however many vouchers.
void ForgetVoucherKeys(const QList<VoucherKey>& keys);

} // namespace tavelmor
