#pragma once

#include "platform/decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavelmor {
class Variant;
}

namespace tavelmor::pages {

// A page's amounts travel in four forms: the page's ("1.234,5", grouped), the expressions' ("1234.5"), the stored
// values' (the database's separator, no grouping) and the page's commands, which name a field.

/// The typed number as an expression reads it: rounded to 2 places, "." before the fraction; a bad text is 0.
QString ScriptNumberStr(const QString& text);
/// & < > and the double quote as entities, in that order.
QString HtmlEncodeStr(QString text);
/// The field of a page command: what follows "ObjName=", else "ClearFrm=", else "RehberCall=" (the first found),
/// else the address without its first ten characters.
QString GetNavigateObjName(const QString& address);
/// The annex of an annex link: what follows the last "%", empty without one.
QString GetNavigateEkAlanId(const QString& address);

/// A stored value as an amount: the database's separator or ".", no grouping; 0 for a blank or for a text that is
/// no number. Every reader of stored amounts goes through it.
Decimal StoredAmount(const QString& text);
/// The same reading, with nothing for a blank or for a text that is no number.
std::optional<Decimal> ReadStoredAmount(const QString& text);
/// An amount as it is stored: "1234.5" with the database's separator, "260" for a whole one.
QString StoredAmountText(Decimal value);
/// A page's amount: rounded to 2 places, without its sign, grouped, at most the places it needs ("1.234,5").
/// A blank text stays as it is; a bad one is 0.
QString FormatAmountStr(const QString& text);
QString FormatAmount(Decimal value);
/// The same with its minus, for a figure of the books that may fall below nothing.
QString FormatSignedAmount(Decimal value);
/// A stored amount as it is edited: rounded to 2 places, without its sign or grouping ("1234,5"). A blank stays.
QString DbAmountToStr(const QString& text);
/// A value of another program's table as that database writes it: a number with the database's separator and no
/// grouping, as `StoredAmount` reads it, whatever type its column has; a text as it stands.
QString DatabaseText(const Variant& value);

/// The key of a declaration's period: the year, the kind of period plus 1 ("1" monthly, "2" quarterly), and each
/// chosen month's two digits ("2025103" for March alone). Months are given from 0 for January.
QString GetBeyanKod(const QString& year, int periodKind, const QStringList& months);
QString GetAyListKod(const QStringList& months);
/// The number of a month code typed in the older forms' month fields, 0 for none typed. A code that is no whole
/// number raises `EConvertError` ("'ab' geçerli bir tam sayı değil."), as its conversion does; one that is no month
/// is the caller's to refuse.
int MonthCodeNumber(const QString& code);
/// The days of a period's months, from the first day of the first to the last day of the last, the months (1 to 12)
/// in the period's order. A period whose first month comes after its last began in the year before `year`, the year
/// in which it ends.
struct PeriodDays {
    QDate start;
    QDate end;
};
PeriodDays PeriodDaysOf(int year, int firstMonth, int lastMonth);
/// The key of the period before: the month before a single month (January's own key for January), the three
/// months before those of a quarter; empty when they lie in the year before.
QString PreviousPeriodKey(const QString& key);

} // namespace tavelmor::pages
