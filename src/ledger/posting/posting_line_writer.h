#pragma once

#include "ledger/posting/currency_rules.h"
#include "ledger/posting/e_ledger_lock.h"

#include <QDateTime>

#include <optional>
#include <vector>

namespace tavelmor {

/// Appends the lines of one posting to a voucher, each with its document row. The lines wait in memory and go in
/// together, one statement for the lines and one for their documents however many they are: whoever reads the
/// voucher's lines before the posting ends calls `Flush` first.
class PostingLineWriter {
public:
    PostingLineWriter(int branch, int companyCurrency);

    /// Lines go behind those that the voucher has; the lines of the voucher before are stored first.
    void MoveTo(const VoucherKey& voucher);
    /// The lines replace ones that were entered then, so this user counts as having changed them.
    void KeepAuthor(const QString& user, const QDateTime& entered);

    /// Under the company-currency rules, which may add a line behind it.
    void Write(TavFis_rec line);
    /// As it is: for a reversal, whose difference lines are among those it reverses.
    void WriteUnchanged(TavFis_rec line);
    bool WroteAny() const;
    /// How many lines `Flush` has stored.
    qsizetype Stored() const;
    /// Refuses, naming it, an account of a waiting line that is no detail account of the chart.
    void RequireDetailAccounts() const;
    /// Stores the lines that wait, and their document rows.
    void Flush();

private:
    /// A line as it waits, with who is to be named as having entered and changed it.
    struct Pending {
        TavFis_rec line;
        Variant enteredBy, enteredAt, changedBy, changedAt;
    };
    void Store(const TavFis_rec& line);

    int branch_;
    int decimals_ = VoucherDecimals::Read().amount;
    CurrencyRules rules_;
    /// Each branch's read as its first line is written, once the caller holds the month's numbers.
    BranchELedgerLocks locks_;
    VoucherKey voucher_;
    int lastLine_ = 0;
    bool wroteAny_ = false;
    qsizetype stored_ = 0;
    QString author_;
    QDateTime entered_;
    std::vector<Pending> pending_;
};

} // namespace tavelmor
