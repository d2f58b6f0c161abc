#pragma once

// The pick-lists over the distribution key table that the voucher window and the key reports offer.

#include "core/lib/lookup.h"

namespace tavelmor {

/// The key table's rows by operation number, with their voucher numbers and accounts.
LookupRequest KeyOperationLookup();
/// The same by voucher number.
LookupRequest KeyVoucherLookup();

} // namespace tavelmor
