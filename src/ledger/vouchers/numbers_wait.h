#pragma once

// A voucher window's wait, beside its work, for another station's work on a month's voucher numbers.

#include "ledger/posting/voucher_numbers.h"
#include "ui/services/window_run.h"

#include <functional>

namespace tavelmor {

/// Starts on `run` the wait until no other station holds the period's numbers, saying so (14532) until it ends; it
/// keeps nothing for the window, logs nothing, and a lost connection meanwhile is told in its own words. `onceFree`
/// comes only where the numbers came free, not after İptal or a failure; it and `ended` come on the window's thread
/// as the run's own do.
void AwaitVoucherNumbers(WindowRun& run, Period period, std::function<void()> onceFree, std::function<void()> ended);

} // namespace tavelmor
