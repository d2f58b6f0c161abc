// The window that gathers the sub-ledger's options.

#include "core/lib/accounting_settings.h"
#include "core/lib/date_helpers.h"
#include "core/lib/standard_lookups.h"
#include "core/lib/version.h"
#include "core/session/session.h"
#include "ledger/reports/account_fields.h"
#include "ledger/reports/accounting_report_form.h"
#include "ledger/reports/sub_ledger.h"
#include "platform/formats.h"
#include "reporting/result/result_form.h"
#include "ui/controls/focus_on_page.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message MuavinRaporu{107};
constexpr Message IsletmelerDahil{1399};
} // namespace msg

using Currency = SubLedgerOptions::Currency;

constexpr int kLocalCurrency = 0;

// The kind comes in by value, so clearing copiesFirst leaves the caller's kind as it was: hesKodu
// keeps the flag that AccountCodes gives it, while hsHAric goes without.
CodeKind WithoutCopy(CodeKind kind)
{
    kind.copiesFirst = false;
    return kind;
}

// A flag other than 'T' is enough by itself; with 'T' the setting decides, and must begin with
// 'E'. The constructor and SadeceTLClick both ask here, so DovizYazilsin follows one rule at the
// start and after a click.
bool KeepsCurrencies()
{
    return Session().DovizliTavelmorVar != u'T' || TavSettings().TavDovizliTavelmor.startsWith(u'E');
}

// The queries take a null date as an open bound, so an empty or unreadable date must not get
// through: it would widen the period instead of failing. This relies on AbortAt not coming back.
QDate RequiredDate(TDateEdit& edit)
{
    const QDate date = ParseDate(edit.Text());
    if (!date.isValid())
        AbortAt(edit);
    return date;
}

// The constructor lays out the controls and switches off what the company does not use; nothing is
// read from the database for the report until RaporBtn1Click turns the controls into a
// SubLedgerOptions and hands it to WriteSubLedger.
class TRMuavin : public TTavOnSorguFrm {
public:
    // The control members below are initialized before this body runs, so the calls here can
    // already use them.
    explicit TRMuavin(const ProgramContext& context) : TTavOnSorguFrm(context)
    {
        LayOutPages();
        // The criteria end up in the WHERE of ReadSubLedgerAccounts, which joins the extra fields
        // under the alias "EK"; the two names must stay the same.
        OfferFields(AccountExtraFields("EK"));
        // The queries fix the order by account code, so there is no sorting to offer.
        SiralamaTabSheet.SetVisible(false);
        SetReportTitle(msg::MuavinRaporu);
        OfferFiscalYear();
        TakeOverBranchOption();
        OfferWhatTheCompanyUses();
        // An account code that the chart lacks, or that does not fit its levels, only keeps the focus in its edit.
        hesKodu.RefuseSilently();
        hsHAric.RefuseSilently();

        // Hiding the currency code does not clear it. OnlyCurrency therefore looks at the choice
        // again before it uses the text.
        DovizYazilsin.OnClick += [this] {
            dovizTipi.SetVisible(ChosenCurrency() == Currency::Transaction);
            DOVREH.SetVisible(ChosenCurrency() == Currency::Transaction);
        };
        SadeceTL.OnClick += [this] { SadeceTLClick(); };
        TaslakCB.OnClick += [this] { cbTaslakSayfaBaslikEkBilgi.SetEnabled(TaslakCB.Checked()); };
        // The handler runs on a click; this sets the state that the window opens with.
        cbTaslakSayfaBaslikEkBilgi.SetEnabled(TaslakCB.Checked());
    }

private:
    void LayOutPages()
    {
        AddReportPage(TabSheet1);
        AddReportPage(TabSheet2);
        Form{
            Field{745, hesKodu},
            Field{746, hesapMaskesi},
            Field{747, hsHAric},
            Field{700, trh__1, trh__2},
            Field{752, grup},
            Field{1250, RefMaskesi},
            Row{TarihTip, HesapAdi},
            Row{Column{MiktarYazilsin, TutarBakiye, hesapsayfabas, CBSubeDahil, Stretch{}},
                Column{tavelmoTopla, aykirilma, SadeceTL, Stretch{}}},
            Stretch{},
        }
            .AttachTo(TabSheet1);
        Form{
            DovizYazilsin,
            Field{580, dovizTipi, DOVREH},
            Field{1248, proje},
            Field{1251, ProjeHaric},
            Field{-790, neIslemTipi, neIslemTipi_R},
            // The titles of the fields stand beside the options, not under them, so that the window fits a laptop's
            // screen.
            Row{Column{chbAcik2, chbAcik3, ChbFisTip, MadNo, cbKaynakBelge, ChbKulNo, Stretch{}},
                Column{cbProjeBasma, cbReferansBasma, cbNotHarGor, CBBakiyeSifir, cbAcilisHaric, cbKapanisHaric},
                Column{Group{519, Row{Field{2647, cbhesadbas}, Field{-1453, edthesaduzun}}}, Stretch{}}},
            Stretch{},
        }
            .AttachTo(TabSheet2);
        Row{cbTaslakSayfaBaslikEkBilgi}.AttachTo(PrintTabSheet);
    }

