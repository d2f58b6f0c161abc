#pragma once

// How a declaration's draft keeps the rows of its grids, which the window's saved control values do not hold.

#include <QJsonArray>

namespace tavelmor {

class TableModel;

/// The grid's records, each an object of its cells by their columns' names: null for an empty cell, else the value's
/// type and its text in a form that reads back whatever the user's settings ("1234.5", "2025-03-10"). A later version
/// of the declaration takes the columns it has, and leaves its new ones empty.
QJsonArray GridDraft(const TableModel& grid);
/// Replaces the grid's records by those of a draft, each cell converted to its column's type; the record-changed event
/// fires once at the end. A cell that its column can no longer take stays empty.
void RestoreGridDraft(TableModel& grid, const QJsonArray& records);

} // namespace tavelmor
