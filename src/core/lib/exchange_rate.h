#pragma once

#include "platform/decimal.h"

#include <QDate>

namespace tavelmor {

/// A currency's rate on a day, by the database's function KURBUL; 0 when there is none.
/// `rateKind` is 1 buying, 2 selling, 3 effective buying, 4 effective selling.
Decimal KurBul(int currency, int rateKind, QDate date, int option = 0);

} // namespace tavelmor
