#pragma once

#include <QDate>
#include <QString>

namespace tavelmor {

class TKovEdit;
class TKovMaskEdit;

/// Whether a current-account code typed into a report's criteria exists; an empty code passes untouched. Shows the
/// account's name, and the date its payment term gives from `baseDate`, where those fields are given. With
/// `deliveryAccounts` and CARI/TESLIMCARIGOSTERME the delivery accounts are looked in instead.
bool CariKodKontrol(const QString& code, TKovEdit* nameEdit = nullptr, bool deliveryAccounts = false,
                    TKovMaskEdit* dueDateEdit = nullptr, QDate baseDate = {});

/// The foreign-trade files whose numbers report criteria name.
enum class DisTicaretDosyasi { Ihracat, Ithalat };

/// Whether a file of that kind has the number.
bool DosyaNoVarmi(const QString& fileNo, DisTicaretDosyasi kind = DisTicaretDosyasi::Ihracat);

} // namespace tavelmor
