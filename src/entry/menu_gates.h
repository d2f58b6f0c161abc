#pragma once

#include "ui/forms/program_menu.h"

namespace tavelmor {

/// Hides what the host's version, the company's parameters and the culture do not offer, and disables what the
/// settings or the user's rights do not allow.
void ApplyMenuGates(ProgramMenuItem& menu);

/// Adds the report drafts that users put into the module's menu, and the user-defined programs.
void AddGeneratedMenus(ProgramMenuItem& menu, int module);

} // namespace tavelmor
