#include "declarations/framework/register/payroll_link.h"

#include "core/db/sql.h"
#include "core/lib/sql_text.h"
#include "platform/services.h"

namespace tavelmor {

std::optional<TPaketBaglantiBilgileri> GetPaketBaglantisi()
{
    auto* service = FindService<PayrollLinkService>();
    return service ? service->GetPaketBaglantisi() : std::nullopt;
}

QStringList PayrollWorkplaces(const TPaketBaglantiBilgileri& link)
{
    return SelectTexts("SELECT ISYERI FROM " + GetDBTableName(link.dbName, "TBLSIRKET") +
                       " WHERE CP_YEDEK2 = 'A' ORDER BY ISYERI");
}

} // namespace tavelmor
