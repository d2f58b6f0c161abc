// The trial balance by project code.

#include "core/lib/standard_lookups.h"
#include "core/lib/version.h"
#include "core/session/session.h"
#include "ledger/trialbalances/trial_balance_form.h"
#include "ledger/trialbalances/turnover_columns.h"
#include "platform/clock.h"
#include "platform/formats.h"
#include "ui/links/link_action.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message ProjeKodu{1222};
constexpr Message RaporHazirlaniyor{-832};
} // namespace msg

// What one click on the report button chose, copied out of the form's controls so that the report
// does not read them again.
struct ProjectOptions {
    AccountChoice accounts;
    TurnoverQuery query;
    /// On PROJE: those that are listed when the accounts are not.
    Conditions projects;
    bool withAccounts;
    /// Main and group accounts take one row for all their projects and references.
    bool onlyDetailsSplit;
    bool sectionPerProject;
    // When off, WriteSection leaves out the rows that are settled.
    bool zeroBalances;
    // Besides showing the quantity columns, this makes the settled test look at quantities too, so
    // a row with no amount balance but an open quantity stays.
    bool quantities;
};

// Column positions, counted from 1. Six text columns come first, so the debit is 7 and the enum
// runs on to 13. Adding or removing a text column moves all of these.
enum { Borc = 7, Alacak, BorcBakiye, AlacakBakiye, BorcMiktar, AlacakMiktar, BorcMiktarBakiye };

// Works in two passes: the Collect methods sort the turnovers into sections_, then WriteSection
// prints each section with its own total. Rows are gathered first because accounts arrive in chart
// order, while a section needs all the rows of one project together.
class ProjectTrialBalance {
public:
    ProjectTrialBalance(const ProjectOptions& options, ReportWriter& report)
        : options_(options), report_(report), sums_(report.AddSums())
    {
        const bool projects = options.query.byProject;
        const bool references = options.query.byReference;
        // The positions stay the same whichever columns are switched off, as each row supplies a
        // cell for all six text columns. The order here must match the cells in WriteSection.
        ReportColumns columns{TextColumn(1100).Linked(ActMuplan).When(options.withAccounts),
                              TextColumn(1102).When(options.withAccounts),
                              TextColumn(1222).Linked(ActProje).When(projects),
                              TextColumn(1223).When(projects),
                              TextColumn(1244).Linked(ActReferans).When(references),
                              TextColumn(540).When(references)};
        AddFigureColumns(columns, {522, 1379, 645, 646}, ndstTutar);
        AddFigureColumns(columns, {524, 1291, 739, 740}, ndstTutar, options.quantities);
        report.SetColumns(columns);
    }

    void Write()
    {
        // The query gives amounts by account and slice. With accounts shown they are rolled up
        // first, so that main and group accounts find figures under their own codes; the project
        // list sums the unrolled ones, or amounts would be counted at several levels.
        const Turnovers own = ReadTurnovers(options_.query);
        if (options_.withAccounts)
            CollectAccounts(RolledUp(own));
        else
            CollectProjects(own);
        // With nothing collected, one section without a project is made, so the report still gets
        // its titles and a zero total.
        if (sections_.empty())
            sections_[{}];
        for (const auto& [project, entries] : sections_)
            WriteSection(project, entries);
    }

private:
    struct Entry {
        /// Empty where accounts are not shown.
        ListedAccount account;
        Slice slice;
        Turnover turnover;
        /// Adds to the totals: a group inside a listed group holds nothing that the outer one does not.
        bool counts;
    };

    // Merging looks at the last entry of the section alone, so the slices of one account must be
    // passed in one after another. A group account with 10 on project A and 20 on project B
    // becomes one row of 30 with blank project and reference. In sections per project, the two
    // stay apart and just the references within a project are joined.
    void Collect(const ListedAccount& account, const Slice& slice, const Turnover& turnover, bool counts = true)
    {
        std::vector<Entry>& entries = sections_[options_.sectionPerProject ? slice.project : QString()];
        const bool merged = options_.withAccounts && options_.onlyDetailsSplit && !account.IsDetail();
        if (merged && !entries.empty() && entries.back().account.code == account.code)
            entries.back().turnover += turnover;
        else
            entries.push_back({account, merged ? Slice{} : slice, turnover, counts});
    }

