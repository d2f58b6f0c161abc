/*
 * Stateless arithmetic for the form: per-record functions turn list texts and codes into amounts
 * or categories, and Sonuc combines the column sums. An input without an answer gives nullopt,
 * leaving the caller to keep, clear or warn.
 */
#include "declarations/recovery/recovery_amounts.h"

namespace tavelmor {

std::optional<Decimal> SatirTutari(const QString& rate, const QString& unit, qint64 quantity, bool depozito)
{
    // Tested before the rate is parsed, so a deposit line gets 0 even when its rate or unit is
    // unreadable.
    if (depozito)
        return Decimal();
    const std::optional<Decimal> value = Decimal::Parse(QString(rate).trimmed().replace(',', '.'));
    if (!value)
        return std::nullopt;
    const QString money = unit.section('/', 0, 0);
    // Without a "/" section() returns the whole text, so a bare "TL" would otherwise pass as a
    // unit.
    if (!unit.contains('/'))
        return std::nullopt;
    // Kuruş become lira: "8,6" at 250 kg is 2150 / 100 = 21.5.
    if (money == u"KR")
        return Decimal::MulDiv(*value, Decimal(quantity), 100);
    if (money == u"TL")
        return *value * Decimal(quantity);
    return std::nullopt;
}

std::optional<Decimal> PlastikPosetBirimTutari(int year)
{
    switch (year) {
    case 2024: return 0.60_d;
    case 2025: return 0.86_d;
    default: return std::nullopt;
    }
}

std::optional<Kategori> KategoriOf(const QString& kod)
{
    bool ok = false;
    const int number = kod.toInt(&ok);
    // toInt also reads "10", so the length is checked too.
    if (!ok || kod.size() != 3)
        return std::nullopt;
    struct Range {
        int first;
        int last;
        Kategori kategori;
    };
    static constexpr Range ranges[] = {
        {1, 9, Kategori::Pil},        {10, 10, Kategori::MadeniYag},   {11, 13, Kategori::Ilac},
        {14, 19, Kategori::Elektrik}, {20, 20, Kategori::BitkiselYag}, {21, 58, Kategori::Ambalaj},
        {59, 64, Kategori::Aku},      {65, 68, Kategori::Lastik},
    };
    for (const Range& range : ranges) {
        if (number >= range.first && number <= range.last)
            return range.kategori;
    }
    return std::nullopt;
}

PosetSonucu Sonuc(Decimal a, Decimal b, Decimal c, Decimal d)
{
    // With b = 100, c = 20, d = 150, e is -30: 30 is carried and a alone is payable.
    const Decimal e = b + c - d;
    return {.e = e, .devreden = e < Decimal() ? -e : Decimal(), .odenecek = a + (e > Decimal() ? e : Decimal())};
}

} // namespace tavelmor
