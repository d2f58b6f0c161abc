#pragma once

namespace tavelmor {

class TKovEdit;

/// A fiscal year and a span of its months as a valuation window takes them: months 1 to 12, not yet in the database's
/// numbering.
struct MonthSpan {
    int year = 0;
    int first = 0;
    int last = 0;
};

/// The year and the first and last month typed in a window, checked in that order; the focus goes to the first edit
/// that holds no year after 1900 or no month of 1 to 12.
MonthSpan CheckedMonthSpan(TKovEdit& year, TKovEdit& first, TKovEdit& last);

} // namespace tavelmor
