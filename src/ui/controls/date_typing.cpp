#include "ui/controls/date_typing.h"

#include "core/lib/local_calendar.h"
#include "platform/clock.h"
#include "platform/formats.h"
#include "platform/message_box.h"

#include <QRegularExpression>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message YilDuzeltilsinMi{2746};
}

constexpr qsizetype kDayPosition = 0;
constexpr qsizetype kMonthPosition = 3;
constexpr int kYearPosition = 6;
constexpr int kFirstPlausibleYear = 1900;

} // namespace

bool IsDateMask(const QString& editMask)
{
    static const QRegularExpression date(R"(^!?[09]{2}[/.][09]{2}[/.][09]{2,4}(;|$))");
    return date.match(editMask).hasMatch();
}

QString ToQtInputMask(const QString& editMask)
{
    if (editMask.isEmpty())
        return {};
    static const QHash<QChar, QString> positions = {
        {'0', "0"}, {'9', "0"}, {'#', "#"}, {'L', "a"}, {'l', "a"}, {'A', "n"}, {'a', "n"},
        {'C', "x"}, {'c', "x"}, {'>', ">"}, {'<', "<"}, {'!', ""},  {'_', " "}, {'/', QString(kDateSeparator)}};
    const QString pattern = (IsDateMask(editMask) ? QString(kDateMask) : editMask).section(';', 0, 0);
    QString mask;
    for (qsizetype index = 0; index < pattern.size(); ++index) {
        if (pattern.mid(index, 2) == "<>") {
            mask += '!';
            ++index;
        } else if (pattern[index] == '\\') {
            mask += pattern.mid(index++, 2);
        } else {
            mask += positions.value(pattern[index], QString('\\') + pattern[index]);
        }
    }
    return mask + ";_";
}

QString ToLocalDateText(const QString& text)
{
    const QString local = IsFarsiCalendar() ? LocalizationConvert::StrDateToStrFarsi(text) : QString();
    return local.isEmpty() ? text : local;
}

QString FromLocalDateText(const QString& shown)
{
    const QDate date = IsFarsiCalendar() ? LocalizationConvert::StrFarsiToDate(shown) : QDate();
    return date.isValid() ? FormatDate(date) : shown;
}

QDate ReadTypedDate(const QString& shown)
{
    if (IsFarsiCalendar())
        return LocalizationConvert::StrFarsiToDate(shown);
    return QDate::fromString(CompleteDate(shown, Today()), kShortDateFormat);
}

QString CompleteDate(const QString& typed, QDate today)
{
    const QString todayText = FormatDate(today);
    QString text = typed;
    static const QRegularExpression shortYear(R"(^\d\d__$)");
    if (const QString year = text.mid(kYearPosition);
        shortYear.match(year).hasMatch() && year.left(2) != todayText.mid(kYearPosition, 2))
        text = text.left(kYearPosition) + QString::number(ParseDate(QString("01.01." + year.left(2))).year());
    // A day or a month of one digit is that digit, as when the separator is typed after it: "1" is the first, not
    // the tenth or whatever today's second digit would make of it.
    for (const qsizetype part : {kDayPosition, kMonthPosition}) {
        if (part + 1 >= text.size())
            break;
        const QChar first = text[part];
        const QChar second = text[part + 1];
        if (first.isDigit() != second.isDigit() && (first == '_' || second == '_'))
            text.replace(part, 2, QString('0') + (first.isDigit() ? first : second));
    }
    for (qsizetype index = 0; index < std::min(text.size(), todayText.size()); ++index) {
        if (text[index] == '_')
            text[index] = todayText[index];
    }
    return text;
}

bool FixTwoDigitYearDate(QDate& date)
{
    if (!date.isValid() || date.year() >= kFirstPlausibleYear || !Ask(msg::YilDuzeltilsinMi))
        return false;
    const QDate mended = ParseDate(date.toString("dd.MM.yy"));
    if (mended.isValid())
        date = mended;
    return mended.isValid();
}

} // namespace tavelmor
