/*
 * Fills the one alias into all three column references of the CASE expression.
 */
#include "ledger/vat/posted_line_price.h"

namespace tavelmor {

QString PostedLinePrice(const QString& alias)
{
    return QStringLiteral("(CASE WHEN %1.STHAR_HTUR = 'E' THEN ABS(%1.STHAR_NF) ELSE %1.STHAR_NF END)").arg(alias);
}

} // namespace tavelmor
