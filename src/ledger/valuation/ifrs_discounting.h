#pragma once

#include <functional>

// Program 12/276: the journal lines of a month that carry a term (their days until due, above MINGUN) discounted to
// their present value. Each line's discount is kept in the work table UFRSTAVVADE, where the user picks the lines to
// book and may change their counter accounts; booking writes one IFRS voucher (of the book "U") with two lines for each
// picked row, after removing what the month's earlier booking wrote.

#include "ledger/posting/voucher.h"
#include "platform/decimal.h"

#include <optional>
#include <vector>

namespace tavelmor {

struct IfrsDiscountPeriod {
    int year = 0;
    /// In the database's numbering.
    int month = 0;
    /// Where the books are kept by branch: also the other branches' lines.
    bool allBranches = false;
};

/// A row of UFRSTAVVADE, with the dates and the IFRS voucher that the window shows beside it.
struct IfrsDiscountRow {
    QDate date;
    QString number;
    int line = 0;
    QString documentType;
    QString documentNumber;
    int documentLine = 0;
    QString documentDetail;
    Decimal amount;
    Decimal discount;
    QString account;
    QString counterAccount;
    bool book = false;
    QDate bookedOn;
    QString bookedIn;
};

/// Present value of `amount` due in `days`, at `rate` (a fraction) a month of 30 days when `monthly`, else a year of
/// `daysOfYear` days (0 standing for 365): amount / (1 + rate)^(days / period).
Decimal PresentValue(Decimal amount, Decimal rate, int days, bool monthly, int daysOfYear);

/// What a run says while it waits for another station's work on its month: its voucher numbers, or its booking.
using Say = std::function<void(const QString&)>;

/// Removes the month's earlier result, its IFRS vouchers with it, and computes the rows again, in one transaction.
void UfrsPesineIndirgemeHesapla(const IfrsDiscountPeriod& period, const Say& say = {});
/// The month's rows in the order of their source lines.
std::vector<IfrsDiscountRow> UfrsSatirlari(const IfrsDiscountPeriod& period);
/// Keeps the picks and counter accounts of the rows.
void UfrsSecimleriSakla(const IfrsDiscountPeriod& period, const std::vector<IfrsDiscountRow>& rows);
/// In one transaction: removes the month's earlier IFRS voucher, writes one of the picked rows (none when no row is
/// picked), and keeps the rows with the keys of their lines. The voucher is dated the month's last day.
std::optional<VoucherKey> UfrsFisOlustur(const IfrsDiscountPeriod& period, const std::vector<IfrsDiscountRow>& rows,
                                         const Say& say = {});
/// The last day of the period's month: the date of the rate and of the IFRS voucher.
QDate UfrsTarihi(const IfrsDiscountPeriod& period);

} // namespace tavelmor
