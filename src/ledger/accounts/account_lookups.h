#pragma once

#include "core/lib/lookup.h"

#include <optional>

namespace tavelmor {

/// The accounts that meet the condition; by default those that take lines.
LookupRequest AccountLookup(const QString& restriction = "(AGM = 'M')");
/// The currencies, by their number.
LookupRequest CurrencyLookup();
/// Nothing for a number that is no currency.
std::optional<QString> CurrencyName(int currency);

} // namespace tavelmor
