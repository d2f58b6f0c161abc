/*
 * Turns account masks such as "191;391%" into sums of monthly ledger totals, and works out which
 * calendar months a fiscal period covers. A mask is built from chosen accounts or typed, can be
 * checked against the chart of accounts, and is then summed for many fields by a single query. The
 * month helpers split a period that crosses the new year into months of this year and of the year
 * before, the two lists that each sum takes.
 */
#include "declarations/pages/ledger_sums.h"

#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/sql_text.h"
#include "core/session/session.h"

namespace tavelmor::pages {

// Empty items are kept: "191; 391" gives "191" and "391", "191;" gives "191" and "", and an empty
// mask gives a single "".
QStringList MaskItems(const QString& mask)
{
    QStringList items = mask.split(u';');
    for (QString& item : items)
        item = item.trimmed();
    return items;
}

// Turns a quoted list into a mask: "('191', '391')" becomes "191;391".
QString MaskOfChosenAccounts(QString chosen)
{
    chosen.remove(u'\'').remove(u'(').remove(u')');
    QStringList codes = chosen.split(u',');
    for (QString& code : codes)
        code = code.trimmed();
    return codes.join(u';');
}

std::optional<QString> MissingMaskItem(const QString& mask)
{
    QStringList items = MaskItems(mask);
    // One closing semicolon is forgiven, and an empty mask has nothing missing. An empty item
    // elsewhere, as in "191;;391", is reported as an empty string, which is not the same as no
    // result.
    if (!items.isEmpty() && items.last().isEmpty())
        items.removeLast();
    if (items.isEmpty())
        return std::nullopt;
    QStringList rows;
    Params params;
    for (int i = 0; i < items.size(); ++i) {
        // Each code travels with its position, so that the positions the query returns tell which
        // items were found. Only an item with a percent sign is matched as a pattern; in others an
        // underscore stays literal.
        rows << QString("(%1, CAST(:k%1 AS varchar) COLLATE \"C\")").arg(i);
        params << Param(QString("k%1").arg(i), items[i]);
    }
    const QStringList found = SelectTexts("SELECT m.SIRA FROM (VALUES " + rows.join(", ") +
                                              R"() m (SIRA, KOD)
                     WHERE m.KOD <> '' AND EXISTS (SELECT 1 FROM MUPLAN a WHERE a.HESAP_KODU = m.KOD
                                                    OR (strpos(m.KOD, '%') > 0 AND a.HESAP_KODU LIKE m.KOD)))",
                                          params);
    for (int i = 0; i < items.size(); ++i) {
        if (!found.contains(QString::number(i)))
            return items[i];
    }
    return std::nullopt;
}

