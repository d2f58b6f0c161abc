/*
 * Writes the SQL that reads the monthly columns of the balance views, and turns their rows into
 * totals. The select and group-by builders share one list of chart columns and must be called with
 * the same `withBranch`, or the statement selects a column it does not group by. The rest are
 * small helpers for balances, rounding and month names.
 */
#include "ledger/accounts/balance_columns.h"

#include "core/db/list_condition.h"
#include "core/session/session.h"
#include "platform/messages.h"

namespace tavelmor {

namespace {

// In the order of the fields of `AccountTotals`, which `MonthlyColumns` fills by position.
constexpr const char* kFigures[] = {"BOAY_TUT", "ALAY_TUT", "BOAY_MIK", "ALAY_MIK"};
constexpr int kMessageBeforeMonthNames = 900;
constexpr int kRedenominationYear = 2005;

QStringList ChartColumns()
{
    return {"HESAP_KODU", "AGM", "HS_ADI", "HS_YD_ADI", "HS_GRKOD", "OLCU_BIRIM", "HS_BLKZ", "CALIS_BAG"};
}

QString GroupedColumns(bool withBranch)
{
    return ChartColumns().join(", ") + (withBranch ? ", SUBE_KODU" : "");
}

} // namespace

AccountTotals MonthlyColumns(const DbRow& row, const QList<MonthStretch>& months)
{
    AccountTotals totals;
    for (const MonthStretch& stretch : months) {
        // A stretch whose first month is after its last adds nothing.
        for (int month = stretch.first; month <= stretch.last; ++month) {
            const auto figure = [&](int index) { return row[kFigures[index] + QString::number(month)].AsDecimal(); };
            totals += {figure(0), figure(1), figure(2), figure(3)};
        }
    }
    return totals;
}

QString AyToplamSelectOlustur(const QString& source, bool withBranch)
{
    QStringList columns{GroupedColumns(withBranch)};
    for (int month = 1; month <= 12; ++month) {
        for (const char* figure : kFigures)
            columns << QString("SUM(%1) %1").arg(figure + QString::number(month));
    }
    return QString("SELECT %1 FROM %2 M1 ").arg(columns.join(", "), source.trimmed());
}

QString AyToplamGroupBy(bool withBranch)
{
    return " GROUP BY " + GroupedColumns(withBranch) + " ";
}

// With `firstMonth` 10 and `month` 3, the earlier year's part gives months 10 to 12 as they are
// and 1 to 9 as zero, and the later year's part the reverse. Both list the months from 10 round to
// 9, so their columns line up. The alias goes before the chart, year and branch columns, not
// before the months.
QString AyKolonlariOlustur(int firstMonth, int month, bool crossesYear, bool earlierYear, bool withBranch,
                           const QString& alias)
{
    if (!crossesYear || firstMonth < 2 || firstMonth <= month)
        return "*";
    QStringList columns = ChartColumns() << "YIL_KODU";
    if (withBranch)
        columns << "SUBE_KODU";
    if (!alias.isEmpty()) {
        for (QString& column : columns)
            column.prepend(alias + ".");
    }
    for (int step = 0; step < 12; ++step) {
        const int each = (firstMonth - 1 + step) % 12 + 1;
        const bool real = (each >= firstMonth) == earlierYear;
        for (const char* figure : kFigures)
            columns << QString(real ? "" : " 0 ") + figure + QString::number(each);
    }
    return columns.join(", ");
}

QString KosulMetniSadelestir(const QString& condition, const QString& otherwise)
{
    return IsLineBracketedCondition(condition) ? StripConditionLineBrackets(condition).remove(u'\'') : otherwise;
}

void BakiyeHesapla(Decimal debit, Decimal credit, Decimal& debitBalance, Decimal& creditBalance)
{
    // Equal sides take the second branch, which writes 0 to the credit balance.
    if (debit > credit)
        debitBalance = debit - credit;
    else
        creditBalance = credit - debit;
}

QString SumRoundSQL(const QString& expression, int decimals)
{
    if (Session().GetDBType() == dtOracle)
        return "SUM(" + expression + ")";
    // Rounding comes before summing: at 2 decimals, two rows of 0.004 give 0.00, where rounding
    // their sum would give 0.01.
    return QString("CAST(SUM(ROUND(%1,%2)) AS DECIMAL(28,%2))").arg(expression, QString::number(decimals));
}

// The column is also its own alias, so it has to be a plain name, not an expression.
QString RoundSQL(const QString& column, int decimals)
{
    if (Session().GetDBType() == dtOracle)
        return column + " " + column;
    return QString("CAST(ROUND(%1,%2) AS DECIMAL(28,%2)) %1").arg(column, QString::number(decimals));
}

Decimal YTLDonusumu(int decimals, Decimal amount)
{
    // At 2 decimals, 2,500,000 becomes 2.50; in other company years the amount is returned
    // unchanged.
    return Session().GetSirketYili() == kRedenominationYear ? Decimal::MulDiv(amount, 1, 1'000'000, decimals) : amount;
}

QString AyAdiGetir(int month)
{
    // March, month 3, is message 903.
    return month >= 1 && month <= 12 ? Message(kMessageBeforeMonthNames + month).Text() : QString();
}

} // namespace tavelmor
