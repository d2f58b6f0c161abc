/*
 * Passes calls on to services looked up at each call; the windows require theirs, while the due
 * dates fall back to plain calendar days.
 */
#include "core/lib/commercial_services.h"

#include "platform/services.h"

namespace tavelmor {

void ShowSeriInfo(const QString& stockCode, const QString& serial, int option)
{
    // Tested before the service is required, so an empty code does nothing even where no such
    // service exists.
    if (!stockCode.isEmpty())
        RequireService<CommercialWindows>().ShowSeriInfo(stockCode, serial, option);
}

void ShowSenetCekDetay(const QString& table, const QString& kind, const QString& serial, int branch, bool cheque)
{
    if (!serial.isEmpty())
        RequireService<CommercialWindows>().SenetCekDetay(table, kind, serial, branch, cheque);
}

QDate VadeBul(const QString& code, int days, QDate date)
{
    auto* rules = FindService<DueDateRules>();
    // The fallback ignores the code: 30 days after 15 January is 14 February.
    return rules ? rules->VadeBul(code, days, date) : date.addDays(days);
}

QDate BankaVadeBul(const QString& code, int days, bool option, QDate date)
{
    auto* rules = FindService<DueDateRules>();
    return rules ? rules->BankaVadeBul(code, days, option, date) : date.addDays(days);
}

} // namespace tavelmor
