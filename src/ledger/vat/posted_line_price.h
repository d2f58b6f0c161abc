#pragma once

// The price of an invoice's stock line as the invoice posts it, for the VAT reports that sum lines.

#include <QString>

namespace tavelmor {

/// The SQL expression of the line's vud price under `alias`: a price difference line ('E') may keep its price below
/// zero and counts at its absolute value; any other line at its signed price, so that a discount line lowers the
/// invoice's base as it lowers the invoice.
QString PostedLinePrice(const QString& alias);

} // namespace tavelmor
