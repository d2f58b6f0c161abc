#pragma once

// Program 12/32: the non-monetary, inflation-adjusted detail accounts of the chart with the weighted-average
// inflation-adjusted unit values of a month, the values that the transfer adjustment (12/31) books against.

#include "reporting/parameters/conditions.h"

#include <QChar>

namespace tavelmor {

class ReportWriter;

/// Whose lines the unit values weigh, as the functions take them: where the books are kept by branch, the session's
/// own branch's alone, as a head office's views show its branches' lines too; else every branch's (0).
struct UnitValueBranch {
    int branch = 0;
    bool only = false;

    static UnitValueBranch OfSession();
};

struct NonMonetaryReport {
    int year = 0;
    /// In the database's numbering.
    int month = 0;
    /// The fiscal year's first month, 1 to 12.
    int startMonth = 1;
    /// DOVIZLI_TAVELMOR: I the company-currency value, E and N the local one, B both; any other only the accounts.
    QChar letter;
    /// Whose rates hold the index that the local value is restated by.
    int indexCurrency = 0;
    UnitValueBranch branch;
    CodeRange accounts;
    CodeRange leftOut;
    QString mask;
    CodeRange groups;
    bool otherLanguage = false;
};

/// One statement, whatever the number of accounts.
void WriteNonMonetaryReport(const NonMonetaryReport& options, ReportWriter& report);

} // namespace tavelmor
