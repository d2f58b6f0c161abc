#pragma once

#include <QDateTime>
#include <QString>

namespace tavelmor {

/// The number of days of the date's month.
int AyinSonGunu(QDate date);
/// Whole minutes from `b` to `a`.
int DakikaFarki(const QDateTime& a, const QDateTime& b);

// These count years and months in the session's calendar.

/// The date that a report offers: moved into the company's year where TAVELMOR/RAPORDASIRKETYILIKULLAN is set.
/// A day that this year lacks becomes the last of its month.
QDate SirketYiliTarihi(int companyYear, QDate date);
/// The first day of the fiscal year that holds `date` (by default the integration date); that of the year before
/// when it would lie after `limit`. A start month outside 1 to 12 stands for January.
QDate MaliBaslangicTarihi(int startMonth, QDate limit = {}, QDate date = {});
/// The last day of the fiscal year that holds the integration date.
QDate MaliBitisTarihi(int startMonth);

/// The first and the last day of a fiscal year.
struct MaliYil {
    QDate baslangic;
    QDate bitis;
};
/// The fiscal year that a report offers: the one that holds the integration date, or where
/// TAVELMOR/RAPORDASIRKETYILIKULLAN is set the one that begins in the company's year. Its end is always its start's
/// year later, so that a year from July ends in June of the year after the company's.
MaliYil RaporMaliYili(int companyYear, int startMonth);

} // namespace tavelmor
