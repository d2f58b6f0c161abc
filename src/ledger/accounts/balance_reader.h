#pragma once

// The balances that trial balances, books and financial statements ask for. See docs/guide/balances.md.

#include "ledger/accounts/account_sums.h"

#include <deque>
#include <optional>

namespace tavelmor {

/// What a report's window chose. Each routine of `BalanceReader` says which of these it honours.
struct BalanceOptions {
    /// Without it, the session's branch and the lines of no branch. With it, all branches, or `branchCondition`.
    bool allBranches = false;
    QString branchCondition; ///< The program's own SQL on SUBE_KODU.
    bool companyCurrency = false;
    QStringList leftOutAccounts; ///< Empty codes are ignored.
    bool withoutReflection = false;
    AnalysisRanges ranges;
    bool dateRange = false;
    QDate start;
    QDate end;
    QString otherCompany;            ///< The company that holds the year before.
    bool monthsFromVouchers = false; ///< Sum the lines although the row has monthly columns.
    bool withTemporary = false;
    bool inflationAccounts = false; ///< In valuation mode I, take the two adjustment accounts in place of the code.
};

/// Whether `HesapAyBakiyesi` gives the period, or what is carried into it.
enum class OpeningPart { No, BeforeStartDate, EarlierMonths };

struct BranchTotalOptions {
    bool cumulative = false; ///< The fiscal year up to the month, not the month alone.
    int firstMonth = 1;
    int year = 0; ///< The calendar year of `month`.
    int month = 0;
    bool crossesYear = false; ///< Months from `firstMonth` on that come after `month` are of the year before.
    bool allBranches = false;
    QString branchCondition;
    bool perBranch = false; ///< With a condition, each branch's balance stands on its own side.
    bool withoutOpening = false;
    bool withoutClosing = false;

    bool operator==(const BranchTotalOptions&) const = default;
};

/// Answers for one account at a time, but reads the sums of all accounts with the first question of each kind, and
/// keeps them. A run makes one, on its own thread; it does not notice lines that are written later.
///
/// A month outside 1 to 12 gives zeros. A fiscal year's first month of 0 is warned of, once, and read as January.
class BalanceReader {
public:
    /// The sums of any filter; valid as long as the reader.
    const AccountSums& Sums(const LineFilter& filter);

    // For a row with HESAP_KODU, AGM and the monthly columns. These answer from the columns, less those of
    // `subtracted`, unless the options need the lines. They keep to the session's branch only where each branch keeps
    // its own books, move the dates back a year for another company, and decide themselves on temporary lines.

    AccountTotals HesapAyBakiyesi(int year, int month, const DbRow& row, const BalanceOptions& options = {},
                                  OpeningPart opening = OpeningPart::No, const DbRow& subtracted = {});
    /// `year` is that of `firstMonth`. Company currency and `monthsFromVouchers` go by months even with a date range.
    AccountTotals HesapAyAraligiBakiyesi(int firstMonth, int year, int month, const DbRow& row,
                                         const BalanceOptions& options = {}, const DbRow& subtracted = {});

    // Exactly this account, in the company's currency. They honour the branches, the other company and, but for the
    // cumulative one, the date range; the first two also `inflationAccounts` and `withTemporary`.

    AccountTotals HesapAyFirmaDovizToplami(int year, int month, const QString& account, const BalanceOptions& options);
    /// `year` is that of `month`.
    AccountTotals HesapKumulatifFirmaDovizToplami(int firstMonth, int year, int month, const QString& account,
                                                  const BalanceOptions& options);
    /// In the month's opening vouchers, as far as the month lies in the date range. Month 0 is January.
    AccountTotals HesapAcilisFisiToplami(int year, int month, const QString& account, const BalanceOptions& options);
    /// The same for closing vouchers, as debit less credit.
    Decimal HesapKapanisFisiToplami(int year, int month, const QString& account, const BalanceOptions& options);

    // The accounts below the code, never the code itself. Accounts are left out only in the company's currency.

    /// In the month's opening vouchers. Month 0 is January.
    AccountTotals HesapDonemBakiyesi(int year, int month, const QString& account, const BalanceOptions& options);
    /// In the closing vouchers of the date range, else of the month or of the year's months up to it; never the
    /// temporary lines, whatever their voucher's number.
    AccountTotals ClosingVoucherTotals(int year, int month, bool thatMonthOnly, const QString& account,
                                       const BalanceOptions& options);
    /// Their debit less credit; another company's is converted by `YTLDonusumu`.
    Decimal HesapTarihAraligiToplami(int year, int month, bool thatMonthOnly, const QString& account, int decimals,
                                     const BalanceOptions& options);

    // Within one voucher. They honour the branches and the currency.

    AccountTotals FisHesapBakiyesi(int year, int month, const QString& voucher, const QString& account,
                                   bool subAccounts, const BalanceOptions& options);
    /// The accounts below the code; without a number, in the month's last voucher.
    AccountTotals HesapSonFisBakiyesi(int year, int month, QString voucher, const QString& account,
                                      const BalanceOptions& options);

    /// The debit balances and the credit balances of the detail accounts at or below the code, summed apart.
    AccountTotals SubeToplamBakiyeSQL(const QString& account, const BranchTotalOptions& options);

private:
    int CheckedFirstMonth(int firstMonth);
    AccountTotals OwnOrInflationAccounts(LineFilter filter, const QString& account, const BalanceOptions& options);
    AccountTotals InVouchersOfType(const QString& type, int year, int month, const QString& account,
                                   const BalanceOptions& options);
    QList<MonthStretch> BranchTotalMonths(const BranchTotalOptions& options);
    const AccountSums& DetailBalances(const BranchTotalOptions& options);

    std::deque<std::pair<LineFilter, AccountSums>> sums_;
    std::deque<std::pair<BranchTotalOptions, AccountSums>> detailBalances_;
    QHash<QString, QString> lastVouchers_;
    bool warned_ = false;
};

/// A voucher's number in the official journal book, or in the IFRS ledger's; none when there is no such voucher.
std::optional<int> ResYevmNoGetir(int year, int month, const QString& voucher, bool ifrs = false);

/// False only for an account that exists and works on the other side than `side`: "1" debit, "2" credit.
bool HesapCalisTipiUygunMu(const QString& account, const QString& side);

} // namespace tavelmor
