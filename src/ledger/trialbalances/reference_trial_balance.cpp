// The trial balance by reference code.

#include "core/db/sql.h"
#include "core/lib/standard_lookups.h"
#include "core/session/session.h"
#include "ledger/accounts/reference_hierarchy.h"
#include "ledger/trialbalances/trial_balance_form.h"
#include "ledger/trialbalances/turnover_columns.h"
#include "platform/clock.h"
#include "platform/formats.h"
#include "reporting/result/result_form.h"
#include "ui/controls/focus_on_page.h"
#include "ui/links/link_action.h"

namespace tavelmor {
namespace {

namespace msg {
// Follows the two-digit month in the report's title.
constexpr Message AyReferansMizani{2422};
constexpr Message RaporHazirlaniyor{1027};
} // namespace msg

// Limits the indentation in spaces, so that deep trees do not push the codes out of their column.
constexpr int kDeepestIndent = 10;

// A copy of the choices on the form, taken when the report is started.
struct ReferenceOptions {
    /// Only its level and language: the codes restrict the lines.
    AccountChoice accounts;
    // Carries the account, reference and project limits, so the report class does not filter lines
    // by code itself.
    TurnoverQuery query;
    /// The one that all rows show, unless the query is by currency.
    int currency;
    bool withAccounts;
    bool subtotals;
    bool quantities;
    bool foreignBalances;
    bool hierarchy;
};

// Read fills lines_ by reference, and writing empties it again: each reference is taken out when
// its rows are printed. The tree is written first if asked for, and whatever it did not reach
// follows as a flat list, so no reference is printed twice or lost.
class ReferenceTrialBalance {
public:
    ReferenceTrialBalance(const ReferenceOptions& options, ReportWriter& report)
        : options_(options), report_(report), subtotal_(report.AddSums())
    {
        // The order must match the cells that RowOf builds. The kind of reference is shown only
        // when both the hierarchy and the accounts are.
        ReportColumns columns{TextColumn(539), TextColumn(3011).When(options.hierarchy && options.withAccounts),
                              TextColumn(540), TextColumn(604).Linked(ActMuplan).When(options.withAccounts),
                              TextColumn(706).When(options.withAccounts)};
        AddTurnoverColumns(columns, options.quantities);
        AddForeignColumns(columns, options.query.foreign != ForeignAmounts::None, options.foreignBalances);
        AddProjectColumns(columns, options.query.byProject);
        report.SetColumns(columns);
    }

    void Write()
    {
        Read();
        // Without any lines the report stays empty, with neither titles nor a total.
        if (lines_.empty())
            return;
        report_.Titles();
        // The tree starts from the references whose parent code is empty.
        if (options_.hierarchy)
            WriteTree({}, 1);
        // Without the hierarchy this writes everything in code order; with it, the references that
        // the tree did not lead to, such as lines with a blank code. The key is copied because
        // WriteReference extracts the map node that holds it. Each pass removes the first entry,
        // so the loop ends.
        while (!lines_.empty())
            WriteReference(QString(lines_.begin()->first), 0);
        report_.Total(report_.GrandTotal());
    }

private:
    void Read()
    {
        for (const auto& [account, slices] : ReadTurnovers(options_.query)) {
            // Without accounts, all of them fall under one empty key: 30 on account 100 and 20 on
            // account 120 with the same slice become 50. The rest of the class can then use the
            // same nesting in both modes.
            for (const auto& [slice, turnover] : slices)
                lines_[slice.reference][options_.withAccounts ? account : QString()][slice] += turnover;
        }
        if (options_.withAccounts) {
            for (const ListedAccount& account : options_.accounts.Read())
                chart_.insert(account.code, account);
            // An account without a name in the other language shows its own.
            if (options_.accounts.otherLanguage)
                ownNames_ = NamesByCode("SELECT HESAP_KODU, HS_ADI FROM MUPLAN");
        }
        // Needed without the hierarchy as well, since RowOf takes names and kinds from here.
        // Reading by code puts each parent's children in code order too.
        for (const DbRow& row : Select("SELECT * FROM " + ReferenceViewName() + " ORDER BY GRUP_KOD")) {
            references_.insert(row["GRUP_KOD"].AsString(), row);
            children_[row["BAGLIREFKOD"].AsString()] << row["GRUP_KOD"].AsString();
        }
        if (options_.query.byProject)
            projectNames_ = NamesByCode("SELECT PROJE_KODU, PROJE_ACIKLAMA FROM PROJE");
    }