    void CollectAccounts(const Turnovers& all)
    {
        // The chart decides which accounts are printed and in what order; turnovers of accounts
        // outside it are not collected.
        const std::vector<ListedAccount> chart = options_.accounts.Read();
        TotalsRule totals(options_.accounts.level, true, chart);
        for (std::size_t i = 0; i < chart.size(); ++i) {
            const ListedAccount& account = chart[i];
            // The rule is asked by the index in the chart, so it must be built from this same
            // vector.
            const bool counts = totals.Counts(i);
            for (const auto& [slice, turnover] : SlicesOf(all, account.code)) {
                // In a split by project, a slice whose code is not a key of projectNames_ is
                // dropped, and its amounts reach neither the rows nor the totals.
                if (!options_.query.byProject || projectNames_.contains(slice.project))
                    Collect(account, slice, turnover, counts);
            }
        }
    }

    void CollectProjects(const Turnovers& own)
    {
        // Sums away the accounts and keeps the slices: 50 on account 100 and 50 on account 120,
        // both for project A and the same reference, become a single 100. Different references of
        // a project remain separate rows.
        std::map<QString, SlicedTurnover> byProject;
        for (const auto& [account, slices] : own) {
            for (const auto& [slice, turnover] : slices)
                byProject[slice.project][slice] += turnover;
        }
        QStringList projects =
            NamesByCode("SELECT PROJE_KODU, PROJE_ACIKLAMA FROM PROJE WHERE " + options_.projects.Sql()).keys();
        // QHash returns its keys in no fixed order, so they are sorted to list the projects by
        // code.
        projects.sort();
        for (const QString& project : projects) {
            // A project without turnover gets an empty entry, which WriteSection prints or drops
            // by the zero balance option. The lookup adds an empty map for it, so the loop that
            // follows does nothing.
            if (byProject[project].empty())
                Collect({}, {.project = project}, {});
            for (const auto& [slice, turnover] : byProject[project])
                Collect({}, slice, turnover);
        }
    }

    void WriteSection(const QString& project, const std::vector<Entry>& entries)
    {
        if (!project.isEmpty()) {
            const QString name = projectNames_.value(project);
            // Without accounts the first two columns are hidden, so the heading starts at the
            // third, where the project code stands. A project without a name shows its code alone.
            report_.Heading({At(options_.withAccounts ? 1 : 3, msg::ProjeKodu),
                             ReportCell(name.isEmpty() ? project : project + '/' + name).Linked(ActProje, {project})});
        }
        report_.Titles();
        for (const auto& [account, slice, turnover, counts] : entries) {
            report_.SetStatus(FormatTime(TimeOfDay()) + msg::RaporHazirlaniyor.Text() + ' ' + account.code + ' ' +
                              slice.project + ' ' + slice.reference);
            // Settled rows are skipped before WriteRow, so the totals cover just the rows that are
            // printed. A row with 100 on both sides, once skipped, is also missing from the total
            // debit and credit; the balance is the same either way.
            const bool settled = turnover.amount.IsSettled() && (!options_.quantities || turnover.quantity.IsSettled());
            if (settled && !options_.zeroBalances)
                continue;
            // Six cells for the six text columns, whether shown or not. A code without a name
            // gives a blank cell, as QHash::value returns an empty string for a missing key.
            ReportRow row{account.code,    account.name,
                          slice.project,   projectNames_.value(slice.project),
                          slice.reference, referenceNames_.value(slice.reference)};
            AppendTurnover(row, turnover);
            const bool upper = options_.withAccounts && !account.IsDetail();
            WriteRow(report_, row, counts, upper ? look::Maroon : look::Plain);
        }

        // The balance is taken from the summed sides, not by adding up the rows' balances. Rows of
        // 10 against 5 and 2 against 5 have balances of 5 debit and 3 credit, but their sums of 12
        // and 10 leave a single debit balance of 2.
        const Sides quantityBalance = Sides{sums_[BorcMiktar], sums_[AlacakMiktar]}.Balance();
        report_.Total(sums_, {At(BorcMiktarBakiye, quantityBalance.debit), quantityBalance.credit});
        WriteDifferenceRow(report_, {sums_[Borc], sums_[Alacak]}, BorcBakiye, true);
        // The sums belong to the report and outlast the section; without the reset the next
        // project's total would include this one.
        sums_.Reset();
    }

