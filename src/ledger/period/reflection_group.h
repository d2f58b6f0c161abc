#pragma once

#include "ledger/posting/voucher.h"
#include "platform/messages.h"

namespace tavelmor {

/// The accounts that one reflection voucher closes: costs (700), their reflection accounts (701), or the income
/// statement (600).
struct ReflectionGroup {
    int number = 0;
    /// The condition on HESAP_KODU of the accounts that get a definition.
    const char* accounts = nullptr;
    VoucherType voucherType = VoucherType::Closing;
    Message definitionsCaption;
    Message voucherCaption;

    /// Raises for another number than the three.
    static const ReflectionGroup& Of(int number);
    /// The view of its definitions.
    QString Table() const;
    /// Whether the code may bound a run: it is of the group's class, and has a definition.
    bool MayBound(const QString& code) const;
};

} // namespace tavelmor
