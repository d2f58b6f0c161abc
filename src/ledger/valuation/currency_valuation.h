#pragma once

// The exchange-difference run of program 12/233: company-currency balances brought to what the local balances are
// worth at the closing rate, and each voucher of the month balanced in the company currency.

#include "ledger/valuation/adjustment_vouchers.h"

#include <functional>

namespace tavelmor {

/// The key of every line that program 12/233 writes: module, year, the period's last and first month, the branch in
/// five digits and "ENFLASYONDUZELTME". In the exchange layout both months are the run's month.
QString ValuationKey(int year, int endMonth, int startMonth, int branch);

struct ExchangeValuation {
    int year = 0;
    /// The database's month of `Ay`.
    int month = 0;
    /// The closing rate: local currency for one unit of the company's.
    Decimal rate;
    /// The vouchers' and the lines' date.
    QDate date;
    /// The project of the lines where projects are used and the balances are not broken down by project.
    QString project;
};

/// What the run found and wrote.
struct ExchangeValuationResult {
    int accounts = 0;
    int corrections = 0;
    std::vector<VoucherKey> vouchers;
};

/// Gathers the run's lines into `vouchers`, in a voucher of their own filed in the run's month: for a caller that
/// writes them with other adjustments of the same run. Raises as `DovizCevrimFarkiYaz` does.
ExchangeValuationResult AddExchangeDifferences(const ExchangeValuation& run, AdjustmentVouchers& vouchers,
                                               const std::function<void(const QString&)>& progress = {});

/// Removes the vouchers of an earlier run under the same key, and writes the month's "DÖVİZ ÇEVRİM FARKI" voucher,
/// all in one transaction. `progress` hears what the run is at. Raises a warning for a zero rate, and for a missing
/// gain or loss account where a line needs one.
ExchangeValuationResult DovizCevrimFarkiYaz(const ExchangeValuation& run,
                                            const std::function<void(const QString&)>& progress = {});

} // namespace tavelmor
