#pragma once

// Small dialogs that ask for a foreign currency and its rate. No rate is rounded.

#include "platform/decimal.h"

#include <QDate>
#include <QString>

#include <optional>

namespace tavelmor {

/// For a cheque or a note: the currency, its amount, and what that is in the local currency on exactly that day, or on
/// the work date. A `customer` may have a kind of rate and rates of their own. Clearing the currency zeroes all three.
void DovizTutarSor(int& currency, Decimal& amount, Decimal& localAmount, const QString& customer, QDate date,
                   bool currencySelectable);
/// The same; returns the rate, or 0 unless the user confirmed one.
Decimal DovizTutarKurSor(int& currency, Decimal& amount, Decimal& localAmount, const QString& customer, QDate date,
                         bool currencySelectable);

/// For a bank transfer or a collection: the currency and its rate on exactly that day; both are 0 after a cancel.
/// `rateKind` is 1 buying, 2 selling, 3 and 4 their effective rates; without it the customer's or the company's counts.
/// The dialog belongs to `module`, -1 for the session's; in the receipts' transfer and collection it also asks for the
/// customer.
void DovizKuruSor(int& currency, Decimal& rate, bool currencySelectable, QDate date, std::optional<int> rateKind = {},
                  const QString& customer = {}, int module = -1);

/// For a voucher line: currency, rate and amount. Without a rate it offers the latest one up to the date. When it is
/// `mandatory`, a given currency stays and there is no cancel. False, and nothing changes, unless the user confirmed.
bool DovizKurTutarSor(int& currency, Decimal& rate, Decimal& amount, QDate date, bool mandatory);

/// Whether the books themselves are kept in that currency, so that its rate is 1.
bool IsBookCurrency(int currency);

} // namespace tavelmor
