#pragma once

#include "ledger/accounts/reference_hierarchy.h"
#include "ui/forms/program_context.h"

#include <optional>

namespace tavelmor {

/// Asks what the codes of a new hierarchy's main and group references begin with; nothing when the user gives up.
std::optional<TReferencePrefixResultData> ShowReferencePrefixForm(const ProgramContext& context);

} // namespace tavelmor