    void OfferFiscalYear()
    {
        // A proposal that the user can overwrite: the report reads the dates back from the edits.
        const MaliYil year = RaporMaliYili(Session().GetSirketYili(), TavSettings().TavBasAy);
        trh__1.SetValue(year.baslangic);
        trh__2.SetValue(year.bitis);
    }

    /// The common first page is not used here; its branch option stands among the others.
    void TakeOverBranchOption()
    {
        // Must come before SubeDahil is hidden below, or the option would take over that hidden
        // state and never show. From here on Selection reads CBSubeDahil, and SubeDahil no longer
        // counts.
        CBSubeDahil.SetVisible(SubeDahil.Visible());
        CBSubeDahil.SetChecked(SubeDahil.Checked());
        if (Session().HoldingMi())
            CBSubeDahil.SetCaption(msg::IsletmelerDahil);
        SubeDahil.SetVisible(false);
        TabGenelKst.SetVisible(false);
    }

    void OfferWhatTheCompanyUses()
    {
        using Controls = std::initializer_list<Control*>;
        // Disabling keeps a control's content, so Selection still reads these ranges. For the
        // project and reference columns RaporBtn1Click asks the company's settings again.
        for (Control* control : Controls{&proje, &ProjeHaric, &cbProjeBasma})
            control->SetEnabled(Session().ProjeUygulamasi);
        for (Control* control : Controls{&grup, &RefMaskesi, &cbReferansBasma})
            control->SetEnabled(TavSettings().Is("REF"));
        // While hidden they stay unticked, so the period then keeps its opening and closing
        // vouchers.
        for (Control* control : Controls{&cbAcilisHaric, &cbKapanisHaric})
            control->SetVisible(IsVersionAtLeast(9, 0, 57));
        ChbKulNo.SetVisible(Session().user_sor);
        DovizYazilsin.SetEnabled(KeepsCurrencies());
        for (Control* control : Controls{&neIslemTipi, &neIslemTipi_R})
            control->SetEnabled(KeepsTransactionTypes());
    }

    void SadeceTLClick()
    {
        // Unticking SadeceTL enables the choice again but does not bring back the one made before:
        // it stays at None until the user picks anew.
        DovizYazilsin.SetEnabled(!SadeceTL.Checked() && KeepsCurrencies());
        if (!DovizYazilsin.Enabled())
            DovizYazilsin.SetItemIndex(int(Currency::None));
    }

    // The items stand in the order of the enum, so the index is the value: 0 is Transaction, 1
    // Company, 2 None. No selection is -1 and counts as None, as does a ticked SadeceTL, whatever
    // the group shows.
    Currency ChosenCurrency() const
    {
        return SadeceTL.Checked() || DovizYazilsin.ItemIndex() < 0 ? Currency::None
                                                                   : Currency(DovizYazilsin.ItemIndex());
    }

    // An empty result and 0 differ: without a value LineConditions adds no condition, while 0
    // restricts the lines to the local currency. A ticked SadeceTL is the one way to get 0 here.
    std::optional<int> OnlyCurrency() const
    {
        if (SadeceTL.Checked())
            return kLocalCurrency;
        // Text that is no number gives 0, as does the initial "0", and so restricts nothing; "20"
        // under Transaction gives 20, under Company nothing.
        const int type = dovizTipi.Text().remove('.').toInt();
        return ChosenCurrency() == Currency::Transaction && type > 0 ? std::optional(type) : std::nullopt;
    }

