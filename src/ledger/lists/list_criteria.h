#pragma once

// What the windows of the voucher lists and the control lists have in common.

#include <QDate>
#include <QString>

namespace tavelmor {

class TKovrelYilKodu;

/// Puts the company's year into the edit where the installation prefers it to the year of the day.
void PreferCompanyYear(TKovrelYilKodu& year);
/// The year code that was typed; 0 for a text that is none.
int TypedYearOrZero(const TKovrelYilKodu& year);
/// In the local calendar. Raises for a day that the month lacks, which a range would take for an open bound.
QDate TypedDate(const QString& year, const QString& month, const QString& day);

/// The condition on TAVMAS that keeps the vouchers with this user's mark. Empty without a number, and where users
/// do not mark their vouchers.
QString UserMarkCondition(const QString& userNumber);

} // namespace tavelmor
