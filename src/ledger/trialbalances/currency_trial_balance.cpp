// The trial balance with foreign amounts beside the local ones.

#include "core/db/spare_columns.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/date_helpers.h"
#include "core/lib/standard_lookups.h"
#include "core/lib/version.h"
#include "core/session/session.h"
#include "ledger/reports/account_fields.h"
#include "ledger/trialbalances/counterparties.h"
#include "ledger/trialbalances/trial_balance_form.h"
#include "ledger/trialbalances/turnover_columns.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "reporting/parameters/view_filter_frame.h"
#include "ui/links/link_action.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <set>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message RaporHazirlaniyor{1027};
constexpr Message DovizTipiniGirin{14721};
} // namespace msg

/// In the order of the windows' radio groups.
enum Answering { Yes, No, Either };

// What the window asks for. The report's function keeps a copy, and `CurrencyTrialBalance` refers
// to that copy.
struct CurrencyOptions {
    AccountChoice accounts;
    /// Without the condition on the currency.
    TurnoverQuery query;
    /// The one that all rows show, unless the query is by currency.
    int currency;
    std::optional<CodeRange> counterparties;
    AmountStyle amounts;
    bool totalsByDetails;
    bool quantities;
    bool foreignBalances;
    bool zeroBalances;
    // The window switches `zeroBalances` on with it, as `IsPrinted` could otherwise still drop
    // settled accounts.
    bool withoutMovement;
    bool groupRows;
    bool carried;
    bool carriedOfYear;
    /// The first day of the fiscal year that holds the range's first.
    QDate yearStart;
};

// Column numbers counted from 1, in step with the cells of `RowOf`: four leading cells, 5 to 12
// for the turnover, 13 and 14 for the currency, 15 to 18 for the foreign amounts, 19 and 20 for
// the project, then four carried amounts from 21. A cell added to the row shifts the numbers
// behind it.
enum { Borc = 5, SonMiktar = Borc + 7, DovizTipi, DovizAdi, DovizBorc, SonDoviz = DovizBorc + 3, Devir = SonDoviz + 3 };

// The constructor reads all turnovers and sets the columns; `Write` then goes through the chart
// once and looks each account up in what was read. Period rows go by currency and project as
// asked, carried amounts by currency alone, and `CarriedSlice` leads from one to the other. An
// object writes one report, since the previous account and the carried total build up on the way.
class CurrencyTrialBalance {
public:
    CurrencyTrialBalance(const CurrencyOptions& options, ReportWriter& report) : options_(options), report_(report)
    {
        const TurnoverQuery query = InCurrency(options.query);
        period_ = RolledUp(ReadTurnovers(query));
        if (options.carried)
            carried_ =
                RolledUp(options.carriedOfYear ? ReadTurnovers(CarriedOfYearQuery())
                                               : ReadBroughtForward(CarriedQuery(), options.yearStart, ReadTurnovers));
        // Read with the period's own query, so that its slices match the currency and project of
        // the rows that they stand under. `details_` is filled only together with
        // `counterparties_`.
        if (options.counterparties)
            details_ = counterparties_.emplace(*options.counterparties).Read(query, false);
        if (options.groupRows) {
            groups_ = ByGroup(ReadTurnovers(GroupQuery()));
            groupNames_ = options.accounts.GroupNames();
        }
        if (query.byProject)
            projectNames_ = NamesByCode("SELECT PROJE_KODU, PROJE_ACIKLAMA FROM PROJE");

        // In the order of the cells in `RowOf`. A row is built with all of its cells whichever
        // columns are switched on here, so the numbers of the enum hold for every choice of
        // options.
        ReportColumns columns{TextColumn(503).Linked(ActMuplan),
                              TextColumn("Cari/Banka Kodu").When(options.counterparties.has_value()), TextColumn(504),
                              TextColumn(728).When(options.quantities)};
        AddTurnoverColumns(columns, options.quantities);
        AddForeignColumns(columns, true, options.foreignBalances);
        AddProjectColumns(columns, query.byProject);
        AddFigureColumns(columns, {3357, 3358, "Döv.Dev.Borç Tut.", "Döv.Dev.Alac.Tut."}, ndstTutar, options.carried);
        report.SetColumns(columns);
    }