    SubLedgerSelection Selection()
    {
        // Braced initializers are evaluated in order, so with both dates unusable the first one is
        // reported.
        return {.from = RequiredDate(trh__1),
                .to = RequiredDate(trh__2),
                .byDocumentDate = TarihTip.ItemIndex() == 1,
                .accounts = hesKodu.Value(),
                .accountsLeftOut = hsHAric.Value(),
                .accountMask = hesapMaskesi.Text().trimmed(),
                .criteria = GetCriteria(),
                .lines = {.allBranches = CBSubeDahil.Checked(),
                          .withoutOpening = cbAcilisHaric.Checked(),
                          .withoutClosing = cbKapanisHaric.Checked(),
                          .references = grup.Value(),
                          .projects = proje.Value()},
                .referenceMask = RefMaskesi.Text().trimmed(),
                .projectsLeftOut = ProjeHaric.Value(),
                .currency = OnlyCurrency(),
                .transactionTypes = neIslemTipi.Text()};
    }

    void RaporBtn1Click() override
    {
        // The project and reference boxes suppress a column, so they are negated; the setting is
        // asked too, as an unticked box in a company without projects would otherwise print an
        // empty column. An empty text length gives 0, which cuts nothing.
        const SubLedgerOptions options{.selection = Selection(),
                                       .withIdleAccounts = cbNotHarGor.Checked(),
                                       .withoutSettledAccounts = CBBakiyeSifir.Checked(),
                                       .rowPerVoucher = tavelmoTopla.Checked(),
                                       .monthTotals = aykirilma.Checked(),
                                       .pagePerAccount = hesapsayfabas.Checked(),
                                       .otherAccountName = HesapAdi.ItemIndex() == 1,
                                       .textShown = cbhesadbas.Checked(),
                                       .textLength = edthesaduzun.Text().toInt(),
                                       .entryNumbers = MadNo.Checked(),
                                       .secondDescription = chbAcik2.Checked(),
                                       .thirdDescription = chbAcik3.Checked(),
                                       .quantities = MiktarYazilsin.Checked(),
                                       .currency = ChosenCurrency(),
                                       .runningBalance = TutarBakiye.Checked(),
                                       .references = TavSettings().Is("REF") && !cbReferansBasma.Checked(),
                                       .projects = Session().ProjeUygulamasi && !cbProjeBasma.Checked(),
                                       .voucherType = ChbFisTip.Checked(),
                                       .user = ChbKulNo.Checked(),
                                       .sourceDocument = cbKaynakBelge.Checked(),
                                       .transactionType = KeepsTransactionTypes()};
        // Selection has checked both dates by now, so a refused date leaves the title alone. The
        // period is added for this run and taken off again below; otherwise the next run would
        // append a second one to it.
        SetReportTitle(Baslik.Text() + '-' + trh__1.Text() + '/' + trh__2.Text());
        // The options are captured by value, so the report does not depend on this function's
        // locals or on later changes in the window.
        TRaporForm& result = StartReport([options](ReportWriter& report) { WriteSubLedger(options, report); });
        // The second box keeps its tick when TaslakCB disables it, so both have to be asked.
        result.Output.FUseTitleExInfoOnPage = TaslakCB.Checked() && cbTaslakSayfaBaslikEkBilgi.Checked();
        SetReportTitle(msg::MuavinRaporu);
    }

    TTabSheet& TabSheet1 = Add<TTabSheet>("TabSheet1", 1212);
    TCodeRange& hesKodu = Add<TCodeRange>("hesKodu", AccountCodes());
    TKovEdit& hesapMaskesi = Add<TKovEdit>("hesapMaskesi", {.MaxLength = 35, .Width = 14});
    TCodeRange& hsHAric = Add<TCodeRange>("hsHAric", WithoutCopy(AccountCodes()));
    TDateEdit& trh__1 = Add<TDateEdit>("trh__1");
    TDateEdit& trh__2 = Add<TDateEdit>("trh__2");
    TCodeRange& grup = Add<TCodeRange>("grup", WithoutCopy(ReferenceCodes(false)));
    TKovEdit& RefMaskesi = Add<TKovEdit>("RefMaskesi", {.MaxLength = 15, .Width = 14});
    // The second item selects the document date; it moves the period as well as the limit of what
    // is brought forward.
    TRadioGroup& TarihTip = Add<TRadioGroup>("TarihTip", {.Caption = 1380, .Items = {700, 1516}});
    TRadioGroup& HesapAdi = Add<TRadioGroup>("HesapAdi", {.Caption = 706, .Items = {707, 708}});
    TKovCheckBox& CBSubeDahil = Add<TKovCheckBox>("CBSubeDahil", 1429);
    TKovCheckBox& MiktarYazilsin = Add<TKovCheckBox>("MiktarYazilsin", 713);
    TKovCheckBox& TutarBakiye = Add<TKovCheckBox>("TutarBakiye", 755);
    TKovCheckBox& hesapsayfabas = Add<TKovCheckBox>("hesapsayfabas", 754);
    TKovCheckBox& tavelmoTopla = Add<TKovCheckBox>("tavelmoTopla", 773);
    TKovCheckBox& aykirilma = Add<TKovCheckBox>("aykirilma", 753, true);
    TKovCheckBox& SadeceTL = Add<TKovCheckBox>("SadeceTL", 1281);

