#pragma once

// The parameter tables of the suite's modules, each read once for the login. What is handed out is immutable, so any
// thread may keep it, also while another refreshes the cache.

#include "core/db/rows.h"

#include <QHash>

#include <mutex>
#include <optional>

namespace tavelmor {

// clang-format off
enum TKovModulPrm {
    PRM_BANKA_GENEL, PRM_BANKA_SUBE, PRM_BANKA_SWIFT, PRM_BORCCEKI, PRM_BORCSENEDI, PRM_CARI, PRM_CRM, PRM_DAGITIM,
    PRM_DEKONT_DEKO, PRM_DEKONT_DEK, PRM_DINDEPO, PRM_DISTICARET_IHR, PRM_DISTICARET_ITH, PRM_AFATURA, PRM_SFATURA,
    PRM_GENEL_RAP, PRM_GENELPAKETDBPPARAM, PRM_GENEL, PRM_KALKONT, PRM_KANTAR, PRM_KULLANIC, PRM_MAKBKM,
    PRM_MALIYETTAV, PRM_MRP, PRM_TAVELMOR_KDVBEYAN, PRM_TAVELMOR, PRM_TAVELMOR_MUHTASAR, PRM_TAVELMOR_MUHTASAR_TABLO3,
    PRM_MUSTAHSIL, PRM_MCEK, PRM_MSEN, PRM_MSENTAK, PRM_POS, PRM_POS_TERAZI, PRM_STOK_BARKOD, PRM_STOK_REP,
    PRM_STOK_SAYIM, PRM_STOK_SERI, PRM_STOK, PRM_ATALEP, PRM_STALEP, PRM_ATEKLIF, PRM_STEKLIF, PRM_URETIM, PRM_EARSIV,
    PRM_EFAT, PRM_EMUSTAHSIL, PRM_LOG, PRM_UAK, PRM_SERI, PRM_BARKOD, PRM_SILINENBELGELER, PRM_KVKK, PRM_MASRAF,
    PRM_PAZARYERI,
};
// clang-format on

inline constexpr int kAnyBranch = -1;

/// The parameter row of a module: `OpenCachedQuery(PRM_TAVELMOR)["BASAY"]`. No row, whose columns all read as null,
/// for a kind without a table and for a module that is not installed. Only `refresh` reads a changed row.
DbRow OpenCachedQuery(TKovModulPrm kind, bool refresh = false, int branch = kAnyBranch);
/// The rows kept under a name; `sql` is run when there are none yet, or to refresh them. An empty `sql` stands for
/// the statement they came from. Nothing when there is no statement, or when it fails.
std::optional<DbRows> GetCachedQuery(const QString& name, const QString& sql, bool refresh = false);

bool IsTezgahCizelgeAktif();

/// The login's cache of results by name.
class TKovrelCacheQueryManager {
public:
    static TKovrelCacheQueryManager& Instance();

    std::optional<DbRows> GetQuery(const QString& name) const;
    /// Runs the statement, or without one that of the cached rows, and keeps the result. A failure changes nothing.
    std::optional<DbRows> AddOrSetQuery(const QString& name, QString sql);
    void RemoveQuery(const QString& name);
    int GetQueryCount() const;
    void ClearAllQuery();

private:
    struct Entry {
        QString sql;
        DbRows rows;
    };

    mutable std::mutex mutex_;
    QHash<QString, Entry> entries_;
};

} // namespace tavelmor
