#pragma once

#include "ledger/reports/journal_filter.h"

namespace tavelmor {

class ReportWriter;

struct ClassicVoucherListOptions {
    /// In the order in which the window offers them.
    enum class Range { Date, Number, DocumentDate, EntryDate };
    struct TextColumnOption {
        bool shown = true;
        int length = 0; ///< 0 cuts nothing.
    };

    Range range = Range::Number;
    /// Of a range of dates.
    QDate from = {};
    QDate to = {};
    /// Of a range of numbers; as they are stored.
    int year = 0;
    int month = 0;
    CodeRange numbers = {};

    /// Branches, references and projects.
    JournalFilter lines = {};
    QString referenceMask = {};
    QString voucherType = {}; ///< Empty for all.
    /// What the header's first and second description must contain.
    QString description1 = {};
    QString description2 = {};
    QString userNumber = {};
    int transferNumber = 0;
    /// One code or a multiple choice.
    QString transactionTypes = {};

    bool entryOrder = false;
    bool byDescription = false;
    bool mainAccounts = true;
    bool groupAccounts = false;
    bool details = true;
    bool pagePerVoucher = true;
    bool pagePerDate = false;
    bool fitToPage = false;
    /// The names of who prepared, checked and approved.
    std::optional<std::array<QString, 3>> signatures = {};

    TextColumnOption code = {};
    TextColumnOption name = {};
    TextColumnOption description = {};
    bool otherAccountName = false;
    bool headerDescription = true;
    bool officialNumber = true;
    bool sourceDocuments = false;
    bool quantity = false;
    bool currency = false;
    bool companyCurrency = false;
    bool reference = false;
    bool referenceName = false;
    bool project = false;
    bool projectName = false;
    bool secondDescription = false;
    bool thirdDescription = false;
    bool entryDate = false;
    bool entryUser = false;
    bool transactionType = false;
};

/// Vouchers in the journal's traditional layout: a header, the lines under their parent accounts, and the totals.
/// A voucher whose lines have several dates makes a block for each.
void WriteClassicVoucherList(const ClassicVoucherListOptions& options, ReportWriter& report);

} // namespace tavelmor