QMap<QString, Decimal> SumLedger(const QList<LedgerSum>& sums, int year, const QString& company, bool ownBranch)
{
    QMap<QString, Decimal> totals;
    QStringList rows;
    QStringList cases;
    QStringList closingCases;
    Params params{{"yil", year}};
    int item = 0;
    for (int kind = 0; kind < sums.size(); ++kind) {
        const LedgerSum& sum = sums[kind];
        // Set before anything can be skipped, so every field is in the result, with 0 when no
        // account matches.
        totals[sum.field] = 0;
        // The debit side adds the debits alone, the other side credits less debits. Debit with
        // months 1 and 2 gives "b.BOAY_TUT1 + b.BOAY_TUT2"; months outside 1 to 12 are dropped,
        // and an empty list gives "0" to keep the CASE valid.
        const auto columns = [&](const QList<int>& list) {
            QStringList months;
            for (const int month : list) {
                if (month >= 1 && month <= 12)
                    months << (sum.side == SumSide::Debit ? QString("b.BOAY_TUT%1").arg(month)
                                                          : QString("(b.ALAY_TUT%1 - b.BOAY_TUT%1)").arg(month));
            }
            return months.isEmpty() ? QString("0") : months.join(" + ");
        };
        if ((sum.months.isEmpty() && sum.monthsBefore.isEmpty()) || sum.mask.trimmed().isEmpty())
            continue;
        // The sum's index picks its branch. The query reads only two years, so ELSE stands for the
        // year before.
        cases << QString("WHEN %1 THEN CASE WHEN b.YIL_KODU = :yil THEN %2 ELSE %3 END")
                     .arg(kind)
                     .arg(columns(sum.months), columns(sum.monthsBefore));
        // The lines of the closing and opening vouchers that the sum leaves out, by the year and months it reads.
        QStringList leftOut;
        // Months 1 and 2 of type K in the current year give "(m.FISTIP = 'K' AND f.YIL_KODU = :yil
        // AND f.AY_KODU IN (1, 2))". Without a valid month nothing is added, since an empty IN
        // list is not valid SQL.
        const auto leaveOut = [&](const char* type, const char* yearRead, const QList<int>& list) {
            QStringList months;
            for (const int month : list) {
                if (month >= 1 && month <= 12)
                    months << QString::number(month);
            }
            if (!months.isEmpty())
                leftOut << QString("(m.FISTIP = '%1' AND f.YIL_KODU = %2 AND f.AY_KODU IN (%3))")
                               .arg(type, yearRead, months.join(", "));
        };
        if (sum.withoutClosing) {
            leaveOut("K", ":yil", sum.months);
            leaveOut("K", ":yil - 1", sum.monthsBefore);
        }
        // Opening vouchers are left out of this year's months only; those in the months of the
        // year before stay in the sum.
        if (sum.withoutOpening)
            leaveOut("A", ":yil", sum.months);
        // The amounts carry the same sign rule as the monthly columns, because they are subtracted
        // from that total. On the credit side, left-out lines of 100 credit and 30 debit take away
        // 70.
        if (!leftOut.isEmpty())
            closingCases << QString("WHEN %1 THEN CASE WHEN %2 THEN %3 END")
                                .arg(kind)
                                .arg(leftOut.join(" OR "), sum.side == SumSide::Debit
                                                               ? "CASE f.BA WHEN '1' THEN f.TUTAR ELSE 0 END"
                                                               : "CASE f.BA WHEN '2' THEN f.TUTAR ELSE -f.TUTAR END");
        for (const QString& code : MaskItems(sum.mask)) {
            // The item number runs on over all sums to keep parameter names unique, while the
            // index repeats for one mask: "191;391" as the first sum gives (0, :k0) and (0, :k1),
            // and the next sum starts at :k2.
            rows << QString("(%1, CAST(:k%2 AS varchar) COLLATE \"C\")").arg(kind).arg(item);
            params << Param(QString("k%1").arg(item++), code);
        }
    }
    // With no mask to look up, VALUES would have no rows and the query would not parse; the zeros
    // are the answer.
    if (rows.isEmpty())
        return totals;
    const QString view = ownBranch ? "MUPLANSUBEOTR" : "MUPLANSUBETOPLAM";
    const QString table = company.isEmpty() ? view : GetDBTableName(company, view);
    const QString branch = ownBranch ? " AND b.SUBE_KODU = session_branch()" : "";
    // The closing and opening vouchers' lines, as the monthly totals count them: those of no branch under the
    // session's own. They are read through the views, as the totals are: a branch that keeps its own books finds its
    // own books in both.
    QString closing;
    // This part is joined in only when some sum leaves vouchers out. A voucher line is matched
    // through the path of its account, so a line on 191-01-001 counts for a summed 191; as no
    // summed account lies below another of the same sum, it counts once.
    if (!closingCases.isEmpty()) {
        const auto books = [&](const QString& name) {
            return company.isEmpty() ? name : GetDBTableName(company, name);
        };
        closing = QString(R"(
        , k AS (SELECT h.TUR, SUM(CASE h.TUR %1 END) AS TOPLAM
                FROM %2 m JOIN %3 f ON (f.YIL_KODU, f.AY_KODU, f.FISNO) = (m.YIL_KODU, m.AY_KODU, m.MAS_FISNO)
                CROSS JOIN account_path(f.HES_KOD) a (KOD) JOIN h ON h.HESAP_KODU = a.KOD
                WHERE m.FISTIP IN ('K', 'A') AND m.YIL_KODU IN (:yil, :yil - 1)%4 GROUP BY h.TUR))")
                      .arg(closingCases.join(" "), books("TAVMAS"), books("TAVFIS"),
                           ownBranch ? " AND f.SUBE_KODU IN (session_branch(), -1)" : "");
    }
    // An account that two items of one mask name is summed once. A main or group account holds the sums of the
    // accounts below it, so an account below another that the mask names ("191%" names 191, 191-01 and 191-01-001)
    // is summed through that one alone.
    const DbRows found = Select("WITH m (TUR, KOD) AS (VALUES " + rows.join(", ") + R"()
        , n AS (SELECT DISTINCT m.TUR, b.HESAP_KODU FROM m JOIN )" +
                                    table + R"( b ON b.YIL_KODU IN (:yil, :yil - 1))" + branch + R"(
                  AND (b.HESAP_KODU = m.KOD OR (strpos(m.KOD, '%') > 0 AND b.HESAP_KODU LIKE m.KOD)))
        , h AS (SELECT n.TUR, n.HESAP_KODU FROM n WHERE NOT EXISTS (
                  SELECT 1 FROM n u, account_path(n.HESAP_KODU) a (KOD)
                  WHERE u.TUR = n.TUR AND u.HESAP_KODU = a.KOD AND u.HESAP_KODU <> n.HESAP_KODU))
        , t AS (SELECT h.TUR, SUM(CASE h.TUR )" +
                                    cases.join(" ") + R"( END) AS TOPLAM
        FROM h JOIN )" + table + R"( b ON b.HESAP_KODU = h.HESAP_KODU AND b.YIL_KODU IN (:yil, :yil - 1))" +
                                    branch + " GROUP BY h.TUR)" + closing + R"(
        SELECT t.TUR, t.TOPLAM)" + (closing.isEmpty() ? "" : " - COALESCE(k.TOPLAM, 0)") +
                                    " AS TOPLAM FROM t" + (closing.isEmpty() ? "" : " LEFT JOIN k ON k.TUR = t.TUR"),
                                params);
    // TUR is the index into `sums` given as the mask rows were built, so the order of `sums` must
    // not change in between.
    for (const DbRow& row : found)
        totals[sums[row["TUR"].AsInteger()].field] = row["TOPLAM"].AsDecimal();
    return totals;
}

