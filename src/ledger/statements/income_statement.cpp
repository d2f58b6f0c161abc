/*
 * Sums the accounts of groups 60 to 69 for the period and for the one before it, and writes them
 * side by side with a result that runs down the page. Write reads all sums first, because
 * WriteGroup and the conversion lines take their figures from the four sums that ReadSums fills.
 * WriteGroup prints one group and returns its total, which Write adds to the running result and
 * shows after certain groups. FiguresOf and Restated turn ledger balances into printed amounts:
 * sign, restatement of the earlier period, then scale.
 */
#include "ledger/statements/income_statement.h"

#include "core/db/snapshot_reader.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/currency.h"
#include "core/lib/local_calendar.h"
#include "core/session/session.h"
#include "ledger/accounts/reflection.h"
#include "reporting/parameters/conditions.h"
#include "reporting/result/report_writer.h"
#include "ui/links/link_action.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message CevrimFarki{1360};
constexpr Message CevrimSonrasiSonuc{1361};
} // namespace msg

/// Each period has a column for accounts and one for groups and results.
enum { Kod = 1, Ad, OfAccount, OfGroup };
// The distance from a previous column to its current one: accounts go from 3 to 5, groups from 4
// to 6.
constexpr int kPeriodWidth = 2;
constexpr int kColumns = 6;

constexpr int kFirstGroup = 60;
constexpr int kLastGroup = 69;
// This account prints even when accounts are not detailed, and its figure counts as a deduction
// whichever side it was booked on.
constexpr auto kTaxProvision = "691";

// A running result to print once the group `afterGroup` has been added; a result of zero in both
// periods is left out.
struct ResultLine {
    int afterGroup;
    Message title;
    bool emphasised;
};
constexpr ResultLine kResultLines[] = {{61, 821, false}, {62, 822, false}, {63, 823, false},
                                       {66, 826, true},  {68, 828, true},  {69, 829, true}};

class IncomeStatement {
public:
    IncomeStatement(const IncomeStatementOptions& options, ReportWriter& report) : options_(options), report_(report) {}

    void Write()
    {
        // Must come first: every figure below is taken from these sums, which would otherwise
        // still be empty.
        ReadSums();
        report_.SetColumns(
            {TextColumn(), TextColumn(), AmountColumn({}), AmountColumn(800), AmountColumn({}), AmountColumn(801)});
        report_.Titles();
        report_.Box({1, 1, 1, kColumns});

        Figures result;
        for (int group = kFirstGroup; group <= kLastGroup; ++group) {
            // With groups 60, 61 and 62 totalling 1000, -50 and -600, the line after 61 shows 950
            // and the one after 62 shows 350.
            result += WriteGroup(group);
            for (const ResultLine& line : kResultLines) {
                if (line.afterGroup == group && !result.IsZero())
                    WriteResult(line.title, result, line.emphasised);
            }
        }
        // The conversion accounts were kept out of the sums behind `result`, so their balance is
        // added here once, from the whole sums.
        if (options_.adjusted) {
            const Figures conversion = Restated(Conversion(previousWhole_), Conversion(currentWhole_));
            WriteResult(msg::CevrimFarki, conversion, true);
            WriteResult(msg::CevrimSonrasiSonuc, result + conversion, true);
        }
        WriteFootnotes(report_, options_.footnoteFile, kColumns);
    }

private:
    void ReadSums()
    {
        const StatementPeriod& period = options_.period;
        // Declared outside the branch so that it lives until both reads below are done.
        std::optional<TemporaryVouchers> temporary;
        LineFilter current = options_.Lines(period);
        if (options_.withReflection) {
            temporary.emplace();
            current.withTemporary = true;
            // A cumulative statement reflects all of its months: else a reflection posted in the last of them would
            // be taken back, and the costs of the earlier ones never carried.
            const bool byMonths = !period.IsDateRange();
            const int firstYear = byMonths ? current.months.first().year : period.year;
            const int firstMonth = byMonths ? current.months.first().first : period.month;
            const int lastMonth =
                byMonths ? current.months.last().last : LocalizationConvert::DateToDBMonth(period.last);
            // Has to run before the current period is read, since that read is the one that asks
            // for the temporary lines.
            GelirTablosuYansitmaHesapla(firstYear, firstMonth, lastMonth, Session().GetSubeKodu(),
                                        {options_.ranges.projectFrom, options_.ranges.projectTo, period.first,
                                         period.last, options_.allBranches},
                                        0, options_.WithoutClosing());
        }
        Read(current, options_.WithoutClosing(), current_, currentWhole_);

        // The previous column comes from the previous company's books if one is given, else from
        // the opening vouchers if the period closes the fiscal year. Otherwise its sums stay
        // empty.
        if (!company_.isEmpty()) {
            LineFilter previous = options_.Lines(period.YearBefore(), company_);
            // March 2025 is then set beside January to December 2024. Such a year holds closing
            // vouchers even where the current month has none, so KapanisFisHaric alone is enough
            // to take them off.
            const bool wholeYear = options_.OncekiDonemKumule && !period.IsDateRange();
            if (wholeYear)
                previous.months = {{period.year - 1, 1, 12}};
            Read(previous, options_.WithoutClosing() || (wholeYear && options_.KapanisFisHaric), previous_,
                 previousWhole_);
        } else if (period.ClosesFiscalYear()) {
            Read(options_.OpeningLines(), false, previous_, previousWhole_);
        }
    }

