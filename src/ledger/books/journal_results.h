#pragma once

// TAVARES: a row for each year, with where the journal book stood at the end of each month.

#include "core/db/sql.h"

namespace tavelmor {

/// The condition that finds the row of the session's books.
QString ResultsOfYear(int year);
/// No row when the year has none yet.
DbRow ReadResults(int year);
/// Gives the year an empty row, under the session's branch, unless another station has given it one meanwhile.
void AddResults(int year);
/// The month's column of KUMULEB, KUMULEA, YEVMIYE or YEVCEKTAR; `adjusted` is the book in the company's currency.
QString ResultColumn(bool adjusted, const QString& figure, int month);

} // namespace tavelmor
