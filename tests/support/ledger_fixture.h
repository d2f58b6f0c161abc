#pragma once

#include "ledger/posting/voucher.h"
#include "support/company_fixture.h"
#include "support/printers.h"

#include <functional>

namespace tavelmor {

/// A company with the chart of fixtures/small_chart.scn.
class LedgerTest : public CompanyTest {
protected:
    void SetUp() override;

    /// Switches the e-ledger's lock on, and records that month's e-ledger.
    void CloseELedger(Period period);
    /// The vouchers' last digits, each voucher's amounts in line order, and the balances of 100-01-001 and 600-01-001,
    /// in one line: enough to see what a run between two stations did to a few vouchers of those accounts.
    QString CashAndSalesBooks();
};

} // namespace tavelmor
