#pragma once

// What the windows of the voucher lists and the control lists have in common.

#include <QDate>
#include <QString>

namespace tavelmor {

class TCustomEdit;
class TKovMaskEdit;
class TKovrelYilKodu;

/// Puts the company's year into the edit where the installation prefers it to the year of the day.
void PreferCompanyYear(TKovrelYilKodu& year);
/// The year code that was typed; 0 for a text that is none.
int TypedYearOrZero(const TKovrelYilKodu& year);
/// In the local calendar. Raises for a day that the month lacks, which a range would take for an open bound.
QDate TypedDate(const QString& year, const QString& month, const QString& day);

/// A range of a month's days, or of voucher numbers, in two edits.
struct DayOrNumberRange {
    TKovMaskEdit& start;
    TKovMaskEdit& end;
    bool byNumber = false;
    /// Of the month, for days.
    int lastDay = 31;

    static constexpr int kNumberLength = 15;

    /// The whole month: its first and last day, or every voucher number.
    void Prepare() const;
    /// Pads a voucher number; keeps a day within the month and the range, telling why it moved it.
    void Correct(TKovMaskEdit& bound) const;
    /// Raises for an edit that holds no number.
    static qint64 NumberIn(const TCustomEdit& edit);
    static QString Padded(qint64 number, int digits);
};

/// The condition on TAVMAS that keeps the vouchers with this user's mark. Empty without a number, and where users
/// do not mark their vouchers.
QString UserMarkCondition(const QString& userNumber);

} // namespace tavelmor
