#pragma once

// Program 12/244: the expenses of the import files closed in a month, restated by inflation. An import file is the
// slip lines of series "IT" under one reference: main lines (expense type 0, debit) on the accounts of the file's
// purchases, expenses (type 1 and above, debit), and the closing lines (type 0, credit). Each expense is restated from
// its month to the closing month; the restatement goes on the inflation-difference accounts of the expenses and is
// carried to the main lines in proportion to their amounts, and each main line's share is spread over the stock lines
// of the file's import invoices as stock valuation movements ("DEGERLEME").

#include "ledger/valuation/adjustment_vouchers.h"

#include <functional>

namespace tavelmor {

struct ImportClosing {
    int year = 0;
    /// In the database's numbering.
    int month = 0;
    /// Of the vouchers and the stock movements.
    QDate date;
};

/// The condition that a stock movement `alias` is one of the valuation movements that this program wrote: "DEGERLEME"
/// of kind "E" under the reference of an import file, or the part of it before "/". The stock module's own valuation
/// movements bear the same text under a document of their own.
QString ImportClosingMovement(const QString& alias);

/// All closings of the month in one transaction, each closing one entry that balances. `progress` is told each file.
std::vector<VoucherKey> IthalatKapatmaDuzelt(const ImportClosing& run,
                                             const std::function<void(const QString&)>& progress = {});

} // namespace tavelmor
