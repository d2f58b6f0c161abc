#pragma once

#include "ledger/vuk431/e_records.h"

namespace tavelmor {

struct ProgramContext;

/// The serial numbers of the period's production recipes, modally: each product's serials with their components.
/// With a product in the filter, only its serials.
void ShowVUK431Seri(const ProgramContext& owner, const TVUK431FilterData& filter);

} // namespace tavelmor
