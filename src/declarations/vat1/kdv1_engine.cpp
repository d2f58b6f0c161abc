#include "declarations/vat1/kdv1_engine.h"

#include "declarations/framework/lookup_catalogue.h"

namespace tavelmor {
namespace {

const LookupCatalogue& Kdv1Lists()
{
    static const LookupCatalogue catalogue(":/declarations/vat1/catalogue.tsv");
    return catalogue;
}

} // namespace

void TKDV1BeyannamesiEngine::RehberleriOlustur(const QString& name)
{
    TBeyannameBaseEngine::RehberleriOlustur(name);
    // None of the return's names is a shared one, so at most one of the two builders files a table.
    if (TBynRehberP table = Kdv1Lists().Find(name))
        AddRehber(name, std::move(table));
}

QStringList Kdv1RehberAdlari()
{
    return Kdv1Lists().Keys();
}

} // namespace tavelmor
