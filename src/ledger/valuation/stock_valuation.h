#pragma once

// Program 12/34: the stock accounts that STOKHESDEG lists, restated for inflation at a month end. Method D splits a
// balance into five costs by their shares and indexes each over its own holding period; method B indexes it by the
// month-end index over the average of that and the index of the period's start. The difference from the balance goes
// to the account's inflation-difference account (or, for the company-currency amounts, to the account itself),
// against the adjustment counter accounts.

#include "ledger/valuation/adjustment_vouchers.h"

#include <functional>
#include <vector>

namespace tavelmor {

struct StockValuation {
    int year = 0;
    /// The run's month: the fiscal year's lines up to it are valued, and the vouchers filed in it.
    int month = 0;
    QDate date;
    /// Of depreciation's share; 0 stands for 1.
    Decimal depreciationRate;
    /// Method B runs only for the last month of the period; it starts at this month (by default three months back).
    bool periodEnd = false;
    int periodStartYear = 0;
    int periodStartMonth = 0;
    /// Also spread each local difference over the items bought through the stock account, as stock movements.
    bool toStockMovements = false;
};

/// The columns to restate, one voucher each, for DOVIZLI_TAVELMOR and the consolidated method: I/I and B/I the
/// company-currency amounts, E/E, B/E and N the local ones, B/B both; any other pair nothing.
std::vector<AmountColumn> StokDegerlemeKolonlari(QChar letter, QChar consolidated);

/// Every run of the parameters in one transaction, all or nothing. `progress` is told each account, and the wait
/// for another station's run.
std::vector<VoucherKey> StokHesaplariDegerle(const StockValuation& run,
                                             const std::function<void(const QString&)>& progress = {});

} // namespace tavelmor
