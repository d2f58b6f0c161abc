#include "core/lib/parameter_cache.h"

#include "core/db/sql.h"
#include "core/lib/text_helpers.h"
#include "core/lib/trace.h"
#include "core/session/session.h"

namespace tavelmor {
namespace {

const QHash<TKovModulPrm, QString> tables = {
    {PRM_BANKA_GENEL, "BNKPARAMGENEL"},
    {PRM_BANKA_SUBE, "BNKPARAMSUBE"},
    {PRM_BANKA_SWIFT, "SWIFTPARAM"},
    {PRM_BORCCEKI, "BCEKPAR"},
    {PRM_BORCSENEDI, "BSENPAR"},
    {PRM_CARI, "CARIPARAM"},
    {PRM_CRM, "CRMPARAM"},
    {PRM_DEKONT_DEKO, "DEKOPRM"},
    {PRM_DINDEPO, "DEPPARAM"},
    {PRM_DISTICARET_IHR, "DISTICPARAM"},
    {PRM_DISTICARET_ITH, "DISTICPARAM"},
    {PRM_AFATURA, "AFATUPRM"},
    {PRM_SFATURA, "SFATUPRM"},
    {PRM_GENEL, "PARAM"},
    {PRM_KALKONT, "KKPARAM"},
    {PRM_KANTAR, "KANTPRM"},
    {PRM_KULLANIC, "KULPARAM"},
    {PRM_MAKBKM, "BKMPRM"},
    {PRM_MALIYETTAV, "MALIPRM"},
    {PRM_MRP, "MRP2PARAM"},
    {PRM_TAVELMOR, "TAVAPRM"},
    {PRM_MUSTAHSIL, "MUSTPRM"},
    {PRM_MCEK, "MCEKPAR"},
    {PRM_MSEN, "MSENPAR"},
    {PRM_MSENTAK, "MSENTAKPRM"},
    {PRM_STOK, "STOKPARAM"},
    {PRM_ATALEP, "TEKLIFPRM"},
    {PRM_STALEP, "TEKLIFPRM"},
    {PRM_ATEKLIF, "TEKLIFPRM"},
    {PRM_STEKLIF, "TEKLIFPRM"},
    {PRM_URETIM, "URMPAR"},
    {PRM_EARSIV, "EARSIVPRM"},
    {PRM_EFAT, "EFATPRM"},
    {PRM_EMUSTAHSIL, "EMUSTAHSILPRM"},
    {PRM_LOG, "LOGPARAM"},
    {PRM_UAK, "UAKPARAM"},
    {PRM_SERI, "SERIPARAM"},
    {PRM_BARKOD, "BARKODPRM"},
    {PRM_SILINENBELGELER, "SILINENKAYITLARPARAM"},
    {PRM_KVKK, "KVKKPARAM"},
    {PRM_MASRAF, "MASRAFPARAM"},
    {PRM_PAZARYERI, "PAZARYERIPARAM"},
};

/// The kinds that the commercial line reads in a way of their own; empty for the others.
QString CommercialStatement(TKovModulPrm kind, int branch)
{
    switch (kind) {
    case PRM_SFATURA: return QString("SELECT * FROM TBLSFATUPRM WHERE SUBE_KODU = %1").arg(branch);
    case PRM_AFATURA:
        return QString(R"(SELECT A.*, P.OKOD1_ALTAVKODD, P.ALIS_KODU_1, P.ALIS_KODU_2, P.ALIS_KODU_3, P.ALIS_KODU_4,
                                 P.ALIS_KODUN_DEGERI_1, P.ALIS_KODUN_DEGERI_2, P.ALIS_KODUN_DEGERI_3,
                                 P.ALIS_KODUN_DEGERI_4
                          FROM TBLAFATUPRM A LEFT JOIN TBLPARAM P ON P.SUBE_KODU = A.SUBE_KODU
                          WHERE A.SUBE_KODU = %1)")
            .arg(branch);
    case PRM_EFAT:
    case PRM_EARSIV: return QString("SELECT * FROM %1 WHERE SUBE_KODU = %2").arg(tables[kind]).arg(branch);
    case PRM_ATALEP:
    case PRM_STALEP:
    case PRM_ATEKLIF:
    case PRM_STEKLIF:
        return QString("SELECT * FROM TBLTEKLIFPRM WHERE SUBE_KODU = %1 AND TIP = %2")
            .arg(branch)
            .arg(kind - PRM_ATALEP);
    case PRM_DISTICARET_IHR:
    case PRM_DISTICARET_ITH:
        return QString(R"(SELECT D.*, MASSERI.ACIKLAMA AS MASSERIACK, FAKSERI.ACIKLAMA AS FAKSERIACK
                          FROM DISTICPARAM D
                          LEFT JOIN DEKSERI MASSERI ON D.MASRAF_DEKONT_SERI = MASSERI.SERI_NO
                          LEFT JOIN DEKSERI FAKSERI ON D.FAK_DEKONT_SERI = FAKSERI.SERI_NO
                          WHERE DIS_TIC_TIPI = %1)")
            .arg(kind - PRM_DISTICARET_IHR);
    default: return {};
    }
}

QString ParameterStatement(TKovModulPrm kind, int branch)
{
    if (Session().GetUrunTipi() == ptCommercial) {
        const QString own = CommercialStatement(kind, branch == kAnyBranch ? Session().GetSubeKodu() : branch);
        if (!own.isEmpty())
            return own;
    }
    const QString all = "SELECT * FROM " + tables[kind];
    return branch == kAnyBranch ? all : QString("%1 WHERE SUBE_KODU = %2").arg(all).arg(branch);
}

bool IsInstalled(const QString& table)
{
    return Session().GetDBType() != dtPostgreSQL ||
           Exists("SELECT 1 WHERE to_regclass(:ad) IS NOT NULL OR to_regclass('TBL' || :ad) IS NOT NULL",
                  {{"ad", table}});
}

} // namespace

DbRow OpenCachedQuery(TKovModulPrm kind, bool refresh, int branch)
{
    if (!tables.contains(kind))
        return {};
    // The branch is part of the name: one branch's row must never answer for another's.
    const QString name = QString("PRM#%1#%2").arg(kind).arg(branch);
    TKovrelCacheQueryManager& cache = TKovrelCacheQueryManager::Instance();
    std::optional<DbRows> rows = refresh ? std::nullopt : cache.GetQuery(name);
    if (!rows)
        rows = cache.AddOrSetQuery(name, IsInstalled(tables[kind]) ? ParameterStatement(kind, branch)
                                                                   : "SELECT 1 WHERE 1 = 0");
    // The head office sees the rows of all its branches.
    for (const DbRow& row : *rows) {
        if (row.Has("SUBE_KODU") && row["SUBE_KODU"] == Session().GetSubeKodu())
            return row;
    }
    return (*rows)[0];
}

std::optional<DbRows> GetCachedQuery(const QString& name, const QString& sql, bool refresh)
{
    TKovrelCacheQueryManager& cache = TKovrelCacheQueryManager::Instance();
    if (std::optional<DbRows> rows = cache.GetQuery(name); rows && !refresh)
        return rows;
    try {
        // A failure that is swallowed must not spoil the caller's transaction.
        Transaction attempt;
        std::optional<DbRows> rows = cache.AddOrSetQuery(name, sql);
        attempt.Commit();
        return rows;
    } catch (const std::exception& error) {
        WriteDebugInfo(error.what(), "GetCachedQuery");
        return {};
    }
}

bool IsTezgahCizelgeAktif()
{
    return FirstChar(OpenCachedQuery(PRM_MRP)["TEZGAH_CIZELGE"].AsString(), u'H') == u'E';
}

TKovrelCacheQueryManager& TKovrelCacheQueryManager::Instance()
{
    return Session().Owned<TKovrelCacheQueryManager>();
}

std::optional<DbRows> TKovrelCacheQueryManager::GetQuery(const QString& name) const
{
    const std::lock_guard lock(mutex_);
    const auto entry = entries_.find(name);
    return entry == entries_.end() ? std::nullopt : std::optional(entry->rows);
}

std::optional<DbRows> TKovrelCacheQueryManager::AddOrSetQuery(const QString& name, QString sql)
{
    if (sql.isEmpty()) {
        const std::lock_guard lock(mutex_);
        sql = entries_.value(name).sql;
    }
    if (sql.isEmpty())
        return {};
    // Not under the lock: a worker that waits for the server must not hold up the windows.
    const DbRows rows = Select(sql);
    const std::lock_guard lock(mutex_);
    entries_[name] = {sql, rows};
    return rows;
}

void TKovrelCacheQueryManager::RemoveQuery(const QString& name)
{
    const std::lock_guard lock(mutex_);
    entries_.remove(name);
}

int TKovrelCacheQueryManager::GetQueryCount() const
{
    const std::lock_guard lock(mutex_);
    return int(entries_.size());
}

void TKovrelCacheQueryManager::ClearAllQuery()
{
    const std::lock_guard lock(mutex_);
    entries_.clear();
}

} // namespace tavelmor