    /// Of the reference and all below it.
    Turnover TreeTotal(const QString& code) const
    {
        // Computed from what is still in lines_, so it must run before WriteReference takes out
        // the reference or anything below it. With 10 on a reference and 5 on its only child, the
        // result is 15.
        Turnover total;
        // A reference without lines of its own is normal here; its total then comes from its
        // children alone.
        if (const auto found = lines_.find(code); found != lines_.end()) {
            for (const auto& [account, slices] : found->second)
                total += Sum(slices);
        }
        for (const QString& child : children_.value(code))
            total += TreeTotal(child);
        return total;
    }

    // Writes each reference as its tree total, then its own rows, then its children one level
    // deeper. A child's lines are thus still in place when the parent's total is added up.
    void WriteTree(const QString& parent, int level)
    {
        for (const QString& code : children_.value(parent)) {
            // A subsidiary reference gets no total line, just the rows of its own lines.
            if (ReferenceCodeType(references_.value(code)["AGM"].AsString()) != rctSubsidiary) {
                const Turnover total = TreeTotal(code);
                // References with nothing in amount, quantity or foreign currency in their whole
                // branch get no total line.
                if (!total.amount.IsZero() || !total.quantity.IsZero() || !total.foreign.IsZero())
                    report_.Line(RowOf(code, level, {}, {}, total), options_.withAccounts ? look::Maroon : look::Plain);
            }
            // Does nothing for a reference without lines, but the walk still goes on to its
            // children, which may have some.
            WriteReference(code, level);
            WriteTree(code, level + 1);
        }
    }

    /// Takes the reference's lines out of those that are still to be written.
    void WriteReference(const QString& code, int level)
    {
        // The node handle owns the turnovers from here on, and is empty if the reference has no
        // lines or was already written.
        const auto taken = lines_.extract(code);
        if (!taken)
            return;
        report_.SetStatus(FormatTime(TimeOfDay()) + msg::RaporHazirlaniyor.Text() + code);
        // A local copy that must live to the end of the method, because slicesOf keeps pointers
        // into it. Rolling up adds the upper accounts within this one reference.
        const auto accounts = options_.withAccounts ? RolledUp(taken.mapped()) : taken.mapped();
        std::vector<ListedAccount> listed;
        std::vector<const SlicedTurnover*> slicesOf;
        for (const auto& [accountCode, slices] : accounts) {
            // The chart was read for the chosen level, so rolled up accounts outside it are passed
            // over here. Without accounts chart_ is empty, and the lookup below gives a blank
            // account.
            if (options_.withAccounts && !chart_.contains(accountCode))
                continue;
            listed.push_back(chart_.value(accountCode));
            slicesOf.push_back(&slices);
        }
        // Built from the accounts that remain, not from the whole chart, so that index i means the
        // same in the rule, listed and slicesOf.
        TotalsRule totals(options_.accounts.level, true, listed);
        for (std::size_t i = 0; i < listed.size(); ++i) {
            const ListedAccount& account = listed[i];
            const auto& slices = *slicesOf[i];
            const bool upper = options_.withAccounts && !account.IsDetail();
            // Without accounts there are no upper rows to repeat an amount, so every row counts.
            const bool counts = !options_.withAccounts || totals.Counts(i);
            for (const auto& [slice, turnover] : slices)
                WriteRow(report_, RowOf(code, level, account, slice, turnover), counts,
                         upper ? look::Maroon : look::Plain);
        }
        if (options_.subtotals)
            report_.Total(subtotal_);
        // Also done when no subtotal is printed, so that the sums start from zero for the next
        // reference in either case.
        subtotal_.Reset();
    }

    ReportRow RowOf(const QString& code, int level, const ListedAccount& account, const Slice& slice,
                    const Turnover& turnover) const
    {
        const DbRow reference = references_.value(code);
        // Levels 0 and 1 are not indented. From level 2 on there is one space for each level, so
        // level 3 gets 3 and level 12 is held at 10.
        const QString indent(level > 1 ? std::min(level, kDeepestIndent) : 0, ' ');
        // When the query is split by currency each slice has its own; otherwise the rows share the
        // one chosen for the report.
        const int currency = options_.query.byCurrency ? slice.currency : options_.currency;
        // Lines without a reference get a blank cell with no link. An account without a name falls
        // back to ownNames_, which is filled only for the other language.
        ReportRow row{code.isEmpty() ? ReportCell() : ReportCell(indent + code).Linked(ActReferans, {code}),
                      ReferenceKindCaption(reference["AGM"].AsString()), reference["GRUP_ISIM"], account.code,
                      account.name.isEmpty() ? ownNames_.value(account.code) : account.name};
        AppendTurnover(row, turnover);
        // The cells go on in the order of the constructor's columns: turnover, currency, foreign
        // amounts, project. The names from KUR are keyed by text, so the number is converted for
        // the lookup.
        row.insert(row.end(), {currency, currencyNames_.value(QString::number(currency))});
        AppendWithBalance(row, turnover.foreign);
        row.insert(row.end(), {slice.project, projectNames_.value(slice.project)});
        return row;
    }

