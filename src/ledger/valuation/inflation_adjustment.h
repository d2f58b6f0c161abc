#pragma once

// The inflation layout of program 12/233: the balances of the inflation-adjusted accounts restated by the index and
// posted in the period's last month, for the whole period or month by month, with the interest part of term lines.

#include "ledger/valuation/currency_valuation.h"

#include <functional>
#include <optional>

namespace tavelmor {

struct InflationAdjustment {
    /// DOVIZLI_TAVELMOR: "I" and "B" restate the company-currency amounts ("B" then the local ones too), "E" and
    /// "N" the local ones; "N" then runs the exchange differences.
    QChar letter;
    int year = 0;
    /// The period's first and last month, as the database keeps them.
    int startMonth = 0;
    int endMonth = 0;
    /// The vouchers' and the lines' date, in the last month.
    QDate date;
    /// Letter "E": each month's movements restated up to the last month.
    bool monthByMonth = false;
    /// Letter "N": the exchange run that follows.
    std::optional<ExchangeValuation> exchange;
};

/// Removes the vouchers of an earlier run under the same key, and writes the run's adjustment vouchers, all in one
/// transaction. Raises for a missing index, and writes nothing then.
std::vector<VoucherKey> EnflasyonDuzeltmesiYap(const InflationAdjustment& run,
                                               const std::function<void(const QString&)>& progress = {});

} // namespace tavelmor
