/*
 * Turns a report's choices into one SQL condition and the values bound to it. Where adds a
 * condition for each choice that is set and returns the text together with its values, which have
 * to travel together. BroughtForward copies the filter and moves its dates, so that the same Where
 * then finds the earlier lines. Where and BranchCondition share BranchesOn, which keeps the branch
 * rule in one place.
 */
#include "ledger/reports/journal_filter.h"

#include "core/session/session.h"
#include "ledger/posting/voucher.h"
#include "platform/errors.h"

namespace tavelmor {

namespace msg {
constexpr Message DevirIcinBaslangicTarihi{14744};
} // namespace msg
namespace {

constexpr int kNoBranch = -1;

QString BranchesOn(const QString& column, const JournalFilter& filter)
{
    if (filter.branches.isEmpty() && filter.allBranches)
        return {};
    // The list begins with -1, so that lines of no branch come along: branches 2 and 5 give -1, 2,
    // 5.
    QList<Variant> codes{kNoBranch};
    for (int branch : filter.branches.isEmpty() ? QList<int>{Session().GetSubeKodu()} : filter.branches)
        codes << branch;
    return Conditions().In(column, codes).Sql();
}

} // namespace

BoundCondition JournalFilter::Where(const QString& alias) const
{
    Conditions where;
    Params params;
    // The number of values bound so far makes the name, jf_0, then jf_1, so no two values share
    // one.
    const auto bind = [&params](const Variant& value) {
        params.append({QString("jf_%1").arg(params.size()), value});
        return ':' + params.last().Name;
    };
    const auto range = [&](const QString& column, const CodeRange& codes) {
        if (!codes.first.isEmpty())
            where.Add(QString("%1.%2 >= %3").arg(alias, column, bind(codes.first)));
        if (!codes.last.isEmpty())
            where.Add(QString("%1.%2 <= %3").arg(alias, column, bind(codes.last)));
    };
    // The voucher's type is looked up in TBLTAVMAS, by year, month and number together.
    const auto leaveOut = [&](VoucherType type) {
        where.Add(QString(R"(NOT EXISTS (SELECT 1 FROM TBLTAVMAS JF_M
                                         WHERE JF_M.YIL_KODU = %1.YIL_KODU AND JF_M.AY_KODU = %1.AY_KODU
                                           AND JF_M.MAS_FISNO = %1.FISNO AND JF_M.FISTIP = %2))")
                      .arg(alias, bind(type)));
    };

    if (!months.isEmpty())
        where.Add(MonthsCondition(months, alias));
    if (from.isValid())
        where.Add(alias + ".TARIH >= " + bind(from));
    if (to.isValid())
        where.Add(alias + ".TARIH <= " + bind(to));
    where.Add(BranchesOn(alias + ".SUBE_KODU", *this));
    if (withoutOpening)
        leaveOut(VoucherType::Opening);
    if (withoutClosing)
        leaveOut(VoucherType::Closing);
    range("HES_KOD", accounts);
    range("REF_KOD", references);
    range("PROJE_KODU", projects);
    return {where.Sql(), params};
}

JournalFilter JournalFilter::BroughtForward() const
{
    if (!from.isValid())
        RaiseWarning(msg::DevirIcinBaslangicTarihi);
    JournalFilter earlier = *this;
    // Chosen months would shut out the earlier lines, so the end date alone limits the time: a
    // start on 1 March gives an end on the last day of February.
    earlier.months.clear();
    earlier.from = {};
    earlier.to = from.addDays(-1);
    return earlier;
}

QString JournalFilter::BranchCondition() const
{
    return BranchesOn("SUBE_KODU", *this);
}

} // namespace tavelmor
