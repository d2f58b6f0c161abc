/*
 * Totals journal lines per account code, as debit and credit in amount and in quantity, and rolls
 * them up to the codes above. A filter takes one of three paths. A range of dates is split, where
 * it can be, into kept months and the lines that correct them; whole calendar months are answered
 * from the kept balances; the rest is summed by one `SumStatement` over the journal tables. The
 * paths meet in `Add`, which fills the two maps that the getters read. The month helpers write the
 * SQL for both sources.
 */
#include "ledger/accounts/account_sums.h"

#include "core/db/snapshot_reader.h"
#include "core/db/sql.h"
#include "core/lib/sql_text.h"
#include "core/session/session.h"
#include "ledger/accounts/month_split.h"
#include "ledger/posting/account_codes.h"

namespace tavelmor {

namespace {

/// The statement of one filter, with the values that it binds.
class SumStatement {
public:
    /// Of the lines F of the filter; with a split, of those of `kinds` that the kept balances of its months may miss
    /// or hold wrongly, each group with whether the range and the kept months hold it.
    explicit SumStatement(const LineFilter& filter, const MonthSplit* split = nullptr, const QStringList& kinds = {})
        : filter_(filter), split_(split), kinds_(kinds)
    {
        AddPeriod();
        AddLineConditions();
        AddRanges();
        AddVoucherConditions();
    }

    // Both halves bind the same named values, since the same conditions are put to either table.
    // UNION ALL keeps equal rows: a debit of 50 on 120-01 in each table must count as 100, where a
    // plain UNION would merge the two rows into one.
    DbRows Run() const
    {
        QString sql = SumsOf("TAVFIS");
        if (filter_.withTemporary)
            sql += " UNION ALL " + SumsOf("TEMPTAVFIS");
        return Select(sql, params_);
    }

private:
    // The brackets matter because the conditions are joined with AND while some hold an OR of
    // their own. The values of all calls go into one set, so each call needs parameter names of
    // its own.
    void Where(const QString& condition, const Params& params = {})
    {
        conditions_ << "(" + condition + ")";
        params_ << params;
    }

    void AddPeriod()
    {
        if (!filter_.months.isEmpty())
            Where(MonthsCondition(filter_.months));
        if (filter_.from.isValid())
            Where("TARIH >= :ilk", {{"ilk", filter_.from}});
        if (filter_.to.isValid())
            Where("TARIH <= :son", {{"son", filter_.to}});
    }

    void AddLineConditions()
    {
        if (!filter_.branchCondition.isEmpty())
            Where(filter_.branchCondition);
        if (!filter_.leftOutAccounts.isEmpty())
            Where("HES_KOD NOT IN (:haric)", {{"haric", filter_.leftOutAccounts}});
        // The test for NULL keeps the lines without a HESAPISMI: a comparison with NULL is not
        // true, so `<>` alone would drop them.
        if (filter_.withoutReflection)
            Where("HESAPISMI IS NULL OR HESAPISMI <> 'YANFIS'");
    }

    void AddRanges()
    {
        // The name serves both as placeholder and as key of the value. Whether a bound is blank is
        // judged on the trimmed text, but the value is bound as it was given.
        const auto bound = [this](const QString& comparison, const QString& name, const QString& value) {
            if (!value.trimmed().isEmpty())
                Where(comparison + " :" + name, {{name, value}});
        };
        const AnalysisRanges& ranges = filter_.ranges;
        bound("PROJE_KODU >=", "proje1", ranges.projectFrom);
        bound("PROJE_KODU <=", "proje2", ranges.projectTo);
        bound("REF_KOD >=", "ref1", ranges.referenceFrom);
        bound("REF_KOD <=", "ref2", ranges.referenceTo);
        if (!ranges.referencePattern.isEmpty())
            Where("REF_KOD LIKE :maske", {{"maske", ranges.referencePattern}});
    }

    void AddVoucherConditions()
    {
        if (!filter_.voucher.isEmpty())
            Where("FISNO = :fisno", {{"fisno", filter_.voucher}});
        if (filter_.voucherTypes.isEmpty())
            return;
        const QString branch = filter_.branchCondition.isEmpty() ? "" : " AND (" + filter_.branchCondition + ")";
        // EXISTS rather than a join, so that a line counts once however many voucher rows match
        // it. F is the alias that `SumsOf` gives to the table of lines.
        Where(QString(R"(EXISTS (SELECT 1 FROM %1 M
                                 WHERE M.YIL_KODU = F.YIL_KODU AND M.AY_KODU = F.AY_KODU AND M.MAS_FISNO = F.FISNO
                                   AND M.FISTIP IN (:tipler)%2))")
                  .arg(Table("TAVMAS"), branch),
              {{"tipler", filter_.voucherTypes}});
    }

