#pragma once

#include "ledger/vuk431/e_records.h"

namespace tavelmor {

/// Every stock card with an extension row, after the group's restrictions, with its opening and the period's
/// figures: entries and exits of the period, and the internal cost of the card's latest movement as its price.
/// The production kinds list the cards that went into production in the period (inputs) or came out of it (outputs),
/// each once, with the same figures.
void GatherStock(const TVUK431FilterData& filter, TVUK431DetayKayitTipi kind, EKayitPool& pool);

} // namespace tavelmor