    const ReferenceOptions& options_;
    ReportWriter& report_;
    // The sums of the current reference; the total of the whole report comes from
    // report_.GrandTotal().
    ReportSums& subtotal_;
    /// By reference.
    std::map<QString, Turnovers> lines_;
    // Filled only when accounts are shown.
    QHash<QString, ListedAccount> chart_;
    QHash<QString, QString> ownNames_;
    QHash<QString, DbRow> references_;
    // Parent code to child codes; the top references are under the empty code.
    QHash<QString, QStringList> children_;
    const QHash<QString, QString> currencyNames_ = NamesByCode("SELECT SIRA, ISIM FROM KUR");
    QHash<QString, QString> projectNames_;
};

class TReferansMizani : public TrialBalanceForm {
public:
    explicit TReferansMizani(const ProgramContext& context) : TrialBalanceForm(context, false)
    {
        ref.RefuseSilently();
        projekod.RefuseSilently();
        LayOutCriteria({Field{700, Trh}, Field{752, ref}, Field{1250, RefMaskesi}, AccountFields(), MiktarYazilsin,
                        tavkod, Row{hesapTuru, HesapAdi}, cbRefDegToplam, cbRefAGMDetayGoster});
        AddReportPage(TabSheet1);
        Form{cbProjeKir, Field{1248, projekod}, DovizYazilsin, Field{580, dovizTipi, DOVREH}, cb_dovbak, Stretch{}}
            .AttachTo(TabSheet1);
        SetLandscape(true);
        cbProjeKir.SetEnabled(Session().ProjeUygulamasi);
        // RaporBtn1Click tests the same condition again, so a tick on the hidden box has no
        // effect.
        cbRefAGMDetayGoster.SetVisible(RefHiyerarsiKullanilsin());
        for (Event<>* click : {&tavkod.OnClick, &cbProjeKir.OnClick, &DovizYazilsin.OnClick})
            *click += [this] { UpdateOptions(); };
        // Run once here because the handlers act on clicks, and the controls must match the
        // initial choices before the first one.
        UpdateOptions();
    }

private:
    // Casts the position in the radio group, so the order of the items in DovizYazilsin must stay
    // that of ForeignAmounts.
    ForeignAmounts Source() const { return ForeignAmounts(DovizYazilsin.ItemIndex()); }

    void UpdateOptions()
    {
        for (Control* control : std::initializer_list<Control*>{&cbRefDegToplam, &HesapAdi, &hesapTuru})
            control->SetEnabled(tavkod.Checked());
        // The disabled controls are also reset, because the report reads their values whether they
        // are enabled or not.
        if (!tavkod.Checked()) {
            cbRefDegToplam.SetChecked(false);
            HesapAdi.SetItemIndex(0);
        }
        projekod.SetEnabled(cbProjeKir.Checked());
        cb_dovbak.SetEnabled(Source() != ForeignAmounts::None);
        // A currency can be typed only for operation amounts; ChosenCurrency ignores the field for
        // the other choices.
        dovizTipi.SetEnabled(Source() == ForeignAmounts::Operation);
        DOVREH.SetEnabled(dovizTipi.Enabled());
    }

    int ChosenCurrency()
    {
        // For the other sources the rows show the company's currency from the session.
        if (Source() != ForeignAmounts::Operation)
            return Session().Firma_Dov_Tipi;
        bool isNumber = false;
        const int currency = dovizTipi.Text().toInt(&isNumber);
        // Empty text is not a number for toInt and is refused like a negative one. Zero is
        // accepted and stands for all currencies.
        if (!isNumber || currency < 0)
            AbortAt(dovizTipi);
        return currency;
    }

