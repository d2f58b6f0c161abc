#pragma once

// The 48 monthly columns of the balance views (db/ledger/35_balance_views.sql), and small helpers of the reports.

#include "ledger/accounts/account_sums.h"

namespace tavelmor {

/// What a row of a balance view holds for these months. Their years are not looked at: the row is one fiscal year.
AccountTotals MonthlyColumns(const DbRow& row, const QList<MonthStretch>& months);

/// "SELECT <chart columns>, SUM(BOAY_TUT1) BOAY_TUT1, ... FROM <source> M1 ", to be followed by the caller's WHERE
/// and by `AyToplamGroupBy`. The source may be a sub-select in brackets.
QString AyToplamSelectOlustur(const QString& source, bool withBranch = false);
QString AyToplamGroupBy(bool withBranch = false);

/// The column list of one calendar year's part of a fiscal year that has crossed New Year by `month`: the months of
/// the other part read as zero, so that the sum of both parts is the fiscal year. "*" for every other period.
QString AyKolonlariOlustur(int firstMonth, int month, bool crossesYear, bool earlierYear, bool withBranch = false,
                           const QString& alias = {});

/// A multiple choice as people read it: "1,2". Any other text gives `otherwise`.
QString KosulMetniSadelestir(const QString& condition, const QString& otherwise = {});

/// Writes the balance on its own side, and leaves the other as it was.
void BakiyeHesapla(Decimal debit, Decimal credit, Decimal& debitBalance, Decimal& creditBalance);

/// The sum of the rounded values.
QString SumRoundSQL(const QString& expression, int decimals);
/// The rounded column, under its own name.
QString RoundSQL(const QString& column, int decimals);

/// In company year 2005, when the currency lost six zeros, an amount of the year before in the new currency.
Decimal YTLDonusumu(int decimals, Decimal amount);

/// Empty outside 1 to 12.
QString AyAdiGetir(int month);

} // namespace tavelmor
