/*
 * Hashes a cell format by some of its fields; formats differing only in others collide, and
 * equality separates them.
 */
#include "ui/workbook/cell_format.h"

#include <QHashFunctions>

namespace tavelmor {

size_t qHash(const TCellFormat& format, size_t seed)
{
    return qHashMulti(seed, int(format.AlignHorizontal), format.FontSize, format.FontBold, format.FontColor,
                      format.PatternFG.value_or(0), int(format.BorderTop), format.NumberFormat);
}

} // namespace tavelmor
