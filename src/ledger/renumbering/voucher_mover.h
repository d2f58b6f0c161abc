#pragma once

// Gives vouchers other keys, for whoever renumbers, corrects or moves them.

#include "ledger/posting/voucher.h"

#include <QList>

#include <chrono>
#include <functional>

namespace tavelmor {

struct VoucherMove {
    VoucherKey from;
    VoucherKey to;
};

/// What a moved header's second description receives.
enum class OldNumberNote { Keep, Always, WhereBlank };

/// Moves every voucher of the map to its new key at once, all or nothing. The header keeps every column but its key,
/// and its lines, their document rows, its document locks, its tags and a year change that opened with it follow; so
/// does the document number of lines that the voucher itself posted. Raises an error that names the voucher when a new
/// key belongs to a voucher that the map does not move, when a voucher or a new key is named twice, and when a voucher
/// is missing. Rights and document locks are the caller's to check; the number locks of the months are taken here.
void MoveVouchers(const QList<VoucherMove>& moves, OldNumberNote note = OldNumberNote::Keep);

/// The same, all or nothing, in steps, so that a long run can show where it is: `stepDone` learns after each step how
/// many moves of the map are carried out, and the new key of the last voucher moved. Steps begin with `leastPerStep`
/// moves, and grow or shrink so that one takes about `stepTime`. A voucher that moves onto the number of another
/// follows it in the same step or a later one; a circle of more moves than a step breaks where one of its vouchers
/// waits under a number that no voucher can have. A move onto its own number counts as carried out at once.
void MoveVouchersInSteps(const QList<VoucherMove>& moves, OldNumberNote note, int leastPerStep,
                         std::chrono::milliseconds stepTime,
                         const std::function<void(int done, const VoucherKey& reached)>& stepDone);

} // namespace tavelmor
