// The lookups that every window offers by a key or in its menu.

#include "core/lib/standard_lookups.h"
#include "ui/forms/form_extensions.h"

namespace tavelmor {
namespace {

const FormCommandHandler accounts(FormCommand::AccountLookup,
                                  [](TBasisKovForm&, const QString&) { return ShowF2_Rehber(); });
const FormCommandHandler referenceCodes(FormCommand::ReferenceCodeLookup,
                                        [](TBasisKovForm&, const QString&) { return EntegRefKodRehberi(); });
const FormCommandHandler currencies(FormCommand::CurrencyLookup,
                                    [](TBasisKovForm&, const QString&) { return DovizRehberi(); });

} // namespace
} // namespace tavelmor
