#pragma once

#include "core/db/params.h"
#include "ledger/accounts/account_sums.h"
#include "reporting/parameters/conditions.h"

namespace tavelmor {

/// A condition and the values of its `:names`, all of which begin with "jf_".
struct BoundCondition {
    QString sql;
    Params params;
};

/// Which journal lines a report lists. Whatever is left empty restricts nothing. A value: a worker gets its own copy.
///
///     const BoundCondition where = filter.Where("F");
///     Select("SELECT ... FROM TAVFIS F WHERE " + where.sql, where.params);
struct JournalFilter {
    QList<MonthStretch> months = {};
    QDate from = {};
    QDate to = {};
    /// Without it, only the session's branch. Chosen `branches` hold over it. Lines of no branch always count.
    bool allBranches = true;
    QList<int> branches = {};
    bool withoutOpening = false;
    bool withoutClosing = false;
    CodeRange accounts = {};
    CodeRange references = {};
    CodeRange projects = {};

    /// The condition on TAVFIS, which the statement calls `alias`.
    BoundCondition Where(const QString& alias = "TAVFIS") const;
    /// The same lines, but dated before `from`: those that make up the balance brought forward. Needs `from`.
    JournalFilter BroughtForward() const;
    /// The branches alone, on a bare SUBE_KODU, as `LineFilter` and `BalanceOptions` take them. Empty for all.
    QString BranchCondition() const;
};

} // namespace tavelmor
