#include "core/session/transaction_accounts.h"

#include "core/db/sql.h"
#include "core/session/session.h"

namespace tavelmor {

void TIslemHesKodlari::Load(const Viewer& viewer)
{
    QString sql = "SELECT * FROM TBLHESKODESLES";
    if (const bool holding = viewer.unit == 0; !holding) {
        sql += " WHERE ISLETME_KODU IN (-1, :isletme)";
        if (!viewer.headOffice)
            sql += " AND SUBE_KODU IN (-1, :sube)";
    }
    // The first conversion that fits is used, so the most specific come first.
    sql += " ORDER BY ISLETME_KODU DESC, SUBE_KODU DESC, ISLEMTIPI, KAYNAKHESKOD";

    QList<TIslemHesKodRec> items;
    for (const DbRow& row : Select(sql, {{"isletme", viewer.unit}, {"sube", viewer.branch}})) {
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
