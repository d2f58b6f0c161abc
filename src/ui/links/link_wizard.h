#pragma once

// Lets the user make a link by picking a program and one of its records.

#include "core/lib/lookup.h"
#include "ui/links/form_link.h"

namespace tavelmor {

/// Nothing when no program was picked; a link that is not valid when no record was.
std::optional<TKovFormLink> ShowLinkWizard();
/// The same for a program that the caller knows; nothing when it has no link action.
std::optional<TKovFormLink> GetKovLinkWithLookup(int module, int program);

/// The list of an action's records, from lookups.txt; nothing for an action without one.
std::optional<LookupRequest> LinkLookup(TKovLinkAction action);

} // namespace tavelmor
