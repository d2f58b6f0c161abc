// The trial balance of a month, or of the fiscal year up to it.

#include "core/db/snapshot_reader.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/local_calendar.h"
#include "core/lib/special_parameters.h"
#include "core/lib/version.h"
#include "core/session/session.h"
#include "ledger/trialbalances/trial_balance_form.h"
#include "ledger/trialbalances/turnover_columns.h"
#include "platform/message_box.h"
#include "reporting/result/result_form.h"
#include "ui/links/link_action.h"

#include <QScopeGuard>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message DonemiMizani{741};
constexpr Message CiftBakiye{742};
constexpr Message Aylik{749};
constexpr Message Kumulatif{750};
constexpr Message AyKoduHatali{1683};
constexpr Message GenelToplam{1500, 5};
} // namespace msg

struct MonthlyOptions {
    AccountChoice accounts;
    /// Branches and vouchers; the run adds the months.
    JournalFilter lines;
    BranchSections sections;
    int year;
    int month;
    int firstMonth;
    bool cumulative;
    bool quantities;
    bool amountBalances;
    bool doubleBalances;
    bool zeroBalances;
    bool groupHeadings;
    bool carried;
    bool carriedOfYear;
};

/// A pair of columns, debit and credit.
enum Figure { Month, MonthBalance, Period, Balance, MonthQuantity, PeriodQuantity, QuantityBalance, Carried, kFigures };
using Figures = std::array<Sides, kFigures>;
constexpr int kDebitTitles[kFigures] = {729, 759, 731, 733, 735, 737, 739, 3357};

enum { Kod = 1, Ad, Birim, ThirdValue = Birim + 3 };

QList<Figure> LayoutOf(const MonthlyOptions& options)
{
    // By cumulative, quantities and amount balances.
    static const QList<Figure> layouts[2][2][2] = {
        {{{Month, Balance}, {Month, Balance}},
         {{Month, MonthQuantity, QuantityBalance}, {Month, Balance, MonthQuantity, QuantityBalance}}},
        {{{Month, Period, Balance}, {MonthBalance, Period, Balance}},
         {{Month, Period, PeriodQuantity, QuantityBalance}, {Period, Balance, PeriodQuantity, QuantityBalance}}}};
    QList<Figure> layout = layouts[options.cumulative][options.quantities][options.amountBalances];
    if (options.carried)
        layout << Carried;
    return layout;
}

/// What the rows are worked out from. In a monthly report the period is the month.
struct Sources {
    Turnovers month;
    Turnovers period;
    /// Each account's balance on its own side, for double balances.
    Turnovers balances;
    Turnovers carried;

    Sources Mapped(Turnovers (*map)(const Turnovers&)) const
    {
        return {map(month), map(period), map(balances), map(carried)};
    }
};

/// Whether the accounts' figures may be read rolled up the chart already. Group headings and double balances are
/// worked out from each account's own turnover, and difference accounts that are left out must not reach the accounts
/// above them.
bool ReadsTotals(const MonthlyOptions& options)
{
    return !options.groupHeadings && !options.doubleBalances &&
           options.accounts.differences != DifferenceAccounts::LeftOut;
}

/// Each account's own figures, or with `totals` those of the accounts below it added.
Sources ReadSources(const MonthlyOptions& options, bool totals)
{
    const bool byBranch = !options.sections.IsEmpty();
    // The month, the period up to it and what the year carried into it come from one statement.
    std::vector<QList<MonthStretch>> sets{{{options.year, options.month, options.month}}};
    if (options.cumulative)
        sets.push_back(MonthsUpTo(options.year, options.firstMonth, options.month));
    const bool carriedInYear = options.carried && options.carriedOfYear && options.month > 1;
    if (carriedInYear)
        sets.push_back({{options.year, 1, options.month - 1}});
    std::vector<Turnovers> read =
        totals ? ReadMonthTotals(options.lines, sets, byBranch) : ReadMonthTurnovers(options.lines, sets, byBranch);
    for (Turnovers& turnovers : read)
        turnovers = options.accounts.Counted(std::move(turnovers));

    Sources own;
    own.month = std::move(read[0]);
    own.period = options.cumulative ? std::move(read[1]) : own.month;
    if (options.doubleBalances) {
        for (const auto& [code, slices] : own.period) {
            for (const auto& [slice, turnover] : slices)
                own.balances[code][slice] = turnover.Balance();
        }
    }
    if (options.carried && !options.carriedOfYear) {
        // The openings and closings left out are those of the month's own fiscal year: an earlier year's closing left
        // out would leave that year's balances standing beside the opening that carries them on.
        JournalFilter lines = options.lines;
        lines.from = QDate(options.year, options.month, 1);
        const MonthStretch fiscalStart = MonthsUpTo(options.year, options.firstMonth, options.month).front();
        own.carried = options.accounts.Counted(ReadBroughtForward(
            {.lines = lines, .byBranch = byBranch}, QDate(fiscalStart.year, fiscalStart.first, 1), ReadTurnovers));
        if (totals)
            own.carried = RolledUp(own.carried);
    } else if (carriedInYear) {
        own.carried = std::move(read.back());
    }
    return own;
}

