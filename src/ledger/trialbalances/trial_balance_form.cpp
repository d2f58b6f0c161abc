#include "ledger/trialbalances/trial_balance_form.h"

#include "core/lib/accounting_settings.h"
#include "core/lib/date_helpers.h"
#include "core/lib/local_calendar.h"
#include "core/lib/sql_text.h"
#include "core/lib/version.h"
#include "core/session/session.h"
#include "ledger/reports/account_fields.h"
#include "ledger/trialbalances/final_form.h"
#include "ledger/trialbalances/uniform_chart.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "reporting/result/result_form.h"

#include <QScopeGuard>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message TavelmorKisitlari{2061};
constexpr Message KesinMizanHazirlansinMi{2271};
constexpr Message KesinMizanIpucu{2303};
constexpr Message KesinMizanHesaplari{2304};
constexpr Message TarihAraliginiGirin{14720};
} // namespace msg

} // namespace

CodeKind Uncopied(CodeKind kind)
{
    kind.copiesFirst = false;
    return kind;
}

TFiscalDates::TFiscalDates()
{
    Row{Trh__1, Trh__2, Stretch{}}.AttachTo(*this);
    const MaliYil year = RaporMaliYili(Session().GetSirketYili(), TavSettings().TavBasAy);
    Trh__1.SetValue(year.baslangic);
    Trh__2.SetValue(year.bitis);
}

JournalFilter TFiscalDates::Lines() const
{
    if (!Trh__1.AsDate().isValid() || !Trh__2.AsDate().isValid())
        RaiseWarning(msg::TarihAraliginiGirin);
    return {.from = Trh__1.AsDate(), .to = Trh__2.AsDate()};
}

QString TFiscalDates::TitleSuffix() const
{
    return QString(" ( %1 - %2 )")
        .arg(LocalizationConvert::DateToLocalStr(Trh__1.AsDate()),
             LocalizationConvert::DateToLocalStr(Trh__2.AsDate()));
}

TrialBalanceForm::TrialBalanceForm(const ProgramContext& context, bool copiesFirst)
    : TTavOnSorguFrm(context),
      hesKodu(Add<TCodeRange>("hesKodu", copiesFirst ? AccountCodes() : Uncopied(AccountCodes()))),
      hsHaric(Add<TCodeRange>("hsHaric", Uncopied(AccountCodes())))
{
    // An account code that the chart lacks, or that does not fit its levels, only keeps the focus in its edit, as
    // every code that a trial balance refuses does.
    hesKodu.RefuseSilently();
    hsHaric.RefuseSilently();
}

LayoutItem TrialBalanceForm::AccountFields()
{
    return Column{Field{745, hesKodu}, Field{746, hesapMaskesi}, Field{747, hsHaric}};
}

AccountChoice TrialBalanceForm::ChosenAccounts(const TRadioGroup& language)
{
    for (TKovEdit* edit : {hesKodu.First, hesKodu.Last, &hesapMaskesi, hsHaric.First, hsHaric.Last})
        edit->SetText(edit->Text().remove(' '));
    return {.level = LevelChoice(hesapTuru.ItemIndex()),
            .range = hesKodu.Value(),
            .leftOut = hsHaric.Value(),
            .mask = hesapMaskesi.Text(),
            .otherLanguage = language.ItemIndex() == 1};
}

void TrialBalanceForm::ReplaceBranchOption(TKovCheckBox& box)
{
    box.SetCaption(SubeDahil.GetCaption());
    box.SetChecked(SubeDahil.Checked());
    box.SetVisible(SubeDahil.Visible());
    SubeDahil.SetVisible(false);
}

TKovEdit& TrialBalanceForm::TitleEdit()
{
    return dynamic_cast<TKovEdit&>(*FindComponent("Baslik"));
}

void TrialBalanceForm::StartDatedReport(const TFiscalDates& dates, ReportWork work, std::function<void()> then)
{
    const QString title = TitleEdit().Text();
    const auto restore = qScopeGuard([&] { SetReportTitle(title); });
    SetReportTitle(title + dates.TitleSuffix());
    StartReport(std::move(work), std::move(then)).SetCaption(GetCaption() + dates.TitleSuffix());
}

