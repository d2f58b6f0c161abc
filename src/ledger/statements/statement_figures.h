#pragma once

// What the financial statements share: their period, their two columns of figures, and where those come from.

#include "core/db/rows.h"
#include "ledger/accounts/account_sums.h"

namespace tavelmor {

class ReportWriter;

/// A month, the fiscal year up to a month, or a range of dates.
struct StatementPeriod {
    static StatementPeriod Month(int year, int month, bool cumulative);
    static StatementPeriod Dates(QDate first, QDate last);

    bool IsDateRange() const { return first.isValid(); }
    /// Whether it ends with the last month of the fiscal year, or, as a range of dates, touches that month.
    bool ClosesFiscalYear() const;
    StatementPeriod YearBefore() const;

    int year = 0;  ///< Of `month`.
    int month = 0; ///< Of a range of dates, the first.
    bool cumulative = true;
    QDate first;
    QDate last;
};

/// The company that holds the year before. Without a user, the session's database login reads it.
struct PreviousCompany {
    QString name;
    QString user;
    QString password;

    /// Its name, or nothing when there is no such company or the login cannot read its books.
    QString Reachable() const;
};

struct Figures {
    Decimal previous;
    Decimal current;

    bool IsZero() const { return previous.IsZero() && current.IsZero(); }
    Figures& operator+=(const Figures& other);
    Figures operator+(const Figures& other) const;
    Figures operator-(const Figures& other) const;
};

struct StatementOptions {
    StatementPeriod period;
    PreviousCompany previous;
    AnalysisRanges ranges;
    bool allBranches = true;
    bool adjusted = false; ///< In the company's currency.
    bool detailed = false;
    bool classic = false; ///< Lines are numbered, as on the printed form.
    bool withUnmoved = false;
    bool otherNames = false;
    bool KapanisFisHaric = false;   ///< Leaves out the closing vouchers when the period closes the fiscal year.
    bool AyKapanisFisHaric = false; ///< Leaves them out of any period.
    int scale = 0;
    QString footnoteFile;

    bool WithoutClosing() const;
    /// The lines of a period, in this company or another.
    LineFilter Lines(const StatementPeriod& of, const QString& company = {}) const;
    /// The lines of the vouchers that opened the period's fiscal year.
    LineFilter OpeningLines() const;
    /// An amount of the year before, or of the opening, in the money of the period.
    Decimal Restated(Decimal amount, bool ofOtherCompany, int decimals, int indexMonth) const;
};

/// The sums of `lines`, less those in the closing vouchers among `closing` if that is given.
AccountSums SumsLessClosing(const LineFilter& lines, std::optional<LineFilter> closing);

/// The names of the account classes and groups, by code.
QMap<QString, QString> GroupNames(bool otherNames);
/// The names of the main accounts that meet `condition`, by code; with those that only `previousCompany` has.
QMap<QString, QString> MainAccountNames(const QString& condition, bool otherNames, const QString& previousCompany);
/// What follows an account's code in a statement of some projects: "(P1)", the last of them in which it moved.
QHash<QString, QString> ProjectMarks(const StatementOptions& options);

int AmountDecimals(const ReportWriter& report);

/// Writes the file's lines below the statement, without widening its columns. False when it cannot be read.
bool WriteFootnotes(ReportWriter& report, const QString& path, int columns, const QString& separator = {});

} // namespace tavelmor
