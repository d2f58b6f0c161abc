#pragma once

// The code lists of the recovery-contribution declaration. The product types with their rates are one table of
// resource rows (`product_types.tsv`, `deposit_types.tsv`) from which each version's edition is made: the editions
// differ in the rate they take, in a few texts and legal bases, and in the rate in kuruş ("carpan") that they spell
// with a point or a comma; the group's name, the deposit flag and the rate in kuruş follow from a row's other values.

#include "declarations/framework/lookup_table.h"

namespace tavelmor {

namespace rehber {
/// The provinces by their three-digit number, and abroad ("000"); a code shows as the province's name.
inline constexpr char IlKodlari[] = "IlKodlari";
/// The product types of the current year with the rates of versions 7, 8 and 9; a code shows as its product.
inline constexpr char TurKodu[] = "TurKodu";
inline constexpr char TurKodu8[] = "TurKodu8";
inline constexpr char TurKodu9[] = "TurKodu9";
/// The deposit product types at the rates of the earlier period, for the previous year's deposit records.
inline constexpr char OncekiTurKodu[] = "OncekiTurKodu";
inline constexpr char OncekiTurKodu8[] = "OncekiTurKodu8";
inline constexpr char OncekiTurKodu9[] = "OncekiTurKodu9";
/// The items of the window's hidden lists: where a bag was obtained, the months, the legal bases of a product on
/// which the contribution is not collected. An item's key is its place from 1.
inline constexpr char Ulke[] = "ulke";
inline constexpr char Aylar[] = "aylar";
inline constexpr char Dayanak[] = "dayanak";
} // namespace rehber

namespace urun {
/// The columns of a product-type list that the window reads, by caption.
inline constexpr char Tutar[] = "Tutar";
inline constexpr char Birim[] = "Birim";
inline constexpr char Depozito[] = "depozito";
/// "dayanak1" to "dayanak12": "1" when that legal basis may be given for the product.
QString DayanakSutunu(int basis);
} // namespace urun

/// The product-type edition of that name, made once for the process; null for any other name (exact, case counts).
TBynRehberP ProductTypeList(const QString& name);

} // namespace tavelmor
