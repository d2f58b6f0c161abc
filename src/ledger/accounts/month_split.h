#pragma once

// A range of dates as the kept balances answer it. They hold each account's months as its vouchers are numbered, but a
// line may be dated outside its voucher's month. So what they hold of the months in the range is mended by one
// statement over a few lines, each added or taken away: those of the days of the months that the range cuts (a month
// of which the range holds most days is kept, and the days it leaves out are taken away: at most half a month is read
// at either end), and those dated outside their voucher's month, which have an index of their own. Each kind of line
// is a part of the statement, which the server reads by its own index; a line counts by whether the range holds it and
// whether the kept months do.
//
//     if (const std::optional<MonthSplit> split = MonthSplit::Of(first, last)) {
//         sums = the kept balances of split->kept;
//         for (const QString& lines : split->LinesSql("F"))
//             parts << "SELECT ..., " + split->InRangeSql("F") + ", " + split->KeptSql("F") + ", SUM(F.TUTAR) ...
//                      WHERE " + lines + " GROUP BY ..., " + split->InRangeSql("F") + ", " + split->KeptSql("F");
//         sums += parts.join(" UNION ALL "), each group's sums times Sign(in range, kept);
//     }

#include "ledger/accounts/account_sums.h"

#include <functional>
#include <optional>
#include <vector>

namespace tavelmor {

class SnapshotReader;

struct MonthSplit {
    /// Empty when the range holds no month, nor most of one, or a bound is missing. Without a `first` day, given the
    /// first year of the books, the range is open at the start: all that comes before `last`.
    static std::optional<MonthSplit> Of(QDate first, QDate last, int firstYear = 0);

    /// On the line `alias`: the kinds of line that the kept balances of the kept months may miss or hold wrongly. No
    /// line is of two. The days are named one by one, so that the server can read them from an index alone
    /// (db/ledger/33_vouchers.sql), or else visit each page of the table once.
    QStringList LinesSql(const QString& alias) const;
    /// The same kinds dealt out to `shares` statements, which the server may run side by side: the days as evenly as
    /// they go, the other kinds to the first. A share may be empty.
    QList<QStringList> LinesSql(const QString& alias, int shares) const;
    /// Reads the kept months by `kept` and the kinds of line, dealt out to as many shares as there are readers, by
    /// `lines`, given each share's place and kinds: the kept months on the first reader of `beside` and each share
    /// but the first on the reader of its place, beside the first share on the caller's thread; one after another
    /// there without readers. The readers must not have started, and read on the snapshot of the caller's
    /// transaction, which must have written no lines: they would not see them. Returns once all is read; what failed
    /// stops the other readers, and is raised.
    void Read(const QString& alias, const std::vector<SnapshotReader*>& beside, const std::function<void()>& kept,
              const std::function<void(size_t share, const QStringList& kinds)>& lines) const;
    /// Whether the line `alias` is of the range, and whether the kept balances hold it: a truth each, so that the
    /// server knows how few groups they make.
    QString InRangeSql(const QString& alias) const;
    QString KeptSql(const QString& alias) const;
    /// 1 for a line of the range that the kept balances lack, -1 for one that they hold and the range does not, and 0
    /// for one that they hold rightly or that neither holds.
    static int Sign(bool inRange, bool kept) { return int(inRange) - int(kept); }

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
