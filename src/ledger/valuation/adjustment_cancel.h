#pragma once

// Program 12/245: the inflation adjustment vouchers of a month (headers marked "X" as their book) and the month's stock
// valuation movements that have no document (explanation "ENF_DEGERLEME", no FISNO) go, so that the adjustment
// runs can be made again. The monetary transfer's vouchers carry no mark and stay. The import closing's movements
// ("DEGERLEME", naming their file) of the month go where its vouchers of the month do.

#include "ledger/posting/voucher.h"

#include <QString>

#include <functional>

namespace tavelmor {

struct AdjustmentCancelResult {
    int vouchers = 0;
    int movements = 0;
};

/// In one transaction: both deletions or neither. Refuses a month that the e-ledger has closed. Where another station
/// works on the month's voucher numbers, as an adjustment run or a voucher's save does, `say` hears so while the cancel
/// waits for that work, and the cancel then takes what that station wrote.
AdjustmentCancelResult DuzeltmeFisleriniIptalEt(
    Period period, const std::function<void(const QString&)>& say = [](const QString&) {});

} // namespace tavelmor
