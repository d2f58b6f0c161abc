#pragma once

#include <functional>

// Program 12/246: the value of the stock movements of one kind within dates, summed by stock account (the purchase
// account of what comes in, the sales account of what goes out) and booked against the adjustment counter accounts.

#include "ledger/valuation/adjustment_vouchers.h"

namespace tavelmor {

struct StockTransfer {
    QDate from;
    QDate to;
    /// Movements of kind E (their value alone) rather than A (value times quantity).
    bool expenses = false;
    /// For LIKE on the movement's text, as typed; empty takes every text.
    QString pattern;
    /// Books only what the value differs from the account's balance of the fiscal year up to the voucher's month.
    bool againstBalance = false;
    QDate date;
    VoucherType type = VoucherType::Journal;
};

/// What a transfer wrote, and what it had to leave out.
struct StockTransferDone {
    std::vector<VoucherKey> vouchers;
    /// The accounting detail codes whose movements were left out, as their purchase or sales account is empty: the
    /// code, the branch where it is not the session's, and the account, as the user is told them.
    QStringList unbooked;
};

/// The columns of DOVIZLI_TAVELMOR's letter, one voucher each: I the company-currency amounts, E the local ones, B
/// both. In one transaction, all or nothing. A run again over the same kind, dates and text replaces the earlier
/// run's vouchers; where the books are kept by branch, those of its own branch only. Where another station's transfer
/// goes meanwhile, `say` hears so while this one waits for it.
StockTransferDone AktarimCalistir(const StockTransfer& run, const std::function<void(const QString&)>& say = {});

} // namespace tavelmor
