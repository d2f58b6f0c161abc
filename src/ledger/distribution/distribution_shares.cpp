#include "ledger/distribution/distribution_shares.h"

#include "platform/errors.h"
#include "platform/messages.h"

#include <map>
#include <tuple>

namespace tavelmor {

namespace {

constexpr Message OranlarYuzuAsiyor{15102};

using PairKey = std::tuple<QString, QString, QString, QString, QString, QString>;

struct GroupTotals {
    Decimal percentage;
    Decimal quantity;
    int rows = 0;
    /// Those that take a share by quantity.
    int quantityRows = 0;
};

GroupTotals TotalsOf(const DistributionKey& source, const std::vector<DistributionKey>& group, const ShareRules& rules)
{
    GroupTotals totals;
    for (const DistributionKey& row : group) {
        if (SameSource(row, source, rules)) {
            totals.percentage += row.percentage;
            ++totals.rows;
            // A row without a positive quantity takes no share, so it weighs nothing either: a centre whose quantity
            // is read from a balance that has turned to credit would otherwise hand the others more than their part.
            if (row.quantity > 0) {
                totals.quantity += row.quantity;
                ++totals.quantityRows;
            }
        }
    }
    return totals;
}

/// "33,33", as the key table shows it.
QString NumberText(Decimal value)
{
    return value.ToString().replace('.', ',');
}

/// A percentage run shares out what the rows of each source read hold: more than 100 % would hand its targets more
/// than the source's balance, as keys that take each project of 770 to 100 % do in a run that does not take the
/// balance per project, where each of them shares out the account's whole balance.
void RefuseMoreThanTheBalance(const std::vector<DistributionKey>& rows, size_t first, const ShareRules& rules)
{
    Decimal percentage;
    for (size_t index = first; index < rows.size() && SameSource(rows[index], rows[first], rules); ++index)
        percentage += std::max<Decimal>(rows[index].percentage, 0);
    if (percentage <= 100)
        return;
    const DistributionKey& source = rows[first];
    QStringList name{source.source};
    if (rules.references && !source.sourceReference.isEmpty())
        name << source.sourceReference;
    if (rules.byProject && !source.sourceProject.isEmpty())
        name << source.sourceProject;
    RaiseWarning(OranlarYuzuAsiyor.Format(name.join(" / "), NumberText(percentage)));
}

/// What one source hands its rows.
class SourceGroup {
public:
    SourceGroup(const DistributionAmounts& balance, const GroupTotals& totals, const ShareRules& rules)
        : balance_(balance), totals_(totals), rules_(rules)
    {
    }

    /// The row's share, or nothing when it takes none.
    std::optional<DistributionAmounts> ShareOf(const DistributionKey& row, bool lastOfGroup)
    {
        if (balance_.IsZero())
            return std::nullopt;
        if (rules_.kind == DistributionKind::Percentage)
            return row.percentage > 0 ? std::optional(ByPercentage(row, lastOfGroup)) : std::nullopt;
        return row.quantity > 0 ? std::optional(ByQuantity(row)) : std::nullopt;
    }

private:
    DistributionAmounts ByPercentage(const DistributionKey& row, bool lastOfGroup)
    {
        // A group of 33,33 three times is complete too: its last row takes the remainder.
        const bool takesRest = lastOfGroup && totals_.percentage.Round(0) == 100;
        // What the valuation mode does not keep apart is zero in the balance already.
        return Shares(row.percentage, takesRest);
    }

    DistributionAmounts ByQuantity(const DistributionKey& row)
    {
        Decimal percentage = Decimal::MulDiv(row.quantity, 100, totals_.quantity, rules_.quantityDecimals);
        // A row without quantity takes no share, so the last that has one takes what the others left: halves of
        // 100,05 beside an idle row are 50,03 and 50,02, not 50,03 twice.
        const bool last = ++quantityRows_ == totals_.quantityRows;
        if (last)
            percentage = 100 - quantityPercentage_;
        else
            quantityPercentage_ += percentage;
        return Shares(percentage, last);
    }

