#include "ledger/accounts/month_split.h"

#include "core/db/snapshot_reader.h"
#include "core/lib/sql_text.h"
#include "platform/dates.h"

#include <QScopeGuard>

namespace tavelmor {
namespace {

/// An invalid `first` is an open bound.
QString Between(const QString& alias, QDate first, QDate last)
{
    if (!first.isValid())
        return QString("%1.TARIH <= %2").arg(alias, DateToSQLStr(last));
    return QString("%1.TARIH BETWEEN %2 AND %3").arg(alias, DateToSQLStr(first), DateToSQLStr(last));
}

/// Whether the range holds more than half of the days of `day`'s month, from `from` to `to` within it.
bool MostOfMonth(QDate from, QDate to)
{
    return 2 * (from.daysTo(to) + 1) > from.daysInMonth();
}

} // namespace

std::optional<MonthSplit> MonthSplit::Of(QDate first, QDate last, int firstYear)
{
    const bool openStart = !first.isValid() && firstYear > 0;
    if ((!first.isValid() && !openStart) || !last.isValid() || first > last)
        return std::nullopt;
    MonthSplit split{.first = first, .last = last};
    // A month that the range cuts is kept when it holds most of its days, and the days it leaves out are taken away.
    if (openStart) {
        split.keptFirst = QDate(firstYear, 1, 1);
    } else if (FirstDayOfMonth(first) == FirstDayOfMonth(last)) {
        split.keptFirst = MostOfMonth(first, last) ? FirstDayOfMonth(first) : FirstDayOfMonth(first).addMonths(1);
    } else {
        split.keptFirst =
            MostOfMonth(first, LastDayOfMonth(first)) ? FirstDayOfMonth(first) : FirstDayOfMonth(first).addMonths(1);
    }
    if (first.isValid() && FirstDayOfMonth(first) == FirstDayOfMonth(last))
        split.keptLast =
            split.keptFirst == FirstDayOfMonth(first) ? LastDayOfMonth(last) : FirstDayOfMonth(last).addDays(-1);
    else
        split.keptLast =
            MostOfMonth(FirstDayOfMonth(last), last) ? LastDayOfMonth(last) : FirstDayOfMonth(last).addDays(-1);
    if (split.keptFirst > split.keptLast)
        return std::nullopt;
    for (int year = split.keptFirst.year(); year <= split.keptLast.year(); ++year) {
        split.kept << MonthStretch{year, year == split.keptFirst.year() ? split.keptFirst.month() : 1,
                                   year == split.keptLast.year() ? split.keptLast.month() : 12};
    }
    return split;
}

QStringList MonthSplit::LinesSql(const QString& alias) const
{
    return LinesSql(alias, 1).front();
}

QList<QStringList> MonthSplit::LinesSql(const QString& alias, int shares) const
{
    const QString months = KeptSql(alias);
    QList<QStringList> dealt(std::max(shares, 1));
    // The days that the range holds and the kept months do not, or the other way round; without a first day, all
    // that comes before the kept months.
    QStringList days;
    const auto addDays = [&days](QDate from, QDate to) {
        for (QDate day = from; day <= to; day = day.addDays(1))
            days << DateToSQLStr(day);
    };
    if (!first.isValid())
        dealt[0] << Between(alias, {}, keptFirst.addDays(-1));
    else
        addDays(std::min(first, keptFirst), std::max(first, keptFirst).addDays(-1));
    addDays(std::min(last, keptLast).addDays(1), std::max(last, keptLast));
    // The days in runs that follow one another, so that each share reads neighbouring entries of the date index.
    const qsizetype perShare = (days.size() + dealt.size() - 1) / dealt.size();
    for (qsizetype share = 0; share < dealt.size() && share * perShare < days.size(); ++share)
        dealt[share] << QString("%1.TARIH IN (%2)").arg(alias, days.mid(share * perShare, perShare).join(", "));
    // Dated in both, but of a voucher of none of the kept months: they lack it.
    const QDate from = first.isValid() ? std::max(first, keptFirst) : keptFirst;
    dealt[0] << QString("%1 AND %2 AND NOT %3")
                    .arg(MisdatedLineSql(alias), Between(alias, from, std::min(last, keptLast)), months);
    // Dated in neither, but of a voucher of the kept months: they hold it.
    const QDate to = std::max(last, keptLast);
    dealt[0] << QString("%1 AND %2 AND NOT (%3)")
                    .arg(MisdatedLineSql(alias), months,
                         Between(alias, first.isValid() ? std::min(first, keptFirst) : QDate(), to));
    return dealt;
}

void MonthSplit::Read(const QString& alias, const std::vector<SnapshotReader*>& beside,
                      const std::function<void()>& kept,
                      const std::function<void(size_t share, const QStringList& kinds)>& lines) const
{
    const QList<QStringList> kinds = LinesSql(alias, std::max(int(beside.size()), 1));
    // What the readers write to goes with the caller's call, so they never outlive it.
    const auto stop = qScopeGuard([&beside] { SnapshotReader::StopEach(beside); });
    if (beside.empty())
        kept();
    else
        beside.front()->Start(kept);
    for (qsizetype share = 1; share < kinds.size(); ++share) {
        if (!kinds[share].isEmpty())
            beside[share]->Start([&lines, &kinds, share] { lines(share, kinds[share]); });
    }
    if (!kinds.front().isEmpty())
        lines(0, kinds.front());
    SnapshotReader::WaitEach(beside);
}

QString MonthSplit::InRangeSql(const QString& alias) const
{
    return "(" + Between(alias, first, last) + ")";
}

QString MonthSplit::KeptSql(const QString& alias) const
{
    return MonthsCondition(kept, alias);
}

QString MisdatedLineSql(const QString& alias)
{
    // The index's condition (db/ledger/33_vouchers.sql) is this text without the alias.
    return QString(
               "((EXTRACT(YEAR FROM %1.TARIH) - %1.YIL_KODU) * 12 + EXTRACT(MONTH FROM %1.TARIH) - %1.AY_KODU <> 0)")
        .arg(alias);
}

} // namespace tavelmor
