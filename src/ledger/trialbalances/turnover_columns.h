#pragma once

// The columns and rows that the trial balances share.

#include "ledger/trialbalances/account_choice.h"
#include "reporting/result/report_writer.h"

#include <QMap>

namespace tavelmor {

using ReportColumns = std::vector<ReportColumn>;

/// Summed columns of one kind, left out unless `wanted`.
void AddFigureColumns(ReportColumns& columns, const QList<Caption>& titles, TNDSType kind, bool wanted = true);
/// Debit, credit and the two balances, of the amounts and of the quantities.
void AddTurnoverColumns(ReportColumns& columns, bool withQuantities);
/// The currency's number and name, the foreign debit and credit, and their two balances.
void AddForeignColumns(ReportColumns& columns, bool wanted, bool withBalances);
void AddProjectColumns(ReportColumns& columns, bool wanted);

void Append(ReportRow& row, const Sides& sides);
/// Debit, credit and the two balances.
void AppendWithBalance(ReportRow& row, const Sides& sides);
/// The cells of `AddTurnoverColumns`.
void AppendTurnover(ReportRow& row, const Turnover& turnover);

/// The sums of the columns `first` to `last`, as cells.
ReportRow SumCells(const ReportSums& sums, int first, int last);

/// The parameters may hide the fractions of amounts, which are then texts unless a special parameter keeps them
/// numbers.
enum class AmountStyle { Exact, WholeText, WholeNumber };
AmountStyle ChosenAmountStyle();
ReportRow InStyle(ReportRow row, AmountStyle style);

/// Main and group accounts stand out.
Look LookOf(const ListedAccount& account);
/// The chart's row adds to the report's sums only where it `counts`.
void WriteRow(ReportWriter& report, const ReportRow& row, bool counts, const Look& look = {});
/// "Bakiye", and under the larger of the two balance columns what it is larger by.
void WriteDifferenceRow(ReportWriter& report, const Sides& totals, int debitBalanceColumn, bool zeroIsCredit = false);

/// The sections of a report by branch: the lines of no branch, then the chosen branches.
class BranchSections {
public:
    BranchSections() = default;
    explicit BranchSections(const QMap<int, QString>& chosen);

    bool IsEmpty() const;
    /// One section of branch 0 when the report is not by branch.
    QList<int> Codes() const;
    void WriteHeading(ReportWriter& report, int branch, int nameColumn = 2) const;
    QString TotalLabel(int branch) const;

private:
    QMap<int, QString> names_;
};

} // namespace tavelmor
