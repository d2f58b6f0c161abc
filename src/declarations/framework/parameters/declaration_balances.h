#pragma once

#include "declarations/framework/parameters/field_parameter.h"
#include "platform/decimal.h"

#include <QDate>
#include <QHash>

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace tavelmor {

class AccountSums;
class BalanceReader;
struct AccountTotals;

/// The months of a declaration, as BEYANNAME holds them.
struct DeclarationPeriod {
    int basYil = 0;
    int basAy = 0;
    int bitYil = 0;
    int bitAy = 0;
    int donemTipi = 0;         ///< 0 monthly
    bool subelerDahil = false; ///< Count the lines of all branches, not only the session's.
};

/// The days an account line's period covers: `from` after `to` covers none.
struct DateSpan {
    QDate from;
    QDate to;

    bool IsEmpty() const { return !from.isValid() || !to.isValid() || from > to; }
    bool operator==(const DateSpan&) const = default;
};

/// The days of `period` for a declaration: its months, the fiscal year up to its last month, the month before, the
/// fiscal year up to that month, or the fiscal year before. The fiscal year is the one that holds the declaration's
/// first month, whatever today is.
DateSpan DonemAraligi(const DeclarationPeriod& declaration, TBynDonem period, int fiscalFirstMonth);

/// Whether an account code matches a line's code: exactly, or as an SQL LIKE pattern when it ends in "%".
bool HesapKoduUyar(const QString& lineCode, const QString& account);

/// The balances that account-balance definitions sum. Make one for a run: each declaration is read once, and each
/// period's sums of all accounts with one grouped statement, so that a hundred definitions cost a few statements.
class DeclarationBalances {
public:
    DeclarationBalances();
    ~DeclarationBalances();
    DeclarationBalances(const DeclarationBalances&) = delete;
    DeclarationBalances& operator=(const DeclarationBalances&) = delete;

    /// The code's figure over the period, signed: a credit balance is negative. Each account that the code matches
    /// is taken on its own, so that a debit balance counts only the accounts with one. 0 for an unknown declaration.
    Decimal HesapBakiyeGetir(const QString& beyannameNo, const QString& hesapKodu, TBynDonem donem,
                             TBynBakiyeTip bakiyeTipi);

private:
    struct Declaration {
        bool exists = false;
        DeclarationPeriod period;
        bool previousYearKnown = false;
        QString previousYearCompany;
    };
    Declaration& DeclarationOf(const QString& beyannameNo);
    using OrderedAccounts = std::vector<std::pair<QString, const AccountTotals*>>;
    /// The accounts of a reading in the order of their codes, made once, so that a prefix is a range of them.
    const OrderedAccounts& Ordered(const AccountSums& sums);

    std::unique_ptr<BalanceReader> reader_;
    std::map<const AccountSums*, OrderedAccounts> ordered_;
    QHash<QString, Declaration> declarations_;
};

} // namespace tavelmor
