#pragma once

// The arithmetic of the recovery-contribution declaration, which knows no window: a line's amount from its product's
// rate, the rate of a plastic bag by year, the product categories of the result page, and the results (A) to (E).

#include "platform/decimal.h"

#include <QString>

#include <optional>

namespace tavelmor {

/// A line's quantity at its product's rate. The rate is a list's text with a decimal comma ("8,6"); its unit names
/// the money before its "/" ("KR/KG": kuruş a kilogram, "TL/ADET": lira a piece). A deposit product owes 0 on its
/// line. None when the unit names neither money or the rate does not read, which leaves the line as it was.
std::optional<Decimal> SatirTutari(const QString& rate, const QString& unit, qint64 quantity, bool depozito);

/// What one plastic bag sold in the year owes, in lira; none for a year that no rate is known for.
std::optional<Decimal> PlastikPosetBirimTutari(int year);

/// The product categories of the result page, in the order of their lines there.
enum class Kategori { MadeniYag, Elektrik, Ambalaj, Ilac, Pil, Aku, BitkiselYag, Lastik };
inline constexpr int kKategoriSayisi = 8;
/// The category of a product's three-digit code; none for the codes after 068, which count in their grid's total only.
std::optional<Kategori> KategoriOf(const QString& kod);

struct PosetSonucu {
    /// (E) = (B + C) - D, with its sign.
    Decimal e;
    /// What is carried to the next period: -E when E is below 0.
    Decimal devreden;
    /// A + E, where an E below 0 counts nothing: what is carried forward is not also taken off what is payable.
    Decimal odenecek;
};
PosetSonucu Sonuc(Decimal a, Decimal b, Decimal c, Decimal d);

} // namespace tavelmor
