#include "declarations/framework/sample/xxx_engine.h"

#include "declarations/framework/lookup_catalogue.h"

namespace tavelmor {
namespace {

const LookupCatalogue& FamilyLists()
{
    static const LookupCatalogue catalogue(":/declarations/framework/sample/catalogue.tsv");
    return catalogue;
}

} // namespace

void TXXXBeyannamesiEngine::RehberleriOlustur(const QString& name)
{
    TBeyannameBaseEngine::RehberleriOlustur(name);
    // The family's names are none of the shared ones, so at most one of the two builders files a table.
    if (TBynRehberP table = FamilyLists().Find(name))
        AddRehber(name, std::move(table));
}

} // namespace tavelmor