    /// In adjusted values the conversion accounts have lines of their own: only `whole` holds them.
    void Read(LineFilter lines, bool withoutClosing, AccountSums& sums, AccountSums& whole) const
    {
        // Copied before accounts are left out below; SumsLessClosing gives the copy the same
        // left-out accounts as `lines`, so both sides of the subtraction match.
        const std::optional<LineFilter> closing = withoutClosing ? std::optional(lines) : std::nullopt;
        if (options_.adjusted) {
            // Read before the conversion accounts are excluded. Without adjusted values `whole`
            // stays empty, and nothing uses it.
            whole = SumsLessClosing(lines, closing);
            lines.leftOutAccounts = Parameters({"CEVRIM_GELIR", "CEVRIM_GIDER"});
        }
        sums = SumsLessClosing(lines, closing);
    }

    /// The distinct accounts that these parameters name.
    static QStringList Parameters(const QStringList& columns)
    {
        QStringList accounts;
        for (const QString& column : columns)
            accounts << TavSettings().TavParam[column].AsString();
        // A blank parameter names no account, and an account named by two parameters of one call
        // must not be counted twice.
        accounts.removeAll(QString());
        accounts.removeDuplicates();
        return accounts;
    }

    static Decimal Conversion(const AccountSums& sums)
    {
        // Difference is debit less credit, so subtracting it gives credit less debit: 300 credited
        // to one account and 120 debited to another net to 180.
        const auto net = [&sums](const QStringList& columns) {
            Decimal sum;
            for (const QString& account : Parameters(columns))
                sum -= sums.Own(account).Difference();
            return sum;
        };
        // Both accounts count credit less debit: a conversion loss on the expense account lowers the result.
        const bool inflation = Session().DovizliTavelmorVar == u'I';
        return net({"CEVRIM_GELIR", "CEVRIM_GIDER"}) +
               (inflation ? net({"ENF_DUZ_HESKOD_ALACAK", "ENF_DUZ_HESKOD_BORC"}) : Decimal());
    }

    Figures Restated(Decimal previous, Decimal current) const
    {
        // A range's year before is restated by its first month, as the balance sheet of the range restates it: by
        // December, a range within the running year would wait for an index that is not known until its end.
        previous = options_.Restated(previous, !company_.isEmpty(), AmountDecimals(report_), options_.period.month);
        // Scaling comes last, so restatement works on full amounts. Only the previous figure is
        // restated.
        return {ScaleAmountByUnit(options_.scale, previous), ScaleAmountByUnit(options_.scale, current)};
    }

    Figures FiguresOf(const QString& account) const
    {
        const Figures net =
            Restated(-previous_.OwnAndBelow(account).Difference(), -current_.OwnAndBelow(account).Difference());
        // A provision of 200 gives -200 whether it stands in debit or in credit, so it can only
        // lower the result.
        return account == kTaxProvision ? Figures{-net.previous.Abs(), -net.current.Abs()} : net;
    }