    void Write()
    {
        report_.Titles();
        const std::vector<ListedAccount> chart = options_.accounts.Read();
        // `Counts` is asked by position, so the rule and the loop must go over the same chart in
        // the same order.
        TotalsRule totals(options_.accounts.level, options_.totalsByDetails, chart);
        for (std::size_t i = 0; i < chart.size(); ++i) {
            const ListedAccount& account = chart[i];
            report_.SetStatus(FormatTime(TimeOfDay()) + msg::RaporHazirlaniyor.Text() + account.code);
            WriteAccount(account, [&totals, i] { return totals.Counts(i); });
        }

        const ReportSums& sums = report_.GrandTotal();
        for (const auto& [first, last] : {std::pair{Borc, SonMiktar}, {DovizBorc, SonDoviz}})
            report_.RaporBas(InStyle(SumCells(sums, first, last), options_.amounts), look::Total);
        // Summed by this class and not taken from the grand total, because several rows of one
        // account can show the same carried amount.
        report_.Heading(CarriedCells(carriedTotal_), look::Total);
    }

private:
    // Works on its own copy. Each query of the report starts from the options' one and passes
    // through here once, so the condition on the currency is not added twice.
    TurnoverQuery InCurrency(TurnoverQuery query) const
    {
        query.foreignDecimals =
            report_.Layout.Numbers.places[query.foreign == ForeignAmounts::Company ? ndstFirmaDovTut : ndstDovTutar];
        // By currency, the lines of every currency are wanted and the slices tell them apart.
        if (query.foreign == ForeignAmounts::Operation && !query.byCurrency)
            query.also.Equal("F.DOVIZTIP", options_.currency);
        return query;
    }

    /// The lines of the range whose balance each account brings forward, in whatever project: of the report's
    /// currency, or of each currency where the rows are by currency, so that a row of euros carries no dollars.
    TurnoverQuery CarriedQuery() const
    {
        TurnoverQuery query = InCurrency(options_.query);
        // `CarriedSlice` looks amounts up by currency alone, so one filed under a project as well
        // would not be found.
        query.byProject = false;
        return query;
    }

    /// What the lines before the range bring forward of the year in which it starts.
    TurnoverQuery CarriedOfYearQuery() const
    {
        TurnoverQuery query = CarriedQuery();
        // Kept before the next step replaces the range whose start is needed below.
        const QDate start = query.lines.from;
        query.lines = query.lines.BroughtForward();
        // A range from 15 March 2024 gives the year 2024 and the months below 3, January and
        // February.
        query.also.Equal("F.YIL_KODU", start.year()).Add(QString("F.AY_KODU < %1").arg(start.month()));
        return query;
    }

    /// A group's row shows all of its accounts, whichever of them are listed, with the lines that they count: those
    /// that the restriction keeps, without the vouchers left out, so that it adds up to its accounts.
    TurnoverQuery GroupQuery() const { return InCurrency(options_.query); }

    ReportRow CarriedCells(const Turnover& carried) const
    {
        return InStyle(
            {At(Devir, carried.amount.debit), carried.amount.credit, carried.foreign.debit, carried.foreign.credit},
            options_.amounts);
    }

    // `row` brings the four leading cells, and the rest is appended in the order of the columns.
    // Changing the order of the steps would put figures under the wrong titles.
    ReportRow RowOf(ReportRow row, const Slice& slice, const Turnover& turnover,
                    AmountStyle style = AmountStyle::Exact) const
    {
        const int currency = options_.query.byCurrency ? slice.currency : options_.currency;
        AppendTurnover(row, turnover);
        row = InStyle(row, style);
        row.insert(row.end(), {ReportCell(currency).Linked(ActDovizIsim, {QString::number(currency)}),
                               currencyNames_.value(QString::number(currency))});
        AppendWithBalance(row, turnover.foreign);
        row.insert(row.end(), {slice.project, projectNames_.value(slice.project)});
        return row;
    }

    bool IsPrinted(const Turnover& turnover) const
    {
        // Both tests must pass: a row of zeros, local and foreign, needs `withoutMovement`, and a
        // settled local balance needs `zeroBalances`. The foreign balance plays no part in the
        // second.
        return (options_.withoutMovement || !turnover.amount.IsZero() || !turnover.foreign.IsZero()) &&
               (options_.zeroBalances || !turnover.amount.IsSettled());
    }

    /// What the account brings forward in the currency of a row: the carried amounts are by currency exactly where
    /// the rows are.
    Slice CarriedSlice(const Slice& row) const { return {.currency = options_.query.byCurrency ? row.currency : 0}; }

