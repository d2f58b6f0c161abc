/*
 * Hands the base engine one lookup catalogue, built from a resource when the first engine is
 * created and shared by those created after it.
 */
#include "declarations/stamp_duty/stamp_duty_engine.h"

#include "declarations/framework/lookup_catalogue.h"

namespace tavelmor {
namespace {

const LookupCatalogue& DamgaVergisiRehberleri()
{
    static const LookupCatalogue catalogue(":/declarations/stamp_duty/catalogue.tsv");
    return catalogue;
}

} // namespace

TDamgaVergisiBeyannamesiEngine::TDamgaVergisiBeyannamesiEngine(const QString& beyannameNo)
    : TCatalogueBeyannameEngine(beyannameNo, DamgaVergisiRehberleri())
{
}

} // namespace tavelmor
