#pragma once

#include "ui/controls/edit.h"

namespace tavelmor {

/// What the year and the month edit share: a date, of which each shows one part in the local calendar and lets the user
/// retype it. Both start on today's. Reading a typed part that is no integer raises `EConvertError`.
class TPeriodEdit : public TKovEdit {
public:
    QDate DateValue() const;
    /// An invalid date stands for today.
    void SetDateValue(QDate date);

    /// The edit's own part as typed, the others from the date; all in the local calendar.
    virtual int AsTextYearCode() const;
    virtual int AsTextMonthCode() const;
    int AsTextDayCode() const;
    /// The date's day, or the last one of a shorter month.
    int AsDayCode() const;
    QDate AsFirstDayDateOfMonth() const;
    QDate AsLastDayDateOfMonth() const;

protected:
    using PartOfDate = QString (*)(QDate);
    TPeriodEdit(TTypeOfField type, int digits, PartOfDate part);

    int Typed() const;
    QDate LocalDate(int day) const;
    /// No year or month is negative.
    std::optional<NumberTyping> Numbers() const override;

    /// The last text that was set from a date or passed the exit.
    QString accepted_;

private:
    PartOfDate part_;
    QDate date_;
};

class TKovrelYilKodu : public TPeriodEdit {
public:
    TKovrelYilKodu();

    int AsTextYearCode() const override;
    /// The Gregorian year: what YIL_KODU holds.
    int AsYearCode() const;
    int AsDBYearCode() const;
};

/// Leaving it with anything but 1 to 12 brings the previous month back and keeps the focus, with a beep.
class TKovrelAyKodu : public TPeriodEdit {
public:
    TKovrelAyKodu();

    int AsTextMonthCode() const override;
    /// The Gregorian year of the date; a typed year is the year edit's.
    int AsYearCode() const;
    /// The Gregorian month.
    int AsMonthCode() const;
    /// What AY_KODU holds.
    int AsDBMonthCode() const;
    /// Shows a month that the window kept from its last run; a month refused on leaving brings this one back, not
    /// today's, which the user never saw there.
    void SetKeptMonth(const QString& text);

protected:
    void DoExit() override;
};

namespace LocalizationTavelmor {

/// What follows the day in a date: ".03.2024", and ".1403.03" in the Farsi culture.
QString GetYilAyTextForCulture(int year, int month);

} // namespace LocalizationTavelmor

} // namespace tavelmor
