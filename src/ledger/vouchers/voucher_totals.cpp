/*
 * Sums a voucher's lines by debit and credit in one grouped query, and works out from such a pair
 * what would balance it.
 */
#include "ledger/vouchers/voucher_totals.h"

#include "core/db/sql.h"

namespace tavelmor {

const char* AmountColumnOf(Ledger ledger)
{
    return ledger == Ledger::Ifrs ? "DOVIZTUT" : "TUTAR";
}

Decimal SideSums::Difference() const
{
    return debit - credit;
}

Decimal SideSums::Closing(Side side) const
{
    // With debit 100 and credit 80 the difference is 20: a credit line must hold 20, a debit line
    // -20.
    return -Signed(side, Difference());
}

VoucherTotals VoucherTotals::Read(const VoucherKey& key, Ledger ledger, std::optional<int> withoutLine)
{
    VoucherTotals totals;
    const QString sums = R"(SELECT BA, SUM(MIKTAR) AS MIKTAR, SUM(TUTAR) AS TUTAR, SUM(DOVIZTUT) AS DOVIZTUT,
                                   SUM(FIRMADOVTUT) AS FIRMADOVTUT FROM TAVFIS)";
    // A side without lines returns no row and keeps its initial sums.
    for (const DbRow& row : Select(sums + kWhereLines + (withoutLine ? "AND SIRA <> :sira" : "") + " GROUP BY BA",
                                   key.ToParams({{"sira", withoutLine}}))) {
        const auto side = SideOf(row["BA"]) == Side::Debit ? &SideSums::debit : &SideSums::credit;
        totals.quantity.*side = row["MIKTAR"].AsDecimal();
        // For IFRS this reads DOVIZTUT, the same column as the currency sums below.
        totals.amount.*side = row[AmountColumnOf(ledger)].AsDecimal();
        totals.currency.*side = row["DOVIZTUT"].AsDecimal();
        totals.companyCurrency.*side = row["FIRMADOVTUT"].AsDecimal();
    }
    return totals;
}

} // namespace tavelmor
