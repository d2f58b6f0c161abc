/*
 * Both pick-lists come from one helper over DAGITIM, so they share their title and the three
 * account columns. They differ only in which of the two numbers stands first.
 */
#include "ledger/distribution/key_lookups.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message KaynakKodu{428};
constexpr Message DagitimRehberi{430};
constexpr Message FisNo{532};
constexpr Message IslemSiraNo{606};
constexpr Message DagitimKodu{607};
constexpr Message AlacakKodu{611};
} // namespace msg

// The arguments do not run in pairs: the title of the other column comes before its name, so a new
// caller must watch the order.
LookupRequest KeyLookup(const QString& key, Message keyTitle, Message otherTitle, const QString& other)
{
    return {.Table = "DAGITIM",
            .Columns = {{key, keyTitle},
                        {other, otherTitle},
                        {"KAYNAKKODU", msg::KaynakKodu},
                        {"DAGITIMKODU", msg::DagitimKodu},
                        {"ALACAKKODU", msg::AlacakKodu}},
            .Title = msg::DagitimRehberi};
}

} // namespace

LookupRequest KeyOperationLookup()
{
    return KeyLookup("ISLEMSIRANO", msg::IslemSiraNo, msg::FisNo, "FISNO");
}

LookupRequest KeyVoucherLookup()
{
    return KeyLookup("FISNO", msg::FisNo, msg::IslemSiraNo, "ISLEMSIRANO");
}

} // namespace tavelmor
