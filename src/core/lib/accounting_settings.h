#pragma once

#include "core/db/rows.h"

#include <QString>

namespace tavelmor {

/// The module's parameters (TAVAPRM) as windows and reports of every area read them.
struct AccountingSettings {
    int TavBasAy = 1; ///< The first month of the fiscal year.
    /// The kind of foreign-currency accounting: as the session worked it out, and as it is stored.
    QChar TavDovizliKod;
    QString TavDovizliTavelmor;
    QString TavYedek8; ///< The consolidated method.
    QString TavYedek9; ///< Whether gain and loss come from the monetary or the non-monetary accounts.
    QString TavAylikYillik;
    int TavOranDovTip = 0;
    int TavMinGun = 0;
    int TavYilGunSay = 0;
    int TavEnfDovTip = 0;    ///< The currency that holds the inflation index.
    bool TavKurusVar = true; ///< False shows amounts as whole numbers.

    /// The whole row, for the other columns.
    DbRow TavParam;
    /// Whether that column holds "E".
    bool Is(QAnyStringView column) const;
};

/// The login's settings, from memory. Any thread may ask: `TavSettings().Is("DIGER")`.
AccountingSettings TavSettings();
/// Reads them again: when the module starts, and after the parameters were saved.
void ReloadTavSettings();

} // namespace tavelmor
