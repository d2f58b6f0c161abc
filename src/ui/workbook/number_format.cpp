#include "ui/workbook/number_format.h"

#include "platform/dates.h"
#include "platform/formats.h"

namespace tavelmor {
namespace {

bool HasDigits(const QString& code)
{
    return code.contains('0') || code.contains('#');
}

} // namespace

QString GroupedNumberFormat(int decimals, bool padWithZeros)
{
    return decimals > 0 ? "#,##0." + QString(decimals, padWithZeros ? '0' : '#') : "#,##0";
}

bool IsDateFormat(const QString& code)
{
    return !HasDigits(code) && (code.contains('y', Qt::CaseInsensitive) || code.contains('d', Qt::CaseInsensitive));
}

QString ShownNumber(Decimal number, const QString& code)
{
    if (HasDigits(code))
        return FormatFloat(code, code.endsWith('%') ? number * 100 : number);
    return IsDateFormat(code) ? FormatDate(code, SerialToDate(number.ToInteger())) : FormatPlain(number);
}

QString ShownDate(QDate date, const QString& code)
{
    return code != kDateFormat && IsDateFormat(code) ? FormatDate(code, date) : FormatDate(date);
}

} // namespace tavelmor
