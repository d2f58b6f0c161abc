// The trial balance between two dates.

#include "core/db/snapshot_reader.h"
#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/date_helpers.h"
#include "core/session/session.h"
#include "ledger/trialbalances/counterparties.h"
#include "ledger/trialbalances/trial_balance_form.h"
#include "ledger/trialbalances/turnover_columns.h"
#include "platform/dates.h"
#include "reporting/parameters/restriction_page.h"
#include "reporting/parameters/view_filter_frame.h"
#include "ui/links/link_action.h"

#include <QScopeGuard>

#include <set>
#include <span>

namespace tavelmor {
namespace {

struct DateRangeOptions {
    AccountChoice accounts;
    TurnoverQuery query;
    BranchSections sections;
    // Empty unless the report goes by business unit. `Sections` needs it apart from the query, to
    // find branches without lines.
    CodeRange units;
    std::optional<CodeRange> counterparties;
    AmountStyle amounts;
    bool quantities;
    bool zeroBalances;
    bool withoutMovement;
    bool groupRows;
    bool carried;
    /// The first day of the fiscal year that holds the range's first.
    QDate yearStart;
};

// Column numbers counted from 1: four leading cells, the amounts and balances in 5 to 8, the
// quantities in 9 to 12, and the carried amounts in 13 and 14. `EntriesOf` appends its cells in
// this order, and `SumOf` reads them back by number.
enum { Kod = 1, Cari, Ad, Birim, Borc, Alacak, BorcBakiye, AlacakBakiye, SonMiktar = Borc + 7, DevirBorc, DevirAlacak };

/// The same lines over the whole months that the range's dates fall in.
TurnoverQuery WholeMonths(TurnoverQuery query)
{
    // A range from 15 February to 10 March 2024 becomes 1 February to 31 March. An end without a
    // valid date stays open.
    if (query.lines.from.isValid())
        query.lines.from = QDate(query.lines.from.year(), query.lines.from.month(), 1);
    if (query.lines.to.isValid())
        query.lines.to = LastDayOfMonth(query.lines.to);
    return query;
}

/// Of a report that is sectioned by business unit or by branch.
bool SameSection(const Slice& a, const Slice& b)
{
    // Compares only these two fields, because the slices of the detail also hold a counterparty.
    return a.unit == b.unit && a.branch == b.branch;
}

// The constructor starts reading the chart and meanwhile reads the turnovers; `Write` waits for
// the chart and then works section by section. `EntriesOf` first gathers all rows of a section,
// and only then does `WriteSection` print them, because the row of a group stands above its
// accounts and needs their sums. `Write` moves the chart away and returns the filed accounts, so
// it can run once for an object.
class DateRangeTrialBalance {
public:
    DateRangeTrialBalance(const DateRangeOptions& options, ReportWriter& report) : options_(options), report_(report)
    {
        // The chart is read beside the turnovers, and the kept balances and half the days beside the other days, on
        // the same snapshot.
        chartReader_.Start([this] { chart_ = options_.accounts.Read(); });
        period_ = RolledUp(options.accounts.Counted(ReadDatedTurnovers(options.query, keptReader_, linesReader_)));
        if (options.carried) {
            carried_ = RolledUp(options.accounts.Counted(ReadBroughtForward(options.query, options.yearStart)));
            // Consulted only for whether an account gets a row; its amounts are not shown.
            movedInMonths_ = RolledUp(options.accounts.Counted(ReadDatedTurnovers(WholeMonths(options.query))));
        }
        if (options.counterparties)
            details_ = counterparties_.emplace(*options.counterparties).Read(options.query, true);
        if (options.groupRows)
            groupNames_ = options.accounts.GroupNames();

        ReportColumns columns{TextColumn(503).Linked(ActMuplan),
                              TextColumn("Cari/Banka Kodu").When(options.counterparties.has_value()), TextColumn(504),
                              TextColumn(728).When(options.quantities)};
        AddTurnoverColumns(columns, options.quantities);
        AddFigureColumns(columns, {3357, 3358}, ndstTutar, options.carried);
        report.SetColumns(columns);
    }

