#pragma once

// The checks that a month's journal must pass before its electronic ledger is produced. Each finding is a row of a
// work table that belongs to the run's connection alone, so that two stations checking at once never see or wipe each
// other's findings.

#include "core/db/rows.h"

#include <QDate>
#include <QHash>
#include <QStringList>

namespace tavelmor {

class ReportWriter;

/// The error codes of the check, 1 to 17.
inline constexpr int kEDefterHataKoduSayisi = 17;

/// The work table of the run; it lives as long as the connection, and each run empties it first.
inline constexpr const char* kEDefterKontrolTablosu = "pg_temp.TMPEDEFTERKONTROL";

/// Runs every check of `month` of `year` into the work table; each code's findings in the order its check lists them.
void EDefterKontrolYap(int year, int month);

/// The work table's rows, code by code in the order they were found.
DbRows EDefterKontrolSonuclari();

/// The main and group accounts that a detail account's levels lack or hold as another kind: for 120-01-005 under a
/// group 120-01 whose main 120 is a detail account, 120. `levels` holds the codes of the main (A) and group (G)
/// accounts with their kind; a level that is not there at all is named too.
QStringList MissingAccountLevels(const QStringList& detailAccounts, const QHash<QString, QString>& levels);

/// The vouchers out of order in the official journal numbering: `dated` holds the vouchers that have a number, in the
/// order of their numbers, with the date of each of their lines; a voucher dated before the latest date so far is out
/// of order, and the latest date stays.
QStringList VouchersOutOfJournalOrder(const QList<std::pair<QString, QDate>>& dated);

/// The pre-check's workbook: the summary of the codes, then a sheet for each code that has findings.
void WriteEDefterKontrol(int year, int month, ReportWriter& report);

} // namespace tavelmor
