#pragma once

#include "ledger/posting/voucher.h"

#include <QList>

namespace tavelmor {

/// The suite's `VoucherPrinter` for many vouchers: one preview, in which each voucher begins a page. A voucher that
/// has lost its lines since it was chosen is named in a list of failures, and the others are shown.
struct BulkVoucherPrinter {
    static constexpr const char* kServiceName = "Toplu fiş basımı";
    virtual ~BulkVoucherPrinter() = default;
    virtual void Preview(const QList<VoucherKey>& vouchers) = 0;
};

} // namespace tavelmor
