#pragma once

#include "ledger/maintenance/lines_kept.h"
#include "ledger/posting/voucher.h"

#include <optional>

namespace tavelmor {

/// Moves what is booked on one detail account to another.
struct AccountTransfer {
    QString oldAccount;
    QString newAccount;
    QString firstNumber = "000000000000000";
    QString lastNumber = "999999999999999";
    /// The days of the staging postings and stock movements, and of the lines unless `months` is given.
    QDate from;
    QDate to;
    /// The lines of these months of `from`'s year, whatever their dates.
    std::optional<std::pair<int, int>> months;
    /// Of the lines and of the staging postings; stock movements change on either side.
    enum Sides { AllLines, DebitLines, CreditLines } sides = AllLines;
    /// The new account takes no reference codes where the old one needed them.
    bool clearReference = false;
    /// " AND SUBE_KODU = 3" where the session works on its own branch only.
    QString branchCondition;
    /// The lines that the user may not change in the voucher window stay on the old account.
    LineRights rights;
};

/// How many of the chosen lines stay on the old account, since the user may not change them.
qint64 LinesKept(const AccountTransfer& transfer);
/// Refuses, as the run would, lines that would move in a month whose e-ledger has been produced: before the user is
/// asked about the lines that stay, since the run moves none of them then.
void RequireTransferOpen(const AccountTransfer& transfer);

/// Rewrites the voucher lines that the user may change, the staging postings and the stock movements, all or nothing,
/// and returns the number of voucher lines moved. Every other column stays as it was; the balances follow the lines.
/// Refuses lines of a month whose e-ledger has been produced.
int TransferAccount(const AccountTransfer& transfer);

} // namespace tavelmor
