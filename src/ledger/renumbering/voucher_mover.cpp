#include "ledger/renumbering/voucher_mover.h"

#include "core/db/bulk_writer.h"
#include "core/db/sql.h"
#include "ledger/posting/voucher_numbers.h"

#include <QSet>

#include <algorithm>

namespace tavelmor {

void MoveVouchers(const QList<VoucherMove>& moves, OldNumberNote note)
{
    if (moves.isEmpty())
        return;
    Transaction transaction;
    QList<Period> periods;
    for (const VoucherMove& move : moves)
        periods << move.from.period << move.to.period;
    std::ranges::sort(periods);
    periods.erase(std::unique(periods.begin(), periods.end()), periods.end());
    for (const Period period : periods)
        LockVoucherNumbers(period);

    Execute("CALL prepare_voucher_moves()");
    BulkWriter map("TMPNUMARALANDIRMA", {"ESKIYIL", "ESKIAY", "ESKIFISNO", "YENIYIL", "YENIAY", "YENIFISNO"});
    for (const VoucherMove& move : moves) {
        map.Add({move.from.period.year, move.from.period.month, move.from.number.trimmed(), move.to.period.year,
                 move.to.period.month, move.to.number.trimmed()});
    }
    map.Finish();
    Execute("CALL move_vouchers(:note)", {{"note", static_cast<int>(note)}});
    transaction.Commit();
}

} // namespace tavelmor
