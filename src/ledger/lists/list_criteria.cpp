/*
 * Fills and corrects a range held in two edits, and turns typed years, dates and user numbers into
 * values or SQL conditions. A DayOrNumberRange refers to its edits, so it must not outlive them.
 * Prepare should come first, since correcting one day bound also reads the other. A bound that is
 * no number or a date that does not exist raises a warning, while an unreadable year becomes 0,
 * which the caller has to test.
 */
#include "ledger/lists/list_criteria.h"

#include "core/lib/local_calendar.h"
#include "core/lib/special_parameters.h"
#include "core/session/session.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "reporting/parameters/conditions.h"
#include "ui/controls/controls.h"
#include "ui/controls/period_edits.h"

namespace tavelmor {

namespace msg {
constexpr Message GunAyiAsiyor{1680};
constexpr Message BaslangicBitistenSonra{1681};
constexpr Message BitisBaslangictanOnce{1682};
constexpr Message AralikSayiOlmali{14741};
constexpr Message GunAyYilTarihDegil{14742};
} // namespace msg

void DayOrNumberRange::Prepare() const
{
    const int digits = byNumber ? kNumberLength : 2;
    // Digits only: a sign position would let "-1" into a voucher number or a day.
    for (TKovMaskEdit* bound : {&start, &end})
        bound->SetEditMask(QString(digits, '9'));
    start.SetText(Padded(1, digits));
    end.SetText(byNumber ? QString(digits, '9') : QString::number(lastDay));
}

void DayOrNumberRange::Correct(TKovMaskEdit& bound) const
{
    qint64 number = NumberIn(bound);
    if (byNumber) {
        bound.SetText(Padded(number, kNumberLength));
        return;
    }
    const auto correct = [&number](Message reason, qint64 day) {
        Tell(reason);
        number = day;
    };
    const bool isStart = &bound == &start;
    if (isStart)
        number = std::max<qint64>(number, 1);
    // Each correction changes the number that the next test sees. With a last day of 30 and an end
    // of 20, a start of 35 becomes 30 and then 20, with a message for each step. A start of 0 has
    // already become 1 without one.
    if (number > lastDay)
        correct(msg::GunAyiAsiyor, lastDay);
    if (isStart && number > NumberIn(end))
        correct(msg::BaslangicBitistenSonra, NumberIn(end));
    if (!isStart && number < NumberIn(start))
        correct(msg::BitisBaslangictanOnce, NumberIn(start));
    bound.SetText(Padded(number, 2));
}

qint64 DayOrNumberRange::NumberIn(const TCustomEdit& edit)
{
    bool valid = false;
    const qint64 number = edit.Text().remove(' ').toLongLong(&valid);
    if (!valid)
        RaiseWarning(msg::AralikSayiOlmali);
    return number;
}

QString DayOrNumberRange::Padded(qint64 number, int digits)
{
    return QString::number(number).rightJustified(digits, '0');
}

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
        RaiseWarning(msg::GunAyYilTarihDegil.Format(day, month, year));
    return date;
}

QString UserMarkCondition(const QString& userNumber)
{
    if (!Session().user_sor || userNumber.isEmpty())
        return {};
    // Either spelling may stand in either column, but must fill it: user 7 matches "KULL:7", not
    // "KULL:71".
    const QString marks = SqlLiteral("KULL:" + userNumber) + ", " + SqlLiteral("USER:" + userNumber);
    return QString("(MASACIK1 IN (%1) OR MASACIK3 IN (%1))").arg(marks);
}

} // namespace tavelmor
