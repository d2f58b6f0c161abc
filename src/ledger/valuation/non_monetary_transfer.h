#pragma once

// Program 12/31: the lines that the transfer vouchers of one source ("1141" in the integration key) posted in a month,
// restated by inflation. A line marked "E" (character 20 of its key) is valued at its quantity times the
// weighted-average inflation-adjusted unit value of its account; the difference to the booked amount goes on the
// account (company currency) or its inflation-difference account (local), against the document's non-monetary lines
// in proportion to their amounts, or, where it has none that carry an amount, against the adjustment counter accounts.

#include "ledger/valuation/adjustment_vouchers.h"

#include <functional>

namespace tavelmor {

struct NonMonetaryTransfer {
    int year = 0;
    /// In the database's numbering.
    int month = 0;
    QDate date;
};

/// Every pass in one transaction, all or nothing; each pass opens a voucher of its own. `progress` is told each
/// account restated, and the wait for another station's run.
std::vector<VoucherKey> ParasalOlmayanVirmanDegerle(const NonMonetaryTransfer& run,
                                                    const std::function<void(const QString&)>& progress = {});

} // namespace tavelmor