    /// `counted` is asked once the account prints a row.
    void WriteAccount(const ListedAccount& account, const std::function<bool()>& counted)
    {
        SlicedTurnover slices = SlicesOf(period_, account.code);
        // A currency that the account carries forward has a row, though it did not move in the range.
        for (const auto& [slice, carried] : SlicesOf(carried_, account.code)) {
            // Compared by currency and not by project: if two projects already have rows in euros,
            // euros carried forward need no further row.
            if (std::ranges::none_of(slices,
                                     [&](const auto& s) { return CarriedSlice(s.first).currency == slice.currency; }))
                slices[slice] = {};
        }
        // An account that neither moved nor carries anything has one empty row, for the accounts without movement;
        // one that carries a currency has that currency's row instead.
        if (slices.empty())
            slices[{}] = {};
        // One that carries an amount forward is listed whatever its movements, as in the other trial balances: once
        // for each currency, when none of its rows of that currency is listed for them.
        std::set<Slice> carriedListed;
        std::set<Slice> carriedCounted;
        std::optional<bool> counts;
        // This pass has to end before the next begins. If project A has nothing to print and
        // project B has a row in the same currency, B's row shows the carried amount, and A must
        // not be listed for it first.
        for (const auto& [slice, turnover] : slices) {
            if (IsPrinted(turnover))
                carriedListed.insert(CarriedSlice(slice));
        }
        for (const auto& [slice, turnover] : slices) {
            const Turnover carried = TurnoverOf(carried_, account.code, CarriedSlice(slice));
            const bool carries = options_.carried && (!carried.amount.IsZero() || !carried.foreign.IsZero());
            // `insert` both asks and notes: it succeeds for the first slice of a currency that no
            // row stands for yet, so the next slices of that currency are passed over.
            if (!IsPrinted(turnover) && !(carries && carriedListed.insert(CarriedSlice(slice)).second))
                continue;
            // Stands before the account's row, so that a group is headed above its first listed
            // account. Further rows of the account add no heading, as the previous code is then
            // its own.
            WriteGroupRows(account.code);
            if (!counts)
                counts = counted();
            // Each row of the currency shows the carried amount, but the total takes it once: 100
            // euros shown on two project rows count as 100, not 200.
            if (*counts && carriedCounted.insert(CarriedSlice(slice)).second)
                carriedTotal_ += carried;
            report_.RaporBas(CarriedCells(carried), LookOf(account));
            WriteRow(report_, RowOf({account.code, {}, account.name, account.unit}, slice, turnover), *counts,
                     LookOf(account));
            WriteCounterparties(account.code, slice);
        }
    }

    void WriteGroupRows(const QString& code)
    {
        // Only accounts that print a row come here, so a group without a listed account gets no
        // heading.
        const QString previous = std::exchange(previousAccount_, code);
        // The class is tried before the group. From 102 to 120 the "1" stays and only "12" is
        // headed; from 153 to 200 both "2" and "20" are. The first account opens both, since the
        // previous code is still empty.
        for (int length : {1, 2}) {
            const QString group = code.left(length);
            if (group == previous.left(length))
                continue;
            for (const auto& [slice, turnover] : SlicesOf(groups_, group)) {
                const ReportRow heading{ReportCell(group).Linked(ActTavelmorGrupKod), {}, groupNames_.value(group), {}};
                report_.Line(RowOf(heading, slice, turnover), look::Maroon);
            }
        }
    }

    /// A current or bank account without a name has no row.
    void WriteCounterparties(const QString& account, const Slice& of)
    {
        // Without the detail `details_` is empty, so the loop never reaches `counterparties_`
        // while it has no value.
        for (const auto& [slice, turnover] : SlicesOf(details_, account)) {
            const QString name = counterparties_->NameOf(slice.counterparty);
            // This is called after each row of the account, so without the match on currency and
            // project the same lines would repeat under all of them.
            if (slice.currency == of.currency && slice.project == of.project && !name.isEmpty() &&
                IsPrinted(turnover)) {
                report_.Line(RowOf({{}, Counterparties::CodeCell(slice.counterparty), name, {}}, slice, turnover,
                                   options_.amounts));
            }
        }
    }

    // Only a reference, so the options must outlive this object.
    const CurrencyOptions& options_;
    ReportWriter& report_;
    Turnovers period_;
    Turnovers carried_;
    Turnovers groups_;
    Turnovers details_;
    std::optional<Counterparties> counterparties_;
    const QHash<QString, QString> currencyNames_ = NamesByCode("SELECT SIRA, ISIM FROM KUR");
    QHash<QString, QString> groupNames_;
    QHash<QString, QString> projectNames_;
    QString previousAccount_;
    Turnover carriedTotal_;
};

