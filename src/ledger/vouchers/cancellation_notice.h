#pragma once

#include "core/lib/operation_notices.h"
#include "ledger/posting/voucher.h"

namespace tavelmor {

/// Tells the registered users that a voucher was cancelled. It is made while the voucher is still there to be read,
/// and sent once it is gone.
class CancellationNotice {
public:
    CancellationNotice(const VoucherKey& key, bool withLines);

    /// By mail, by SMS and as a notification, as far as the company has each.
    void Send() const;

private:
    QString Page(bool withLines) const;
    QString Summary() const;
    void FisIptalSMSGonder(OperationNotices& notices) const;
    void FisIptalBildirimGonder(OperationNotices& notices) const;

    VoucherKey key_;
    QString month_;
    NoticeRecipients recipients_;
    QString page_;
};

} // namespace tavelmor
