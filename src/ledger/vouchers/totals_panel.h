#pragma once

#include "ledger/vouchers/voucher_totals.h"
#include "ui/controls/controls.h"

namespace tavelmor {

/// Debits, credits and their difference, below a voucher's lines.
class TotalsPanel : public TFrame {
public:
    explicit TotalsPanel(Ledger ledger);

    void ShowTotals(const VoucherTotals& totals);

private:
    struct Figures {
        SideSums VoucherTotals::*sums;
        TNDSType kind;
        TKovEdit& debit;
        TKovEdit& credit;
        TKovEdit& balance;
        TLabel& side;
    };

    std::vector<Figures> figures_;
};

} // namespace tavelmor
