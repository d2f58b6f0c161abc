#pragma once

// Reflection closes the balance of a cost account, and books it on the account that its definition names.

#include "core/db/params.h"
#include "ledger/accounts/account_sums.h"

#include <array>
#include <functional>
#include <optional>

namespace tavelmor {

/// Inflation-adjustment lines, known by their description, are reflected on lines of their own.
enum ReflectionKind { rkOrdinary, rkTermAdjustment, rkAdjustment };

/// Each is credit less debit.
struct ReflectionAmounts {
    Decimal local;
    Decimal quantity;
    Decimal company;  ///< FIRMADOVTUT
    Decimal currency; ///< DOVIZTUT

    ReflectionAmounts& operator+=(const ReflectionAmounts& other);
};

/// By `ReflectionKind`.
using ReflectionBalance = std::array<ReflectionAmounts, 3>;

/// The kind of a line of TAVFIS by its description, as SQL that gives a `ReflectionKind`. "_" stands for Ö and Ü,
/// whatever an earlier character set made of them.
QString ReflectionKindSql();

/// Adds what lines of the `described` kind hold to a balance. Local amounts keep their kinds apart in the valuation
/// modes E, B and N; company amounts count only in F, I, B and N, and keep their kinds apart in I, B and N.
void AddByMode(ReflectionBalance& balance, QChar mode, ReflectionKind described, const ReflectionAmounts& amounts);

/// Which lines of the period are reflected, as a statement restricts them: a blank project bound and a null date are
/// open.
struct ReflectionBounds {
    QString firstProject;
    QString lastProject;
    QDate from;
    QDate to;
    /// Where the books are kept by branch, the lines of every branch in place of the session's own.
    bool allBranches = false;

    static ReflectionBounds Project(const QString& project) { return {project, project}; }
    bool RestrictsProjects() const { return !firstProject.isEmpty() || !lastProject.isEmpty(); }
    /// As a condition on TAVFIS and TEMPTAVFIS, with `Params`.
    QString Sql() const;
    Params Values() const;
};

/// The balances of all accounts over a period, kept apart as far as the valuation mode asks.
class ReflectionBalances {
public:
    /// One statement, which includes the temporary lines. Open bounds and no branch restrict nothing.
    /// `withoutClosing` leaves out the lines of closing vouchers.
    ReflectionBalances(const QList<MonthStretch>& months, const ReflectionBounds& bounds, std::optional<int> branch,
                       bool withoutClosing = false);

    ReflectionBalance Of(const QString& account) const;
    /// For a line that is written meanwhile; `described` is the kind that its description makes it.
    void Add(const QString& account, ReflectionKind described, const ReflectionAmounts& amounts);

private:
    QChar mode_;
    QHash<QString, ReflectionBalance> balances_;
};

struct ReflectionDefinition {
    QString account;
    QString level; ///< AGM
    QString reflectionAccount;
};

/// A line to be written. It has a local or a company amount, never both, and none of its figures is negative.
struct ReflectionLine {
    QString account;
    ReflectionKind kind = rkOrdinary;
    bool debit = true;
    ReflectionAmounts amounts;

    /// The figures as credit less debit.
    ReflectionAmounts Signed() const;
};

/// Closes each detail account that has a reflection account, in the order of the definitions. With
/// TAVELMOR/YANSITMAKUMULE the counter-lines of a main or group account that has one are gathered on that.
/// A balance is asked for when its turn comes, so what `write` adds to `balances` is reflected further.
void WalkReflections(const QList<ReflectionDefinition>& definitions, const ReflectionBalances& balances,
                     const std::function<void(const ReflectionLine&)>& write);

/// While it lives, TEMPTAVMAS and TEMPTAVFIS can be written, and belong to this thread's connection alone.
class TemporaryVouchers {
public:
    TemporaryVouchers();
    ~TemporaryVouchers();
    TemporaryVouchers(const TemporaryVouchers&) = delete;
    TemporaryVouchers& operator=(const TemporaryVouchers&) = delete;
};

/// Writes the reflection voucher of the 700 accounts as a temporary one, for a statement that reports as if it had been
/// posted. Needs a `TemporaryVouchers`. `year` is that of `firstMonth`; open bounds stand for all. A statement
/// that leaves the closing vouchers out reflects the costs as they stood before them, `withoutClosing`.
/// Restricted to projects, the lines take a project within the bounds, and restricted to dates, a date within them,
/// so that the statement of the range counts them.
void GelirTablosuYansitmaHesapla(int year, int firstMonth, int lastMonth, int branch, const ReflectionBounds& bounds,
                                 int lastLine = 0, bool withoutClosing = false);

} // namespace tavelmor
