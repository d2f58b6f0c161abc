#pragma once

// Accounts whose balance stands on the wrong side: customers (120) in credit, suppliers (320) in debit, and the
// accounts of the reflection control list against the balance type recorded for them. The correction moves each such
// balance to the account's reflection account, and may be reversed on a later day.

#include "ledger/posting/voucher.h"
#include "platform/decimal.h"

#include <QDate>
#include <QHash>

#include <optional>
#include <vector>

namespace tavelmor {

class ReportWriter;

/// One account's turnover over the days.
struct TersBakiyeHesap {
    QString HES_KOD;
    QString HS_ADI;
    Decimal borc;
    Decimal alacak;
    Decimal dovizBorc;
    Decimal dovizAlacak;

    /// Whether the balance stands on the wrong side: for 120 and 320 by their code, for others by `balanceType` ("B"
    /// the account must be in debit, "A" in credit); without a type, never. Equal totals never are.
    bool Ters(const QString& balanceType) const;
    Decimal Fark() const { return (borc - alacak).Abs(); }
};

/// The correcting voucher.
struct BakiyeDuzeltme {
    QString fisNo;
    QDate tarih;
    QString aciklama;
    /// Only this account is corrected, where one is given.
    QString hesap;
    /// The day of the voucher that reverses the correction.
    std::optional<QDate> tersTarih;
};

struct TersBakiyeOptions {
    QDate ilk;
    QDate son;
    /// The control list: account to balance type, without the 120 and 320 accounts; keyed by
    /// `KontrolListesiAnahtari`, as the list finds its accounts in any case.
    QHash<QString, QString> kontrolListesi;
    std::optional<BakiyeDuzeltme> duzeltme;
};

/// The key of an account in the control list: its code in lower case by Turkish rules, so that "KİRA" finds "kira".
QString KontrolListesiAnahtari(const QString& account);

/// The control list as the reflection control accounts hold it.
QHash<QString, QString> TersBakiyeKontrolListesi();

/// The 120 and 320 accounts and those of the list, with lines in the days, in the order of their codes; where branches
/// keep their own books, of the session's branch alone. One statement.
std::vector<TersBakiyeHesap> TersBakiyeHesaplari(const TersBakiyeOptions& options);

/// Whether the user may post the correction dated `date`: rights, date lock and the month's e-ledger. On the
/// window's thread; a refusal has been told.
bool BakiyeDuzeltmeYapilabilir(QDate date);

/// Writes the correction, and the reversal where one is asked for, in one transaction: all or nothing. Raises a
/// warning that names the account whose reflection account is missing or not in the chart.
std::vector<VoucherKey> BakiyeDuzeltmeFisiAt(const TersBakiyeOptions& options,
                                             const std::vector<TersBakiyeHesap>& accounts);

/// The report, and the correction after it; a failed correction is told, and the report stays.
void WriteTersBakiyeKontrol(const TersBakiyeOptions& options, ReportWriter& report);

} // namespace tavelmor
