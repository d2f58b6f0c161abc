/*
 * Counts minutes and works out fiscal years in the session's calendar. The fiscal functions all
 * start from `MaliBaslangicTarihi`, and ends are derived as a year later less a day.
 */
#include "core/lib/date_helpers.h"

#include "core/lib/local_calendar.h"
#include "core/lib/special_parameters.h"
#include "core/session/session.h"
#include "platform/dates.h"

#include <algorithm>

namespace tavelmor {

int AyinSonGunu(QDate date)
{
    return date.daysInMonth();
}

int DakikaFarki(const QDateTime& a, const QDateTime& b)
{
    constexpr qint64 kMillisecondsPerMinute = 60'000;
    // Half a minute is added before dividing: with `a` later, 90 seconds give 2 and 89 give 1.
    return static_cast<int>((b.msecsTo(a) + kMillisecondsPerMinute / 2) / kMillisecondsPerMinute);
}

QDate SirketYiliTarihi(int companyYear, QDate date)
{
    if (!GetPrgParamBool("TAVELMOR", "RAPORDASIRKETYILIKULLAN"))
        return date;
    const QCalendar calendar = LocalCalendar();
    const int month = date.month(calendar);
    // 29 February moved into 2023 becomes 28 February.
    return {companyYear, month, std::min(date.day(calendar), calendar.daysInMonth(month, companyYear)), calendar};
}

QDate MaliBaslangicTarihi(int startMonth, QDate limit, QDate date)
{
    if (DateToSerial(date) <= 0)
        date = Session().GetEntegrasyonTarihi();
    const QCalendar calendar = LocalCalendar();
    const int month = startMonth >= 1 && startMonth <= 12 ? startMonth : 1;
    // With a start in July, March 2024 belongs to the year from 1 July 2023, September 2024 to
    // that from 1 July 2024.
    const QDate start(date.year(calendar) - (month > date.month(calendar) ? 1 : 0), month, 1, calendar);
    // Steps back one year at most.
    return DateToSerial(limit) > 0 && start > limit ? start.addYears(-1, calendar) : start;
}

QDate MaliBitisTarihi(int startMonth)
{
    return MaliBaslangicTarihi(startMonth).addYears(1, LocalCalendar()).addDays(-1);
}

MaliYil RaporMaliYili(int companyYear, int startMonth)
{
    // Moving the end into the company's year on its own would end a year that starts after January before it began.
    const QDate start = SirketYiliTarihi(companyYear, MaliBaslangicTarihi(startMonth));
    return {start, start.addYears(1, LocalCalendar()).addDays(-1)};
}

} // namespace tavelmor
