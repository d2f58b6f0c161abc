#pragma once

#include "platform/decimal.h"

#include <QMap>
#include <QString>

namespace tavelmor::pages {

class AnnexCells;

/// What the income statement of the provisional tax takes from the books.
struct IncomeStatementPeriod {
    int year = 0;
    /// The period's last month.
    int month = 0;
    /// "gecici" from January; a special fiscal year's kind otherwise, whose months are the fiscal year's up to the
    /// last one.
    QString kind = "gecici";
    bool allBranches = false;
    /// Leaves out the closing vouchers of the last month.
    bool withoutClosing = false;
};

/// The credit less the debit of each income-statement main account of the chart (600 to 691, not 690) over the
/// period, by the statement's row that shows it, 0 for one without movement; accounts without a row are left out.
/// None when no account has a total.
QMap<int, Decimal> IncomeStatementAmounts(const IncomeStatementPeriod& period);

/// Writes the amounts, without their sign, into the statement's rows.
void WriteIncomeStatement(const QMap<int, Decimal>& amounts, AnnexCells& cells);

} // namespace tavelmor::pages