// The months are clipped to the year: 11 with a count of 3 gives 11 and 12, and 0 with a count of
// 3 gives 1 and 2.
QList<int> MonthsOfYearFrom(int first, int count)
{
    QList<int> months;
    for (int month = std::max(first, 1); month < first + count && month <= 12; ++month)
        months << month;
    return months;
}

// Replaces the contents of both lists. With a fiscal year from July, a last month of 9 gives 7 to
// 9 in this year, while 3 gives 7 to 12 in the year before and 1 to 3 in this one. A start month
// below 1 counts as January.
void FiscalMonthsUpTo(int last, QList<int>& months, QList<int>& monthsBefore)
{
    const int first = std::max(TavSettings().TavBasAy, 1);
    months.clear();
    monthsBefore.clear();
    if (last >= first) {
        for (int month = first; month <= last; ++month)
            months << month;
        return;
    }
    // A fiscal year that began in the year before ends in this one.
    for (int month = first; month <= 12; ++month)
        monthsBefore << month;
    months = MonthsUpTo(last);
}

// The company's year is the one in which its fiscal year begins: with a July start, March falls in
// the next calendar year and September in the company's own.
int YearOfCompanyMonth(int month)
{
    const int first = TavSettings().TavBasAy;
    return first > 1 && month < first ? Session().GetSirketYili() + 1 : Session().GetSirketYili();
}

int FiscalYearsLastMonth()
{
    // A July start ends in June; January is handled apart, as one month less would give 0.
    const int first = std::max(TavSettings().TavBasAy, 1);
    return first == 1 ? 12 : first - 1;
}

// Gives an empty list for 0 and sets no upper limit; `SumLedger` drops months above 12 itself.
QList<int> MonthsUpTo(int last)
{
    QList<int> months;
    for (int month = 1; month <= last; ++month)
        months << month;
    return months;
}

} // namespace tavelmor::pages
