#include "declarations/framework/register/payroll_link.h"

#include "core/db/sql.h"
#include "core/lib/cipher.h"
#include "core/lib/sql_text.h"
#include "platform/services.h"

namespace tavelmor {

std::optional<TPaketBaglantiBilgileri> GetPaketBaglantisi()
{
    if (auto* service = FindService<PayrollLinkService>())
        return service->GetPaketBaglantisi();
    return ReadPaketDbParam();
}

std::optional<TPaketBaglantiBilgileri> ReadPaketDbParam()
{
    // A failed read or probe is no link; the savepoint keeps an open transaction usable after it.
    try {
        Transaction probe;
        const DbRow row = SelectRow("SELECT PERDBNAME, PERDBUSER, PERDBPASSW FROM PAKETDBPARAM");
        if (!row || row["PERDBNAME"].AsString().isEmpty() || row["PERDBUSER"].AsString().isEmpty())
            return std::nullopt;
        TPaketBaglantiBilgileri link{.dbName = row["PERDBNAME"].AsString(),
                                     .user = row["PERDBUSER"].AsString(),
                                     .password = UnprotectText(row["PERDBPASSW"].AsString())};
        // The payroll books must be there: their companies' table answers.
        Select("SELECT ISYERI FROM " + GetDBTableName(link.dbName, "TBLSIRKET") + " WHERE 1 = 2");
        probe.Commit();
        return link;
    } catch (const Exception&) {
        return std::nullopt;
    }
}

QStringList PayrollWorkplaces(const TPaketBaglantiBilgileri& link)
{
    return SelectTexts("SELECT ISYERI FROM " + GetDBTableName(link.dbName, "TBLSIRKET") + " ORDER BY ISYERI");
}

} // namespace tavelmor
