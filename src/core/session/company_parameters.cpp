/*
 * Works out answers from the commercial parameters already in memory, without a query.
 */
#include "core/session/company_parameters.h"

namespace tavelmor {

bool CommercialParameters::HoldingMi() const
{
    return Isletme_Kodu == 0;
}

TCSKulTip CommercialParameters::CSKulTip() const
{
    const bool byDate = C_Yedek6.startsWith(u'E');
    // This test is negated, unlike the one above: two empty settings give csSubeVar, and "E" in
    // both gives csTarihVar.
    const bool byBranch = !C_Yedek7.startsWith(u'E');
    if (byDate)
        return byBranch ? csTSVar : csTarihVar;
    return byBranch ? csSubeVar : csTSYok;
}

QString CommercialParameters::WhrIsletmeVal() const
{
    return QString(" (ISLETME_KODU = %1 ) ").arg(Isletme_Kodu);
}

} // namespace tavelmor