    // Held by reference, so the options must outlive this object.
    const ProjectOptions& options_;
    ReportWriter& report_;
    ReportSums& sums_;
    // The key is the project code, or an empty string when there are no sections. The map's order
    // is the order of printing.
    std::map<QString, std::vector<Entry>> sections_;
    // Serves as the source of names and, in CollectAccounts, as the list of projects that are
    // accepted.
    const QHash<QString, QString> projectNames_ = NamesByCode("SELECT PROJE_KODU, PROJE_ACIKLAMA FROM TBLPROJE");
    const QHash<QString, QString> referenceNames_ = NamesByCode("SELECT GRUP_KOD, GRUP_ISIM FROM TBLTAVAREF");
};

class TPrMizanForm : public TrialBalanceForm {
public:
    explicit TPrMizanForm(const ProgramContext& context) : TrialBalanceForm(context, false)
    {
        SetCaption("Proje Kodu Mizanı");
        for (TCodeRange* codes : {&Ref, &Proje, &PrjHrcEdt})
            codes->RefuseSilently();
        TabGenelKst.SetCaption("Önsorgu");
        ReplaceBranchOption(CBSubeDahil);
        if (!Session().HoldingMi())
            CBSubeDahil.SetCaption("Şubeler Dahil Mi");
        const LookupRequest users{
            .Table = "MUPLANEK", .Columns = {{"KULL1S", "Kullanıcı"}}, .Title = "Kullanıcı Bilgi"};
        // The projects' fields stand beside the accounts', so that the window fits a laptop's screen.
        LayOutCriteria({Field{700, Trh}, Row{hesapTuru, RGHesapAdi},
                        Row{Column{AccountFields(), Field{752, Ref}},
                            Column{Field{1248, Proje}, Field{"Proje Kodu Maskesi", ProjeMas},
                                   Field{"Proje Hariç Aralığı", PrjHrcEdt},
                                   Field{"Kullanıcı", Kullanici__1, LookupButton{Kullanici__1, users}}}},
                        Row{Column{CheckBox_Hesap, CheckBox_Proje, CheckBox_Ref, CheckBox_Sifir},
                            Column{CBProjeKirilim, cbMiktarYazilsin, cbAcilisHaric, cbKapanisHaric}},
                        cbHesapProje, CBSubeDahil});
        SetLandscape(true);
        cbAcilisHaric.SetVisible(IsVersionAtLeast(9, 0, 17));
        cbKapanisHaric.SetVisible(IsVersionAtLeast(9, 0, 17));
        CBProjeKirilim.SetVisible(IsVersionAtLeast(9, 0, 20));

        // The option acts on main and group accounts, so it is offered when all levels are listed.
        // Going back to that choice enables the box again but does not tick it.
        hesapTuru.OnClick += [this] { Offer(cbHesapProje, LevelChoice(hesapTuru.ItemIndex()) == LevelChoice::All); };
        CheckBox_Proje.OnClick += [this] { Offer(CBProjeKirilim, CheckBox_Proje.Checked()); };
        // Unlike Offer, this ticks the box again when accounts are switched back on.
        CheckBox_Hesap.OnClick += [this] {
            cbHesapProje.SetEnabled(CheckBox_Hesap.Checked());
            cbHesapProje.SetChecked(CheckBox_Hesap.Checked());
        };
    }

private:
    // Clears the box as well as disabling it, because RaporBtn1Click reads the tick without asking
    // whether the box is enabled.
    static void Offer(TKovCheckBox& box, bool offered)
    {
        box.SetEnabled(offered);
        if (!offered)
            box.SetChecked(false);
    }

    // Used for the journal lines and for the project table, each with its own column name, so that
    // the listed projects and the amounts read follow the same range, mask and exclusion.
    Conditions ChosenProjects(const QString& column) const
    {
        return Conditions()
            .Range(column, Proje.Value())
            .Like(column, ProjeMas.Text())
            .Outside(column, PrjHrcEdt.Value());
    }

