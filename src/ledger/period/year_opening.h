#pragma once

#include "ledger/posting/voucher.h"

#include <functional>

namespace tavelmor {

struct YearOpening {
    /// The session's branch's closing voucher.
    VoucherKey closing;
    QDate date;
    /// Of the opening voucher.
    QString number;
};

/// Writes the closing voucher's lines with their sides reversed, and those of every other closing voucher that the
/// branch's fiscal year holds up to its month, moves the company to the year of the date, and records
/// the closed year: all of it or nothing. Refuses a closing voucher without lines, and a year that the branch has
/// opened already. Rights and date locks are the caller's to check. `progress` hears of each step, and that the run
/// waits where another station holds the opening month's voucher numbers.
void OpenFiscalYear(const YearOpening& opening, const std::function<void(const QString&)>& progress);

/// The first day of the fiscal year after the one that holds `date`, for a year that starts in `startMonth` as the
/// settings hold it, a month of the session's calendar: 1 July after a year closed on 30 June.
QDate NextFiscalYearStart(int startMonth, QDate date);

} // namespace tavelmor
