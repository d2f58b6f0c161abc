#pragma once

#include "ledger/posting/posting_line.h"

namespace tavelmor {

/// How the parameters gather the postings of several documents into one voucher, and number it.
struct GatheringRules {
    bool gunBazinda = false;      ///< One voucher for a day and a posting code.
    bool kulbazinda = false;      ///< And for each user.
    bool islemtipbazinda = false; ///< And for each transaction type.
    bool gunFisNo = false;        ///< Numbers hold their day.
    bool subeBazinda = false;     ///< Numbers start with their branch.
    /// Above 0, the invoices of so many days share a voucher, up to `EDefterFatAdet` of them.
    int EDefterFatGun = 0;
    int EDefterFatAdet = 0;

    static GatheringRules Read();
};

/// Finds or opens the voucher that a posting goes into. The caller holds the lock on the period's numbers.
class PostingVouchers {
public:
    PostingVouchers(const GatheringRules& rules, const PackAccountData& accounts, int branch, QString transactionType);

    /// The day's last voucher with lines of this posting code, unless the official journal book has printed it or it is
    /// locked against the user's changes.
    std::optional<VoucherKey> DayVoucher(const QString& postingCode, QDate date, const QString& description) const;
    /// Nothing for a line that is no invoice's, and when the voucher of its days is full, printed in the official
    /// journal book or locked against the user's changes.
    std::optional<VoucherKey> InvoiceVoucher(const Enteg_rec& line) const;
    VoucherKey Open(const QString& postingCode, QDate date) const;

    static bool HasTypeFor(const VoucherKey& key, const QString& postingCode);
    /// Where vouchers are audited, one that has passed takes no more lines.
    static bool IsAudited(const VoucherKey& key);
    static int LastLineNumber(const VoucherKey& key);
    static bool DeleteIfEmpty(const VoucherKey& key);

private:
    /// The last voucher of the date's month that has such lines of the branch, the user and the transaction type.
    std::optional<VoucherKey> LastVoucher(QDate date, QString condition, const Params& params, bool ownBranch) const;

    GatheringRules rules_;
    PackAccountData accounts_;
    int branch_;
    QString transactionType_;
};

} // namespace tavelmor
