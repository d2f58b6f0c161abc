#pragma once

// What the sub-ledger reads. The number of statements does not depend on the number of accounts or lines.

#include "core/db/rows.h"
#include "ledger/reports/journal_filter.h"
#include "platform/number_display.h"
#include "reporting/parameters/criteria.h"

#include <QHash>

namespace tavelmor {

/// Which accounts the sub-ledger lists, and which of their lines.
struct SubLedgerSelection {
    QDate from;
    QDate to;
    bool byDocumentDate = false;
    /// A bound stands for all codes that begin with it, unless TAVELMOR/MUAVINHESAPKISIT is set.
    CodeRange accounts = {};
    CodeRange accountsLeftOut = {};
    QString accountMask = {};
    /// On the accounts' extra fields, whose table is called "EK".
    Criteria criteria = {};
    /// Branches, references and projects. Opening and closing vouchers are left out of the period only.
    JournalFilter lines = {};
    QString referenceMask = {};
    CodeRange projectsLeftOut = {};
    /// Only the lines in this currency; 0 is the local one.
    std::optional<int> currency = {};
    /// One code or a multiple choice. It restricts the period only.
    QString transactionTypes = {};

    QString DateColumn() const;
};

/// The detail accounts in the order of their codes, each with what it brings forward (DEVIR_BORC, DEVIR_ALACAK, and
/// the same with _MIKTAR, _DOVIZTUT and _FIRMADOVTUT, whose lines are each rounded to the places that the report
/// shows).
DbRows ReadSubLedgerAccounts(const SubLedgerSelection& selection, const TNDSVal& places);

/// What each account brings forward in each currency that it moves, by the lines' transaction currency or their
/// company currency: HES_KOD, DOVIZTIP, BORC and ALACAK, each line rounded as above. Currencies are not added together.
DbRows ReadSubLedgerCurrenciesBroughtForward(const SubLedgerSelection& selection, const TNDSVal& places, bool company);

/// The period's lines, with their voucher header, whether they only even out the company's currency (YANSITMA, which
/// the accounts leave out of what they bring forward) and, when asked for, their document data (BELGE_TIPI, BELGE_NO
/// and the way of payment), in the order of their accounts' codes and within an account by date, or voucher after
/// voucher. They arrive as they are read, so that a year's lines need not fit in memory: run no other statement while
/// reading them.
DbStream ReadSubLedgerLines(const SubLedgerSelection& selection, bool byVoucher, bool withDocuments);

} // namespace tavelmor