    FinalRows Write()
    {
        // `chart_` is filled by another reader and must not be touched before this returns.
        chartReader_.Wait();
        // The entries point into this vector, so it has to stay unchanged until the last section
        // is written.
        const std::vector<ListedAccount> chart = std::move(chart_);
        // The entries are a temporary that lives until `WriteSection` returns, so the span over
        // them must not be kept beyond the call.
        for (const Slice& section : Sections())
            WriteSection(EntriesOf(chart, section), section);
        report_.Heading(Shown(SumCells(grandTotal_, Borc, DevirAlacak)), look::Total);

        return filed_.Rows();
    }

private:
    // A row that is ready to print but not yet styled. `amount` is of the range alone, and an
    // entry with `counts` off is printed but left out of the sums.
    struct Entry {
        const ListedAccount* account;
        Sides amount;
        ReportRow row;
        bool counts;
    };
    using Entries = std::span<const Entry>;

    // Applied only when a row is printed, so that `SumOf` works on the amounts as they were read.
    ReportRow Shown(ReportRow row) const { return InStyle(std::move(row), options_.amounts); }

    std::set<Slice> Sections() const
    {
        const TurnoverQuery& query = options_.query;
        if (!query.byUnit && !query.byBranch)
            return {Slice{}};
        std::set<Slice> sections;
        // Both are searched, so a section that only brings amounts forward and has no line in the
        // range is found too.
        for (const Turnovers* turnovers : {&period_, &carried_}) {
            for (const auto& [code, slices] : *turnovers) {
                for (const auto& [slice, turnover] : slices)
                    sections.insert(slice);
            }
        }
        // Accounts without movement are to be listed for branches without any lines as well, and
        // those are in neither of the turnovers.
        if (options_.withoutMovement) {
            const Conditions where =
                Conditions().Range("ISLETME_KODU", options_.units).Add(query.lines.BranchCondition());
            for (const DbRow& row :
                 Select("SELECT ISLETME_KODU, SUBE_KODU FROM TBLSUBELER WHERE SUBE_KODU >= 0 AND " + where.Sql())) {
                // What the report does not go by is set to 0, so that the set merges the
                // duplicates: by unit alone, branches 1 and 2 of unit 3 both give unit 3 with
                // branch 0.
                sections.insert(
                    {query.byUnit ? int(row[0].AsInteger()) : 0, query.byBranch ? int(row[1].AsInteger()) : 0});
            }
        }
        return sections;
    }

    bool IsPrinted(const Sides& amount) const
    {
        // `withoutMovement` lets every account through. Otherwise zeros are dropped, and settled
        // balances too unless `zeroBalances` is on.
        return options_.withoutMovement || (!amount.IsZero() && (options_.zeroBalances || !amount.IsSettled()));
    }

    std::vector<Entry> EntriesOf(const std::vector<ListedAccount>& chart, const Slice& section)
    {
        const AccountChoice& choice = options_.accounts;
        // Made anew for each section, and asked below only about accounts that get a row.
        TotalsRule totals(choice.level, choice.mask.contains('-') || choice.range.first.contains('-'), chart);
        std::vector<Entry> entries;
        for (std::size_t i = 0; i < chart.size(); ++i) {
            const ListedAccount& account = chart[i];
            const auto in = [&](const Turnovers& turnovers) {
                return TurnoverOf(turnovers, account.code, section) +=
                       TurnoverOf(turnovers, account.differenceAccount, section);
            };
            const Turnover period = in(period_);
            const Sides carried = in(carried_).amount;
            // Done before the test for printing, so the amounts of an account that moved but gets
            // no row are added too. Its code is filed only when `WriteSection` prints it.
            if (!period.amount.IsZero())
                filed_.Add(account.code, period.amount);
            // With amounts brought forward, an account that moved in the range's months has its row, if only of zeros.
            const bool listed = !period.amount.IsZero() || !carried.IsZero() || !in(movedInMonths_).amount.IsZero();
            // An account debited and credited with 100 is settled and not printed with
            // `zeroBalances` off, but with amounts brought forward it is listed because it moved.
            // Without them `IsPrinted` alone decides.
            if (!IsPrinted(period.amount) && (!options_.carried || !listed))
                continue;
            const bool counts = totals.Counts(i);
            ReportRow row{account.code, {}, account.name, account.unit};
            AppendTurnover(row, period);
            Append(row, carried);
            entries.push_back({&account, period.amount, std::move(row), counts});
        }
        return entries;
    }

