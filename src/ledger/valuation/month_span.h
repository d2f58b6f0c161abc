#pragma once

#include "platform/messages.h"

namespace tavelmor {

class TKovEdit;

/// A fiscal year and a span of its months as a valuation window takes them: months 1 to 12, not yet in the database's
/// numbering.
struct MonthSpan {
    int year = 0;
    int first = 0;
    int last = 0;
};

/// A year that a valuation run can book into: after 1900, and of four digits, as the books and the dates on the
/// screens hold it.
bool IsValuationYear(int year);

/// What a valuation window tells of a year that is none, of a month outside 1 to 12, and of a voucher date outside the
/// month of its vouchers.
Caption YearRefused();
Caption MonthRefused();
Caption DateOutsideMonth(int year, int month);

/// The year typed, a valuation year, and the month typed, 1 to 12; else the user is told how to write it, and the focus
/// goes back to the edit.
int CheckedYear(TKovEdit& year);
int CheckedMonth(TKovEdit& month);

/// The year and the first and last month typed in a window, checked in that order.
MonthSpan CheckedMonthSpan(TKovEdit& year, TKovEdit& first, TKovEdit& last);

} // namespace tavelmor