    QString Table(const QString& name) const
    {
        return filter_.company.isEmpty() ? name : GetDBTableName(filter_.company, name);
    }

    // One SELECT for each kind, grouped by account and side. The two flags of a split are repeated
    // as expressions in GROUP BY and get their aliases in the column list alone. An account can
    // therefore come back in several rows, which `AddLines` adds up.
    QString SumsOf(const QString& lines) const
    {
        QString keys = "HES_KOD, BA";
        QString columns = keys;
        QStringList kinds{"1 = 1"};
        if (split_) {
            // The client gives each group's sums their sign.
            keys += ", " + split_->InRangeSql("F") + ", " + split_->KeptSql("F");
            columns += QString(", %1 AS TARIHTE, %2 AS AYLARDA").arg(split_->InRangeSql("F"), split_->KeptSql("F"));
            kinds = kinds_;
        }
        QStringList parts;
        for (const QString& kind : kinds) {
            parts << QString(
                         "SELECT %1, SUM(%2) AS TUTAR, SUM(MIKTAR) AS MIKTAR FROM %3 F WHERE %4 AND (%5) GROUP BY %6")
                         .arg(columns, filter_.companyCurrency ? "FIRMADOVTUT" : "TUTAR", Table(lines),
                              conditions_.join(" AND "), kind, keys);
        }
        return parts.join(" UNION ALL ");
    }

    // Filter and split are not copied, so both must live until `Run` has returned.
    const LineFilter& filter_;
    const MonthSplit* split_;
    const QStringList kinds_;
    // The first term keeps the WHERE clause valid for a filter that restricts nothing.
    QStringList conditions_{"1 = 1"};
    Params params_;
};

/// Whether the kept balances, which hold months and branches but nothing else of a line, hold what the filter asks
/// besides its period.
bool KeptBalancesHold(const LineFilter& filter)
{
    // The branch, the company and the left-out accounts are not tested here, for the path over the
    // kept balances handles them itself. A new field of `LineFilter` that it cannot answer has to
    // be added to this test.
    return !filter.companyCurrency && !filter.withoutReflection && filter.ranges == AnalysisRanges() &&
           filter.voucherTypes.isEmpty() && filter.voucher.isEmpty() && !filter.withTemporary;
}

/// Whether they give the filter's sums alone: its period is of whole months.
bool KeptBalancesSuffice(const LineFilter& filter)
{
    // Year 0 stands for every year, but the kept balances are picked by a CASE on a definite year,
    // so such a stretch has to be summed from the lines.
    return !filter.months.isEmpty() &&
           std::ranges::none_of(filter.months, [](const MonthStretch& stretch) { return stretch.year == 0; }) &&
           !filter.from.isValid() && !filter.to.isValid() && KeptBalancesHold(filter);
}

/// The range of dates of a filter that the kept balances answer with the lines of the days they lack.
std::optional<MonthSplit> KeptMonthsOfDates(const LineFilter& filter)
{
    if (!filter.months.isEmpty() || !KeptBalancesHold(filter))
        return std::nullopt;
    return MonthSplit::Of(filter.from, filter.to);
}

/// The kept balances of every account, each with those below it added, by one statement that does not grow with the
/// lines.
QHash<QString, AccountTotals> ReadKeptBalances(const LineFilter& filter)
{
    QStringList years;
    for (const MonthStretch& stretch : filter.months)
        years << QString::number(stretch.year);
    QStringList where{"YIL_KODU IN (" + years.join(", ") + ")"};
    if (!filter.branchCondition.isEmpty())
        where << "(" + filter.branchCondition + ")";
    const QString view = filter.company.isEmpty() ? "MUPLANSUBE" : GetDBTableName(filter.company, "MUPLANSUBE");
    // Grouping by the account alone folds branches and years into one row, so each code comes back
    // once. `SumOfMonths` takes from a year's row just the months asked of that year.
    const QString sql = QString("SELECT HESAP_KODU, %1 AS BORC, %2 AS ALACAK, %3 AS BORC_MIKTAR, %4 AS ALACAK_MIKTAR "
                                "FROM %5 WHERE %6 GROUP BY HESAP_KODU")
                            .arg(SumOfMonths("BOAY_TUT", filter.months), SumOfMonths("ALAY_TUT", filter.months),
                                 SumOfMonths("BOAY_MIK", filter.months), SumOfMonths("ALAY_MIK", filter.months), view,
                                 where.join(" AND "));
    QHash<QString, AccountTotals> rolled;
    for (const DbRow& row : Select(sql)) {
        rolled.insert(row["HESAP_KODU"].AsString(), {row["BORC"].AsDecimal(), row["ALACAK"].AsDecimal(),
                                                     row["BORC_MIKTAR"].AsDecimal(), row["ALACAK_MIKTAR"].AsDecimal()});
    }
    return rolled;
}

} // namespace

