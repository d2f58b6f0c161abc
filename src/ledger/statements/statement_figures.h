#pragma once

// What the financial statements share: their period, their two columns of figures, and where those come from.

#include "core/db/params.h"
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

/// The company that holds the year before, as a statement's window names it.
struct PreviousCompany {
    QString name;
    QString user;     ///< A database login of its own; without one, the session's login reads the books.
    QString password; ///< Of that login; without one, the user's password in that company.

    /// The company's name when its books may be read for the statement `program`: with a login of its own, when the
    /// server takes it; without one, for the session's user as a user there with the right to query `program` there,
    /// or its administrator, proven by the password there, since what a user may do here gives no right in another
    /// company. A login of its own is taken only with its password typed, and where the server asked for it. Nothing
    /// when no company is named; raises a warning that says why when the one named cannot be read.
    QString Readable(int program) const;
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
    QString previousCompany; ///< Whose books give the previous column, once its window has seen that they may be read.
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

/// The sums of `lines`, less those in the closing vouchers among `closing` if that is given. The kept balances and
/// half the days of a range of dates are read beside the rest (`AccountSums::ReadBeside`): the caller must be in a
/// transaction that has written no lines but temporary ones.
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

/// Keeps what a statement's window last ran with as the one row of its `table`, in place of the row before: also
/// where two stations keep theirs at once.
void SaveStatementSettings(const QString& table, const Params& values);

} // namespace tavelmor
