#pragma once

// What every trial balance adds up: the journal is grouped once, and rolled up the chart in memory.

#include "ledger/reports/journal_filter.h"

#include <map>
#include <vector>

namespace tavelmor {

class SnapshotReader;

struct Sides {
    Decimal debit;
    Decimal credit;

    /// What is left on the larger side.
    Sides Balance() const;
    Sides Round(int places) const;
    bool IsZero() const;
    bool IsSettled() const;
    Sides& operator+=(const Sides& other);
    Sides operator-() const;
};

struct Turnover {
    Sides amount;
    Sides quantity;
    Sides foreign;

    Turnover Balance() const;
    Turnover& operator+=(const Turnover& other);
    Turnover operator-() const;
};

/// What parts an account's turnover. Whatever the report does not break down by keeps its initial value.
struct Slice {
    int unit = 0;
    int branch = 0;
    int currency = 0;
    QString project = {};
    QString reference = {};
    QString counterparty = {};

    bool operator<(const Slice& other) const;
};

using SlicedTurnover = std::map<Slice, Turnover>;
/// By account code.
using Turnovers = std::map<QString, SlicedTurnover>;

enum class ForeignAmounts { Operation, Company, None };

/// Which lines are summed, and by what.
struct TurnoverQuery {
    JournalFilter lines = {};
    /// On the lines F, and with `joinsExtraFields` on their accounts' MUPLANEK E.
    Conditions also = {};
    bool joinsExtraFields = false;
    ForeignAmounts foreign = ForeignAmounts::None;
    /// Each line's foreign amount is rounded to these before it is added.
    int foreignDecimals = Decimal::kPlaces;
    bool byUnit = false;
    bool byBranch = false;
    bool byCurrency = false;
    bool byProject = false;
    bool byReference = false;
    /// Takes only the accounts that follow the current accounts.
    bool byCounterparty = false;
};

/// The business unit of the line F. A line of no branch is the session's unit's.
QString UnitOfLineSql();

/// Each account's own lines, by one statement.
Turnovers ReadTurnovers(const TurnoverQuery& query);
/// The same for lines between the filter's two dates: the whole months from the kept balances, and lines only for the
/// days of the months that the dates cut and for those dated outside their voucher's month. What the kept balances do
/// not hold (months, account, reference and project ranges, other conditions, foreign amounts, a breakdown other than
/// by business unit and branch) reads every line, as `ReadTurnovers` does. Without a first date, it takes all that
/// comes before the last.
Turnovers ReadDatedTurnovers(const TurnoverQuery& query);
/// The same, with the kept balances read by `keptBeside` and about half the days by `linesBeside`, readers that have
/// not started, while the caller reads the rest of the lines. The readers read on the snapshot of the caller's
/// transaction, which must have written no lines: they would not see them.
Turnovers ReadDatedTurnovers(const TurnoverQuery& query, SnapshotReader& keptBeside, SnapshotReader& linesBeside);
/// What the lines dated before the filter's first date bring forward. The fiscal years before `yearStart`, the first
/// day of the fiscal year that holds that date, come whole: the openings and closings that the filter leaves out are
/// those of its own year, since an earlier year's closing left out would leave that year's balances standing beside
/// the opening that carries them on.
Turnovers ReadBroughtForward(const TurnoverQuery& query, QDate yearStart,
                             Turnovers (*read)(const TurnoverQuery&) = ReadDatedTurnovers);
/// The same for the filter's months, branches and vouchers, from the kept balances: it does not grow with the lines.
Turnovers ReadMonthTurnovers(const JournalFilter& filter, bool byBranch);
/// The same for several sets of months at once, with the filter's own months left aside: one result for each set,
/// from one statement.
std::vector<Turnovers> ReadMonthTurnovers(const JournalFilter& filter, const std::vector<QList<MonthStretch>>& sets,
                                          bool byBranch);
/// What `RolledUp` makes of those: the kept balances hold the accounts below each account already, so unless vouchers
/// are taken out the rows are used as they come.
std::vector<Turnovers> ReadMonthTotals(const JournalFilter& filter, const std::vector<QList<MonthStretch>>& sets,
                                       bool byBranch);

/// Every account with the turnover of those below it added: 120 holds 120-01, and not 1200.
Turnovers RolledUp(const Turnovers& own);
/// By the codes' first one and first two characters: the classes and groups of the chart.
Turnovers ByGroup(const Turnovers& own);

const SlicedTurnover& SlicesOf(const Turnovers& turnovers, const QString& code);
Turnover TurnoverOf(const Turnovers& turnovers, const QString& code, const Slice& slice = {});
Turnover Sum(const SlicedTurnover& slices);

} // namespace tavelmor
