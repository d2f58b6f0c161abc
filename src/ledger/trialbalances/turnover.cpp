#include "ledger/trialbalances/turnover.h"

#include "core/db/sql.h"
#include "core/session/session.h"
#include "ledger/accounts/month_split.h"
#include "ledger/posting/account_codes.h"

namespace tavelmor {
namespace {

Sides SidesAt(const DbRow& row, int column)
{
    return {row[column].AsDecimal(), row[column + 1].AsDecimal()};
}

void AddTo(SlicedTurnover& sum, const SlicedTurnover& slices)
{
    for (const auto& [slice, turnover] : slices)
        sum[slice] += turnover;
}

void TakeOutVouchers(Turnovers& own, JournalFilter filter, bool byBranch)
{
    QList<Variant> types;
    if (std::exchange(filter.withoutOpening, false))
        types << "A";
    if (std::exchange(filter.withoutClosing, false))
        types << "K";
    if (types.isEmpty())
        return;
    const QString vouchers = "(F.YIL_KODU, F.AY_KODU, F.FISNO) IN (SELECT YIL_KODU, AY_KODU, MAS_FISNO FROM TBLTAVMAS "
                             "WHERE " +
                             Conditions().In("FISTIP", types).Sql() + ')';
    for (const auto& [code, slices] :
         ReadTurnovers({.lines = filter, .also = Conditions().Add(vouchers), .byBranch = byBranch})) {
        for (const auto& [slice, turnover] : slices)
            own[code][slice] += -turnover;
    }
}

/// The view's rows, in which each account holds the accounts below it; with `ownOnly` each account keeps what those
/// leave of it.
std::vector<Turnovers> ReadKeptBalances(const JournalFilter& filter, const std::vector<QList<MonthStretch>>& sets,
                                        bool byBranch, bool ownOnly)
{
    // Each set's figures are a column of their own, each month taken from the row of its year.
    QStringList columns{"HESAP_KODU", "SUBE_KODU"};
    QSet<int> years;
    for (const QList<MonthStretch>& months : sets) {
        for (const char* figure : {"BOAY_TUT", "ALAY_TUT", "BOAY_MIK", "ALAY_MIK"})
            columns << MonthColumnsSql(figure, months);
        for (const MonthStretch& stretch : months)
            years.insert(stretch.year);
    }
    std::vector<Turnovers> read(sets.size());
    if (years.isEmpty())
        return read;
    const QList<Variant> chosen(years.begin(), years.end());
    const Conditions where = Conditions().In("YIL_KODU", chosen).Add(filter.BranchCondition());
    const DbRows rows = Select("SELECT " + columns.join(", ") + " FROM MUPLANSUBE WHERE " + where.Sql());
    // The view has rows for the chart's accounts alone, and the chart may lack a level: an account's lines are then
    // held by the nearest account above it that the chart has.
    QSet<QString> codes;
    if (ownOnly) {
        for (const DbRow& row : rows)
            codes.insert(row[0].AsString());
    }
    const auto nearestAbove = [&codes](const QString& code) {
        QString parent = ParentAccountCode(code);
        while (!parent.isEmpty() && !codes.contains(parent))
            parent = ParentAccountCode(parent);
        return parent;
    };
    for (const DbRow& row : rows) {
        const QString code = row[0].AsString();
        const QString parent = ownOnly ? nearestAbove(code) : QString();
        const Slice slice{.branch = byBranch ? int(row[1].AsInteger()) : 0};
        for (size_t set = 0; set < sets.size(); ++set) {
            const int first = 2 + 4 * int(set);
            const Turnover turnover{SidesAt(row, first), SidesAt(row, first + 2), {}};
            read[set][code][slice] += turnover;
            // The view's upper accounts hold this already.
            if (!parent.isEmpty())
                read[set][parent][slice] += -turnover;
        }
    }
    return read;
}

/// `ReadTurnovers` of the lines of `kinds`, of those that the kept balances of `split`'s months may miss or hold
/// wrongly, each added or taken away as they do; of all lines without a split.
Turnovers ReadSignedTurnovers(const TurnoverQuery& query, const MonthSplit* split = nullptr,
                              const QStringList& kinds = {});

} // namespace

Sides Sides::Balance() const
{
    return debit > credit ? Sides{debit - credit, 0} : Sides{0, credit - debit};
}

Sides Sides::Round(int places) const
{
    return {debit.Round(places), credit.Round(places)};
}

bool Sides::IsZero() const
{
    return debit.IsZero() && credit.IsZero();
}

bool Sides::IsSettled() const
{
    return debit == credit;
}

Sides& Sides::operator+=(const Sides& other)
{
    debit += other.debit;
    credit += other.credit;
    return *this;
}

Sides Sides::operator-() const
{
    return {-debit, -credit};
}

Turnover Turnover::Balance() const
{
    return {amount.Balance(), quantity.Balance(), foreign.Balance()};
}

Turnover& Turnover::operator+=(const Turnover& other)
{
    amount += other.amount;
    quantity += other.quantity;
    foreign += other.foreign;
    return *this;
}

Turnover Turnover::operator-() const
{
    return {-amount, -quantity, -foreign};
}

bool Slice::operator<(const Slice& other) const
{
    const auto key = [](const Slice& s) {
        return std::tie(s.unit, s.branch, s.currency, s.project, s.reference, s.counterparty);
    };
    return key(*this) < key(other);
}

QString UnitOfLineSql()
{
    return QString("COALESCE((SELECT S.ISLETME_KODU FROM TBLSUBELER S WHERE S.SUBE_KODU = F.SUBE_KODU), %1)")
        .arg(Session().Isletme_Kodu);
}

Turnovers ReadTurnovers(const TurnoverQuery& query)
{
    return ReadSignedTurnovers(query);
}

namespace {

Turnovers ReadSignedTurnovers(const TurnoverQuery& query, const MonthSplit* split, const QStringList& kinds)
{
    if (split && kinds.isEmpty())
        return {};
    QStringList keys{"F.HES_KOD"};
    const auto key = [&keys](bool wanted, const QString& sql) {
        if (wanted)
            keys << sql;
        return wanted ? int(keys.size()) - 1 : -1;
    };
    const int unit = key(query.byUnit, UnitOfLineSql());
    const int branch = key(query.byBranch, "F.SUBE_KODU");
    const int currency = key(query.byCurrency, "F.DOVIZTIP");
    const int project = key(query.byProject, "F.PROJE_KODU");
    const int reference = key(query.byReference, "F.REF_KOD");
    const int counterparty = key(query.byCounterparty, "CARIKODBUL(F.ENTEGREFKEY, F.ACIKLAMA2, F.TARIH)");
    // Each side is a group of its own, so that a line costs the server two sums, not one for each side of each figure:
    // the client gives the sums their side, and with a split their sign.
    const int side = key(true, "F.BA");
    const int inRange = key(split != nullptr, split ? split->InRangeSql("F") : QString());
    const int kept = key(split != nullptr, split ? split->KeptSql("F") : QString());

    const bool withForeign = query.foreign != ForeignAmounts::None;
    QStringList sums{"SUM(F.TUTAR)", "SUM(F.MIKTAR)"};
    if (withForeign) {
        const QString column = query.foreign == ForeignAmounts::Company ? "F.FIRMADOVTUT" : "F.DOVIZTUT";
        sums << QString("SUM(ROUND(%1, %2))").arg(column).arg(query.foreignDecimals);
    }

    const BoundCondition lines = query.lines.Where("F");
    Conditions where = Conditions(query.also).Add(lines.sql);
    if (query.byCounterparty)
        where.Add("F.HES_KOD IN (SELECT HESAP_KODU FROM TBLMUPLAN WHERE AGM = 'M' AND CALIS_BAG = 'E')");
    const auto statement = [&](const Conditions& conditions) {
        return "SELECT " + (keys + sums).join(", ") + " FROM TAVFIS F" +
               (query.joinsExtraFields ? " LEFT JOIN TBLMUPLANEK E ON E.KOD = F.HES_KOD" : "") + " WHERE " +
               conditions.Sql() + " GROUP BY " + keys.join(", ");
    };
    QStringList parts;
    if (split) {
        for (const QString& kind : kinds)
            parts << statement(Conditions(where).Add(kind));
    } else {
        parts << statement(where);
    }

    Turnovers own;
    const int first = int(keys.size());
    for (const DbRow& row : Select(parts.join(" UNION ALL "), lines.params)) {
        const int sign = split ? MonthSplit::Sign(row[inRange].AsBool(), row[kept].AsBool()) : 1;
        if (sign == 0)
            continue;
        const auto number = [&row](int column) { return column < 0 ? 0 : int(row[column].AsInteger()); };
        const auto text = [&row](int column) { return column < 0 ? QString() : row[column].AsString(); };
        const Slice slice{number(unit),  number(branch),  number(currency),
                          text(project), text(reference), text(counterparty)};
        const bool debit = row[side].AsString() == "1";
        const auto sides = [&](int column) {
            const Decimal sum = sign < 0 ? -row[column].AsDecimal() : row[column].AsDecimal();
            return debit ? Sides{sum, 0} : Sides{0, sum};
        };
        own[row[0].AsString()][slice] += {sides(first), sides(first + 1), withForeign ? sides(first + 2) : Sides{}};
    }
    return own;
}

void Add(Turnovers& sum, const Turnovers& turnovers)
{
    for (const auto& [code, slices] : turnovers)
        AddTo(sum[code], slices);
}

/// `ReadDatedTurnovers`, the kept balances and a share of the lines read by `beside` where they are given.
Turnovers ReadDated(const TurnoverQuery& query, const std::vector<SnapshotReader*>& beside)
{
    const JournalFilter& filter = query.lines;
    // What is brought forward goes back to the first year of the books, which has balances like any other.
    const int firstYear = !filter.from.isValid() && filter.to.isValid()
                              ? int(SelectValue("SELECT MIN(YIL_KODU) FROM BAKIYEYILI").AsInteger())
                              : 0;
    const std::optional<MonthSplit> split = MonthSplit::Of(filter.from, filter.to, firstYear);
    const bool kept = split && filter.months.isEmpty() && filter.accounts.IsEmpty() && filter.references.IsEmpty() &&
                      filter.projects.IsEmpty() && query.also.IsEmpty() && !query.joinsExtraFields &&
                      query.foreign == ForeignAmounts::None && !query.byCurrency && !query.byProject &&
                      !query.byReference && !query.byCounterparty;
    if (!kept)
        return ReadTurnovers(query);

    // The kept balances part by branch alone; a line's business unit is its branch's.
    const bool byBranch = query.byBranch || query.byUnit;
    JournalFilter months = filter;
    months.from = months.to = {};
    const TurnoverQuery lines{.lines = months, .byBranch = byBranch};
    months.months = split->kept;
    Turnovers own;
    // The caller reads the first share of the lines, and each reader but the first another.
    std::vector<Turnovers> shares(std::max(beside.size(), size_t(1)));
    split->Read(
        "F", beside, [&own, &months, byBranch] { own = ReadMonthTurnovers(months, byBranch); },
        [&](size_t share, const QStringList& kinds) { shares[share] = ReadSignedTurnovers(lines, &*split, kinds); });
    for (const Turnovers& turnovers : shares)
        Add(own, turnovers);
    // The kept balances have rows for accounts and branches that moved in other months of the year: the lines would
    // not.
    for (auto& [code, slices] : own)
        std::erase_if(slices,
                      [](const auto& slice) { return slice.second.amount.IsZero() && slice.second.quantity.IsZero(); });
    std::erase_if(own, [](const auto& account) { return account.second.empty(); });
    if (!query.byUnit)
        return own;

    QHash<int, int> units;
    for (const DbRow& row : Select("SELECT SUBE_KODU, ISLETME_KODU FROM TBLSUBELER"))
        units.insert(int(row[0].AsInteger()), int(row[1].AsInteger()));
    Turnovers byUnit;
    for (const auto& [code, slices] : own) {
        for (const auto& [slice, turnover] : slices) {
            const int unit = units.value(slice.branch, Session().Isletme_Kodu);
            byUnit[code][{.unit = unit, .branch = query.byBranch ? slice.branch : 0}] += turnover;
        }
    }
    return byUnit;
}

} // namespace

Turnovers ReadDatedTurnovers(const TurnoverQuery& query)
{
    return ReadDated(query, {});
}

Turnovers ReadDatedTurnovers(const TurnoverQuery& query, SnapshotReader& keptBeside, SnapshotReader& linesBeside)
{
    return ReadDated(query, {&keptBeside, &linesBeside});
}

Turnovers ReadBroughtForward(const TurnoverQuery& query, QDate yearStart, Turnovers (*read)(const TurnoverQuery&))
{
    TurnoverQuery ofYear = query;
    ofYear.lines = query.lines.BroughtForward();
    if (!ofYear.lines.withoutOpening && !ofYear.lines.withoutClosing)
        return read(ofYear);
    TurnoverQuery before = ofYear;
    before.lines.to = yearStart.addDays(-1);
    before.lines.withoutOpening = before.lines.withoutClosing = false;
    Turnovers carried = read(before);
    if (yearStart < query.lines.from) {
        ofYear.lines.from = yearStart;
        for (const auto& [code, slices] : read(ofYear)) {
            for (const auto& [slice, turnover] : slices)
                carried[code][slice] += turnover;
        }
    }
    return carried;
}

Turnovers ReadMonthTurnovers(const JournalFilter& filter, bool byBranch)
{
    return std::move(ReadMonthTurnovers(filter, {filter.months}, byBranch).front());
}

std::vector<Turnovers> ReadMonthTurnovers(const JournalFilter& filter, const std::vector<QList<MonthStretch>>& sets,
                                          bool byBranch)
{
    std::vector<Turnovers> own = ReadKeptBalances(filter, sets, byBranch, true);
    for (size_t set = 0; set < sets.size(); ++set) {
        JournalFilter lines = filter;
        lines.months = sets[set];
        TakeOutVouchers(own[set], lines, byBranch);
    }
    return own;
}

std::vector<Turnovers> ReadMonthTotals(const JournalFilter& filter, const std::vector<QList<MonthStretch>>& sets,
                                       bool byBranch)
{
    if (!filter.withoutOpening && !filter.withoutClosing)
        return ReadKeptBalances(filter, sets, byBranch, false);
    std::vector<Turnovers> totals = ReadMonthTurnovers(filter, sets, byBranch);
    for (Turnovers& turnovers : totals)
        turnovers = RolledUp(turnovers);
    return totals;
}

Turnovers RolledUp(const Turnovers& own)
{
    // An account's code sorts after its parent's, so from the last code to the first each account has had all that
    // lies below it by the time it hands its sum on to its parent, which may be a level without turnover of its own.
    Turnovers all = own;
    for (auto account = all.rbegin(); account != all.rend(); ++account) {
        if (const QString parent = ParentAccountCode(account->first); !parent.isEmpty())
            AddTo(all[parent], account->second);
    }
    return all;
}

Turnovers ByGroup(const Turnovers& own)
{
    Turnovers groups;
    for (const auto& [code, slices] : own) {
        for (int length = 1; length <= 2 && length <= code.size(); ++length)
            AddTo(groups[code.left(length)], slices);
    }
    return groups;
}

const SlicedTurnover& SlicesOf(const Turnovers& turnovers, const QString& code)
{
    static const SlicedTurnover none;
    const auto found = turnovers.find(code);
    return found == turnovers.end() ? none : found->second;
}

Turnover TurnoverOf(const Turnovers& turnovers, const QString& code, const Slice& slice)
{
    const SlicedTurnover& slices = SlicesOf(turnovers, code);
    const auto found = slices.find(slice);
    return found == slices.end() ? Turnover{} : found->second;
}

Turnover Sum(const SlicedTurnover& slices)
{
    Turnover sum;
    for (const auto& [slice, turnover] : slices)
        sum += turnover;
    return sum;
}

} // namespace tavelmor
