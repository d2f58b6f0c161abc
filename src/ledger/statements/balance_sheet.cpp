/*
 * Prints assets and liabilities as two sides drawn from one set of grouped balances, which the
 * writer object reads as it is constructed. Amounts are summed from account to group, class and
 * side while the rows are written. Only when both side totals are known can the result line, the
 * equal grand totals and the frames be added, so writing and closing a side are separate steps.
 * Rows are placed relative to a column offset that each of these steps sets first.
 */
#include "ledger/statements/balance_sheet.h"

#include "core/db/snapshot_reader.h"
#include "core/db/sql.h"
#include "core/lib/currency.h"
#include "core/lib/special_parameters.h"
#include "platform/message_box.h"
#include "reporting/result/report_writer.h"
#include "ui/links/link_action.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message DonemKari{807};
constexpr Message DonemZarari{808};
constexpr Message Toplami{810};
constexpr Message Donem{2470};
constexpr Message IlkCeyrek{2471};
constexpr Message DipnotOkunamadi{14768};
constexpr Message GrupsuzHesaplarKatildi{14769};
} // namespace msg

/// A side's columns. Each period has three: for accounts, for groups and for totals.
enum { Kod = 1, Ad, OfAccount, OfGroup, OfTotal };
constexpr int kPeriodWidth = 3;
constexpr int kSideWidth = 8;
// A side has two text columns and two periods of three, eight in all; side by side the assets fill
// 1 to 8 and the liabilities 11 to 18.
constexpr int kLiabilitiesOffset = 10;

// WriteSide fills the total and both rows, and CloseSide needs them, so a side must be written
// before it is closed.
struct SideOfSheet {
    QString classes;
    Message title;
    Message subtitle;
    Message grandTotal;
    int offset = 0;
    Figures total = {};
    int topRow = 0;
    int closingRow = 0;
};

struct AccountLine {
    QString code;
    QString name;
    Figures figures;
};

/// The accounts that even the summary names.
bool OzetHesabiMi(const QString& code)
{
    static constexpr std::pair<int, int> kRanges[] = {
        {119, 119}, {122, 122}, {129, 129}, {137, 137}, {139, 139}, {158, 159}, {222, 222}, {229, 229}, {237, 237},
        {239, 269}, {271, 279}, {322, 322}, {337, 337}, {370, 372}, {379, 379}, {422, 422}, {437, 437}, {472, 472},
        {479, 479}, {500, 501}, {520, 523}, {529, 529}, {540, 542}, {548, 549}, {590, 590}};
    const int number = code.left(3).toInt();
    return std::ranges::any_of(kRanges, [=](auto range) { return number >= range.first && number <= range.second; });
}

QString RomanNumber(int number)
{
    return QStringList{"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"}.value(number - 1, "XI");
}

/// The main accounts' balances by group, each counted positive on its own side.
QMap<QString, QList<AccountLine>> ReadBalances(const BalanceSheetOptions& options, int decimals)
{
    const QStringList leftOut = options.withDifferenceAccounts
                                    ? QStringList()
                                    : SelectTexts("SELECT HESAP_KODU FROM MUPLAN WHERE CALIS_BAG = 'F'");
    const auto sumsOf = [&](StatementPeriod period, const QString& company) {
        LineFilter lines = options.Lines(period, company);
        lines.leftOutAccounts = leftOut;
        // Changed between the two filters: the sums keep the period's own reach, while the closing
        // vouchers taken off are sought without the cumulative months before it.
        period.cumulative = false;
        return SumsLessClosing(lines,
                               options.WithoutClosing() ? std::optional(options.Lines(period, company)) : std::nullopt);
    };
    const QString company = options.previousCompany;
    const AccountSums current = sumsOf(options.period, {});
    AccountSums previous;
    // Without a previous company, the previous column holds the opening figures, and that only for
    // a period that closes the fiscal year with KapanisFisHaric set; otherwise it stays zero.
    if (!company.isEmpty())
        previous = sumsOf(options.period.YearBefore(), company);
    else if (options.KapanisFisHaric && options.period.ClosesFiscalYear())
        previous = AccountSums(options.OpeningLines());

    QMap<QString, QList<AccountLine>> groups;
    const auto names = MainAccountNames("LEFT(HESAP_KODU, 1) BETWEEN '1' AND '5'", options.otherNames, company);
    for (const auto& [code, name] : names.asKeyValueRange()) {
        if (leftOut.contains(code))
            continue;
        // A text comparison: codes in 1 and 2 keep their sign, those in 3 to 5 are turned. A
        // Difference of -500 on 320 becomes 500, while -200 on 257 stays -200 and lowers the
        // assets.
        const Decimal sign = code < "3" ? 1 : -1;
        const Decimal before = options.Restated(sign * previous.OwnAndBelow(code).Difference(), !company.isEmpty(),
                                                decimals, options.period.month);
        const Decimal now = sign * current.OwnAndBelow(code).Difference();
        groups[code.left(2)].append(
            {code, name, {ScaleAmountByUnit(options.scale, before), ScaleAmountByUnit(options.scale, now)}});
    }
    return groups;
}

