/*
 * Looks up exchange rates by calling a function in the database, with its arguments bound by name.
 */
#include "core/lib/exchange_rate.h"

#include "core/db/sql.h"
#include "core/lib/sql_text.h"
#include "core/session/session.h"

namespace tavelmor {

Decimal KurBul(int currency, int rateKind, QDate date, int option)
{
    // Oracle gets its one-row table DUAL, for a SELECT that reads no table.
    const QString from = Session().GetDBType() == dtOracle ? " FROM DUAL" : "";
    return SelectValue("SELECT " + GetKurBulFuncName() + "(:currency, :day, :kind, :option)" + from,
                       {{"currency", currency}, {"day", date}, {"kind", rateKind}, {"option", option}})
        .AsDecimal();
}

} // namespace tavelmor
