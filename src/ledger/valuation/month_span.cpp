/*
 * Reads the year and months typed into a valuation window's edits and refuses a value out of range
 * at its own edit. The range test and the refusal words stand apart from the edits, so that a
 * window with other fields can use them alone.
 */
#include "ledger/valuation/month_span.h"

#include "ui/controls/edit.h"
#include "ui/controls/focus_on_page.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message YilYazin{13964};
constexpr Message AyYazin{13965};
constexpr Message TarihAyinDisinda{14245};
} // namespace msg

// Text that is no whole number, an empty edit included, gives 0, which both range checks refuse.
int Typed(const TKovEdit& edit)
{
    return edit.Text().trimmed().toInt();
}

} // namespace

bool IsValuationYear(int year)
{
    return year > 1900 && year <= 9999;
}

Caption YearRefused()
{
    return msg::YilYazin;
}

Caption MonthRefused()
{
    return msg::AyYazin;
}

Caption DateOutsideMonth(int year, int month)
{
    // The month is padded to two digits: month 3 of 2024 reads "03.2024".
    return msg::TarihAyinDisinda.Format(QString("%1.%2").arg(month, 2, 10, QChar(u'0')).arg(year));
}

int CheckedYear(TKovEdit& year)
{
    const int typed = Typed(year);
    if (!IsValuationYear(typed))
        RefuseAt(year, YearRefused());
    return typed;
}

int CheckedMonth(TKovEdit& month)
{
    const int typed = Typed(month);
    if (typed < 1 || typed > 12)
        RefuseAt(month, MonthRefused());
    return typed;
}

MonthSpan CheckedMonthSpan(TKovEdit& year, TKovEdit& first, TKovEdit& last)
{
    MonthSpan span{.year = CheckedYear(year)};
    span.first = CheckedMonth(first);
    span.last = CheckedMonth(last);
    return span;
}

} // namespace tavelmor