class BalanceSheet {
public:
    BalanceSheet(const BalanceSheetOptions& options, ReportWriter& report) : options_(options), report_(report) {}

    void Write()
    {
        // Keys are sorted, so a first key of "6" or above means that no class or group of the
        // balance sheet has a name, and nothing is printed.
        if (names_.isEmpty() || names_.firstKey() >= "6")
            return;
        TellOfMissingGroups();
        SideOfSheet assets{"12", 556, 1892, 811};
        SideOfSheet liabilities{"345", 557, 1893, 812, options_.stacked ? 0 : kLiabilitiesOffset};
        WriteSide(assets);
        // The result goes on the closing row and the grand total one below, neither written yet:
        // assets closing at row 40 put the total on 41, leave 42 free and start the liabilities on
        // 43.
        report_.GoToRow(options_.stacked ? assets.closingRow + 3 : 1);
        WriteSide(liabilities);
        if (!options_.stacked)
            assets.closingRow = liabilities.closingRow = std::max(assets.closingRow, liabilities.closingRow);

        // Assets of 1000 against liabilities of 900 give a profit of 100 and a grand total of 1000
        // on both sides. The two periods are judged apart, so a profit in one and a loss in the
        // other give each side a result.
        const Figures profit = assets.total - liabilities.total;
        const Figures grandTotal = Larger(assets.total, liabilities.total);
        CloseSide(assets, msg::DonemZarari, Larger(Figures() - profit, {}), grandTotal);
        CloseSide(liabilities, msg::DonemKari, Larger(profit, {}), grandTotal);
        report_.Book.Page.PrintTitleRows = options_.stacked ? 0 : 2;

        // The statement is whole without its notes: a failed run would close it unread.
        const QString& notes = options_.footnoteFile;
        if (!notes.isEmpty() && !WriteFootnotes(report_, notes, liabilities.offset + kSideWidth, "-") &&
            !options_.footnotesOptional)
            Warn(msg::DipnotOkunamadi.Format(notes));
    }

private:
    static Figures Larger(const Figures& a, const Figures& b)
    {
        return {std::max(a.previous, b.previous), std::max(a.current, b.current)};
    }

    // Their amounts are still counted, as WriteClass takes its groups from the balances and not
    // from the names; this only tells which accounts belong to a nameless group.
    void TellOfMissingGroups() const
    {
        QStringList homeless;
        for (const auto& [group, accounts] : groups_.asKeyValueRange()) {
            for (const AccountLine& account : accounts) {
                if (!names_.contains(group) && !account.figures.IsZero())
                    homeless << account.code;
            }
        }
        if (!homeless.isEmpty())
            Tell(msg::GrupsuzHesaplarKatildi.Format(homeless.join(", ")));
    }

    void WriteSide(SideOfSheet& side)
    {
        offset_ = side.offset;
        const int top = report_.CurrentRow();
        report_.Heading({At(offset_ + Kod, side.title), side.subtitle});
        report_.Heading({At(offset_ + OfGroup, PeriodTitle(options_.headingYear - 1)),
                         At(offset_ + OfGroup + kPeriodWidth, PeriodTitle(options_.headingYear))},
                        look::Title.With(look::Center));
        for (const int first : {offset_ + OfAccount, offset_ + OfAccount + kPeriodWidth})
            report_.Box({top + 1, first, top + 1, first + kPeriodWidth - 1});
        for (const QChar code : side.classes)
            side.total += WriteClass(code);
        side.closingRow = report_.CurrentRow();
        side.topRow = top;
    }

    QString PeriodTitle(int year) const
    {
        // Quarter texts have consecutive numbers: month 5 gives (5 - 1) / 3 = 1, hence message
        // 2472.
        const Message quarter(msg::IlkCeyrek.number + (options_.period.month - 1) / 3);
        return QString("%1 %2 %3").arg(year).arg(quarter.Text(), msg::Donem.Text());
    }

