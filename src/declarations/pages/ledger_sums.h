#pragma once

#include "platform/decimal.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavelmor::pages {

// An account-code mask names accounts by codes separated by ";"; an item with "%" is a pattern ("100;102%;191 01").

/// The mask's items, each without the blanks around it; an empty item stays, and names no account.
QStringList MaskItems(const QString& mask);
/// The first item, in their order, that names no account of the chart; none when all do. A ";" at the end is no
/// item, two in a row give an empty one.
std::optional<QString> MissingMaskItem(const QString& mask);

/// The accounts that a pick list of several gave ("('100','102')"), as a mask ("100;102").
QString MaskOfChosenAccounts(QString chosen);

/// Which side of an account's months a sum takes.
enum class SumSide { Balance, Debit };

/// One field's sum: the months (1 to 12) of the ledger's monthly totals, and the side: the balance is credit minus
/// debit, as the declarations read their tax accounts.
struct LedgerSum {
    QString field;
    QString mask;
    QList<int> months;
    SumSide side = SumSide::Balance;
    /// Months of the year before, for a fiscal year that began then.
    QList<int> monthsBefore = {};
    /// Without the lines of the year's closing vouchers in `months` and `monthsBefore`, which take each balance to
    /// nothing at the year's end: what the year ended on, as the next one carries it over.
    bool withoutClosing = false;
    /// Without the lines of the opening vouchers in `months`, which bring back what a closing voucher took.
    bool withoutOpening = false;
};

/// The sums of many fields, each over the accounts that its mask names, from one year of the monthly totals, in one
/// grouped statement. With a company, its books are read instead (a company of the installation, as the carried-over
/// company of a return that begins in January). A field without a matching account is 0; the keys are the fields.
/// `ownBranch` sums only the session's branch (and what belongs to no branch) instead of all branches.
QMap<QString, Decimal> SumLedger(const QList<LedgerSum>& sums, int year, const QString& company = {},
                                 bool ownBranch = false);

/// So many months from the first one on, to December. Each is the named year's own in the monthly totals: January to
/// June of a fiscal year from July stand under the year after the one it began in, which is the year a return names.
QList<int> MonthsOfYearFrom(int first, int count);
/// January to that month.
QList<int> MonthsUpTo(int last);
/// The months of a fiscal year (from its first month) up to and with `last`: those of this year in `months`, those
/// of the year before, where it began, in `monthsBefore`.
void FiscalMonthsUpTo(int last, QList<int>& months, QList<int>& monthsBefore);
/// The year whose books hold a month of the company's year, which a fiscal year from another month than January names
/// by its start: of a fiscal year from July, January to June are the next year's.
int YearOfCompanyMonth(int month);
/// The fiscal year's last month (1 to 12), whose closing vouchers take the balances on to the next year and the costs
/// and income to the result: December of a calendar year, June of a fiscal year from July.
int FiscalYearsLastMonth();

} // namespace tavelmor::pages
