#pragma once

// The one builder of sums over journal lines. See docs/guide/balances.md.

#include "core/db/rows.h"
#include "platform/decimal.h"

#include <QDate>
#include <QHash>
#include <QStringList>

#include <vector>

namespace tavelmor {

class SnapshotReader;

struct AccountTotals {
    Decimal debit;
    Decimal credit;
    Decimal debitQuantity;
    Decimal creditQuantity;

    /// Debit less credit.
    Decimal Difference() const;
    /// What is left of each pair, on its larger side.
    AccountTotals Balance() const;

    AccountTotals& operator+=(const AccountTotals& other);
    AccountTotals& operator-=(const AccountTotals& other);
    bool operator==(const AccountTotals&) const = default;
};

/// Months `first` to `last` of one calendar year; year 0 stands for every year.
struct MonthStretch {
    int year = 0;
    int first = 1;
    int last = 12;

    bool operator==(const MonthStretch&) const = default;
};

/// From month `first` of `startYear` to the next month `last`: two stretches where New Year lies between them.
QList<MonthStretch> MonthsFrom(int startYear, int first, int last);
/// The same months, for a caller that knows the year in which they end.
QList<MonthStretch> MonthsUpTo(int endYear, int first, int last);
/// The months as a bracketed condition on YIL_KODU and AY_KODU, of the table or alias if one is given.
QString MonthsCondition(const QList<MonthStretch>& months, const QString& alias = {});
/// One figure's monthly columns of the balance views (BOAY_TUT1 to BOAY_TUT12 ...) over the months, each month taken
/// from the row of its own year: "CASE YIL_KODU WHEN 2025 THEN BOAY_TUT1 + BOAY_TUT2 ELSE 0 END".
QString MonthColumnsSql(const QString& figure, const QList<MonthStretch>& months);
/// The sum over rows of one figure's monthly columns: "SUM(" + MonthColumnsSql + ")".
QString SumOfMonths(const QString& figure, const QList<MonthStretch>& months);

/// Bounds on a line's project and reference codes; a blank one is open.
struct AnalysisRanges {
    QString projectFrom;
    QString projectTo;
    QString referenceFrom;
    QString referenceTo;
    QString referencePattern; ///< For LIKE.

    bool operator==(const AnalysisRanges&) const = default;
};

/// Which lines are summed. Whatever is left empty restricts nothing.
struct LineFilter {
    QList<MonthStretch> months;
    QDate from;
    QDate to;
    QString branchCondition;      ///< The program's own SQL on SUBE_KODU.
    bool companyCurrency = false; ///< Sum FIRMADOVTUT in place of TUTAR.
    QStringList leftOutAccounts;
    bool withoutReflection = false; ///< Leave out the lines of posted reflection vouchers.
    AnalysisRanges ranges;
    QStringList voucherTypes; ///< FISTIP: "A" opening, "K" closing.
    QString voucher;
    bool withTemporary = false; ///< Add the lines of TEMPTAVFIS.
    QString company;            ///< Another company's books.

    bool operator==(const LineFilter&) const = default;
};

/// The lines of the session's branch and of no particular branch, as a `branchCondition`.
QString OwnBranchCondition();

/// Totals by account, rolled up by the "code-" prefix: 120 holds 120-01, and neither 1200 nor does 120-1 hold 120-10.
class AccountSums {
public:
    AccountSums() = default;
    /// Sums the lines of all accounts with one statement; between two dates, whole months from the kept balances and
    /// the lines of the days they lack (`MonthSplit`).
    explicit AccountSums(const LineFilter& filter);
    /// The same, with the kept balances and about half the days that a range of dates cuts read beside the other days,
    /// on readers of their own that read on the snapshot of the caller's transaction: the caller must be in one, which
    /// has written no lines, for the readers would not see them.
    static AccountSums ReadBeside(const LineFilter& filter);

    void Add(const QString& account, const AccountTotals& totals);

    /// The lines of exactly this code.
    AccountTotals Own(const QString& account) const;
    /// The lines of every account below it.
    AccountTotals Below(const QString& account) const;
    AccountTotals OwnAndBelow(const QString& account) const;
    /// For a row with HESAP_KODU and AGM: a detail account's own lines, else those below it.
    AccountTotals Of(const DbRow& chartRow) const;
    /// The accounts that have lines; from the kept balances, those whose lines do not all come to nothing.
    const QHash<QString, AccountTotals>& ByAccount() const { return own_; }

private:
    /// Between two dates, the kept balances and all but the first share of the days read by `beside` where given.
    AccountSums(const LineFilter& filter, const std::vector<SnapshotReader*>& beside);

    /// Rows of HES_KOD, BA, TUTAR and MIKTAR.
    void AddLines(const DbRows& rows);

    QHash<QString, AccountTotals> own_;
    QHash<QString, AccountTotals> below_;
};

} // namespace tavelmor
