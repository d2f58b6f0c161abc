#pragma once

#include "ledger/posting/deductible_vat.h"

#include <functional>

namespace tavelmor {

/// Edits the record in a dialog, which stays open if `store` fails. False, and the record as it was, when cancelled.
bool EditVatDocument(TIndKDVRec& record, const std::function<void(const TIndKDVRec&)>& store);

} // namespace tavelmor