// Turns the window's choices into `CurrencyOptions` and starts the report with them. A click on
// the source of the amounts only shows or hides the currency field; what is typed there is checked
// when the report is asked for.
class TDovizliMizan : public TrialBalanceForm {
public:
    explicit TDovizliMizan(const ProgramContext& context) : TrialBalanceForm(context)
    {
        SubeDahil.SetVisible(false);
        LayOutCriteria({Field{700, Trh}, Row{hesapTuru, HesapAdi}, AccountFields(), CariGrup,
                        // The options stand in three columns and the choices of currency on one line, so that the
                        // window fits a laptop's screen.
                        Row{Column{MiktarYazilsin, cb_dovbak, bakiyeSifir, cbNotHarGor, Stretch{}},
                            Column{cbGrupBas, SubeDahilcb, cbProjeKirilim, cbKapanisHaric, Stretch{}},
                            Column{cbAcilisHaric, cbDevirBas, cbDevYilSec, Stretch{}}},
                        Row{parahesap, DovDegerlen, DovizYazilsin, Field{580, dovizTipi, DOVREH}}});
        AddReportPage(TabSheet1);
        Form{Grow{VkTavfis}}.AttachTo(TabSheet1);
        VkTavfis.SetShowOrderTab(false);
        VkTavfis.Activate(FieldsOf("TAVFIS", {"FISNO", "REF_KOD", "ACIKLAMA", "ACIKLAMA2", "PROJE_KODU"},
                                   {532, 1244, 535, 536, Session().ProjeUygulamasi ? Caption(1222) : Caption()}, "F") +
                          AccountExtraFields("E"));
        SetLandscape(true);
        CariGrup.SetVisible(IsVersionAtLeast(9, 0, 25));
        DovizYazilsin.OnClick += [this] {
            dovizTipi.SetVisible(Source() == ForeignAmounts::Operation);
            DOVREH.SetVisible(dovizTipi.Visible());
        };
    }

private:
    // The button's position is the enumerator's value, so the items of the radio group must keep
    // the order of `ForeignAmounts`.
    ForeignAmounts Source() const { return ForeignAmounts(DovizYazilsin.ItemIndex()); }

    // The company's own currency, or the number typed. For the operation's amounts 0 stands for
    // all currencies and makes the rows go by currency.
    int ChosenCurrency() const
    {
        if (Source() == ForeignAmounts::Company)
            return Session().Firma_Dov_Tipi;
        bool isNumber = false;
        const int currency = dovizTipi.Text().toInt(&isNumber);
        // An empty field or letters must not pass as the 0 that `toInt` returns for them, which
        // would ask for all currencies.
        if (!isNumber)
            RaiseWarning(msg::DovizTipiniGirin);
        return currency;
    }

    AccountChoice Accounts()
    {
        AccountChoice choice = ChosenAccounts(HesapAdi);
        // Here the range that is left out compares whole codes.
        const CodeRange leftOut = std::exchange(choice.leftOut, {});
        if (!leftOut.IsEmpty())
            choice.also.Add("NOT (" + Conditions().Range("P.HESAP_KODU", leftOut).Sql() + ')');
        for (const auto& [column, answer] :
             {std::pair{spare::muplan::Parasal, &parahesap}, {spare::muplan::Duzeltilecek, &DovDegerlen}}) {
            // `Either` adds no condition. `Yes` looks for 'E' and `No` for 'H', and an account
            // whose column is null counts as 'H'.
            if (answer->ItemIndex() != Either)
                choice.also.Equal(QString("COALESCE(P.%1, 'H')").arg(column), answer->ItemIndex() == Yes ? "E" : "H");
        }
        return choice;
    }

