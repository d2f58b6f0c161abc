#pragma once

#include "ledger/posting/voucher.h"

#include <QStringList>

#include <optional>

namespace tavelmor {

class BranchELedgerLocks;

enum TFisYuvResult {
    yrYuvarlandi,   ///< The difference was booked, or in a dry run would be.
    yrYuvarlamaYok, ///< Debits equal credits.
    yrHataAldi,     ///< For callers that note a failed attempt and go on.
    yrFarkVar,      ///< There is a difference, and it stays.
};

/// Debits less credits of a stored voucher, over all branches.
Decimal VoucherDifference(const VoucherKey& key);
/// `yrYuvarlamaYok` or `yrFarkVar`; there is no tolerance.
TFisYuvResult FisBakiyeKontrol(const VoucherKey& key);

/// How a business unit books rounding differences.
struct RoundingSettings {
    /// Adds the difference to a line of the lighter side, in place of writing a line for it.
    bool raiseALine = false;
    Decimal ceiling;
    QString debitAccount;
    QString debitAccountName;
    QString creditAccount;
    QString creditAccountName;
    /// Accounts or LIKE patterns that choose the line to raise, in order.
    QStringList masks;

    /// Those of the branch's business unit.
    static RoundingSettings Read(int branch);
};

struct RoundingOptions {
    /// Of a new line; by default the session's.
    std::optional<int> branch;
    /// First removes earlier rounding lines, and rounds every amount.
    bool renew = false;
    /// A new line takes the first line's integration key.
    bool carryKey = false;
    /// False writes nothing, and reckons as if there were no rounding lines yet.
    bool apply = true;
    /// For a run over many vouchers; by default they are read.
    std::optional<RoundingSettings> settings;
    /// False leaves a voucher alone whose official journal book is printed, as it stands once it is held: a run that
    /// listed the unprinted vouchers may come to one that another station's book has printed since.
    bool printedToo = true;
    /// Binds the voucher by the e-ledger of its branch and, where branches keep their own books, each line, and a new
    /// one, by that of its branch, as these locks read it once the month's numbers are held: a run of the head office
    /// rounds every line of a voucher, a branch's too. Without them, the caller has asked.
    BranchELedgerLocks* eLedger = nullptr;
};

/// The outcome of one attempt.
struct FisYuvRec {
    VoucherKey key;
    /// The line that was added or raised.
    int SIRA = 0;
    /// Debits less credits, before.
    Decimal FARK;
    /// Of an added line.
    QString HESKOD;
    QString HesIsmi;
    TFisYuvResult Durum = yrYuvarlamaYok;
    /// Goes with `yrHataAldi`.
    QString Hata;
};

/// Books a difference that is not above the ceiling, all of it or nothing. Raises a warning when the voucher has no
/// room or no line for it, or when no rounding account is set.
FisYuvRec FisYuvarlamaFarkiIsle(const VoucherKey& key, const RoundingOptions& options = {});

/// Whether the mask is a pattern: anything but digits and "-" makes it one.
bool MaskeDesenMi(const QString& mask);

} // namespace tavelmor
