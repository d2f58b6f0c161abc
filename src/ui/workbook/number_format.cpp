#include "ui/workbook/number_format.h"

#include "platform/dates.h"
#include "platform/formats.h"

#include <QHash>
#include <QRegularExpression>

namespace tavelmor {
namespace {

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

/// What a code says, read once for the cells that share it.
struct ReadCode {
    QString mask;
    QList<bool> percent;
    bool number = false; ///< It shows a number by its digits, "0" or "#".
    bool date = false;   ///< Without those, it shows a day or a year.
};

/// Only its own letters tell what a code shows: not those that it shows as they stand ("Adet"), nor a colour or a
/// locale in brackets ("[$-F800]").
const ReadCode& Read(const QString& code)
{
    // A workbook has few codes, and its columns take turns with them.
    constexpr qsizetype kKept = 64;
    thread_local QHash<QString, ReadCode> known;
    if (const auto found = known.constFind(code); found != known.cend())
        return *found;
    if (known.size() >= kKept)
        known.clear();
    static const QRegularExpression literal(R"("[^"]*"|'[^']*')");
    ReadCode read;
    read.mask = Mask(code, read.percent);
    const QString letters = QString(read.mask).remove(literal);
    read.number = letters.contains('0') || letters.contains('#');
    read.date =
        !read.number && (letters.contains('y', Qt::CaseInsensitive) || letters.contains('d', Qt::CaseInsensitive));
    return *known.insert(code, std::move(read));
}

} // namespace

QString GroupedNumberFormat(int decimals, bool padWithZeros)
{
    return decimals > 0 ? "#,##0." + QString(decimals, padWithZeros ? '0' : '#') : "#,##0";
}

bool IsDateFormat(const QString& code)
{
    return Read(code).date;
}

QString ShownNumber(Decimal number, const QString& code)
{
    const ReadCode& read = Read(code);
    if (read.number) {
        // The second section shows the negative numbers, the first all others.
        const bool hundredths = read.percent.value(number < 0 && read.percent.size() > 1 ? 1 : 0);
        return FormatFloat(read.mask, hundredths ? number * 100 : number);
    }
    return read.date ? FormatDate(read.mask, SerialToDate(number.ToInteger())) : FormatPlain(number);
}

QString ShownDate(QDate date, const QString& code)
{
    return code != kDateFormat && IsDateFormat(code) ? FormatDate(Read(code).mask, date) : FormatDate(date);
}

std::optional<Decimal> TypedNumber(const QString& text)
{
    return PointsGroupThousands(text) ? ParseNumber(text) : std::nullopt;
}

} // namespace tavelmor
