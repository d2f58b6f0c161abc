#pragma once

// Program 12/242: the monetary gain or loss of the inflation adjustment. The two counter accounts that the adjustment
// runs book against (ENF_DUZ_HESKOD_BORC and ENF_DUZ_HESKOD_ALACAK) are brought to zero for the fiscal year up to a
// month, and what they leave between them goes to CEVRIM_GELIR (a gain) or CEVRIM_GIDER (a loss).

#include "ledger/valuation/adjustment_vouchers.h"

#include <vector>

namespace tavelmor {

struct MonetaryTransfer {
    int year = 0;
    /// The last month of the fiscal year's balances, and the month of the vouchers, dated its last day.
    int month = 0;
    /// The first voucher's number, completed; an empty one draws the next.
    QString number;
};

/// Every pass of the parameters' letter in one transaction: all or nothing. Returns the vouchers written; none when
/// both accounts are at zero.
std::vector<VoucherKey> KZVirmaniYap(const MonetaryTransfer& run);

/// The month's next voucher number, to propose.
QString KZFisNoOner(int year, int month);
/// A typed number brought to 15 digits: under the five-digit branch prefix where voucher numbers run per branch, the
/// number itself in ten. A number longer than its width is left whole.
QString KZFisNoTamamla(const QString& typed);

} // namespace tavelmor
