#pragma once

#include "ledger/posting/voucher.h"

#include <QList>

class QPagedPaintDevice;

namespace tavelmor {

/// Vouchers as they are signed and filed. Each begins a page; a long one carries its totals from page to page.
class VoucherPrintout {
public:
    /// Reads them. Raises a warning for one that has no lines.
    explicit VoucherPrintout(const QList<VoucherKey>& vouchers);

    /// What stands after "Yalnız" under a voucher's totals, which counts from 0.
    QString AmountInWords(int voucher) const;
    void Print(QPagedPaintDevice& device) const;
    /// Whole or not at all.
    void SaveAsPdf(const QString& path) const;

private:
    QList<DbRows> vouchers_;
};

} // namespace tavelmor
