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
/// The locks that a run which numbers the month's journal entries holds until it ends, in this order: that of the
/// month's own numbering, then that of each month whose end it may go on from. Taken before the run reads that end,
/// it reads it once a numbering of that month under way has ended, and that month's end stays until it ends. Each
/// run waits only for earlier months, so no two wait for each other. Take them before the month's vouchers, so that
/// a run waiting here keeps nobody from saving one.
QStringList JournalNumberingLocks(int year, int month, bool adjusted);

} // namespace tavelmor
