/*
 * Gives the engine and the share lookup one code catalogue, loaded on first use and kept for the
 * life of the program.
 */
#include "declarations/vat2/kdv2_engine.h"

#include "declarations/framework/lookup_catalogue.h"
#include "declarations/framework/lookup_table.h"
#include "declarations/vat2/kdv2_rows.h"

namespace tavelmor {
namespace {

const LookupCatalogue& Kdv2Rehberleri()
{
    static const LookupCatalogue catalogue(":/declarations/vat2/catalogue.tsv");
    return catalogue;
}

} // namespace

TKDV2BeyannamesiEngine::TKDV2BeyannamesiEngine(const QString& beyannameNo)
    : TCatalogueBeyannameEngine(beyannameNo, Kdv2Rehberleri())
{
}

QString Kdv2BeklenenTevkifatOrani(const QString& islemTuru)
{
    static const TBynRehberP list = Kdv2Rehberleri().Find(rehber::KDVKesintiIslemTuru);
    if (!list->ValidateRehberValue(islemTuru))
        return {};
    const QString oran = list->GetFieldValue(islemTuru, "Oran");
    // A comma means that the entry offers several shares: "5/10,7/10" would give an empty text, as
    // an unknown code does, and CheckKesintiTevkifatOranlari then compares nothing.
    return oran.contains(u',') ? QString() : oran;
}

} // namespace tavelmor
