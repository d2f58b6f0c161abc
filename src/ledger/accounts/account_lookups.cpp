/*
 * Describes the pick lists of accounts and currencies as lookup requests over MUPLAN and KUR, and
 * turns a currency number into its name, with an empty result when no row matches.
 */
#include "ledger/accounts/account_lookups.h"

#include "core/db/sql.h"

namespace tavelmor {

LookupRequest AccountLookup(const QString& restriction)
{
    return {.Table = "MUPLAN", .Columns = {{"HESAP_KODU", 503}, {"HS_ADI", 504}}, .Title = 488, .Restriction = restriction};
}

LookupRequest CurrencyLookup()
{
    return {.Table = "KUR", .Columns = {{"SIRA", 580, ftInteger}, {"ISIM", 715}}, .Title = 499};
}

std::optional<QString> CurrencyName(int currency)
{
    const DbRow row = SelectRow("SELECT ISIM FROM KUR WHERE SIRA = :sira", {{"sira", currency}});
    return row ? std::optional(row[0].AsString()) : std::nullopt;
}

} // namespace tavelmor
