#pragma once

#include "ledger/posting/voucher_writer.h"

#include <functional>

namespace tavelmor {

/// What the closing voucher's header holds in VERSIYON, by which the opening tells it from the year's reflection
/// vouchers, which are of its type too.
inline constexpr const char* kClosingVersion = "KovWin Ver:1.0";

struct ClosingOptions {
    QDate date;
    bool byProject = false;
    /// Closes each currency by itself, with its company-currency amount.
    bool byCurrency = false;
    /// Also closes whatever company-currency balance the other lines leave.
    bool inflation = false;
    bool byReference = false;
    /// Keeps the lines that have an amount in the company currency only.
    bool companyCurrencyLines = true;
    /// A condition on MUPLAN; empty for all accounts.
    QString restriction;

    /// Whether it goes below the account.
    bool HasBreakdown() const { return byProject || byCurrency || inflation || byReference; }
};

/// The lines that bring the branch's balances of the fiscal period to zero, read with one statement. Each of the
/// local, the foreign and the company-currency balance is closed on its own side.
Voucher BuildClosingVoucher(const ClosingOptions& options, int branch);

/// Builds and writes it, whole and balanced or not at all, and returns the accounts that it closed: none when there
/// was no balance left, and so no voucher. `say` hears that the run waits where another station holds the month's
/// voucher numbers.
QStringList WriteClosingVoucher(
    const ClosingOptions& options, int branch, const std::function<void(const QString&)>& say = [](const QString&) {});

} // namespace tavelmor
