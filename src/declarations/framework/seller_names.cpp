/*
 * Divides a seller's single name text into two columns, a filled identity number deciding before a
 * tax number.
 */
#include "declarations/framework/seller_names.h"

#include "platform/whole_characters.h"

namespace tavelmor {

std::optional<SellerNames> SplitSellerName(const QString& name, const QString& tcKimlikNo, const QString& vergiNo)
{
    const QString first = FirstCharacters(name, 30);
    const QString rest = FirstCharacters(CharactersFrom(name, 30), 60);
    if (!tcKimlikNo.isEmpty()) {
        // "AYSE NUR KAYA" is cut after "AYSE", so `soyadi` becomes "NUR KAYA".
        const qsizetype blank = name.indexOf(u' ');
        if (blank >= 0)
            return SellerNames{name.mid(blank + 1), name.left(blank)};
        return SellerNames{rest, first};
    }
    if (!vergiNo.isEmpty())
        return SellerNames{first, rest};
    return std::nullopt;
}

} // namespace tavelmor
