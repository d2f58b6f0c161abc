#pragma once

#include <QDate>

namespace tavelmor {

/// A taxpayer's book period, from its first day to its last.
struct BookPeriod {
    QDate start;
    QDate end;
    bool operator==(const BookPeriod&) const = default;
};

/// At the opening of `year` on `openingDate`, each taxpayer's record whose book period ended before that date gets the
/// next one, and the period it leaves is kept. The next period starts the day after the last one ended and runs twelve
/// months, so that a short first period, or one of eighteen months, is followed by a whole year; a period still running
/// at the opening stays. Where the end is missing the start moves on by a year, and where the start is missing the end.
/// The dates are the whole company's: only the year's first opening moves them, not each branch's. Once the opening has
/// been undone (`MoveBookPeriodsBack`), the year's next opening moves them again; a record that lacks a date moves on
/// only at the year's first opening.
void MoveEndedBookPeriodsOn(int year, QDate openingDate);

/// Undoing the opening of `year` gives back to each taxpayer's record the period that this opening moved it on from,
/// where it still holds the one that followed. A record that lacks a date keeps what it has.
void MoveBookPeriodsBack(int year);

/// The book period that holds `month`, of the taxpayer's record of that business unit and branch, whose period is now
/// `current`: for a month before it, the one that a year's opening moved on from. A month before every period known is
/// given the earliest one moved back by whole years; a month from the current period's start on, the current one.
BookPeriod BookPeriodOfMonth(const BookPeriod& current, int unit, int branch, QDate month);

} // namespace tavelmor