    Figures WriteClass(const QString& code)
    {
        QStringList groups = groups_.keys();
        groups.removeIf([&](const QString& group) { return !group.startsWith(code); });
        Figures total;
        for (const QString& group : groups)
            total += TotalOf(group);
        // A class without a name is dropped only when its total is zero, so no balance goes
        // missing from the side. Returning before the count leaves no gap in the numbering.
        if (!names_.contains(code) && total.IsZero())
            return total;

        report_.SetStatus(code);
        const QString name = names_.value(code);
        // Runs on from assets to liabilities, so class 3 is "III" when both asset classes were
        // printed; group letters begin again in each class.
        ++classCount_;
        groupCount_ = 0;
        Row(ReportCell(options_.classic ? RomanNumber(classCount_) : code).Linked(ActTavelmorGrupKod, {code}), name,
            OfGroup, total, look::Navy);
        for (const QString& group : groups)
            WriteGroup(group);
        // The summary sets its class totals apart, as do the classes that end with group 29 or 59.
        if (!options_.detailed)
            report_.Blank();
        if (names_.contains(code + "9") && (code == "2" || code == "5"))
            report_.Blank();
        Row({}, name + " " + msg::Toplami.Text(), OfTotal, total, look::Navy);
        report_.Blank();
        return total;
    }

    Figures TotalOf(const QString& group) const
    {
        Figures total;
        for (const AccountLine& account : groups_.value(group))
            total += account.figures;
        return total;
    }

    void WriteGroup(const QString& code)
    {
        QList<AccountLine> printed = groups_.value(code);
        // Drops lines, not amounts: the group's total comes from TotalOf, which still counts the
        // accounts removed here.
        printed.removeIf([this](const AccountLine& account) {
            return (!options_.detailed && !OzetHesabiMi(account.code)) ||
                   (account.figures.IsZero() && !options_.withUnmoved);
        });
        // Accounts of 100 and -100 cancel out, yet their group is printed if either has a line; a
        // group with a total but no lines prints its heading alone.
        if (printed.isEmpty() && TotalOf(code).IsZero())
            return;
        const QString letter = QString("  %1 ").arg(QChar(u'A' + groupCount_++));
        Row(ReportCell(options_.classic ? letter : code).Linked(ActTavelmorGrupKod, {code}), names_.value(code),
            OfGroup, TotalOf(code), options_.classic ? look::Title : look::Plain);
        for (int count = 0; const AccountLine& account : printed) {
            const QString number = options_.classic ? QString("  %1-").arg(++count) : QString();
            const QString label = number + account.code + projects_.value(account.code);
            Row(ReportCell(label).Linked(ActMuplan, {account.code}), account.name, OfAccount, account.figures);
        }
    }

    void CloseSide(const SideOfSheet& side, Message resultTitle, const Figures& result, const Figures& grandTotal)
    {
        offset_ = side.offset;
        report_.GoToRow(side.closingRow);
        // Even when the parameter hides this line, the grand total includes the result and stays
        // on the next row.
        if (!result.IsZero() && !GetPrgParamBool("TAVELMOR", "BILANCO_KARZARAR_GORUNMESIN"))
            Row({}, resultTitle.Text(), OfGroup, result, look::Navy);
        const int last = side.closingRow + 1;
        report_.GoToRow(last);
        Row({}, side.grandTotal.Text(), OfTotal, grandTotal, look::Title.With({.italic = true}));

        const int top = side.topRow;
        report_.Box({top + 1, offset_ + Kod, last, offset_ + Ad});
        // The amount columns start a row lower, because WriteSide has boxed the period headings on
        // top + 1.
        for (int column = offset_ + OfAccount; column <= offset_ + kSideWidth; ++column)
            report_.Box({top + 2, column, last, column});
    }

    // The column given is that of the previous period; the current figure goes three to the right.
    // A total at offset 10 thus fills columns 15 and 18.
    void Row(const ReportCell& label, const QString& name, int column, const Figures& figures, const Look& look = {})
    {
        report_.Line({At(offset_ + Kod, label), name, At(offset_ + column, ReportCell(figures.previous).As(ndstTutar)),
                      At(offset_ + column + kPeriodWidth, ReportCell(figures.current).As(ndstTutar))},
                     look);
    }

    const BalanceSheetOptions& options_;
    ReportWriter& report_;
    // Member initializers run in order of declaration: these three maps are read through options_
    // and report_, which must stay above them.
    const QMap<QString, QString> names_ = GroupNames(options_.otherNames);
    const QMap<QString, QList<AccountLine>> groups_ = ReadBalances(options_, AmountDecimals(report_));
    const QHash<QString, QString> projects_ = ProjectMarks(options_);
    int offset_ = 0;
    int classCount_ = 0;
    int groupCount_ = 0;
};

} // namespace

// The object is constructed inside the lambda because its construction already reads the balances.
void WriteBalanceSheet(const BalanceSheetOptions& options, ReportWriter& report)
{
    // The period's sums and those of its closing vouchers are read apart: a closing voucher that another station books
    // meanwhile would be taken off sums that do not hold it.
    ReadOnOneSnapshot([&] { BalanceSheet(options, report).Write(); });
}

} // namespace tavelmor
