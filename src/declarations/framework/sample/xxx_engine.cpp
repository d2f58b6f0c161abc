/*
 * Gives the family's engine its code lists, from a catalogue that is loaded on first use and then
 * shared by all its engines.
 */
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

TXXXBeyannamesiEngine::TXXXBeyannamesiEngine(const QString& beyannameNo)
    : TCatalogueBeyannameEngine(beyannameNo, FamilyLists())
{
}

} // namespace tavelmor
