#include "declarations/framework/catalogue_engine.h"

#include "declarations/framework/lookup_catalogue.h"

namespace tavelmor {

TCatalogueBeyannameEngine::TCatalogueBeyannameEngine(const QString& beyannameNo, const LookupCatalogue& lists)
    : TBeyannameBaseEngine(beyannameNo), lists_(lists)
{
}

void TCatalogueBeyannameEngine::RehberleriOlustur(const QString& name)
{
    TBeyannameBaseEngine::RehberleriOlustur(name);
    // A family's names are none of the shared ones, so at most one of the two builders files a table.
    if (TBynRehberP table = lists_.Find(name))
        AddRehber(name, std::move(table));
}

} // namespace tavelmor
