#pragma once

// Which accounts a trial balance lists, and which of them its totals count.

#include "ledger/trialbalances/turnover.h"

#include <QStringList>

#include <vector>

namespace tavelmor {

/// In the order of the windows' radio group.
enum class LevelChoice { Main, Group, Detail, All };
/// What becomes of the accounts that take inflation differences.
enum class DifferenceAccounts { OwnRows, LeftOut, InsideRelated };

struct ListedAccount {
    QString code;
    QString name;
    QString level;
    QString group;
    QString unit;
    /// The account whose turnover is printed inside this one; mostly empty.
    QString differenceAccount;

    bool IsDetail() const;
};

struct AccountChoice {
    LevelChoice level = LevelChoice::All;
    CodeRange range = {};
    CodeRange leftOut = {};
    QString mask = {};
    bool otherLanguage = false;
    DifferenceAccounts differences = DifferenceAccounts::OwnRows;
    /// On the chart P and its MUPLANEK E.
    Conditions also = {};

    /// In the order of their codes.
    std::vector<ListedAccount> Read() const;
    /// `own` without the difference accounts, where these are left out.
    Turnovers Counted(Turnovers own) const;
    /// The names of the chart's classes and groups, by code.
    QHash<QString, QString> GroupNames() const;
};

/// Keeps an amount from being added at two levels. Ask it about each printed account once, in order: an account
/// printed below a main account that is settled and prints no row counts in its place.
class TotalsRule {
public:
    /// Where all levels are listed, the main accounts count, and the accounts listed without an account above them;
    /// with `byDetails`, the detail accounts, and the accounts listed without an account below them. `accounts` are
    /// the listed accounts in the order of their codes, and must outlive the rule.
    TotalsRule(LevelChoice level, bool byDetails, const std::vector<ListedAccount>& accounts);

    /// Whether the account at `i` of the listed accounts counts.
    bool Counts(std::size_t i);

private:
    /// Whether a difference account printed inside a listed account lies below `code`.
    bool HoldsDifferenceBelow(const QString& code) const;

    LevelChoice level_;
    bool byDetails_;
    const std::vector<ListedAccount>& accounts_;
    /// The difference accounts printed inside listed accounts, in order.
    QStringList held_;
    QString top_;
};

/// The second column of a statement by its first.
QHash<QString, QString> NamesByCode(const QString& sql);

} // namespace tavelmor
