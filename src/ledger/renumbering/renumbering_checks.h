#pragma once

// What the checked renumbering looks at after each branch, and how the results decide over the run.

#include "platform/decimal.h"

#include <QMap>
#include <QStringList>

#include <memory>
#include <vector>

namespace tavelmor {

struct TTarihBaziFisNoParamData;

enum class CheckKind : int { Passed = 4, Failure = 2 };

struct TCheckResInfo {
    int checkerId = 0;
    QString message;
    int resultKind = int(CheckKind::Passed);
    int branchCode = 0;
};

/// The results of all branches of a run, by branch in the order of their first result.
class TTarihBaziCheckResInfoListManager {
public:
    void AddCheckResInfoItem(TCheckResInfo result);
    /// Fills `lines` and says whether the run passed: some branch has results, and none failed. The results of a branch
    /// are listed up to its first failure, and those of every branch after it as well.
    bool Evaluate(QStringList& lines) const;
    bool IsEmpty() const { return branches_.isEmpty(); }

private:
    QStringList branches_;
    QMap<QString, std::vector<TCheckResInfo>> results_;
};

/// The checks of one branch's pass. Made before the pass, it reads the amounts of the first voucher of the number map.
class TInsTarihBaziNumaralandirma {
public:
    explicit TInsTarihBaziNumaralandirma(const TTarihBaziFisNoParamData& parameters);

    /// Runs the five checks in their order, and adds their results to the run's list.
    void CheckTarihBaziOpr(TTarihBaziCheckResInfoListManager& results) const;
    /// Whether every result of the last check run passed.
    bool AllPassed() const { return allPassed_; }

private:
    QString Prefix() const;
    /// The ordering statement from FROM up to its ORDER BY.
    QString Selection() const;
    TCheckResInfo Result(int id, CheckKind kind, const QString& text) const;
    TCheckResInfo CountVouchers() const;
    TCheckResInfo SameAmounts() const;
    TCheckResInfo NoneLeftUnder(int id, const QString& pattern, const QString& what) const;
    TCheckResInfo MapCarriedOut() const;

    const TTarihBaziFisNoParamData& parameters_;
    bool before_ = false;
    Decimal amount_;
    Decimal currencyAmount_;
    mutable bool allPassed_ = true;
};

} // namespace tavelmor