    ReportSums SumOf(Entries entries) const
    {
        const TNDSVal& places = report_.Layout.Numbers.places;
        ReportSums sums;
        for (const Entry& entry : entries) {
            // Each figure is rounded before it is added, so that a total agrees with rounded rows:
            // without decimals, three rows of 10.4 add up to 30 and not to 31. Quantities have
            // decimal places of their own.
            for (int column = Borc; entry.counts && column <= DevirAlacak; ++column) {
                const bool quantity = column > AlacakBakiye && column <= SonMiktar;
                sums.Add(column,
                         entry.row[column - 1].value.AsDecimal().Round(places[quantity ? ndstMiktar : ndstTutar]));
            }
        }
        return sums;
    }

    void WriteSection(Entries entries, const Slice& section)
    {
        // A section without rows is skipped altogether. A report that is not divided still prints
        // its titles when it has no accounts.
        if (entries.empty() && (options_.query.byUnit || options_.query.byBranch))
            return;
        // `unit_` has no value at first, so the first unit is headed even if its number is 0;
        // after that a heading comes only when the unit changes.
        if (options_.query.byUnit && std::exchange(unit_, section.unit) != section.unit)
            report_.Heading({"Isletme Kodu :", At(Ad, QString::number(section.unit))});
        options_.sections.WriteHeading(report_, section.branch, Ad);
        report_.Titles();

        for (size_t index = 0; index < entries.size(); ++index) {
            const Entry& entry = entries[index];
            // Gets the entries from this one onwards, as the sums look ahead. The first entry has
            // no previous group, so each section opens its groups afresh.
            if (options_.groupRows)
                WriteGroupRows(entries.subspan(index), index == 0 ? QString() : entries[index - 1].account->group);
            report_.Line(Shown(entry.row), LookOf(*entry.account));
            filed_.File(entry.account->code);
            WriteCounterparties(entry.account->code, section);
        }

        const ReportSums sums = SumOf(entries);
        grandTotal_.Add(sums);
        if (!options_.sections.IsEmpty()) {
            report_.RaporBas({At(Ad, options_.sections.TotalLabel(section.branch))}, look::Total);
            report_.Heading(Shown(SumCells(sums, Borc, SonMiktar)), look::Total);
        }
    }

    /// The rows of the class and of the group that the first of `rest` opens, with the sums of the accounts to come.
    void WriteGroupRows(Entries rest, const QString& previous)
    {
        // First the class, which is the first character, then the whole group. After group 10,
        // group 12 has only its own row, as class 1 is already open; after 15, group 20 has the
        // rows of "2" and "20". Accounts without a group open none.
        for (const bool wholeCode : {false, true}) {
            const auto keyOf = [wholeCode](const QString& group) { return wholeCode ? group : group.left(1); };
            const QString code = keyOf(rest.front().account->group);
            if (code.isEmpty() || code == keyOf(previous))
                continue;
            // The group ends at the first entry with another key, so this relies on the accounts
            // of a group standing together in the chart.
            const auto end =
                std::ranges::find_if(rest, [&](const Entry& e) { return keyOf(e.account->group) != code; });
            const ReportSums sums = SumOf(rest.first(end - rest.begin()));
            ReportRow row{ReportCell(code).Linked(ActTavelmorGrupKod), {}, groupNames_.value(code), {}};
            Append(row, {sums[Borc], sums[Alacak]});
            Append(row, Sides{sums[BorcBakiye], sums[AlacakBakiye]}.Balance());
            std::ranges::copy(SumCells(sums, AlacakBakiye + 1, SonMiktar), std::back_inserter(row));
            report_.Line(Shown(row), look::Maroon);
        }
    }

