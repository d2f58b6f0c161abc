#include "core/session/transaction_accounts.h"

#include "core/db/rows.h"
#include "core/session/session.h"

namespace tavelmor {

void TIslemHesKodlari::Load(const Viewer& viewer, const Reader& select)
{
    QString sql = "SELECT * FROM TBLHESKODESLES";
    if (const bool holding = viewer.unit == 0; !holding) {
        sql += QString(" WHERE ISLETME_KODU IN (-1, %1)").arg(viewer.unit);
        if (!viewer.headOffice)
            sql += QString(" AND SUBE_KODU IN (-1, %1)").arg(viewer.branch);
    }
    // The first conversion that fits is used, so the most specific come first.
    sql += " ORDER BY ISLETME_KODU DESC, SUBE_KODU DESC, ISLEMTIPI, KAYNAKHESKOD";

    QList<TIslemHesKodRec> items;
    for (const DbRow& row : select(sql)) {
        items << TIslemHesKodRec{row["ISLEMTIPI"].AsString().left(8), row["KAYNAKHESKOD"].AsString().left(35),
                                 row["HEDEFHESKOD"].AsString().left(35)};
    }
    const std::lock_guard lock(mutex_);
    items_ = items;
}

QList<TIslemHesKodRec> TIslemHesKodlari::Items() const
{
    const std::lock_guard lock(mutex_);
    return items_;
}

QList<TIslemHesKodRec> GetIslemHesKodlari()
{
    return Session().Owned<TIslemHesKodlari>().Items();
}

} // namespace tavelmor
