#pragma once

#include "ledger/posting/voucher.h"
#include "platform/errors.h"

#include <QList>

#include <functional>

namespace tavelmor {

/// The closing vouchers of a month, carried into the next as reversed vouchers.
struct ClosingTransfer {
    Period source;
    /// The MASACIK2 that marks them.
    QString marker;
    /// That of the first copy; the others follow it.
    QString firstNumber;
};

/// A copy would take a number that a voucher of the target month has.
struct ETargetNumberTaken : EKovrelWarning {
    ETargetNumberTaken(const VoucherKey& key);
    VoucherKey key;
};

/// Copies each voucher that was not carried yet under the next number, with every column, its debits and credits
/// exchanged and its lines dated in the next month (the last day of a shorter one), and marks it as carried. All or
/// nothing; returns the copies. Refuses a next month whose e-ledger has been produced, and a day of it that the copies
/// would take on which the user may not work. `say` hears that the run waits where another station holds the voucher
/// numbers of the month carried or of the next month, and the marker once the wait has ended.
QList<VoucherKey> TransferClosingVouchers(
    const ClosingTransfer& transfer, const std::function<void(const QString&)>& say = [](const QString&) {});

} // namespace tavelmor
