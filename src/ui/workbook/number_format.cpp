#include "ui/workbook/number_format.h"

#include "platform/dates.h"
#include "platform/formats.h"

namespace tavelmor {
namespace {

bool HasDigits(const QString& code)
{
    return code.contains('0') || code.contains('#');
}

/// A number format code as the masks of `FormatFloat` read it, each section of the code a section of the mask: what
/// the code shows as it stands ("\%", a currency "[$TL-41F]") quoted, the room of a character ("_)") a blank, and
/// what a mask cannot show (a colour "[Red]", a condition, a fill "*-") left out. `percent` tells for each section
/// whether it shows the number in hundredths, by a "%" that is not quoted.
QString Mask(const QString& code, QList<bool>& percent)
{
    percent = {false};
    QString mask;
    for (qsizetype at = 0; at < code.size(); ++at) {
        const QChar letter = code[at];
        const bool last = at + 1 == code.size();
        if (letter == u'"') {
            const qsizetype end = code.indexOf(u'"', at + 1);
            const qsizetype stop = end < 0 ? code.size() : end + 1;
            mask += code.mid(at, stop - at);
            at = stop - 1;
        } else if (letter == u'\\' && !last) {
            const QChar quote = code[++at] == u'"' ? u'\'' : u'"';
            mask += QString(quote) + code[at] + quote;
        } else if (letter == u'_' && !last) {
            mask += u' ';
            ++at;
        } else if (letter == u'*' && !last) {
            ++at;
        } else if (letter == u'[') {
            const qsizetype end = code.indexOf(u']', at);
            const QString inside = code.mid(at + 1, (end < 0 ? code.size() : end) - at - 1);
            if (inside.startsWith(u'$'))
                mask += u'"' + inside.mid(1).section(u'-', 0, 0) + u'"';
            at = end < 0 ? code.size() : end;
        } else {
            if (letter == u';')
                percent << false;
            else if (letter == u'%')
                percent.last() = true;
            mask += letter;
        }
    }
    return mask;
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
    if (HasDigits(code)) {
        QList<bool> percent;
        const QString mask = Mask(code, percent);
        // The second section shows the negative numbers, the first all others.
        const bool hundredths = percent.value(number < 0 && percent.size() > 1 ? 1 : 0);
        return FormatFloat(mask, hundredths ? number * 100 : number);
    }
    return IsDateFormat(code) ? FormatDate(code, SerialToDate(number.ToInteger())) : FormatPlain(number);
}

QString ShownDate(QDate date, const QString& code)
{
    return code != kDateFormat && IsDateFormat(code) ? FormatDate(code, date) : FormatDate(date);
}

} // namespace tavelmor
