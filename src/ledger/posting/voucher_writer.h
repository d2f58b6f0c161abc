#pragma once

#include "ledger/posting/voucher.h"
#include "platform/errors.h"

#include <optional>
#include <vector>

namespace tavelmor {

/// A voucher that a run builds in memory, and `WriteVoucher` stores.
struct Voucher {
    /// Also the date of the lines that have none.
    QDate date;
    VoucherType type = VoucherType::Journal;
    QString MASACIK1;
    QString MASACIK2;
    QString MASACIK3;
    /// Empty draws the next one.
    QString number;
    /// By default the date's, and the session's.
    std::optional<Period> period;
    std::optional<int> branch;
    /// Further columns of TAVMAS by their names: `{{spare::tavmas::Defter, "U"}}`.
    Params columns;
    /// The writer fills in their key and numbers them in this order.
    std::vector<TavFis_rec> lines;

    /// Adds a line, and hands it back for its other fields. The reference holds until the next one is added.
    TavFis_rec& Add(const QString& account, Side side, Decimal amount, const QString& description = {});
    /// The same for a signed amount: a positive one is a debit.
    TavFis_rec& Add(const QString& account, Decimal amount, const QString& description = {});
    /// Debits less credits so far.
    Decimal Difference() const;
};

/// What becomes of a voucher whose debits and credits differ.
enum class Imbalance {
    Refuse,
    /// Booked as a rounding difference, or refused where that is above the ceiling.
    Round,
    /// Written as it is: for imports and copies of what a person entered.
    Accept,
};

struct WriteOptions {
    Imbalance imbalance = Imbalance::Refuse;
    /// Where the number is that of a voucher that the session sees, the lines follow its own. Else that is refused.
    bool append = false;
    /// Applies `CurrencyRules::ForImport` to each line.
    bool currencyRules = false;
    /// Refuses a date in a period that is closed for the e-ledger.
    bool checkELedger = true;
    bool documentRows = true;
    /// The lines' SUBELI.
    bool SUBELI = true;
};

/// A voucher was refused; the text names the account, the difference or the number.
struct EVoucherRefused : EKovrelWarning {
    using EKovrelWarning::EKovrelWarning;
};

/// A voucher was refused as its number is another voucher's.
struct EVoucherNumberHeld : EVoucherRefused {
    using EVoucherRefused::EVoucherRefused;
};

/// Writes the voucher whole or not at all, within the caller's transaction if there is one, in a number of statements
/// that does not grow with its lines. Amounts are rounded to the user's decimals, and lines without one are left out;
/// when none remains, nothing is written and there is no key. Rights and date locks are the caller's to check.
std::optional<VoucherKey> WriteVoucher(Voucher voucher, const WriteOptions& options = {});

} // namespace tavelmor