    TurnoverQuery Query(const AccountChoice& accounts, int currency) const
    {
        // For operation amounts, currency 0 splits the rows by currency with no condition, while
        // currency 2 sets byCurrency to false and adds a condition on DOVIZTIP below.
        TurnoverQuery query{.lines = Trh.Lines(),
                            .foreign = Source(),
                            .byCurrency = Source() == ForeignAmounts::Operation && currency == 0,
                            .byProject = cbProjeKir.Checked(),
                            .byReference = true};
        query.lines.allBranches = SubeDahil.Checked();
        query.lines.accounts = accounts.range;
        query.lines.references = ref.Value();
        // The project range is disabled without the project split, so what was typed in it earlier
        // must not restrict the lines.
        if (query.byProject)
            query.lines.projects = projekod.Value();
        query.also.Like("F.HES_KOD", accounts.mask).Like("F.REF_KOD", RefMaskesi.Text());
        // Accounts are left out only when both ends of the range are given; with one end alone the
        // exclusion is not applied.
        if (!accounts.leftOut.first.isEmpty() && !accounts.leftOut.last.isEmpty())
            query.also.Outside("F.HES_KOD", accounts.leftOut);
        // This restricts the lines themselves, so the local amounts and quantities also cover just
        // this currency.
        if (Source() == ForeignAmounts::Operation && currency != 0)
            query.also.Equal("F.DOVIZTIP", currency);
        return query;
    }

    void RaporBtn1Click() override
    {
        const AccountChoice accounts = ChosenAccounts(HesapAdi);
        // Comes before the title is set and the report started, so a bad currency is caught first.
        const int currency = ChosenCurrency();
        const ReferenceOptions options{.accounts = {.level = accounts.level, .otherLanguage = accounts.otherLanguage},
                                       .query = Query(accounts, currency),
                                       .currency = currency,
                                       .withAccounts = tavkod.Checked(),
                                       .subtotals = cbRefDegToplam.Checked(),
                                       .quantities = MiktarYazilsin.Checked(),
                                       .foreignBalances = cb_dovbak.Checked(),
                                       .hierarchy = cbRefAGMDetayGoster.Checked() && RefHiyerarsiKullanilsin()};
        // The month is that of the period's last day: a period ending in March gives "03" before
        // the text.
        const QString title = options.query.lines.to.toString("MM") + msg::AyReferansMizani.Text();
        SetReportTitle(title);
        // The lambda owns a copy of the options, to which ReferenceTrialBalance keeps a reference
        // while it writes.
        StartReport([options](ReportWriter& report) {
            ReferenceTrialBalance(options, report).Write();
        }).SetCaption(title);
    }

    TFiscalDates& Trh = Add<TFiscalDates>("Trh");
    TCodeRange& ref = Add<TCodeRange>("ref", ReferenceCodes());
    TKovEdit& RefMaskesi = Add<TKovEdit>("RefMaskesi", {.MaxLength = 15, .Width = 14});
    TKovCheckBox& MiktarYazilsin = Add<TKovCheckBox>("MiktarYazilsin", 713, true);
    TKovCheckBox& tavkod = Add<TKovCheckBox>("tavkod", 1303);
    TKovCheckBox& cbRefDegToplam = Add<TKovCheckBox>("cbRefDegToplam", 1470);
    TKovCheckBox& cbRefAGMDetayGoster = Add<TKovCheckBox>("cbRefAGMDetayGoster", 3028);
    TRadioGroup& HesapAdi = Add<TRadioGroup>("HesapAdi", {.Caption = 706, .Items = {707, 708}});
    TTabSheet& TabSheet1 = Add<TTabSheet>("TabSheet1", 1213);
    TKovCheckBox& cbProjeKir = Add<TKovCheckBox>("cbProjeKir", 1517);
    TCodeRange& projekod = Add<TCodeRange>("projekod", ExistingCodes(ProjectLookup()));
    // Starts on the third item; the constructor's call to UpdateOptions sets the currency controls
    // to match.
    TRadioGroup& DovizYazilsin =
        Add<TRadioGroup>("DovizYazilsin", {.Caption = 709, .Items = {710, 711, 712}, .ItemIndex = 2});
    // The starting text of 0 passes ChosenCurrency, so operation amounts can be asked for without
    // picking a currency.
    TKovEdit& dovizTipi = Add<TKovEdit>("dovizTipi", {.TypeOfField = taInteger, .MaxLength = 7, .Text = "0"});
    TRehberBtn& DOVREH = Add<TRehberBtn>("DOVREH", dovizTipi, CurrencyLookup());
    TKovCheckBox& cb_dovbak = Add<TKovCheckBox>("cb_dovbak", 1235);
};
REGISTER_FORM(TReferansMizani);

} // namespace
} // namespace tavelmor
