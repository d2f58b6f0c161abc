#include "declarations/withholding/muhsgk_engine.h"

#include "declarations/framework/lookup_catalogue.h"

namespace tavelmor {
namespace {

const LookupCatalogue& MuhSgkLists()
{
    static const LookupCatalogue catalogue(":/declarations/withholding/catalogue.tsv");
    return catalogue;
}

} // namespace

void TMuhSgkBeyannamesiEngine::RehberleriOlustur(const QString& name)
{
    TBeyannameBaseEngine::RehberleriOlustur(name);
    // None of the family's names is a shared one, so at most one of the two builders files a table.
    if (TBynRehberP table = MuhSgkLists().Find(name))
        AddRehber(name, std::move(table));
}

QStringList MuhSgkRehberAdlari()
{
    return MuhSgkLists().Keys();
}

} // namespace tavelmor
