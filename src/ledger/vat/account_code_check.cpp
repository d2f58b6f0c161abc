/*
 * Looks up codes typed into report criteria, each with one query that binds the typed value as a
 * parameter. The current-account check can also fill a name and a due-date field; the
 * foreign-trade check only answers whether the number exists.
 */
#include "ledger/vat/account_code_check.h"

#include "core/db/sql.h"
#include "core/lib/special_parameters.h"
#include "platform/formats.h"
#include "ui/controls/edit.h"

namespace tavelmor {

bool CariKodKontrol(const QString& code, TKovEdit* nameEdit, bool deliveryAccounts, TKovMaskEdit* dueDateEdit,
                    QDate baseDate)
{
    if (code.isEmpty())
        return true;
    const bool delivery = deliveryAccounts && GetPrgParamBool("CARI", "TESLIMCARIGOSTERME");
    // Cleared before the query, so an unknown code does not keep the previous account's name on
    // show.
    if (nameEdit)
        nameEdit->SetText({});
    const DbRows found = Select(QString("SELECT CARI_ISIM, VADE_GUNU FROM %1 WHERE CARI_KOD = :kod")
                                    .arg(delivery ? "CASABITTESLIM" : "CASABIT"),
                                {{"kod", code}});
    if (found.IsEmpty())
        return false;
    const DbRow account = found[0];
    if (nameEdit)
        nameEdit->SetText(account["CARI_ISIM"].AsString());
    if (dueDateEdit)
        dueDateEdit->SetText(FormatDate(baseDate.addDays(account["VADE_GUNU"].AsInteger())));
    return true;
}

bool DosyaNoVarmi(const QString& fileNo, DisTicaretDosyasi kind)
{
    // The export files, then the import files.
    static const QString tables[] = {"IHRDOSYAMAS", "ITHDOSYAMAS"};
    // The enum's value is the index, so the tables must stay in the enumerators' order.
    const QString& table = tables[static_cast<int>(kind)];
    return Exists(QString("SELECT 1 FROM %1 WHERE DOSYANO = :no").arg(table), {{"no", fileNo}});
}

} // namespace tavelmor
