#pragma once

// Program 12/285: a firm's own inflation valuation in the company-currency column. It restates the accounts 15, 25,
// 790 and 791, books the stock module's valuation movements, splits term purchases and sales into cash value and
// term difference, spreads the difference over the months of its term, and posts each month's share as interest and
// financing lines.

#include "ledger/valuation/adjustment_vouchers.h"

#include <functional>

namespace tavelmor {

struct FirmValuation {
    int year = 0;
    /// The database's months; the run posts in the last.
    int firstMonth = 0;
    int lastMonth = 0;
    /// The vouchers' date, in the last month.
    QDate date;
    /// Monthly interest in percent, from 0 to 100.
    Decimal rate;
    /// Posts the month's shares summed by account, side, document date and description.
    bool cumulative = false;
    /// Where the books are kept by branch: the session's branch and then each of its unit's other branches.
    bool allBranches = false;
};

/// A monthly rate in percent that the run takes: from 0 to 100. A negative one would make a term line's principal
/// greater than its amount, and divide by zero where the days make the divisor nought.
bool FirmRateAllowed(Decimal rate);

/// The key of the run's lines and work-table rows: the date's year, the last month and "DEGERLEME".
QString FirmValuationKey(const FirmValuation& run);

/// Splits `amount` over the months that `days` days from `from` touch, in proportion to the days of each month, with
/// the remainder on the last share: a movement on the last day of a month puts nothing into that month. Each share
/// is its month's last day and its amount.
std::vector<std::pair<QDate, Decimal>> TermShares(Decimal amount, QDate from, int days, int decimals);

/// The whole run in one transaction: the earlier run's vouchers and work rows go first, and an error leaves nothing.
/// `branchStarts` is called as the valuation of each branch begins, once where the books are shared.
std::vector<VoucherKey> ZobDegerlemeYap(const FirmValuation& run,
                                        const std::function<void(const QString&)>& progress = {},
                                        const std::function<void()>& branchStarts = {});

} // namespace tavelmor
