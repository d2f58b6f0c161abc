#pragma once

// Amounts as cheques and slips spell them. A whole part of more than 15 digits raises a warning.

#include "platform/decimal.h"

#include <QString>

namespace tavelmor {

/// "EKSİONİKİ,ELLİ": in Turkish, or in Azerbaijani in such a session. Without decimals the amount is rounded.
QString YaziIlePara(Decimal amount, int decimals);
/// "Twelve,Fifty". With a fraction but no decimals, each digit of the fraction is spelled. Empty for zero.
QString YaziIleParaIng(bool withFraction, int decimals, Decimal amount);
/// "ONİKİ TL ELLİ Kr", with the company's names for its money.
QString TutarYaziIle(Decimal amount);

} // namespace tavelmor
