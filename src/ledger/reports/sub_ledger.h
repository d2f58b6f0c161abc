#pragma once

#include "ledger/reports/sub_ledger_data.h"
#include "ledger/vouchers/source_documents.h"

namespace tavelmor {

class ReportWriter;

struct SubLedgerOptions {
    /// In the order in which the window offers them.
    enum class Currency { Transaction, Company, None };

    SubLedgerSelection selection;

    bool withIdleAccounts = false;
    /// Leaves out an account whose listed debits of the period equal its listed credits, whatever it brings forward.
    bool withoutSettledAccounts = false;
    bool rowPerVoucher = false;
    bool monthTotals = true;
    bool pagePerAccount = false;

    bool otherAccountName = false;
    bool textShown = true;
    int textLength = 0; ///< Of names and descriptions; 0 cuts nothing.
    bool entryNumbers = false;
    bool secondDescription = false;
    bool thirdDescription = false;
    bool quantities = false;
    Currency currency = Currency::None;
    bool runningBalance = false;
    bool references = false;
    bool projects = false;
    bool voucherType = false;
    bool user = false;
    bool sourceDocument = false;
    bool transactionType = false;
};

/// For each detail account what it brings forward, its lines, and its totals; then the total of all accounts.
void WriteSubLedger(const SubLedgerOptions& options, ReportWriter& report);

/// Where a line's document number leads; none where it names no document.
std::optional<TKovFormLink> SubLedgerDocumentLink(const PostedLine& line);

} // namespace tavelmor