    TTabSheet& TabSheet2 = Add<TTabSheet>("TabSheet2", 1213);
    // Items must keep the order of SubLedgerOptions::Currency, as ChosenCurrency casts the index.
    // Index 2 starts the window with None.
    TRadioGroup& DovizYazilsin =
        Add<TRadioGroup>("DovizYazilsin", {.Caption = 709, .Items = {710, 711, 712}, .ItemIndex = 2});
    TKovEdit& dovizTipi = Add<TKovEdit>("dovizTipi", {.TypeOfField = taInteger, .MaxLength = 3, .Text = "0"});
    // Takes a reference to dovizTipi and so must be declared after it: members are initialized in
    // the order of declaration. The same holds for neIslemTipi_R and neIslemTipi.
    TRehberBtn& DOVREH = Add<TRehberBtn>("DOVREH", dovizTipi, CurrencyLookup());
    TCodeRange& proje = Add<TCodeRange>("proje", CodeKind{ProjectLookup()});
    // Lines without a project stay in the report whatever is left out here.
    TCodeRange& ProjeHaric = Add<TCodeRange>("ProjeHaric", CodeKind{ProjectLookup()});
    TKovEdit& neIslemTipi = Add<TKovEdit>("neIslemTipi", {.Width = 14});
    TRehberBtn& neIslemTipi_R = Add<TRehberBtn>("neIslemTipi_R", neIslemTipi, TransactionTypesLookup());
    TKovCheckBox& chbAcik2 = Add<TKovCheckBox>("chbAcik2", 1811);
    TKovCheckBox& chbAcik3 = Add<TKovCheckBox>("chbAcik3", 1812);
    TKovCheckBox& ChbFisTip = Add<TKovCheckBox>("ChbFisTip", 1914);
    TKovCheckBox& MadNo = Add<TKovCheckBox>("MadNo", 1345);
    TKovCheckBox& cbKaynakBelge = Add<TKovCheckBox>("cbKaynakBelge", 2482);
    TKovCheckBox& ChbKulNo = Add<TKovCheckBox>("ChbKulNo", 1915);
    TKovCheckBox& cbProjeBasma = Add<TKovCheckBox>("cbProjeBasma", 2355);
    TKovCheckBox& cbReferansBasma = Add<TKovCheckBox>("cbReferansBasma", 2399);
    TKovCheckBox& cbNotHarGor = Add<TKovCheckBox>("cbNotHarGor", 1551);
    TKovCheckBox& CBBakiyeSifir = Add<TKovCheckBox>("CBBakiyeSifir", 1913);
    // This and the next box act on the period alone; what an account brings forward still includes
    // those vouchers.
    TKovCheckBox& cbAcilisHaric = Add<TKovCheckBox>("cbAcilisHaric", -7486);
    TKovCheckBox& cbKapanisHaric = Add<TKovCheckBox>("cbKapanisHaric", -7485);
    TKovCheckBox& cbhesadbas = Add<TKovCheckBox>("cbhesadbas", -2557, true);
    TKovEdit& edthesaduzun = Add<TKovEdit>("edthesaduzun", {.TypeOfField = taInteger, .MaxLength = 7, .Text = "0"});

    TKovCheckBox& cbTaslakSayfaBaslikEkBilgi = Add<TKovCheckBox>("cbTaslakSayfaBaslikEkBilgi", -5637);
    // This and Baslik are looked up rather than added, so the base form must have created them
    // under these names before the members here are initialized.
    TKovCheckBox& TaslakCB = *Find<TKovCheckBox>("TaslakCB");
    TKovEdit& Baslik = *Find<TKovEdit>("Baslik");
};
REGISTER_FORM(TRMuavin);

} // namespace
} // namespace tavelmor
