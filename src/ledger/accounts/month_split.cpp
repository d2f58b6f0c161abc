#include "ledger/accounts/month_split.h"

#include "core/lib/sql_text.h"

namespace tavelmor {
namespace {

/// An invalid `first` is an open bound.
QString Between(const QString& alias, QDate first, QDate last)
{
    if (!first.isValid())
        return QString("%1.TARIH <= %2").arg(alias, DateToSQLStr(last));
    return QString("%1.TARIH BETWEEN %2 AND %3").arg(alias, DateToSQLStr(first), DateToSQLStr(last));
}

} // namespace

std::optional<MonthSplit> MonthSplit::Of(QDate first, QDate last, int firstYear)
{
    const bool openStart = !first.isValid() && firstYear > 0;
    if ((!first.isValid() && !openStart) || !last.isValid() || first > last)
        return std::nullopt;
    MonthSplit split{.first = first, .last = last};
    if (openStart)
        split.wholeFirst = QDate(firstYear, 1, 1);
    else
        split.wholeFirst = first.day() == 1 ? first : QDate(first.year(), first.month(), 1).addMonths(1);
    split.wholeLast = last.day() == last.daysInMonth() ? last : QDate(last.year(), last.month(), 1).addDays(-1);
    if (split.wholeFirst > split.wholeLast)
        return std::nullopt;
    for (int year = split.wholeFirst.year(); year <= split.wholeLast.year(); ++year) {
        split.whole << MonthStretch{year, year == split.wholeFirst.year() ? split.wholeFirst.month() : 1,
                                    year == split.wholeLast.year() ? split.wholeLast.month() : 12};
    }
    return split;
}

QString MonthSplit::LinesSql(const QString& alias) const
{
    const QString months = MonthsCondition(whole, alias);
    QStringList lines;
    // Dated in the days of the cut months, of a voucher of none of the whole months.
    if (first.isValid() && first < wholeFirst)
        lines << Between(alias, first, wholeFirst.addDays(-1)) + " AND NOT " + months;
    if (last > wholeLast)
        lines << Between(alias, wholeLast.addDays(1), last) + " AND NOT " + months;
    // Dated within the whole months, but of a voucher of another month: the kept balances lack it.
    lines << QString("%1 AND %2 AND NOT %3")
                 .arg(MisdatedLineSql(alias), Between(alias, first.isValid() ? wholeFirst : QDate(), wholeLast),
                      months);
    // Of a voucher of the whole months, but dated outside the range: the kept balances hold it.
    lines << QString("%1 AND %2 AND NOT (%3)").arg(MisdatedLineSql(alias), months, Between(alias, first, last));
    return "((" + lines.join(") OR (") + "))";
}

QString MonthSplit::SignSql(const QString& alias) const
{
    return QString("CASE WHEN %1 THEN -1 ELSE 1 END").arg(MonthsCondition(whole, alias));
}

QString MisdatedLineSql(const QString& alias)
{
    // The index's condition (db/ledger/33_vouchers.sql) is this text without the alias.
    return QString(
               "((EXTRACT(YEAR FROM %1.TARIH) - %1.YIL_KODU) * 12 + EXTRACT(MONTH FROM %1.TARIH) - %1.AY_KODU <> 0)")
        .arg(alias);
}

} // namespace tavelmor
