#pragma once

#include "ledger/statements/statement_figures.h"

namespace tavelmor {

struct IncomeStatementOptions : StatementOptions {
    QString mask;                   ///< For LIKE, on the main accounts.
    bool OncekiDonemKumule = false; ///< The previous column holds its whole year.
    bool withReflection = false;    ///< As if the period's costs had been reflected.
};

/// Writes groups 60 to 69 of the chart. Amounts are credit less debit, so their running total is the result.
void WriteIncomeStatement(const IncomeStatementOptions& options, ReportWriter& report);

} // namespace tavelmor
