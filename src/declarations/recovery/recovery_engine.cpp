/*
 * Serves the family's short lists and product-type lists from one catalogue, which the engine and
 * the free list functions share. An item's position in its list is its code, so reordering the
 * catalogue's rows changes the codes.
 */
#include "declarations/recovery/recovery_engine.h"

#include "declarations/framework/lookup_catalogue.h"
#include "declarations/recovery/recovery_lists.h"
#include "platform/turkish_text.h"

namespace tavelmor {
namespace {

const LookupCatalogue& PosetRehberleri()
{
    // Built on the first call and kept until the program ends, so the reference given to the base
    // constructor stays valid.
    static const LookupCatalogue catalogue(":/declarations/recovery/catalogue.tsv");
    return catalogue;
}

} // namespace

QStringList PosetListeOgeleri(const QString& list)
{
    QStringList items;
    // An unknown list yields no items, and PosetListeKodu then returns 0.
    if (const TBynRehberP table = PosetRehberleri().Find(list)) {
        for (const QStringList* row : table->Rows.List())
            items << row->value(table->DisplayColumnIndex);
    }
    return items;
}

int PosetListeKodu(const QString& list, const QString& text)
{
    const QStringList items = PosetListeOgeleri(list);
    for (int index = 0; index < items.size(); ++index) {
        // The first match wins: the third item gives 3.
        if (TurkishSameText(items[index], text))
            return index + 1;
    }
    return 0;
}

TPosetBeyannamesiEngine::TPosetBeyannamesiEngine(const QString& beyannameNo)
    : TCatalogueBeyannameEngine(beyannameNo, PosetRehberleri())
{
}

void TPosetBeyannamesiEngine::RehberleriOlustur(const QString& name)
{
    TCatalogueBeyannameEngine::RehberleriOlustur(name);
    if (TBynRehberP table = ProductTypeList(name))
        AddRehber(name, std::move(table));
}

} // namespace tavelmor