class MonthlyTrialBalance {
public:
    MonthlyTrialBalance(const MonthlyOptions& options, ReportWriter& report)
        : options_(options), report_(report), layout_(LayoutOf(options)), branchSums_(report.AddSums())
    {
        // The chart is read beside the balances, on the same snapshot: neither waits for the other.
        chartReader_.Start([this] { chart_ = options_.accounts.Read(); });
        if (ReadsTotals(options)) {
            accounts_ = ReadSources(options, true);
        } else {
            const Sources own = ReadSources(options, false);
            accounts_ = own.Mapped(RolledUp);
            if (options.groupHeadings) {
                groups_ = own.Mapped(ByGroup);
                groupNames_ = options.accounts.GroupNames();
            }
        }

        ReportColumns columns{TextColumn(503).Linked(ActMuplan), TextColumn(706),
                              TextColumn(728).When(options.quantities)};
        for (Figure figure : layout_) {
            const bool quantity = figure == MonthQuantity || figure == PeriodQuantity || figure == QuantityBalance;
            AddFigureColumns(columns, {kDebitTitles[figure], kDebitTitles[figure] + 1},
                             quantity ? ndstMiktar : ndstTutar);
        }
        report.SetColumns(columns);
    }

    FinalRows Write()
    {
        chartReader_.Wait();
        const std::vector<ListedAccount> chart = std::move(chart_);
        for (int branch : options_.sections.Codes())
            WriteSection(chart, {.branch = branch});
        // A month in which no account moved still shows its titles and a total of zeros; only a year whose kept
        // balances hold none of the accounts leaves the sheet blank.
        if (!written_) {
            if (!YearHoldsAny(chart))
                return {};
            report_.Titles();
        }
        WriteTotal(report_.GrandTotal(), {At(Ad, options_.sections.IsEmpty() ? ReportCell() : msg::GenelToplam)});

        return filed_.Rows(kFiledDecimals);
    }

private:
    int Decimals() const { return report_.Layout.Numbers.places[ndstTutar]; }

    /// Whether the kept balances hold any of the listed accounts in the years that the report reads.
    bool YearHoldsAny(const std::vector<ListedAccount>& chart) const
    {
        QList<MonthStretch> years;
        const QList<MonthStretch> months = options_.cumulative
                                               ? MonthsUpTo(options_.year, options_.firstMonth, options_.month)
                                               : QList<MonthStretch>{{options_.year, options_.month, options_.month}};
        for (const MonthStretch& stretch : months)
            years.append({stretch.year, 1, 12});
        const Turnovers held = ReadMonthTotals(options_.lines, {years}, !options_.sections.IsEmpty()).front();
        return std::any_of(chart.begin(), chart.end(),
                           [&](const ListedAccount& account) { return held.count(account.code) > 0; });
    }

    Figures FiguresOf(const Sources& sources, const QString& code, const Slice& slice, bool isDetail) const
    {
        const Turnover month = TurnoverOf(sources.month, code, slice);
        const Turnover period = TurnoverOf(sources.period, code, slice);
        const bool doubled = options_.doubleBalances && !isDetail;
        Turnover balance = doubled ? TurnoverOf(sources.balances, code, slice) : period.Balance();
        if (!doubled && options_.cumulative && !options_.quantities)
            balance.amount = period.amount.Round(Decimals()).Balance();
        return {month.amount,     doubled ? balance.amount : month.amount.Balance(),
                period.amount,    balance.amount,
                month.quantity,   period.quantity,
                balance.quantity, TurnoverOf(sources.carried, code, slice).amount};
    }

    bool IsPrinted(const Figures& figures) const
    {
        const bool settled = figures[Balance].Balance().Round(Decimals()).IsZero();
        return !figures[Carried].IsZero() || (!figures[Period].IsZero() && (options_.zeroBalances || !settled));
    }

    /// The file takes the printed rows, and those that only the report's places show as settled: its amounts are to
    /// the kuruş.
    bool IsFiled(const Figures& figures, bool printed) const
    {
        return printed || !figures[Period].Round(kFiledDecimals).Balance().IsZero();
    }

    ReportRow RowOf(ReportRow cells, const Figures& figures) const
    {
        for (Figure figure : layout_)
            Append(cells, figures[figure]);
        return cells;
    }

