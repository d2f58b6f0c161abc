#pragma once

// A row of the special base (the transactions whose base the law fixes in its own way): its base and tax follow from
// its code. Codes 1001 to 1005 take the base as the amount less what is deducted from it; the others hold the tax in
// their amount, or (1012 to 1014, from version 41 on) are taxed on the whole amount. From version 41 on a row also
// says whether it is declared with its VAT or without, and one declared without holds only the amount outside the
// special base.

#include "platform/decimal.h"
#include "platform/variant.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavelmor {

/// The kinds of notification of version 41, as the cell holds them.
inline constexpr char kOzelMatrahKdvsiz[] = "KDV_HESAPLAMAKSIZIN";
inline constexpr char kOzelMatrahKdvli[] = "KDV_HESAPLAYARAK";

/// What a row's cells hold; an empty cell is none.
struct OzelMatrahSatiri {
    QString bildirimTuru;
    QString islemTuru;
    std::optional<Decimal> islemBedeli;
    std::optional<Decimal> matrahDusulecek;
    std::optional<Decimal> kdvOrani;
};

/// The cells that a row's rule writes, by column, in their order; a null value empties the cell.
using OzelMatrahHucreleri = std::vector<std::pair<QString, Variant>>;

/// Version 40: a row with a code, an amount and a rate gets its base and tax; a code of 1006 on deducts nothing. A
/// row without one of the three has neither.
OzelMatrahHucreleri OzelMatrah40(const OzelMatrahSatiri& row);
/// Version 41: by the kind of notification and the code, the base and tax rounded to `decimals`; a row without its
/// VAT is emptied but for its rate and the amount outside the special base, and one with its VAT whose code deducts
/// nothing (1006 on) has neither a deduction nor an amount outside it; one with its VAT and no code has no base, tax
/// or amount outside the special base.
OzelMatrahHucreleri OzelMatrah41(const OzelMatrahSatiri& row, int decimals);
/// Whether a cell of a version 41 row is typed: a row without its VAT takes only the amount outside the special
/// base, one with its VAT takes all but that amount, and no deduction for the codes whose amount holds the tax.
bool OzelMatrahHucresiGirilir(const QString& column, const QString& bildirimTuru, const QString& islemTuru);

} // namespace tavelmor
