#pragma once

#include "ledger/posting/provider.h"
#include "ledger/posting/rounding.h"

namespace tavelmor {

/// Posts straight into a journal voucher.
class TOnlineARProvider : public TZintaroARProvider {
public:
    TOnlineARProvider(PackAccountData accounts, ProviderOptions options);
    QString TableName() const override;

    /// What became of the vouchers that were left with a difference.
    std::vector<FisYuvRec> FisyuvL;

private:
    class Posting;

    /// How to find the lines of a document that was posted before.
    struct Earlier {
        KeySearch search;
        /// Takes the place of the key unless it is empty.
        QString guid;
    };

    void DeleteOldPostings(const KeySearch& search) override;
    void ReverseOldPostings(const KeySearch& search) override;
    void HandleNewRecord(int branch) override;
    void HandleLogRecord(int branch, const QString& text) override;
    void FinishPosting() override;
    void RememberEarlier(const KeySearch& search);

    std::vector<Earlier> earlier_;
    QString guid_;
    std::optional<VoucherKey> posted_;
};

} // namespace tavelmor
