#pragma once

#include "ledger/posting/currency_rules.h"
#include "ledger/posting/e_ledger_lock.h"

#include <QDateTime>

namespace tavelmor {

/// Appends the lines of one posting to a voucher, each with its document row.
class PostingLineWriter {
public:
    PostingLineWriter(int branch, int companyCurrency, bool withLog);

    /// Lines go behind those that the voucher has.
    void MoveTo(const VoucherKey& voucher);
    /// The lines replace ones that were entered then, so this user counts as having changed them.
    void KeepAuthor(const QString& user, const QDateTime& entered);

    /// Under the company-currency rules, which may add a line behind it.
    void Write(TavFis_rec line);
    /// As it is: for a reversal, whose difference lines are among those it reverses.
    void WriteUnchanged(TavFis_rec line);
    bool WroteAny() const;

private:
    void Store(const TavFis_rec& line);

    int branch_;
    bool withLog_;
    int decimals_ = VoucherDecimals::Read().amount;
    CurrencyRules rules_;
    ELedgerLock lock_;
    VoucherKey voucher_;
    int lastLine_ = 0;
    bool wroteAny_ = false;
    QString author_;
    QDateTime entered_;
};

} // namespace tavelmor
