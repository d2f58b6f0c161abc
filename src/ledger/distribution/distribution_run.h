#pragma once

// The distribution voucher: the balances of the key table's sources, spread over their targets in one voucher.

#include "ledger/distribution/distribution_shares.h"
#include "ledger/posting/voucher.h"
#include "platform/messages.h"

#include <functional>
#include <optional>

namespace tavelmor {

/// What one run distributes, as the voucher window gathers it. Bounds are texts as typed; an empty one is open.
struct DistributionRequest {
    QDate date;
    QString number;
    QString firstOperation;
    QString lastOperation;
    QString firstVoucher;
    QString lastVoucher;
    /// Of the ordinary lines.
    QString description;
    DistributionKind kind = DistributionKind::Percentage;
    /// Balances are taken per project, and the lines carry the key's projects.
    bool byProject = false;
    /// From the start of the fiscal year, not for the voucher's month alone. Only where the lines are read one by one
    /// (references, projects or inflation lines in use).
    bool cumulative = false;
    /// The voucher of the number was there when the run was asked for, and the lines follow its own. Else a voucher
    /// that another station has given the number meanwhile refuses the run.
    bool appends = false;
    /// That voucher as it stood then (`VoucherAsSeen`): one that another station has changed or renumbered since
    /// refuses the run.
    QString appendsTo;
};

/// What a run that found nothing to distribute says in place of its "done": it wrote no voucher.
inline constexpr Message kNothingDistributed{14857};

/// The integration key of the lines that the program writes in a month: "1223052024DAGFIS".
QString DistributionLinesKey(Period period);

/// Writes the distribution voucher, whole or not at all, and says how it ended. Asks first when the number is that
/// of a voucher with lines, and then adds to them; returns nothing when the user declines or nothing is to be
/// distributed. The request must have been checked against rights, date locks and the branch's numbers.
std::optional<VoucherKey> DagitimFisiOlustur(DistributionRequest request);

// The same in three steps, for a window that writes the voucher on a thread of its own.

/// On the window's thread: asks as above, and logs the request; whether to go on. Notes in the request whether its
/// lines follow those of a voucher.
bool DistributionMayStart(DistributionRequest& request);
/// On any thread: writes the voucher in one transaction, and raises what went wrong. `say` hears
/// `kVoucherNumbersAwaited` while the run waits for another station's work on the month's numbers.
std::optional<VoucherKey> WriteDistributionVoucher(const DistributionRequest& request,
                                                   const std::function<void(const QString&)>& say = {});
/// On the window's thread: logs and tells how the run ended, and of one that worked whether it wrote a voucher.
void ReportDistribution(bool worked, bool written = true);

} // namespace tavelmor
