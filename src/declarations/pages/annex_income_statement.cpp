#include "declarations/pages/annex_income_statement.h"

#include "core/db/sql.h"
#include "declarations/pages/annex_calculation.h"
#include "declarations/pages/ledger_sums.h"

namespace tavelmor::pages {

namespace {

/// The statement's row of each main account.
const QMap<int, int> kRowOfAccount{
    {600, 2},  {601, 3},  {602, 4},  {610, 6},  {611, 7},  {612, 8},  {620, 11}, {621, 12}, {622, 13},
    {623, 14}, {630, 17}, {631, 18}, {632, 19}, {640, 22}, {641, 23}, {642, 24}, {643, 25}, {644, 26},
    {645, 27}, {646, 28}, {647, 29}, {649, 31}, {653, 33}, {654, 34}, {655, 35}, {656, 36}, {657, 37},
    {659, 39}, {660, 41}, {661, 42}, {671, 45}, {679, 46}, {680, 48}, {681, 49}, {689, 50}, {691, 52}};

/// The debit less the credit of the closing vouchers of the month, by main account. They are read through the views,
/// as the totals that they are taken out of are: a branch that keeps its own books finds its own books in both.
QMap<int, Decimal> ClosingVoucherBalances(const IncomeStatementPeriod& period)
{
    QMap<int, Decimal> balances;
    const QString branch = period.allBranches ? QString() : " AND f.SUBE_KODU IN (session_branch(), -1)";
    for (const DbRow& row : Select(R"(SELECT substr(f.HES_KOD, 1, 3) AS HESAP,
                                             SUM(CASE f.BA WHEN '2' THEN -f.TUTAR ELSE f.TUTAR END) AS BAKIYE
                                      FROM TAVFIS f
                                      JOIN TAVMAS m ON m.YIL_KODU = f.YIL_KODU AND m.AY_KODU = f.AY_KODU
                                                   AND m.MAS_FISNO = f.FISNO AND m.FISTIP = 'K')" +
                                       QString(period.allBranches ? "" : " AND m.SUBE_KODU IN (session_branch(), -1)") +
                                       R"(
                                      WHERE f.YIL_KODU = :yil AND f.AY_KODU = :ay AND f.HES_KOD LIKE '6__-%')" +
                                       branch + " GROUP BY 1",
                                   {{"yil", period.year}, {"ay", period.month}}))
        balances[row["HESAP"].AsString().toInt()] = row["BAKIYE"].AsDecimal();
    return balances;
}

} // namespace

QMap<int, Decimal> IncomeStatementAmounts(const IncomeStatementPeriod& period)
{
    QList<int> months;
    QList<int> monthsBefore;
    if (period.kind == "gecici")
        months = MonthsUpTo(period.month);
    else
        FiscalMonthsUpTo(period.month, months, monthsBefore);
    QList<LedgerSum> sums;
    for (auto account = kRowOfAccount.cbegin(); account != kRowOfAccount.cend(); ++account)
        sums << LedgerSum{QString::number(account.key()), QString::number(account.key()), months, SumSide::Balance,
                          monthsBefore};
    // Only accounts that have a total of the year count, as an account without one has no line of the statement.
    const QStringList present =
        SelectTexts(QString("SELECT DISTINCT HESAP_KODU FROM %1 b WHERE b.YIL_KODU IN (:yil, :yil - 1) AND b.AGM = 'A' "
                            "AND b.HESAP_KODU BETWEEN '600' AND '691' AND b.HESAP_KODU <> '690'%2")
                        .arg(period.allBranches ? "MUPLANSUBETOPLAM" : "MUPLANSUBEOTR",
                             period.allBranches ? "" : " AND b.SUBE_KODU = session_branch()"),
                    {{"yil", period.year}});
    QMap<int, Decimal> amounts;
    if (present.isEmpty())
        return amounts;
    const QMap<QString, Decimal> totals = SumLedger(sums, period.year, {}, !period.allBranches);
    const QMap<int, Decimal> closing = period.withoutClosing ? ClosingVoucherBalances(period) : QMap<int, Decimal>{};
    // Every main account of the chart takes its line, 0 where the period has no movement of it: a line that a fetch
    // before filled, with all branches or before a voucher was deleted, would otherwise keep that figure.
    const QStringList chart = SelectTexts("SELECT HESAP_KODU FROM MUPLAN WHERE AGM = 'A' AND HESAP_KODU BETWEEN '600' "
                                          "AND '691' AND HESAP_KODU <> '690'");
    for (const QString& code : chart + present) {
        const int account = code.toInt();
        if (!kRowOfAccount.contains(account))
            continue;
        // The totals are credit less debit and the closing balance debit less credit, so adding it takes the closing
        // entries back out; the amount is shown without its sign, which would hide a wrong sign only where the
        // closing emptied the account and nothing was entered after it.
        amounts[kRowOfAccount[account]] = totals.value(code) + closing.value(account);
    }
    return amounts;
}

void WriteIncomeStatement(const QMap<int, Decimal>& amounts, AnnexCells& cells)
{
    for (auto amount = amounts.cbegin(); amount != amounts.cend(); ++amount) {
        if (amount.key() < cells.RowCount())
            cells.SetCell(3, amount.key(), AnnexAmount(amount.value().Abs()));
    }
}

} // namespace tavelmor::pages
