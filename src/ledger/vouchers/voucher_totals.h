#pragma once

#include "ledger/posting/voucher.h"

namespace tavelmor {

/// The two sets of books that share the voucher tables. An IFRS header has the mark "U" in its `spare::tavmas::Defter`.
enum class Ledger { Statutory, Ifrs };

/// The column that holds a line's amount in that ledger.
const char* AmountColumnOf(Ledger ledger);

struct SideSums {
    Decimal debit;
    Decimal credit;

    Decimal Difference() const;
    /// What a further line on that side must hold for the two to be equal.
    Decimal Closing(Side side) const;
};

/// The sums of a stored voucher.
struct VoucherTotals {
    SideSums quantity;
    SideSums amount; ///< The ledger's.
    SideSums currency;
    SideSums companyCurrency;

    /// In one statement, whatever the size of the books.
    static VoucherTotals Read(const VoucherKey& key, Ledger ledger, std::optional<int> withoutLine = {});
};

} // namespace tavelmor