    void WriteCounterparties(const QString& account, const Slice& section)
    {
        // Without the detail `details_` is empty, so `counterparties_` is not used while it has no
        // value.
        for (const auto& [slice, turnover] : SlicesOf(details_, account)) {
            if (!SameSection(slice, section) || !IsPrinted(turnover.amount))
                continue;
            ReportRow row{
                {}, Counterparties::CodeCell(slice.counterparty), counterparties_->NameOf(slice.counterparty), {}};
            AppendTurnover(row, turnover);
            report_.Line(Shown(row));
        }
    }

    const DateRangeOptions& options_;
    ReportWriter& report_;
    Turnovers period_;
    Turnovers carried_;
    Turnovers movedInMonths_;
    std::optional<Counterparties> counterparties_;
    Turnovers details_;
    QHash<QString, QString> groupNames_;
    // The unit headed last.
    std::optional<int> unit_;
    ReportSums grandTotal_;
    /// Every printed account is filed.
    FiledAccounts filed_;
    std::vector<ListedAccount> chart_;
    /// Last, so that a read that still runs is stopped before what it writes to goes.
    SnapshotReader chartReader_;
    SnapshotReader keptReader_;
    SnapshotReader linesReader_;
};

CodeKind UnitCodes()
{
    CodeKind kind{.lookup = {.Table = "TBLISLETMELER",
                             .Columns = {{"ISLETME_KODU", 1164, ftInteger}, {"ADI", 1889}},
                             .Title = 1038,
                             .Restriction = "ISLETME_KODU > -1"}};
    kind.check = [](QString& code) {
        // Compared as text, so that a code that is no number finds no unit instead of failing in a
        // conversion.
        return Exists("SELECT 1 FROM TBLISLETMELER WHERE CAST(ISLETME_KODU AS varchar(15)) = :kod", {{"kod", code}});
    };
    return kind;
}

// Collects the choices into `DateRangeOptions`, and runs the report so that its rows can be
// offered as a file afterwards. The branch options depend on each other: including branches opens
// the units in a holding, cumulating rules out the detail by branch, and the two click handlers
// keep the fields in line with that.
class TTarihAraligiMizan : public FilingTrialBalanceForm {
public:
    explicit TTarihAraligiMizan(const ProgramContext& context) : FilingTrialBalanceForm(context)
    {
        ReplaceBranchOption(CBSubeDahil);
        LayOutCriteria({Field{700, Trh}, Row{hesapTuru, HesapAdi}, AccountFields(),
                        // The options stand in three columns, so that the window fits a laptop's screen.
                        Row{Column{MiktarYazilsin, BakiyeSifir, cbGrupBas, Stretch{}},
                            Column{cbNotHarGor, cbDevirBas, cbAcilisHaric, Stretch{}},
                            Column{cbKapanisHaric, cbFarkHesBas, cbFarkHesWithAna, Stretch{}}},
                        carigrp, Row{CBSubeDahil, KumuleDokum, Stretch{}}, Field{-5642, Isletme_Edit}, gbSubeSecim});
        TabGenelKst.SetCaption(1212);
        AddReportPage(TabSheet2);
        Form{FinalFileFields(), Grow{VkTavfis}}.AttachTo(TabSheet2);
        VkTavfis.SetShowOrderTab(false);
        // A restriction opened again starts from "is" and "and".
        Find<TKisitPage>("Kisitlar")->OpenLinesAsPositiveAnd();
        VkTavfis.Activate(FieldsOf("TAVFIS", {"FISNO", "REF_KOD", "ACIKLAMA", "ACIKLAMA2", "TARIH", "PROJE_KODU"},
                                   {532, 1244, 535, 536, 533, Session().ProjeUygulamasi ? Caption(1222) : Caption()},
                                   "F"));

        Isletme_Edit.SetVisible(Session().HoldingMi() && Session().SubeliTavelmor);
        CBSubeDahil.OnClick += [this] { CBSubeDahilClick(); };
        KumuleDokum.OnClick += [this] { KumuleDokumClick(); };
        gbSubeSecim.cbSubeSecimYapilsin.OnClick += [this] { KumuleDokumClick(); };
        // Brings the dependent fields into their first state, before anything is clicked.
        CBSubeDahilClick();
    }

private:
    bool IsletmeBazli() const { return Session().HoldingMi() && CBSubeDahil.Checked(); }