    void WriteSection(const std::vector<ListedAccount>& chart, const Slice& slice)
    {
        const AccountChoice& choice = options_.accounts;
        TotalsRule totals(choice.level,
                          choice.mask.contains('-') ||
                              (choice.range.first.contains('-') && choice.range.first == choice.range.last),
                          chart);
        QString previous;
        bool opened = false;
        for (std::size_t i = 0; i < chart.size(); ++i) {
            const ListedAccount& account = chart[i];
            Figures figures = FiguresOf(accounts_, account.code, slice, account.IsDetail());
            if (!account.differenceAccount.isEmpty()) {
                const Figures difference = FiguresOf(accounts_, account.differenceAccount, slice, true);
                for (int figure = 0; figure < kFigures; ++figure)
                    figures[figure] += difference[figure];
            }
            const bool printed = IsPrinted(figures);
            // An account filed from one branch takes its turnover in every branch, also in one where it is settled
            // and not printed: the file holds the books' sums whatever sections the report shows.
            if (const bool filed = IsFiled(figures, printed); filed || !figures[Period].IsZero()) {
                // Double balances are filed as printed: a customer's advance shows on the credit side of 120.
                const bool doubled = options_.doubleBalances && !account.IsDetail();
                filed_.Add(account.code, figures[Period], doubled ? std::optional(figures[Balance]) : std::nullopt);
                if (filed)
                    filed_.File(account.code);
            }
            // The headings of a new group come before its first account is weighed: they print on their own
            // figures, also where that account prints no row.
            if (options_.groupHeadings)
                WriteGroupHeadings(account, previous, slice, opened);
            previous = account.code;
            if (!printed)
                continue;

            Open(opened, slice);
            WriteRow(report_, RowOf({account.code, account.name, account.unit}, figures), totals.Counts(i),
                     LookOf(account));
        }
        if (opened && !options_.sections.IsEmpty())
            WriteTotal(branchSums_, {options_.sections.TotalLabel(slice.branch)});
        branchSums_.Reset();
    }

    /// The section's heading and titles, before the first row written into it.
    void Open(bool& opened, const Slice& slice)
    {
        if (std::exchange(opened, true))
            return;
        options_.sections.WriteHeading(report_, slice.branch);
        report_.Titles();
        written_ = true;
    }

    /// A heading takes the look of the account that it stands over.
    void WriteGroupHeadings(const ListedAccount& account, const QString& previous, const Slice& slice, bool& opened)
    {
        for (int length : {1, 2}) {
            const QString group = account.code.left(length);
            if (group == previous.left(length))
                continue;
            if (const Figures figures = FiguresOf(groups_, group, slice, false); IsPrinted(figures)) {
                Open(opened, slice);
                report_.Line(
                    RowOf({ReportCell(group).Linked(ActTavelmorGrupKod), groupNames_.value(group), {}}, figures),
                    LookOf(account));
            }
        }
    }

    void WriteTotal(const ReportSums& sums, const ReportRow& label)
    {
        report_.Total(sums, label);
        if (!options_.quantities || options_.amountBalances)
            WriteDifferenceRow(report_, {sums[ThirdValue], sums[ThirdValue + 1]}, ThirdValue);
    }

    const MonthlyOptions& options_;
    ReportWriter& report_;
    const QList<Figure> layout_;
    ReportSums& branchSums_;
    Sources accounts_;
    Sources groups_;
    QHash<QString, QString> groupNames_;
    bool written_ = false;
    FiledAccounts filed_;
    std::vector<ListedAccount> chart_;
    /// Last, so that a read that still runs is stopped before what it writes to goes.
    SnapshotReader chartReader_;
};

int FirstMonthOfBooks()
{
    const int month = std::clamp(TavSettings().TavBasAy, 1, 12);
    return Session().KulturNo == cultureFarsi ? LocalizationConvert::FarsiMonthToDBMonth(month) : month;
}

