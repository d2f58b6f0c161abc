/*
 * Turns a family, or the number of a stored declaration, into a yes or no on the user's access.
 * The number is resolved to its family by a query and the family to its program; an empty refusal
 * text means the right is held.
 */
#include "declarations/framework/declaration_rights.h"

#include "core/db/sql.h"
#include "platform/message_box.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message BeyannameYetkisiYok{3560};
} // namespace msg

/// The declarations belong to the accounting module.
constexpr int kDeclarationModule = 12;

} // namespace

bool BeyannameYetkisi(TBeyannameTipi tipi, Access access)
{
    if (RightsRefusal(kDeclarationModule, BeyannameTipiBilgisi(tipi).program, access).isEmpty())
        return true;
    // The sample family's caption `XXX` is told as `XXX beyannamesi`.
    Tell(msg::BeyannameYetkisiYok.Format(BeyannameAdi(GetBeyannameTipiText(tipi))));
    return false;
}

bool BeyannameNoYetkisi(const QString& beyannameNo, Access access)
{
    const Variant tipi =
        SelectValue("SELECT BEYANNAMETIPI FROM BEYANNAME WHERE BEYANNAMENO = :no", {{"no", beyannameNo}});
    if (tipi.IsNull())
        return true;
    const std::optional<TBeyannameTipi> family = BeyannameTipiOf(tipi.AsInteger());
    return !family || BeyannameYetkisi(*family, access);
}

} // namespace tavelmor
