#include "core/lib/packages.h"

#include "core/db/sql.h"
#include "core/lib/desktop.h"
#include "platform/services.h"

namespace tavelmor {

bool SablonVarMi(const QString& movementType)
{
    return Exists("SELECT 1 FROM SABLONMAS WHERE HAREKET_TURU = :tur", {{"tur", movementType}});
}

int PaketCalistir(const QString& movementType)
{
    try {
        const BusyCursor busy;
        return RequireService<PackageRunner>().PaketRunAc(movementType);
    } catch (const EUnavailable& missing) {
        ShowException(missing);
        return kPackageNotRun;
    }
}

} // namespace tavelmor
