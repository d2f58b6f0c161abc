#include "declarations/lookups/tax_office_table.h"

#include "core/db/bulk_writer.h"
#include "core/db/sql.h"
#include "declarations/lookups/shared_lookups.h"

namespace tavelmor {

void EnsureTaxOffices()
{
    if (Exists("SELECT 1 FROM TBLBYNVERGIDAIRE"))
        return;
    const TBynRehberP offices = SharedLookup(rehber::VergiDaireleriYeni);
    if (!offices)
        return;
    // Two stations that open their windows at once on an empty table fill it once.
    Transaction transaction;
    LockUntilTransactionEnds("TBLBYNVERGIDAIRE");
    if (Exists("SELECT 1 FROM TBLBYNVERGIDAIRE"))
        return;
    BulkWriter rows("TBLBYNVERGIDAIRE", {"VDKOD", "VDIL", "VDAD", "DURUM"});
    for (const QStringList* row : offices->SortRowList())
        rows.Add({row->value(0), row->value(1), row->value(2), "A"});
    rows.Finish();
    transaction.Commit();
}

} // namespace tavelmor
