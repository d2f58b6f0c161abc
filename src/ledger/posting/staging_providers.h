#pragma once

// The providers that write no vouchers: their rows wait in TAVAGEC.

#include "ledger/posting/provider.h"

namespace tavelmor {

class TOfflineARProvider : public TZintaroARProvider {
public:
    using TZintaroARProvider::TZintaroARProvider;
    QString TableName() const override;

private:
    struct LogEntry {
        int branch = 0;
        QString text;
    };

    void DeleteOldPostings(const KeySearch& search) override;
    void ReverseOldPostings(const KeySearch& search) override;
    void HandleNewRecord(int branch) override;
    void HandleLogRecord(int branch, const QString& text) override;
    void FinishPosting() override;

    bool QueueCancellation(const KeySearch& search);
    void StageLines(int branch);
    StagingState StateOf(const Enteg_rec& line, bool byGuid, bool stagedBefore) const;

    /// What the next posting does first: rows to cancel, and reversing or deletion rows to write.
    std::vector<KeySearch> cancellations_;
    std::vector<Enteg_rec> oldList_;
    /// Takes the place of the next posting.
    std::optional<LogEntry> pendingLog_;
    QString guid_;
};

/// For a company without the current integration: earlier rows are never reversed, and they are cancelled by the next
/// posting or event record, in its transaction, so that one that fails leaves them as they were.
class TLegacyProvider : public TBaseARProvider {
public:
    using TBaseARProvider::TBaseARProvider;
    QString TableName() const override;

private:
    struct Cancellation {
        QString table;
        KeySearch search;
    };

    void HandleOldRecord(const KeySearch& search) override;
    void HandleNewRecord(int branch) override;
    void HandleLogRecord(int branch, const QString& text) override;
    void FinishPosting() override;
    void CancelEarlierRows();

    std::vector<Cancellation> cancellations_;
};

} // namespace tavelmor