    void RaporBtn1Click() override
    {
        // Without accounts the projects are the rows, so the query is split by project even if the
        // project box is not ticked.
        const bool withAccounts = CheckBox_Hesap.Checked();
        ProjectOptions options{.accounts = ChosenAccounts(RGHesapAdi),
                               .query = {.lines = Trh.Lines(),
                                         .also = ChosenProjects("F.PROJE_KODU"),
                                         .byProject = CheckBox_Proje.Checked() || !withAccounts,
                                         .byReference = CheckBox_Ref.Checked()},
                               .projects = ChosenProjects("PROJE_KODU"),
                               .withAccounts = withAccounts,
                               .onlyDetailsSplit = cbHesapProje.Checked(),
                               .sectionPerProject = CBProjeKirilim.Checked(),
                               .zeroBalances = CheckBox_Sifir.Checked(),
                               .quantities = cbMiktarYazilsin.Checked()};
        // A reference into options: all that is set through it must be in place before the lambda
        // copies the options.
        JournalFilter& lines = options.query.lines;
        lines.allBranches = CBSubeDahil.Checked();
        lines.withoutOpening = cbAcilisHaric.Checked();
        lines.withoutClosing = cbKapanisHaric.Checked();
        lines.references = Ref.Value();
        // With accounts shown, the range is left off the lines and the chart picks the rows, so an
        // upper account's figure is not cut down by the range.
        if (!withAccounts)
            lines.accounts = options.accounts.range;
        // These two do act on the lines in both modes. The lines of an account left out are not
        // read, so its upper accounts lack them too.
        options.query.also.Like("F.HES_KOD", options.accounts.mask).Outside("F.HES_KOD", options.accounts.leftOut);
        if (!Kullanici__1.Text().isEmpty())
            options.accounts.also.Equal("E.KULL1S", Kullanici__1.Text());
        // Captured by value, since the local options end with this handler, while
        // ProjectTrialBalance keeps a reference to the ones it is given.
        StartReport([options](ReportWriter& report) { ProjectTrialBalance(options, report).Write(); });
    }

    TFiscalDates& Trh = Add<TFiscalDates>("Trh");
    TRadioGroup& RGHesapAdi = Add<TRadioGroup>("RGHesapAdi", {.Caption = 706, .Items = {707, 708}});
    TCodeRange& Ref = Add<TCodeRange>("Ref", ReferenceCodes());
    TCodeRange& Proje = Add<TCodeRange>("Proje", ExistingCodes(ProjectLookup()));
    TCodeRange& PrjHrcEdt =
        Add<TCodeRange>("PrjHrcEdt", ExistingCodes(ProjectLookup()), QString("PrjHrcEdt_1"), QString("PrjHrcEdt_2"));
    TKovEdit& ProjeMas = Add<TKovEdit>("ProjeMas", {.MaxLength = 15, .Width = 14});
    TKovEdit& Kullanici__1 = Add<TKovEdit>("Kullanici__1", {.Width = 14});
    TKovCheckBox& CBSubeDahil = Add<TKovCheckBox>("CBSubeDahil");
    TKovCheckBox& CheckBox_Hesap = Add<TKovCheckBox>("CheckBox_Hesap", "Hesap Kodları Görünsün", true);
    TKovCheckBox& CheckBox_Proje = Add<TKovCheckBox>("CheckBox_Proje", "Proje Kodları Görünsün", true);
    TKovCheckBox& CheckBox_Ref = Add<TKovCheckBox>("CheckBox_Ref", "Referans Kodları Görünsün");
    TKovCheckBox& CheckBox_Sifir = Add<TKovCheckBox>("CheckBox_Sifir", "Sıfır Bakiyeliler Yazılsın", true);
    TKovCheckBox& cbMiktarYazilsin = Add<TKovCheckBox>("cbMiktarYazilsin", 713);
    TKovCheckBox& cbKapanisHaric = Add<TKovCheckBox>("cbKapanisHaric", 2112);
    TKovCheckBox& cbAcilisHaric = Add<TKovCheckBox>("cbAcilisHaric", 2511);
    // Starts ticked like CheckBox_Hesap, which is the state that box's click handler keeps.
    TKovCheckBox& cbHesapProje =
        Add<TKovCheckBox>("cbHesapProje", "Yalnız Muavin Hesaplar Proje Ve Referans Detaylı Görünsün", true);
    TKovCheckBox& CBProjeKirilim = Add<TKovCheckBox>("CBProjeKirilim", "Proje Kodu Kırılım");
};
// The class is in an unnamed namespace and cannot be named from other source files, so they reach
// it through this registration.
REGISTER_FORM(TPrMizanForm);

} // namespace
} // namespace tavelmor
