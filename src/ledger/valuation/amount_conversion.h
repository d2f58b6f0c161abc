#pragma once

// Program 12/22: the company-currency amounts of a period's journal lines, from the lines' own amounts or at a rate
// that each account's rule chooses.

#include <QDate>
#include <QString>

#include <functional>

namespace tavelmor {

struct AmountConversion {
    int year = 0;
    /// The database's months.
    int firstMonth = 1;
    int lastMonth = 12;
    /// The day of rule V.
    QDate baseDate;
    /// Lifts the branch restriction of books kept by branch.
    bool allBranches = false;
    /// 0 buying, 1 selling, 2 effective buying, 3 effective selling: the rates that rule O averages; -1 unattended,
    /// which asks nothing and takes the kind of the currency-conversion parameter.
    int conversionType = 0;
};

/// What the run did.
struct AmountConversionResult {
    /// False where the company keeps no company currency or converts none: nothing was read or written.
    bool ran = false;
    /// False where the user chose to keep the lines that would lose their company-currency amount.
    bool converted = false;
    qint64 lines = 0;
};

/// Fills FIRMADOVTIP and FIRMADOVTUT of the period's lines in one transaction, with a number of statements that does
/// not grow with the lines. `ask` answers whether lines that hold only company-currency amounts may lose them.
AmountConversionResult DovCevrimCalistir(const AmountConversion& run, const std::function<bool(qint64 lines)>& ask);

} // namespace tavelmor
