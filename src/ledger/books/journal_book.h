#pragma once

#include "ledger/books/book_printing.h"
#include "ledger/books/journal_numbering.h"
#include "platform/errors.h"

#include <functional>

namespace tavelmor {

/// Where a line's source document is named.
enum class SourceDocuments { None, InPlaceOfDescription, BelowDescription };

struct JournalBookOptions {
    JournalExtent extent;
    bool official = false; ///< Stamps the entry numbers and stores the month's results.
    bool mainAccountsOnly = false;
    bool detailAccountsOnly = false;
    bool withGroups = false;
    bool cumulated = false; ///< One line for each account of an entry's side.
    bool withQuantity = false;
    bool withReference = false;
    bool withProject = false;
    bool otherName = false;
    TextChoice name;
    TextChoice description;
    SourceDocuments documents = SourceDocuments::None;
    /// What the e-ledger preparation of the same days, run just before the book, told of numbers to give again: the
    /// book does not tell it a second time.
    QStringList toldBefore;
};

/// A step of the run before the book reads the month, once the user has answered whether to print it again, as the
/// e-ledger preparation of its days, which tells its own failure: `held` once it holds the month, before it numbers it;
/// what it told of numbers to give again is added to `told`.
using MonthPreparation = std::function<void(QStringList& told, const std::function<void()>& held)>;

/// An official run's voucher range that would leave out or print again an entry of its dates: `end` is the end of the
/// range that must move, where the window takes the user.
struct EJournalRangeRefused : EKovrelWarning {
    EJournalRangeRefused(const Caption& message, RangeEnd end);
    RangeEnd end;
};

/// Writes the journal book, after `prepare` where given. An official run stores nothing before its last line is
/// written.
void WriteJournalBook(const JournalBookOptions& options, ReportWriter& report, const MonthPreparation& prepare = {});

} // namespace tavelmor
