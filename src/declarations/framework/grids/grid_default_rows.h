#pragma once

// How many rows a declaration's grids open with: as many as the highest row that any of their cells' parameters
// names, so that every defined cell is there to be filled.

#include <QString>
#include <QStringList>

#include <map>

namespace tavelmor {

/// From field names of cell parameters ("grdA#12#3": row 12 of grid grdA), for each grid its highest row, compared
/// as numbers so that row 10 outranks row 9. Names without "#" or without a row are passed over.
std::map<QString, int> GridDefaultRowCounts(const QStringList& fieldNames);
/// The same for the parameters stored for the declaration.
std::map<QString, int> LoadGridDefaultRowCounts(const QString& beyannameNo);

} // namespace tavelmor
