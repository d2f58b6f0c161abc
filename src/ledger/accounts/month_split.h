#pragma once

// A range of dates as the kept balances answer it. They hold each account's months as its vouchers are numbered, but a
// line may be dated outside its voucher's month. So what they hold of the months in the range is mended by one
// statement over a few lines, each added or taken away: those of the days of the months that the range cuts (a month
// of which the range holds most days is kept, and the days it leaves out are taken away: at most half a month is read
// at either end), and those dated outside their voucher's month, which have an index of their own.
//
//     if (const std::optional<MonthSplit> split = MonthSplit::Of(first, last)) {
//         sums = the kept balances of split->kept;
//         sums += "SELECT ..., SUM(" + split->SignSql("F") + " * F.TUTAR) ... WHERE " + split->LinesSql("F");
//     }

#include "ledger/accounts/account_sums.h"

#include <optional>

namespace tavelmor {

struct MonthSplit {
    /// Empty when the range holds no month, nor most of one, or a bound is missing. Without a `first` day, given the
    /// first year of the books, the range is open at the start: all that comes before `last`.
    static std::optional<MonthSplit> Of(QDate first, QDate last, int firstYear = 0);

    /// On the line `alias`: the lines that the kept balances of the kept months miss or hold wrongly.
    QString LinesSql(const QString& alias) const;
    /// 1 for such a line that they miss, -1 for one that they hold and the range does not.
    QString SignSql(const QString& alias) const;

    /// Invalid when the range is open at the start.
    QDate first;
    QDate last;
    /// The first day of the first kept month, and the last of the last.
    QDate keptFirst;
    QDate keptLast;
    /// The kept months, a stretch for each calendar year.
    QList<MonthStretch> kept;
};

/// Whether the line `alias` is dated outside the month of its voucher (`YIL_KODU`, `AY_KODU`). The lines so dated have
/// an index of their own, which this condition, written as it is here, lets the server use.
QString MisdatedLineSql(const QString& alias);

} // namespace tavelmor
