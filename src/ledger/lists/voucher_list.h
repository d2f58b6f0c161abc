#pragma once

#include "ledger/posting/voucher.h"
#include "ledger/reports/journal_filter.h"

#include <optional>

namespace tavelmor {

class ReportWriter;

/// A text column that the user may hide or shorten.
struct ListedText {
    bool shown = true;
    int length = 0; ///< 0 for the whole text.
};

/// The names below each voucher.
struct SignOff {
    QString preparer;
    QString checker;
    QString approver;
};

struct VoucherListOptions {
    // Which lines: those with `dateColumn` from `from` to `to`; without the dates, the period's voucher `numbers`.
    QString dateColumn;
    QDate from = {};
    QDate to = {};
    Period period = {};
    CodeRange numbers = {};
    JournalFilter filter;
    QString voucherType; ///< Empty for all.
    QString userNumber;
    QString transactionTypes; ///< One code, or a multiple choice.

    // What is shown of them.
    QString nameColumn;
    ListedText accountCode;
    ListedText accountName;
    ListedText description;
    bool description2;
    bool description3;
    bool quantity;
    bool reference;
    bool currency;
    bool companyCurrency;
    bool project;
    bool recordDate;
    bool recordUser;
    bool documents;
    bool pagePerVoucher;
    std::optional<SignOff> signOff = {};
};

/// Lists vouchers line by line, each with its totals. Without a line nothing is written.
void WriteVoucherList(const VoucherListOptions& options, ReportWriter& report);

/// Whether the lines carry a transaction type that can be listed and asked for.
bool ListsTransactionTypes();

} // namespace tavelmor
