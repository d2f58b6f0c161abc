/*
 * Builds the columns of trial balances and, in matching order, the cells of their rows. The column
 * helpers push onto one list and the Append helpers onto one row, so a plain cell belongs to the
 * column at its own position and both must be called in the same sequence. Rounding style and
 * branch sections are separate choices that the caller applies to the finished rows and around
 * them.
 */
#include "ledger/trialbalances/turnover_columns.h"

#include "core/lib/accounting_settings.h"
#include "core/lib/special_parameters.h"
#include "platform/formats.h"
#include "ui/links/link_action.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message Bakiye{647};
constexpr Message SubeKodu{1369};
constexpr Message SubelerdeOrtak{1600};
} // namespace msg

constexpr int kNoBranch = -1;
constexpr int kProjectNameLength = 25;

QString BranchLabel(int branch)
{
    return msg::SubeKodu.Text() + ": " + QString::number(branch);
}

} // namespace

void AddFigureColumns(ReportColumns& columns, const QList<Caption>& titles, TNDSType kind, bool wanted)
{
    // An unwanted column is still pushed with its flag off, so the columns after it keep their
    // places in the list and rows can be filled alike in either case.
    for (const Caption& title : titles)
        columns.push_back(NumberColumn(title, kind).Summed().When(wanted));
}

void AddTurnoverColumns(ReportColumns& columns, bool withQuantities)
{
    AddFigureColumns(columns, {522, 523, 733, 734}, ndstTutar);
    AddFigureColumns(columns, {524, 525, 739, 740}, ndstMiktar, withQuantities);
}

void AddForeignColumns(ReportColumns& columns, bool wanted, bool withBalances)
{
    columns.insert(columns.end(), {NumberColumn(580).When(wanted), TextColumn(715).When(wanted)});
    AddFigureColumns(columns, {776, 777}, ndstDovTutar, wanted);
    AddFigureColumns(columns, {1237, 1236}, ndstDovTutar, wanted && withBalances);
}

void AddProjectColumns(ReportColumns& columns, bool wanted)
{
    columns.insert(columns.end(), {TextColumn(1249).Linked(ActProje).When(wanted),
                                   TextColumn(1223).Cut(kProjectNameLength).When(wanted)});
}

void Append(ReportRow& row, const Sides& sides)
{
    row.insert(row.end(), {sides.debit, sides.credit});
}

void AppendWithBalance(ReportRow& row, const Sides& sides)
{
    Append(row, sides);
    Append(row, sides.Balance());
}

void AppendTurnover(ReportRow& row, const Turnover& turnover)
{
    AppendWithBalance(row, turnover.amount);
    AppendWithBalance(row, turnover.quantity);
}

ReportRow SumCells(const ReportSums& sums, int first, int last)
{
    ReportRow row;
    // Both ends are included: 3 to 6 gives four cells, placed in columns 3, 4, 5 and 6.
    for (int column = first; column <= last; ++column)
        row.push_back(At(column, sums[column]));
    return row;
}

AmountStyle ChosenAmountStyle()
{
    if (TavSettings().TavKurusVar)
        return AmountStyle::Exact;
    return GetPrgParamBool("TAVELMOR", "TR_MIZAN_SAYISALLAR_ALFANUMERIC_BASILMASIN") ? AmountStyle::WholeNumber
                                                                                     : AmountStyle::WholeText;
}

ReportRow InStyle(ReportRow row, AmountStyle style)
{
    for (ReportCell& cell : row) {
        if (style == AmountStyle::Exact || !cell.value.IsNumber())
            continue;
        // 1234.56 becomes 1235, as a formatted text or still as a number. Cells that hold no
        // number pass unchanged.
        const Decimal whole = cell.value.AsDecimal().Round();
        cell.value = style == AmountStyle::WholeText ? Variant(FormatNumber(whole, 0)) : Variant(whole);
        cell.look = cell.look.With(look::Right);
    }
    return row;
}

Look LookOf(const ListedAccount& account)
{
    return account.IsDetail() ? look::Plain : look::Maroon;
}

void WriteRow(ReportWriter& report, const ReportRow& row, bool counts, const Look& look)
{
    if (counts)
        report.Detail(row, look);
    else
        report.Line(row, look);
}

void WriteDifferenceRow(ReportWriter& report, const Sides& totals, int debitBalanceColumn, bool zeroIsCredit)
{
    // With debit 100, credit 140 and debit balance column 5 the difference is -40: the label goes
    // in column 4, the comparison adds 1, and 40 stands in column 6. Equal totals put a zero in
    // column 5, or in 6 with zeroIsCredit.
    const Decimal difference = totals.debit - totals.credit;
    report.Heading({At(debitBalanceColumn - 1, ReportCell(msg::Bakiye).With(look::Right)),
                    At(debitBalanceColumn + (zeroIsCredit ? difference <= 0 : difference < 0), difference.Abs())},
                   look::Total);
}

BranchSections::BranchSections(const QMap<int, QString>& chosen) : names_(chosen)
{
    // The key -1 sorts before branch codes from 0 up, so this section comes first. It is added
    // even to an empty choice, which leaves the default constructor as the one way to a report
    // without sections.
    names_[kNoBranch] = msg::SubelerdeOrtak.Text();
}

bool BranchSections::IsEmpty() const
{
    return names_.isEmpty();
}

QList<int> BranchSections::Codes() const
{
    return IsEmpty() ? QList<int>{0} : names_.keys();
}

void BranchSections::WriteHeading(ReportWriter& report, int branch, int nameColumn) const
{
    if (!IsEmpty())
        report.Heading({BranchLabel(branch), At(nameColumn, names_[branch])});
}

QString BranchSections::TotalLabel(int branch) const
{
    // Looking up a code that is not in the map gives an empty name and adds nothing.
    return BranchLabel(branch) + " / " + names_[branch];
}

} // namespace tavelmor
