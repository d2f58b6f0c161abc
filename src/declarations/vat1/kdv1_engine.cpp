/*
 * Sets up the return's code lists from one resource catalogue at the first request, and shares
 * that single copy between every engine and the two functions that list names and codes.
 */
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

TKDV1BeyannamesiEngine::TKDV1BeyannamesiEngine(const QString& beyannameNo)
    : TCatalogueBeyannameEngine(beyannameNo, Kdv1Lists())
{
}

QStringList Kdv1RehberAdlari()
{
    return Kdv1Lists().Keys();
}

QStringList Kdv1RehberKodlari(const QString& name)
{
    QStringList codes;
    if (const TBynRehberP list = Kdv1Lists().Find(name)) {
        // A row without cells yields an empty code, since value(0) checks the range.
        for (const QStringList* row : list->Rows.List())
            codes << row->value(0);
    }
    return codes;
}

} // namespace tavelmor
