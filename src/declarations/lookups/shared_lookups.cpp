/*
 * Both lookup functions answer from one process-wide catalogue, read from a Qt resource.
 */
#include "declarations/lookups/shared_lookups.h"

#include "declarations/framework/lookup_catalogue.h"

namespace tavelmor {
namespace {

const LookupCatalogue& Shared()
{
    // Constructed on the first call only, even when several threads arrive together.
    static const LookupCatalogue catalogue(":/declarations/lookups/catalogue.tsv");
    return catalogue;
}

} // namespace

TBynRehberP SharedLookup(const QString& name)
{
    return Shared().Find(name);
}

QStringList SharedLookupNames()
{
    return Shared().Keys();
}

} // namespace tavelmor