FilingTrialBalanceForm::FilingTrialBalanceForm(const ProgramContext& context) : TrialBalanceForm(context)
{
    OfferFields(AccountExtraFields("E"));
    KisitTabSheet.SetCaption(msg::TavelmorKisitlari);
    SiralamaTabSheet.SetVisible(false);

    const bool differences =
        QString("EBN").contains(Session().DovizliTavelmorVar) || TavSettings().Is("DOVIZLI_TAVELMOR");
    cbFarkHesBas.SetVisible(differences);
    cbFarkHesWithAna.SetVisible(differences);
    cbFarkHesBas.OnClick += [this] {
        cbFarkHesWithAna.SetEnabled(cbFarkHesBas.Checked());
        if (!cbFarkHesBas.Checked())
            cbFarkHesWithAna.SetChecked(false);
    };

    gbSubeSecim.SetVisible(IsVersionAtLeast(9, 0, 40));
    chbKesinMizan.SetVisible(IsVersionAtLeast5010());
    chbKesinMizan.OnClick += [this] { chbKesinMizanClick(); };
    chbKesinMizan_Lbl.SetVisible(IsVersionAtLeast5010());
    chbKesinMizan_Lbl.SetKovFormLinkEnabled(true);
    chbKesinMizan_Lbl.SetHint(msg::KesinMizanIpucu);
    chbKesinMizan_Lbl.OnClick += [this] {
        // A look at the list is no run: the restrictions and the trial balance's title stay.
        const Criteria criteria = GetCriteria();
        const QString title = TitleEdit().Text();
        SetReportTitle(msg::KesinMizanHesaplari);
        StartReport(WriteUniformChart).SetCaption(msg::KesinMizanHesaplari);
        SetReportTitle(title);
        SetCriteria(criteria);
    };
}

LayoutItem FilingTrialBalanceForm::FinalFileFields()
{
    // The taxpayer's kind, which only the file needs, stands beside the option that asks for the file.
    // A row of their own keeps the option's caption out of the captions' places of the rows above.
    return Row{Row{chbKesinMizan, chbKesinMizan_Lbl}, Grow{rdgMukellef}};
}

void FilingTrialBalanceForm::chbKesinMizanClick()
{
    const bool filing = chbKesinMizan.Checked();
    if (filing) {
        hesapTuru.SetItemIndex(int(LevelChoice::Main));
        cbGrupBas.SetChecked(false);
        MiktarYazilsin.SetChecked(false);
        hesKodu.SetValue({});
        hesapMaskesi.SetText({});
        hsHaric.SetValue({});
    }
    for (Control* control :
         std::initializer_list<Control*>{&hesapTuru, &cbGrupBas, &MiktarYazilsin, &hesKodu, &hesapMaskesi, &hsHaric})
        control->SetEnabled(!filing);
}

AccountChoice FilingTrialBalanceForm::ChosenAccounts()
{
    AccountChoice choice = TrialBalanceForm::ChosenAccounts(HesapAdi);
    if (!cbFarkHesBas.Checked())
        choice.differences = DifferenceAccounts::LeftOut;
    else if (cbFarkHesWithAna.Checked())
        choice.differences = DifferenceAccounts::InsideRelated;
    choice.also.Add(GetCriteria().Where());
    // The file carries the classes of the uniform chart, not the free and memorandum accounts after them. A main
    // account within those classes that the chart lacks goes to the file's form, which refuses it: left out here, it
    // would leave its turnover out of a file that no longer adds up to the books.
    if (chbKesinMizan.Checked())
        choice.also.Range(SubstringSQL("P.HESAP_KODU", 1, 1),
                          {UniformChart().firstKey().left(1), UniformChart().lastKey().left(1)});
    return choice;
}

JournalFilter FilingTrialBalanceForm::Restricted(JournalFilter lines, bool allBranches) const
{
    lines.allBranches = allBranches;
    if (allBranches)
        lines.branches = gbSubeSecim.Chosen().keys();
    lines.withoutOpening = cbAcilisHaric.Checked();
    lines.withoutClosing = cbKapanisHaric.Checked();
    return lines;
}

std::function<void()> FilingTrialBalanceForm::OfferFinalFile(std::shared_ptr<const FinalRows> rows, int year)
{
    if (!chbKesinMizan.Checked())
        return {};
    // Without an owner: this window may be gone when the run ends.
    return [rows, year, module = KovMdlNo(), kind = TKMMukellefTip(rdgMukellef.ItemIndex())] {
        if (Ask(msg::KesinMizanHazirlansinMi))
            KesinMizanCreate({.module = module, .program = -1}, *rows, kind, year);
    };
}

} // namespace tavelmor
