#pragma once

#include "ui/forms/program_context.h"

namespace tavelmor {

/// Asks for another company, and copies the chart of accounts there.
void CopyChartToAnotherCompany(const ProgramContext& context);

} // namespace tavelmor
