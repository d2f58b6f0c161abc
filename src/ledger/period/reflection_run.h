#pragma once

#include "ledger/accounts/account_sums.h"
#include "ledger/period/reflection_group.h"

#include <functional>

namespace tavelmor {

/// What a reflection voucher is to close, and how it is written.
struct ReflectionRequest {
    ReflectionGroup group;
    QDate date;
    /// Of the first voucher that is written; the others, and all when it is empty, draw the next free one.
    QString number;
    /// Of the lines that are no inflation adjustment.
    QString description;
    /// An empty bound is open.
    QString firstAccount;
    QString lastAccount;
    QList<MonthStretch> months;
    /// Restricts the balances, and goes on every line. Without it a line takes the project of its account's first line
    /// in the period: of the voucher's branch, where the books are kept by branch.
    QString project;
    /// Goes on every line, with the same default.
    QString reference;
    /// Each gets one voucher, however often it is named.
    QList<int> branches;
};

/// Closes the period's balance of each defined account on its reflection account: for all branches, or for none. A
/// branch without balances gets no voucher. `progress` hears the account of each line.
QList<VoucherKey> YanFisOlustur(const ReflectionRequest& request, const std::function<void(const QString&)>& progress);

} // namespace tavelmor
