#include "ledger/valuation/month_span.h"

#include "ui/controls/edit.h"
#include "ui/controls/focus_on_page.h"

namespace tavelmor {

namespace {

int Typed(const TKovEdit& edit) { return edit.Text().trimmed().toInt(); }

int CheckedMonth(TKovEdit& edit)
{
    const int month = Typed(edit);
    if (month < 1 || month > 12)
        AbortAt(edit);
    return month;
}

} // namespace

MonthSpan CheckedMonthSpan(TKovEdit& year, TKovEdit& first, TKovEdit& last)
{
    MonthSpan span{.year = Typed(year)};
    if (span.year <= 1900)
        AbortAt(year);
    span.first = CheckedMonth(first);
    span.last = CheckedMonth(last);
    return span;
}

} // namespace tavelmor
