/*
 * Gives access to the session's posting settings and rounds their VAT rates.
 */
#include "core/session/integration_settings.h"

#include "core/session/session.h"
#include "platform/errors.h"

#include <cmath>

namespace tavelmor {

void RaiseBadSlotNumber()
{
    throw Exception("Hatalı sıra numarası.");
}

int TFatura_entegre::Get_VATRatio(int number) const
{
    // `lrint` follows the current rounding mode, by default half to even: 2.5 gives 2, 3.5 gives
    // 4.
    return static_cast<int>(std::lrint(VATRatio[number].ToDouble()));
}

Decimal IntegrationSettings::GetKdvOranArr(int number) const
{
    return Ent_F.VATRatio[number].Round(2);
}

IntegrationSettings& Integration()
{
    return Session().Owned<IntegrationSettings>();
}

} // namespace tavelmor
