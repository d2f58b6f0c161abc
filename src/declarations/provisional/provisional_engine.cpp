/*
 * Serves the declaration's lists from one catalogue at a Qt resource path, which the list
 * functions search by name and the engine's constructor passes to its base.
 */
#include "declarations/provisional/provisional_engine.h"

#include "declarations/framework/lookup_catalogue.h"

namespace tavelmor {
namespace {

const LookupCatalogue& GeciciVergiRehberleri()
{
    // Built on the first call and then shared, so the returned reference outlives each caller.
    static const LookupCatalogue catalogue(":/declarations/provisional/catalogue.tsv");
    return catalogue;
}

} // namespace

QList<QStringList> GeciciVergiListeSatirlari(const QString& name)
{
    QList<QStringList> rows;
    if (const TBynRehberP table = GeciciVergiRehberleri().Find(name)) {
        for (const QStringList* row : table->Rows.List())
            rows << *row;
    }
    return rows;
}

QStringList GeciciVergiListesi(const QString& name)
{
    QStringList codes;
    for (const QStringList& row : GeciciVergiListeSatirlari(name))
        codes << row.value(0);
    return codes;
}

TGeciciVergiBeyannamesiEngine::TGeciciVergiBeyannamesiEngine(const QString& beyannameNo)
    : TCatalogueBeyannameEngine(beyannameNo, GeciciVergiRehberleri())
{
}

} // namespace tavelmor