Decimal AccountTotals::Difference() const
{
    return debit - credit;
}

AccountTotals AccountTotals::Balance() const
{
    // Amounts and quantities are netted apart and may end on different sides. Debit 500 and credit
    // 300 leave 200 and 0, while quantities of 2 and 5 leave 0 and 3.
    const Decimal amount = std::min(debit, credit);
    const Decimal quantity = std::min(debitQuantity, creditQuantity);
    return {debit - amount, credit - amount, debitQuantity - quantity, creditQuantity - quantity};
}

AccountTotals& AccountTotals::operator+=(const AccountTotals& other)
{
    debit += other.debit;
    credit += other.credit;
    debitQuantity += other.debitQuantity;
    creditQuantity += other.creditQuantity;
    return *this;
}

AccountTotals& AccountTotals::operator-=(const AccountTotals& other)
{
    return *this += {-other.debit, -other.credit, -other.debitQuantity, -other.creditQuantity};
}

QList<MonthStretch> MonthsFrom(int startYear, int first, int last)
{
    if (first <= last)
        return {{startYear, first, last}};
    // Months 10 to 3 from 2024 become 10 to 12 of 2024 and 1 to 3 of 2025. Year 0 stays 0 in both
    // stretches, since adding one would turn "every year" into year 1.
    return {{startYear, first, 12}, {startYear > 0 ? startYear + 1 : 0, 1, last}};
}

QList<MonthStretch> MonthsUpTo(int endYear, int first, int last)
{
    // Only a period that crosses New Year starts a year earlier: months 10 to 3 ending in 2025
    // start in 2024, months 1 to 3 start in 2025 itself.
    return MonthsFrom(first > last && endYear > 0 ? endYear - 1 : endYear, first, last);
}

// Needs at least one stretch, for none would give empty brackets. The stretches need no brackets
// of their own, because AND binds tighter than OR: "(YIL_KODU = 2024 AND AY_KODU BETWEEN 10 AND 12
// OR YIL_KODU = 2025 AND AY_KODU BETWEEN 1 AND 3)".
QString MonthsCondition(const QList<MonthStretch>& months, const QString& alias)
{
    const QString of = alias.isEmpty() ? QString() : alias + '.';
    QStringList conditions;
    for (const MonthStretch& stretch : months) {
        const QString year = stretch.year > 0 ? of + QString("YIL_KODU = %1 AND ").arg(stretch.year) : QString();
        conditions << year + of + QString("AY_KODU BETWEEN %1 AND %2").arg(stretch.first).arg(stretch.last);
    }
    return "(" + conditions.join(" OR ") + ")";
}

QString MonthColumnsSql(const QString& figure, const QList<MonthStretch>& months)
{
    QStringList terms;
    for (const MonthStretch& stretch : months) {
        // The months before January are none.
        if (stretch.first > stretch.last)
            continue;
        QStringList columns;
        for (int month = stretch.first; month <= stretch.last; ++month)
            columns << figure + QString::number(month);
        terms << QString("CASE YIL_KODU WHEN %1 THEN %2 ELSE 0 END").arg(stretch.year).arg(columns.join(" + "));
    }
    // With no month left, a literal zero keeps the SUM around it valid.
    return terms.isEmpty() ? QString("0") : terms.join(" + ");
}

QString SumOfMonths(const QString& figure, const QList<MonthStretch>& months)
{
    return "SUM(" + MonthColumnsSql(figure, months) + ")";
}

QString OwnBranchCondition()
{
    return QString("SUBE_KODU IN (%1, -1)").arg(Session().GetSubeKodu());
}

AccountSums::AccountSums(const LineFilter& filter) : AccountSums(filter, {}) {}

AccountSums AccountSums::ReadBeside(const LineFilter& filter)
{
    // The readers are created only for a range that can be split; other filters are read by the
    // caller alone.
    if (!KeptMonthsOfDates(filter))
        return AccountSums(filter);
    SnapshotReader kept;
    SnapshotReader days;
    return AccountSums(filter, {&kept, &days});
}

