#pragma once

#include "ledger/statements/statement_figures.h"

namespace tavelmor {

struct CostOfSalesOptions : StatementOptions {
    QString openingVoucher;
    QString previousOpeningVoucher;
    QString closingVoucher; ///< Empty for every closing voucher of the fiscal year's last month.
    Figures purchases;      ///< Of merchandise.
};

/// What the books show as the purchases of merchandise: the debits of 153, without the opening stock.
Figures MerchandisePurchases(const CostOfSalesOptions& options, int decimals);

/// Writes the eighteen lines of the cost of sales statement.
void WriteCostOfSales(const CostOfSalesOptions& options, ReportWriter& report);

} // namespace tavelmor
