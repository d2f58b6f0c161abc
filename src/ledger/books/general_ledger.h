#pragma once

#include "ledger/books/book_printing.h"
#include "reporting/parameters/conditions.h"

namespace tavelmor {

struct GeneralLedgerOptions {
    CodeRange accounts;
    QDate first;
    QDate last;
    bool allBranches = true;
    bool adjusted = false;
    bool byVoucher = false; ///< One row for each voucher and side.
    bool movedOnly = true;  ///< Leaves out the accounts without a line between the dates.
    bool pagePerAccount = true;
    bool withQuantity = false;
    bool withReference = false;
    bool withProject = false;
    bool otherName = false;
    int draftPageSaving = 0; ///< The lines that the company's name and the page number take of a draft page.
    TextChoice mainName;
    TextChoice name;
    TextChoice description;
};

/// Writes a block for each main account and year: what it brought forward, its lines month by month, and its balance.
/// In a company that holds several fiscal years, a block is a fiscal year instead of a calendar year.
void WriteGeneralLedger(const GeneralLedgerOptions& options, ReportWriter& report);

} // namespace tavelmor