    void CBSubeDahilClick()
    {
        Isletme_Edit.SetEnabled(IsletmeBazli());
        KumuleDokum.SetVisible(IsletmeBazli());
        // Each click on the branch option sets this again, so a report by unit starts out
        // cumulated and is divided by unit only once the user clears it.
        KumuleDokum.SetChecked(IsletmeBazli());
    }

    void KumuleDokumClick()
    {
        TKovCheckBox& perBranch = gbSubeSecim.cbSubeDetayRapor;
        // The detail by branch needs a selection of branches and a report that is not cumulated. A
        // box that is disabled is also cleared, so that an earlier tick does not linger in it.
        perBranch.SetEnabled(gbSubeSecim.cbSubeSecimYapilsin.Checked() && !KumuleDokum.Checked());
        if (!perBranch.Enabled())
            perBranch.SetChecked(false);
    }

    void RaporBtn1Click() override
    {
        if (cbNotHarGor.Checked())
            BakiyeSifir.SetChecked(true);
        const bool perBranch = CBSubeDahil.Checked() && gbSubeSecim.PerBranch();
        // A range typed earlier stays in the disabled field, so it is ignored unless the report
        // goes by unit.
        const CodeRange units = IsletmeBazli() ? Isletme_Edit.Value() : CodeRange{};
        const DateRangeOptions options{
            .accounts = ChosenAccounts(),
            .query = {.lines = Restricted(Trh.Lines(), CBSubeDahil.Checked()),
                      .also = Conditions().Add(VkTavfis.Filter().SQLTxt()).Range(UnitOfLineSql(), units),
                      .byUnit = IsletmeBazli() && !KumuleDokum.Checked(),
                      .byBranch = perBranch},
            .sections = perBranch ? BranchSections(gbSubeSecim.Chosen()) : BranchSections(),
            .units = units,
            .counterparties = carigrp.Value(),
            .amounts = ChosenAmountStyle(),
            .quantities = MiktarYazilsin.Checked(),
            .zeroBalances = BakiyeSifir.Checked(),
            .withoutMovement = cbNotHarGor.Checked(),
            .groupRows = cbGrupBas.Checked(),
            .carried = cbDevirBas.Checked(),
            .yearStart = MaliBaslangicTarihi(TavSettings().TavBasAy, {}, Trh.Trh__1.AsDate())};
        // Shared, because the report fills it later while `OfferFinalFile` is given it now, still
        // empty. It is assigned once the whole report is written, so a run that fails leaves it
        // empty.
        const auto rows = std::make_shared<FinalRows>();
        // This report's account restrictions stay for the next run.
        const auto keep = qScopeGuard([this, criteria = GetCriteria()] { SetCriteria(criteria); });
        // The period and what is brought forward are read apart: a voucher that another station moves between them
        // meanwhile would be counted in both, or in neither.
        StartDatedReport(
            Trh,
            [options, rows](ReportWriter& report) {
                // The object is made inside the snapshot too, as its constructor does most of the
                // reading.
                ReadOnOneSnapshot([&] { *rows = DateRangeTrialBalance(options, report).Write(); });
            },
            // The file is of the fiscal year in which the range starts.
            OfferFinalFile(rows, MaliBaslangicTarihi(TavSettings().TavBasAy, {}, Trh.Trh__1.AsDate()).year()));
    }

    TFiscalDates& Trh = Add<TFiscalDates>("Trh");
    TKovCheckBox& cbNotHarGor = Add<TKovCheckBox>("cbNotHarGor", 1551);
    TCounterpartyFields& carigrp = Add<TCounterpartyFields>("carigrp");
    TKovCheckBox& CBSubeDahil = Add<TKovCheckBox>("CBSubeDahil");
    TKovCheckBox& KumuleDokum = Add<TKovCheckBox>("KumuleDokum", 2040);
    TCodeRange& Isletme_Edit = Add<TCodeRange>("Isletme_Edit", UnitCodes());
    TTabSheet& TabSheet2 = Add<TTabSheet>("TabSheet2", 1213);
    TViewKisit& VkTavfis = Add<TViewKisit>("VkTavfis");
};
REGISTER_FORM(TTarihAraligiMizan);

} // namespace
} // namespace tavelmor
