#pragma once

// Rates and inflation indexes for one amount at a time. A statement over many lines calls KURBUL instead.

#include "platform/decimal.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tavelmor {

/// Nothing for a currency that does not exist.
std::optional<QString> DovizIsimGetir(int currency);

/// The price of one unit on a day: the customer's own rate where there is one, else the general one, of the kind that
/// the customer's card or else the company names. Unless `exact`, the latest rate up to the day counts, or failing
/// that the first after it. 0 when there is none.
Decimal DovizKuruBulEx(int currency, bool exact, const QString& customer, QDate date);
Decimal DovizKuruBul(int currency, const QString& customer, QDate date);
/// The customer's kind of rate: 1 the company's, 2 to 5 buying, selling and their effective rates; -1 without a card.
int CariDovizCevrimGetir(const QString& customer);

/// The currency whose rates hold the inflation index that the runs restate by under the letter of foreign-currency
/// accounting: the inflation currency under N, and under E where the program's parameters ask for it; else the
/// company's own.
int EnflasyonEndeksDovizi(QChar letter);
/// The index at the end of the month, as the index currency's rate of its last day. Raises when there is none.
Decimal EnflasyonEndeksi(int indexCurrency, int year, int month);
/// The index at the end of month B over that at the end of month A; 1 when a month or year is 0. Raises when an index
/// is missing. Rounded to five places in foreign-currency accounting.
Decimal EnflasyonKatsayisi(int indexCurrency, int monthA, int yearA, int yearB, int monthB);

struct FirmaDovizTutari {
    /// The company's currency; 0 when an exact rate was asked for and the amount came out as nothing.
    int currency = 0;
    Decimal amount = 0;
};
/// An amount in the company's currency: from `foreignAmount`, or from `localAmount` when `currency` is 0.
FirmaDovizTutari FirmaDovizTutarHesapla(int currency, Decimal foreignAmount, QDate date, Decimal localAmount,
                                        bool exact);

/// Before the new lira, in whole thousands (unit 1), millions (2), billions (3) or trillions (4); since then unchanged.
Decimal ScaleAmountByUnit(int unit, Decimal amount);
/// The unit that `ScaleAmountByUnit` applies: 0 since the new lira, whatever was chosen.
int ScaleInUse(int unit);

} // namespace tavelmor
