#pragma once

// How the balance of a source is shared out over the rows of the distribution key table (DAGITIM).

#include "core/db/rows.h"
#include "platform/decimal.h"

#include <array>
#include <functional>
#include <vector>

namespace tavelmor {

/// Whether the rows share a balance by their percentage (ORAN) or in proportion to their quantities (MIKTAR).
enum class DistributionKind { Percentage = 0, Quantity = 1 };

/// One row of DAGITIM.
struct DistributionKey {
    int operation = 0; ///< ISLEMSIRANO
    QString source;    ///< A prefix: every account that begins with it.
    QString sourceReference;
    QString sourceProject;
    QString target;
    QString targetReference;
    QString targetProject;
    QString credit; ///< Receives the opposite of what the target receives.
    QString creditReference;
    QString creditProject;
    Decimal percentage;
    Decimal quantity;
    QString description;

    static DistributionKey Of(const DbRow& row);
};

/// Debit less credit, by `ReflectionKind`: the ordinary lines, the term adjustments and the adjustments.
struct DistributionAmounts {
    std::array<Decimal, 3> local{};
    std::array<Decimal, 3> company{};

    bool IsZero() const;
    DistributionAmounts& operator+=(const DistributionAmounts& other);
    bool operator==(const DistributionAmounts&) const = default;
};

struct ShareRules {
    DistributionKind kind = DistributionKind::Percentage;
    /// The key's reference codes tell sources and pairs apart.
    bool references = false;
    /// The key's project codes tell pairs apart.
    bool projects = false;
    /// Balances are taken per project, so the project tells sources apart too.
    bool byProject = false;
    int amountDecimals = 2;
    int companyDecimals = 2;
    int quantityDecimals = 2;
    /// A pair's second description is the row's own, not its percentage or quantity.
    bool keyDescriptions = false;
};

/// A target and its credit account, with everything that rows of any source gave them.
struct DistributionPair {
    QString target;
    QString targetReference;
    QString targetProject;
    QString credit;
    QString creditReference;
    QString creditProject;
    DistributionAmounts amounts;
    /// That of the last row that reached the pair.
    QString description;
};

/// Whether two rows take their balance from the same source.
bool SameSource(const DistributionKey& a, const DistributionKey& b, const ShareRules& rules);

/// Shares out the balance of each source over its rows, which come in the order of their sources. A group's
/// percentage is that of all its rows in `group`, also the ones that the run leaves out; its quantity that of those
/// whose quantity is positive, which alone take a share by quantity. Each share is
/// rounded as it is posted; where the percentages add up to 100, and in a run by quantity, the last row takes what the
/// others left, in the local and in the company's currency. The pairs come in the
/// order of their accounts, references and projects, the target's before the credit account's.
std::vector<DistributionPair> ShareOut(const std::vector<DistributionKey>& rows,
                                       const std::vector<DistributionKey>& group,
                                       const std::function<DistributionAmounts(const DistributionKey&)>& balanceOf,
                                       const ShareRules& rules);

} // namespace tavelmor
