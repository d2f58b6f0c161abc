#include "declarations/provisional/provisional_engine.h"

#include "declarations/framework/lookup_catalogue.h"

namespace tavelmor {
namespace {

const LookupCatalogue& GeciciVergiRehberleri()
{
    static const LookupCatalogue catalogue(":/declarations/provisional/catalogue.tsv");
    return catalogue;
}

} // namespace

QStringList GeciciVergiListesi(const QString& name)
{
    QStringList codes;
    if (const TBynRehberP table = GeciciVergiRehberleri().Find(name)) {
        for (const QStringList* row : table->Rows.List())
            codes << row->value(0);
    }
    return codes;
}

TGeciciVergiBeyannamesiEngine::TGeciciVergiBeyannamesiEngine(const QString& beyannameNo)
    : TCatalogueBeyannameEngine(beyannameNo, GeciciVergiRehberleri())
{
}

} // namespace tavelmor