class TmhMizan : public FilingTrialBalanceForm {
public:
    explicit TmhMizan(const ProgramContext& context) : FilingTrialBalanceForm(context)
    {
        LayOutCriteria({Row{Field{1428, Yil_kodu}, Field{529, Ay_kodu}, Stretch{}}, Row{hesapTuru, aylik, HesapAdi},
                        // The group codes stand beside the accounts' codes, the options in three columns, so that the
                        // window fits a laptop's screen.
                        Row{AccountFields(), Column{Field{748, grup}, Stretch{}}},
                        Row{Column{CiftBakiye, BakiyeSifir, cbGrupBas, MiktarYazilsin, Stretch{}},
                            Column{TutarBakiye, VerBasKul, cbAcilisHaric, cbKapanisHaric, Stretch{}},
                            Column{cbDevirBas, cbDevYilSec, cbFarkHesBas, cbFarkHesWithAna, Stretch{}}},
                        FinalFileFields(), gbSubeSecim});
        if (!SubeDahil.Visible() && Session().SubeliTavelmor)
            SubeDahil.SetChecked(false);
        cbAcilisHaric.SetVisible(IsVersionAtLeast(9, 0, 28));
        cbKapanisHaric.SetVisible(IsVersionAtLeast(9, 0, 28));
        if (GetPrgParamBool("TAVELMOR", "RAPORDASIRKETYILIKULLAN"))
            Yil_kodu.SetText(QString::number(Session().GetSirketYili()));

        TutarBakiye.SetEnabled(false);
        MiktarYazilsin.OnClick += [this] {
            TutarBakiye.SetChecked(false);
            TutarBakiye.SetEnabled(MiktarYazilsin.Checked());
        };
        TitleEdit().SetEnabled(false);
        VerBasKul.OnClick += [this] { TitleEdit().SetEnabled(!VerBasKul.Checked()); };
        chbKesinMizan.OnClick += [this] {
            if (chbKesinMizan.Checked())
                aylik.SetItemIndex(1);
            aylik.SetEnabled(!chbKesinMizan.Checked());
        };
    }

private:
    QString StandardTitle() const
    {
        return QString("%1-%2%3 ( %4%5 )")
            .arg(Yil_kodu.AsTextYearCode())
            .arg(Ay_kodu.AsTextMonthCode(), 2, 10, QChar('0'))
            .arg(msg::DonemiMizani.Text(), (aylik.ItemIndex() == 0 ? msg::Aylik : msg::Kumulatif).Text(),
                 CiftBakiye.Checked() ? " - " + msg::CiftBakiye.Text() : QString());
    }

    void RaporBtn1Click() override
    {
        if (Ay_kodu.AsTextMonthCode() < 1 || Ay_kodu.AsTextMonthCode() > 12)
            TellAndAbort(msg::AyKoduHatali);
        if (Yil_kodu.AsTextYearCode() < 1)
            return;
        if (VerBasKul.Checked())
            SetReportTitle(StandardTitle());

        const bool perBranch = SubeDahil.Checked() && gbSubeSecim.PerBranch();
        MonthlyOptions options{.accounts = ChosenAccounts(),
                               .lines = Restricted({}, SubeDahil.Checked()),
                               .sections = perBranch ? BranchSections(gbSubeSecim.Chosen()) : BranchSections(),
                               .year = Yil_kodu.AsDBYearCode(),
                               .month = Ay_kodu.AsDBMonthCode(),
                               .firstMonth = FirstMonthOfBooks(),
                               .cumulative = aylik.ItemIndex() == 1,
                               .quantities = MiktarYazilsin.Checked(),
                               .amountBalances = TutarBakiye.Checked(),
                               .doubleBalances = CiftBakiye.Checked(),
                               .zeroBalances = BakiyeSifir.Checked(),
                               .groupHeadings = cbGrupBas.Checked(),
                               .carried = cbDevirBas.Checked(),
                               .carriedOfYear = cbDevYilSec.Checked()};
        options.accounts.also.Range("P.HS_GRKOD", grup.Value());
        const auto rows = std::make_shared<FinalRows>();
        // The restrictions on the accounts' own fields stay for the next run.
        const auto keep = qScopeGuard([this, criteria = GetCriteria()] { SetCriteria(criteria); });
        // The kept balances and what the lines before the month bring forward are read apart: a voucher that another
        // station moves into the month meanwhile would be counted in both, or in neither.
        StartReport(
            [options, rows](ReportWriter& report) {
                ReadOnOneSnapshot([&] { *rows = MonthlyTrialBalance(options, report).Write(); });
            },
            // The file is of the fiscal year that the month closes, counted as the company counts its years, by the
            // year in which it starts.
            OfferFinalFile(rows, MonthsUpTo(options.year, options.firstMonth, options.month).front().year))
            .SetCaption(TitleEdit().Text());
    }

    TKovrelYilKodu& Yil_kodu = Add<TKovrelYilKodu>("Yil_kodu");
    TKovrelAyKodu& Ay_kodu = Add<TKovrelAyKodu>("Ay_kodu");
    TCodeRange& grup = Add<TCodeRange>("grup", CodeKind{.maxLength = 8, .copiesFirst = false});
    TRadioGroup& aylik = Add<TRadioGroup>("aylik", {.Caption = "Döküm", .Items = {msg::Aylik, msg::Kumulatif}});
    TKovCheckBox& CiftBakiye = Add<TKovCheckBox>("CiftBakiye", msg::CiftBakiye);
    TKovCheckBox& TutarBakiye = Add<TKovCheckBox>("TutarBakiye", 743);
    TKovCheckBox& VerBasKul = Add<TKovCheckBox>("VerBasKul", 1602, true);
    TKovCheckBox& cbDevYilSec = Add<TKovCheckBox>("cbDevYilSec", 3359);
};
REGISTER_FORM(TmhMizan);

} // namespace
} // namespace tavelmor
