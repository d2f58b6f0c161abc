/*
 * Takes the grid name and row number out of each stored parameter field name and keeps the highest
 * row per grid.
 */
#include "declarations/framework/grids/grid_default_rows.h"

#include "core/db/sql.h"

#include <algorithm>

namespace tavelmor {

std::map<QString, int> GridDefaultRowCounts(const QStringList& fieldNames)
{
    std::map<QString, int> counts;
    for (const QString& name : fieldNames) {
        const QStringList parts = name.split('#');
        bool isNumber = false;
        // A name without "#" gives an empty text here, which fails to convert.
        const int row = parts.value(1).toInt(&isNumber);
        if (parts.size() < 2 || !isNumber)
            continue;
        int& count = counts[parts[0]];
        // "grdA#9#1" followed by "grdA#10#2" leaves 10.
        count = std::max(count, row);
    }
    return counts;
}

std::map<QString, int> LoadGridDefaultRowCounts(const QString& beyannameNo)
{
    return GridDefaultRowCounts(SelectTexts(
        "SELECT ALANADI FROM BEYANNAMEPRMTANIM WHERE BEYANNAMENO = :no AND ALANADI LIKE '%#%'", {{"no", beyannameNo}}));
}

} // namespace tavelmor