    void RaporBtn1Click() override
    {
        // Accounts without movement have nothing but zeros, which `IsPrinted` could drop with this
        // option off. It has to be set before the options are read below.
        if (cbNotHarGor.Checked())
            bakiyeSifir.SetChecked(true);
        JournalFilter lines = Trh.Lines();
        lines.allBranches = SubeDahilcb.Checked();
        lines.withoutOpening = cbAcilisHaric.Checked();
        lines.withoutClosing = cbKapanisHaric.Checked();
        const AccountChoice accounts = Accounts();
        const QString restriction = VkTavfis.Filter().SQLTxt();
        // The rows go by currency only for the operation's amounts with 0 typed. Totals go by the
        // detail accounts if the mask or the first code has a hyphen, as in "120-01", or if
        // `DovDegerlen` is answered with yes.
        const CurrencyOptions options{
            .accounts = accounts,
            .query = {.lines = lines,
                      .also = Conditions().Add(restriction),
                      .joinsExtraFields = !restriction.isEmpty(),
                      .foreign = Source(),
                      .byCurrency = Source() == ForeignAmounts::Operation && ChosenCurrency() == 0,
                      .byProject = cbProjeKirilim.Checked()},
            .currency = ChosenCurrency(),
            .counterparties = CariGrup.Value(),
            .amounts = ChosenAmountStyle(),
            .totalsByDetails =
                accounts.mask.contains('-') || accounts.range.first.contains('-') || DovDegerlen.ItemIndex() == Yes,
            .quantities = MiktarYazilsin.Checked(),
            .foreignBalances = cb_dovbak.Checked(),
            .zeroBalances = bakiyeSifir.Checked(),
            .withoutMovement = cbNotHarGor.Checked(),
            .groupRows = cbGrupBas.Checked(),
            .carried = cbDevirBas.Checked(),
            .carriedOfYear = cbDevYilSec.Checked(),
            .yearStart = MaliBaslangicTarihi(TavSettings().TavBasAy, {}, Trh.Trh__1.AsDate())};
        // Captured by value, since `options` is local to this method and `CurrencyTrialBalance`
        // keeps no copy.
        StartDatedReport(Trh, [options](ReportWriter& report) { CurrencyTrialBalance(options, report).Write(); });
    }

    TFiscalDates& Trh = Add<TFiscalDates>("Trh");
    TCounterpartyFields& CariGrup = Add<TCounterpartyFields>("CariGrup");
    TKovCheckBox& SubeDahilcb = Add<TKovCheckBox>("SubeDahilcb", 1368);
    TKovCheckBox& MiktarYazilsin = Add<TKovCheckBox>("MiktarYazilsin", 713);
    TKovCheckBox& cb_dovbak = Add<TKovCheckBox>("cb_dovbak", 1235);
    TKovCheckBox& bakiyeSifir = Add<TKovCheckBox>("bakiyeSifir", 744, true);
    TKovCheckBox& cbNotHarGor = Add<TKovCheckBox>("cbNotHarGor", 1551);
    TKovCheckBox& cbGrupBas = Add<TKovCheckBox>("cbGrupBas", 785);
    TKovCheckBox& cbProjeKirilim = Add<TKovCheckBox>("cbProjeKirilim", 1517);
    TKovCheckBox& cbKapanisHaric = Add<TKovCheckBox>("cbKapanisHaric", 2112);
    TKovCheckBox& cbAcilisHaric = Add<TKovCheckBox>("cbAcilisHaric", 2511);
    TKovCheckBox& cbDevirBas = Add<TKovCheckBox>("cbDevirBas", 3360);
    TKovCheckBox& cbDevYilSec = Add<TKovCheckBox>("cbDevYilSec", 3359);
    // The items stand in the order of `Answering`; the group starts at `Either`, which restricts
    // nothing.
    TRadioGroup& parahesap =
        Add<TRadioGroup>("parahesap", {.Caption = "Parasal Hesap", .Items = {858, 859, 705}, .ItemIndex = Either});
    TRadioGroup& DovDegerlen = Add<TRadioGroup>(
        "DovDegerlen", {.Caption = "Dövizle Değerlensin", .Items = {858, 859, 705}, .ItemIndex = Either});
    TRadioGroup& HesapAdi = Add<TRadioGroup>("HesapAdi", {.Caption = 706, .Items = {707, 708}});
    TRadioGroup& DovizYazilsin = Add<TRadioGroup>("DovizYazilsin", {.Caption = 709, .Items = {710, 711}});
    // Starts at 0, so the operation's amounts come by currency until a single one is chosen.
    TKovEdit& dovizTipi = Add<TKovEdit>("dovizTipi", {.TypeOfField = taInteger, .Text = "0"});
    TRehberBtn& DOVREH = Add<TRehberBtn>("DOVREH", dovizTipi, CurrencyLookup());
    TTabSheet& TabSheet1 = Add<TTabSheet>("TabSheet1", 1213);
    TViewKisit& VkTavfis = Add<TViewKisit>("VkTavfis");
};
REGISTER_FORM(TDovizliMizan);

} // namespace
} // namespace tavelmor
