#pragma once

#include "ledger/statements/statement_figures.h"

namespace tavelmor {

struct BalanceSheetOptions : StatementOptions {
    bool stacked = false; ///< The liabilities follow the assets, instead of standing beside them.
    bool withDifferenceAccounts = true;
    bool footnotesOptional = false; ///< Their file may be missing.
    int headingYear = 0;
};

/// Writes classes 1 to 5 of the chart. The period's profit or loss makes the two sides equal.
void WriteBalanceSheet(const BalanceSheetOptions& options, ReportWriter& report);

} // namespace tavelmor
