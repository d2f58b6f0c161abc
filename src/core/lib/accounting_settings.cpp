/*
 * Reads the TAVAPRM parameter row into a struct and keeps one copy of it with the session. The
 * first TavSettings call fills that copy, later calls are answered from it, and ReloadTavSettings
 * replaces it. Callers get the struct by value, so a reload does not change one they already hold.
 */
#include "core/lib/accounting_settings.h"

#include "core/db/spare_columns.h"
#include "core/db/sql.h"
#include "core/lib/special_parameters.h"
#include "core/session/session.h"

#include <mutex>
#include <optional>

namespace tavelmor {

namespace {

struct LoadedSettings {
    std::mutex mutex;
    std::optional<AccountingSettings> settings;
};

AccountingSettings Read()
{
    const DbRow row = SelectRow("SELECT * FROM TAVAPRM");
    AccountingSettings settings{
        .TavBasAy = row["BASAY"].AsInteger(),
        .TavDovizliKod = Session().DovizliTavelmorVar,
        .TavDovizliTavelmor = row["DOVIZLI_TAVELMOR"].AsString(),
        .TavYedek8 = row[spare::tavaprm::KonsolideYontem].AsString(),
        .TavYedek9 = row[spare::tavaprm::EnflasyonFarkKaynagi].AsString(),
        .TavAylikYillik = row["AYLIKYILLIK"].AsString(),
        .TavOranDovTip = row["ORANDOVTIP"].AsInteger(),
        .TavMinGun = row["MINGUN"].AsInteger(),
        .TavYilGunSay = row["YILGUNSAY"].AsInteger(),
        .TavEnfDovTip = row["ENFTAVDOVTIP"].AsInteger(),
        .TavKurusVar = row[spare::tavaprm::TutarlarKurussuz].AsString() != "E",
        .TavParam = row,
    };
    bool isNumber = false;
    // The parameter overrides ENFTAVDOVTIP only when its text is a number; an empty text fails
    // toInt and the column's value stays.
    if (const int currency = GetCustomParamValue("TAVELMOR", "ENFLASYON_DOVIZTIPI").toInt(&isNumber); isNumber)
        settings.TavEnfDovTip = currency;
    return settings;
}

} // namespace

bool AccountingSettings::Is(QAnyStringView column) const
{
    // Only the first character counts, and its case matters: "E" and "EVET" pass, "e" and an empty
    // text do not.
    return TavParam[column].AsString().startsWith(u'E');
}

AccountingSettings TavSettings()
{
    auto& loaded = Session().Owned<LoadedSettings>();
    const std::lock_guard lock(loaded.mutex);
    // The lock is held during the query, so threads that arrive together wait for one read.
    if (!loaded.settings)
        loaded.settings = Read();
    return *loaded.settings;
}

void ReloadTavSettings()
{
    // Read before the lock is taken: a query that throws leaves the old settings in place, and
    // readers need not wait for it.
    const AccountingSettings settings = Read();
    auto& loaded = Session().Owned<LoadedSettings>();
    const std::lock_guard lock(loaded.mutex);
    loaded.settings = settings;
}

} // namespace tavelmor