AccountSums::AccountSums(const LineFilter& filter, const std::vector<SnapshotReader*>& beside)
{
    if (const std::optional<MonthSplit> split = KeptMonthsOfDates(filter)) {
        LineFilter months = filter;
        // With months set and the dates cleared, the inner `AccountSums` cannot split again.
        months.from = months.to = {};
        // Copied before the kept months are set, so the statement over the lines has no period of
        // its own: the split's kinds choose its lines.
        LineFilter lines = months;
        months.months = split->kept;
        // The caller reads the first share of the days, with the lines dated outside their voucher's month.
        std::vector<DbRows> shares(std::max(beside.size(), size_t(1)));
        // The first callback replaces the whole object. The rows of the lines therefore wait in a
        // slot per share and are added once `Read` has returned; added earlier, they could be
        // overwritten.
        split->Read(
            "F", beside, [this, &months] { *this = AccountSums(months); },
            [&](size_t share, const QStringList& kinds) { shares[share] = SumStatement(lines, &*split, kinds).Run(); });
        for (const DbRows& rows : shares)
            AddLines(rows);
        return;
    }
    if (KeptBalancesSuffice(filter)) {
        // An account's own lines are what the nearest accounts below it leave of its balance. The chart may lack a
        // level between them.
        const QHash<QString, AccountTotals> rolled = ReadKeptBalances(filter);
        // The loop reads `rolled` and changes `own`, so what is subtracted is still the full
        // balance. With 120 at 100, 120-01 at 60 and 120-01-001 at 60, the own sums are 40, 0 and
        // 60.
        QHash<QString, AccountTotals> own = rolled;
        for (const auto& [code, totals] : rolled.asKeyValueRange()) {
            // Only the nearest account present is reduced, as those above it already lose the
            // amount through it. If 120-01 is lacking, 120-01-001 is taken from 120.
            QString parent = ParentAccountCode(code);
            while (!parent.isEmpty() && !rolled.contains(parent))
                parent = ParentAccountCode(parent);
            if (!parent.isEmpty())
                own[parent] -= totals;
        }
        // The rows are of the whole year, so an account may have none of its lines in these months.
        for (const auto& [code, totals] : own.asKeyValueRange()) {
            // Accounts are left out after the subtraction; left out before it, their lines would
            // appear as the own lines of the account above.
            if (!filter.leftOutAccounts.contains(code) && totals != AccountTotals())
                Add(code, totals);
        }
        return;
    }
    AddLines(SumStatement(filter).Run());
}

void AccountSums::AddLines(const DbRows& rows)
{
    for (const DbRow& row : rows) {
        // Of a split, whether the range holds the lines, and whether the kept months do.
        const int sign = row.Has("TARIHTE") ? MonthSplit::Sign(row["TARIHTE"].AsBool(), row["AYLARDA"].AsBool()) : 1;
        if (sign == 0)
            continue;
        // A negative sign takes the group back out of the totals, amount and quantity alike.
        const Decimal amount = sign < 0 ? -row["TUTAR"].AsDecimal() : row["TUTAR"].AsDecimal();
        const Decimal quantity = sign < 0 ? -row["MIKTAR"].AsDecimal() : row["MIKTAR"].AsDecimal();
        const bool credit = row["BA"].AsString() == "2";
        Add(row["HES_KOD"].AsString(),
            credit ? AccountTotals{0, amount, 0, quantity} : AccountTotals{amount, 0, quantity, 0});
    }
}

// Repeated calls for a code accumulate. Each dash ends the code of an account above: 120-01-001
// adds to the lower sums of 120 and 120-01, but not to its own. 1200 has no dash and so never
// reaches 120.
void AccountSums::Add(const QString& account, const AccountTotals& totals)
{
    own_[account] += totals;
    for (qsizetype dash = account.indexOf(u'-'); dash >= 0; dash = account.indexOf(u'-', dash + 1))
        below_[account.left(dash)] += totals;
}

AccountTotals AccountSums::Own(const QString& account) const
{
    // An unknown code gives empty totals and is not added to the map.
    return own_.value(account);
}

AccountTotals AccountSums::Below(const QString& account) const
{
    return below_.value(account);
}

AccountTotals AccountSums::OwnAndBelow(const QString& account) const
{
    // `Own` returns a copy, so the addition leaves the stored sums alone.
    return Own(account) += Below(account);
}

AccountTotals AccountSums::Of(const DbRow& chartRow) const
{
    const QString account = chartRow["HESAP_KODU"].AsString();
    return chartRow["AGM"].AsString() == "M" ? Own(account) : Below(account);
}

} // namespace tavelmor
