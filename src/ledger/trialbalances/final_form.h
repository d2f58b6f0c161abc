#pragma once

#include "ledger/trialbalances/final_file.h"
#include "ui/forms/kov_form.h"

namespace tavelmor {

/// Opens the window that keeps the identities of the filing, checks these rows and saves the file.
void KesinMizanCreate(const ProgramContext& context, const FinalRows& rows, TKMMukellefTip mukellefTip, int year);

} // namespace tavelmor
