#include "ledger/lists/list_criteria.h"

#include "core/lib/local_calendar.h"
#include "core/lib/special_parameters.h"
#include "core/session/session.h"
#include "platform/errors.h"
#include "reporting/parameters/conditions.h"
#include "ui/controls/period_edits.h"

namespace tavelmor {

void PreferCompanyYear(TKovrelYilKodu& year)
{
    if (GetPrgParamBool("TAVELMOR", "RAPORDASIRKETYILIKULLAN"))
        year.SetText(QString::number(Session().GetSirketYili()));
}

int TypedYearOrZero(const TKovrelYilKodu& year)
{
    try {
        return year.AsYearCode();
    } catch (const EConvertError&) {
        return 0;
    }
}

QDate TypedDate(const QString& year, const QString& month, const QString& day)
{
    const QDate date = LocalizationConvert::EnCodeToLocalDate(year, month, day);
    if (!date.isValid())
        RaiseWarning(QString("%1.%2.%3 geçerli bir tarih değil.").arg(day, month, year));
    return date;
}

QString UserMarkCondition(const QString& userNumber)
{
    if (!Session().user_sor || userNumber.isEmpty())
        return {};
    const QString marks = SqlLiteral("KULL:" + userNumber) + ", " + SqlLiteral("USER:" + userNumber);
    return QString("(MASACIK1 IN (%1) OR MASACIK3 IN (%1))").arg(marks);
}

} // namespace tavelmor