    /// Each share is rounded as it is posted, so the last takes what the others left: halves of 100,05 are 50,03 and
    /// 50,02, where two lines of 50,03 would have taken a kuruş more than the source held. So in the company's
    /// currency: halves of 10,01 are 5,01 and 5,00.
    DistributionAmounts Shares(Decimal percentage, bool takesRest)
    {
        DistributionAmounts share;
        const auto part = [&](const Decimal& balance, Decimal& distributed, int decimals) {
            if (takesRest)
                return (balance - distributed).Round(decimals);
            const Decimal amount = Decimal::MulDiv(balance, percentage, 100, decimals);
            distributed += amount;
            return amount;
        };
        for (size_t kind = 0; kind < share.local.size(); ++kind) {
            share.local[kind] = part(balance_.local[kind], distributed_.local[kind], rules_.amountDecimals);
            share.company[kind] = part(balance_.company[kind], distributed_.company[kind], rules_.companyDecimals);
        }
        return share;
    }

    const DistributionAmounts balance_;
    const GroupTotals totals_;
    const ShareRules& rules_;
    DistributionAmounts distributed_;
    int quantityRows_ = 0;
    Decimal quantityPercentage_;
};

} // namespace

DistributionKey DistributionKey::Of(const DbRow& row)
{
    return {.operation = row["ISLEMSIRANO"].AsInteger(),
            .source = row["KAYNAKKODU"].AsString(),
            .sourceReference = row["KAYNAKREFKOD"].AsString(),
            .sourceProject = row["KAYNAKPROJE"].AsString(),
            .target = row["DAGITIMKODU"].AsString(),
            .targetReference = row["DAGITIMREFKOD"].AsString(),
            .targetProject = row["DAGITIMPROJE"].AsString(),
            .credit = row["ALACAKKODU"].AsString(),
            .creditReference = row["ALACAKREFKOD"].AsString(),
            .creditProject = row["ALACAKPROJE"].AsString(),
            .percentage = row["ORAN"].AsDecimal(),
            .quantity = row["MIKTAR"].AsDecimal(),
            .description = row["ACIKLAMA"].AsString()};
}

bool DistributionAmounts::IsZero() const
{
    return std::ranges::all_of(local, &Decimal::IsZero) && std::ranges::all_of(company, &Decimal::IsZero);
}

DistributionAmounts& DistributionAmounts::operator+=(const DistributionAmounts& other)
{
    for (size_t kind = 0; kind < local.size(); ++kind) {
        local[kind] += other.local[kind];
        company[kind] += other.company[kind];
    }
    return *this;
}

bool SameSource(const DistributionKey& a, const DistributionKey& b, const ShareRules& rules)
{
    return a.source == b.source && (!rules.references || a.sourceReference == b.sourceReference) &&
           (!rules.byProject || a.sourceProject == b.sourceProject);
}

std::vector<DistributionPair> ShareOut(const std::vector<DistributionKey>& rows,
                                       const std::vector<DistributionKey>& group,
                                       const std::function<DistributionAmounts(const DistributionKey&)>& balanceOf,
                                       const ShareRules& rules)
{
    std::map<PairKey, DistributionPair> pairs;
    std::optional<SourceGroup> source;
    for (size_t index = 0; index < rows.size(); ++index) {
        const DistributionKey& row = rows[index];
        if (index == 0 || !SameSource(row, rows[index - 1], rules)) {
            const DistributionAmounts balance = balanceOf(row);
            if (rules.kind == DistributionKind::Percentage && !balance.IsZero())
                RefuseMoreThanTheBalance(rows, index, rules);
            source.emplace(balance, TotalsOf(row, group, rules), rules);
        }
        const bool last = index + 1 == rows.size() || !SameSource(row, rows[index + 1], rules);
        const std::optional<DistributionAmounts> share = source->ShareOf(row, last);
        if (!share)
            continue;

        const auto kept = [](bool used, const QString& code) { return used ? code : QString(); };
        DistributionPair pair{.target = row.target,
                              .targetReference = kept(rules.references, row.targetReference),
                              .targetProject = kept(rules.projects, row.targetProject),
                              .credit = row.credit,
                              .creditReference = kept(rules.references, row.creditReference),
                              .creditProject = kept(rules.projects, row.creditProject)};
        const PairKey key{pair.target, pair.targetReference, pair.targetProject,
                          pair.credit, pair.creditReference, pair.creditProject};
        DistributionPair& summed = pairs.try_emplace(key, std::move(pair)).first->second;
        summed.amounts += *share;
        summed.description = rules.keyDescriptions                        ? row.description
                             : rules.kind == DistributionKind::Percentage ? "ORAN : " + NumberText(row.percentage)
                                                                          : "MIKTAR : " + NumberText(row.quantity);
    }
    std::vector<DistributionPair> ordered;
    for (auto& [key, pair] : pairs)
        ordered.push_back(std::move(pair));
    return ordered;
}

} // namespace tavelmor
