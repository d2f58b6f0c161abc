#pragma once

// The rights that guard a declaration wherever it is opened, written or sent: those of its family's program in the
// accounting module, as the register grants them (the register's type table names the program).

#include "core/lib/rights.h"
#include "declarations/framework/declaration_types.h"

namespace tavelmor {

/// Whether the session's user holds that right of the family's program; the user is told which family when not.
bool BeyannameYetkisi(TBeyannameTipi tipi, Access access);
/// The same for the stored declaration of that number, whatever family it is; a number that no declaration has
/// guards nothing.
bool BeyannameNoYetkisi(const QString& beyannameNo, Access access);

} // namespace tavelmor