    // Works in two passes, because the group's line stands above its accounts but needs their
    // total.
    Figures WriteGroup(int group)
    {
        const QString code = QString::number(group);
        report_.SetStatus(code);
        Figures total;
        QStringList printed;
        for (const QString& account : accounts_.keys()) {
            if (!account.startsWith(code))
                continue;
            // Added whether or not the account is printed, so hiding details or unmoved accounts
            // never changes a total.
            const Figures figures = FiguresOf(account);
            total += figures;
            if ((options_.detailed || account == kTaxProvision) && (!figures.IsZero() || options_.withUnmoved))
                printed << account;
        }
        // The last group gets no line of its own; its accounts still print and its total still
        // reaches the result.
        if (group < kLastGroup && (!total.IsZero() || !printed.isEmpty())) {
            // The letter advances only with printed groups: if 61 is skipped, 60 is A and 62 is B.
            const QString letter = QString(" %1  ").arg(QChar(u'A' + groupCount_++));
            Row(ReportCell(options_.classic ? letter : code).Linked(ActTavelmorGrupKod, {code}), groups_.value(code),
                OfGroup, total, options_.classic ? look::Navy : look::Plain);
        }
        // Numbering restarts in each group; the classic label of a group's first account reads
        // like "1-600", followed by its project mark if it has one.
        for (int count = 0; const QString& account : printed) {
            const QString label =
                options_.classic ? QString("  %1-%2%3").arg(++count).arg(account, projects_.value(account)) : account;
            Row(ReportCell(QString("   " + label)).Linked(ActMuplan, {account}), "   " + accounts_[account],
                options_.detailed ? OfAccount : OfGroup, FiguresOf(account));
        }
        return total;
    }

    void WriteResult(Message title, const Figures& figures, bool emphasised)
    {
        const Look usual = options_.classic ? look::Navy.With({.italic = true}) : look::Plain;
        Row({}, title.Text(), OfGroup, figures, emphasised ? usual.With(look::Title) : usual);
    }

    void Row(const ReportCell& label, const QString& name, int column, const Figures& figures, const Look& look = {})
    {
        // Without earlier books the account's previous cell is left blank rather than shown as
        // zero; group and result lines always fill theirs.
        const bool hasPrevious = column == OfGroup || !company_.isEmpty() || options_.period.ClosesFiscalYear();
        report_.Line({label, name, At(column, hasPrevious ? ReportCell(figures.previous) : ReportCell()),
                      At(column + kPeriodWidth, figures.current)},
                     look);
    }

    // The order of these members matters: the names and marks below are initialised from options_
    // and company_, which must be declared before them.
    const IncomeStatementOptions& options_;
    ReportWriter& report_;
    const QString company_ = options_.previousCompany;
    const QMap<QString, QString> groups_ = GroupNames(options_.otherNames);
    // These keys decide which accounts count at all: one that the mask or the range leaves out is
    // missing from the totals and results too, not just from the print.
    const QMap<QString, QString> accounts_ =
        MainAccountNames(Conditions()
                             .Add("HESAP_KODU BETWEEN '600' AND '691' AND HESAP_KODU <> '690'")
                             .Like("HESAP_KODU", options_.mask)
                             .Sql(),
                         options_.otherNames, company_);
    const QHash<QString, QString> projects_ = ProjectMarks(options_);
    AccountSums current_;
    AccountSums previous_;
    AccountSums currentWhole_;
    AccountSums previousWhole_;
    int groupCount_ = 0;
};

} // namespace

// The object is built inside the snapshot, so the names and project marks that its members select
// are read there along with the sums.
void WriteIncomeStatement(const IncomeStatementOptions& options, ReportWriter& report)
{
    // The period's sums and those of its closing vouchers are read apart: a closing voucher that another station books
    // meanwhile would be taken off sums that do not hold it.
    ReadOnOneSnapshot([&] { IncomeStatement(options, report).Write(); });
}

} // namespace tavelmor
