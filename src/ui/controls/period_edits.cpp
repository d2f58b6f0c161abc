/*
 * Lets the year or the month of a date be retyped in the local calendar, and converts it to the
 * Gregorian and database codes. The base class holds the date and asks virtual methods for year
 * and month, so each derived edit puts its typed part in place of the date's own. Typing changes
 * only the text; the date changes through `SetDateValue` alone.
 */
#include "ui/controls/period_edits.h"

#include "core/lib/local_calendar.h"
#include "core/session/session.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/formats.h"

#include <QApplication>

namespace tavelmor {

namespace msg {
constexpr Message YilAyKoduDegil{14920};
} // namespace msg
namespace {

constexpr int kWidth = 4;

bool InFarsiCulture()
{
    // Every calendar other than Qt's default, the Gregorian one, counts as Farsi here.
    return LocalCalendar().name() != QCalendar().name();
}

} // namespace

TPeriodEdit::TPeriodEdit(TTypeOfField type, int digits, PartOfDate part)
    : TKovEdit({.TypeOfField = type, .MaxLength = digits, .Width = kWidth}), part_(part)
{
    // The edit can also be made while there is no session.
    if (HasSession() && Session().IsRightToLeft())
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SetDateValue({});
}

QDate TPeriodEdit::DateValue() const
{
    return date_;
}

void TPeriodEdit::SetDateValue(QDate date)
{
    date_ = DateToSerial(date) > 0 ? date : Today();
    // Padded to the edit's length, so that month 3 shows as "03".
    accepted_ = part_(date_).trimmed().rightJustified(MaxLength(), '0');
    SetText(accepted_);
}

int TPeriodEdit::AsTextYearCode() const
{
    return LocalizationConvert::GetLocalYearFromDateTime(date_).toInt();
}

int TPeriodEdit::AsTextMonthCode() const
{
    return LocalizationConvert::GetLocalMonthFromDateTime(date_).toInt();
}

int TPeriodEdit::AsTextDayCode() const
{
    return LocalizationConvert::GetLocalDayFromDateTime(date_).toInt();
}

int TPeriodEdit::AsDayCode() const
{
    // Year and month come from the virtual methods: with 31 March 2024 as the date and 4 typed
    // into the month edit, the Gregorian calendar gives 30.
    return std::min(LocalizationConvert::GetLastDayOfMonth(AsTextYearCode(), AsTextMonthCode()), date_.day());
}

QDate TPeriodEdit::AsFirstDayDateOfMonth() const
{
    return LocalDate(1);
}

QDate TPeriodEdit::AsLastDayDateOfMonth() const
{
    return LocalDate(LocalizationConvert::GetLastDayOfMonth(AsTextYearCode(), AsTextMonthCode()));
}

std::optional<NumberTyping> TPeriodEdit::Numbers() const
{
    // Relies on the base giving number rules for the types passed here, `taInteger` and `taByte`.
    std::optional<NumberTyping> numbers = TKovEdit::Numbers();
    numbers->Signed = false;
    return numbers;
}

int TPeriodEdit::Typed() const
{
    bool isInteger = false;
    const int number = Text().trimmed().toInt(&isInteger);
    // An empty text is no integer either and raises as well.
    if (!isInteger)
        throw EConvertError(msg::YilAyKoduDegil.Format(Text()));
    return number;
}

QDate TPeriodEdit::LocalDate(int day) const
{
    // Reads the typed part through the virtual methods, so a text that is no integer raises from
    // here too.
    return LocalizationConvert::EnCodeToLocalDate(QString::number(AsTextYearCode()), QString::number(AsTextMonthCode()),
                                                  QString::number(day));
}

TKovrelYilKodu::TKovrelYilKodu() : TPeriodEdit(taInteger, 4, LocalizationConvert::GetLocalYearFromDateTime) {}

int TKovrelYilKodu::AsTextYearCode() const
{
    return Typed();
}

int TKovrelYilKodu::AsYearCode() const
{
    // The Gregorian year depends on the date's month as well: 1403 typed with local month 1 begins
    // in March 2024, but with month 11 in January 2025.
    return InFarsiCulture() ? LocalDate(1).year() : Typed();
}

int TKovrelYilKodu::AsDBYearCode() const
{
    // The qualified call passes over the override above, so in the Farsi culture this year comes
    // from the date and not from the typed text.
    return InFarsiCulture() ? TPeriodEdit::AsTextYearCode() : Typed();
}

TKovrelAyKodu::TKovrelAyKodu() : TPeriodEdit(taByte, 2, LocalizationConvert::GetLocalMonthFromDateTime) {}

int TKovrelAyKodu::AsTextMonthCode() const
{
    return Typed();
}

int TKovrelAyKodu::AsYearCode() const
{
    return DateValue().year();
}

int TKovrelAyKodu::AsMonthCode() const
{
    // Takes the month in which the typed local month begins: Farsi month 1 begins in March and
    // gives 3.
    return InFarsiCulture() ? LocalDate(1).month() : Typed();
}

int TKovrelAyKodu::AsDBMonthCode() const
{
    return LocalizationConvert::FarsiMonthToDBMonth(Typed());
}

void TKovrelAyKodu::SetKeptMonth(const QString& text)
{
    SetText(text);
    // Read back from the edit, so that it is what the edit really shows.
    accepted_ = Text().trimmed();
}

void TKovrelAyKodu::DoExit()
{
    // The base handles the exit first, so the check sees the text as it leaves it.
    TKovEdit::DoExit();
    if (!LocalizationConvert::IsFarsiMonth(Text().trimmed())) {
        // Text and focus are put back before the exit is refused, so the user goes on from the
        // last accepted month.
        SetText(accepted_);
        SetFocus();
        QApplication::beep();
        RefuseExit();
    }
    accepted_ = Text().trimmed();
}

QString LocalizationTavelmor::GetYilAyTextForCulture(int year, int month)
{
    const QString monthPart = kDateSeparator + QString::number(month).rightJustified(2, '0');
    const QString yearPart = kDateSeparator + QString::number(year);
    return InFarsiCulture() ? yearPart + monthPart : monthPart + yearPart;
}

} // namespace tavelmor
