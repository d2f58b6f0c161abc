#pragma once

#include "ledger/reports/accounting_report_form.h"
#include "ledger/reports/branch_picker.h"
#include "ledger/trialbalances/account_choice.h"
#include "ledger/trialbalances/final_file.h"

namespace tavelmor {

/// The edits "Trh__1" and "Trh__2", which start as the fiscal year.
class TFiscalDates : public TFrame {
public:
    TFiscalDates();

    /// The lines of these days. Raises a warning unless both are dates.
    JournalFilter Lines() const;
    /// " ( 01.01.2025 - 31.12.2025 )", to follow a title.
    QString TitleSuffix() const;

    TDateEdit& Trh__1 = Add<TDateEdit>("Trh__1");
    TDateEdit& Trh__2 = Add<TDateEdit>("Trh__2");
};

/// What the windows of all trial balances have: the choice of accounts.
class TrialBalanceForm : public TTavOnSorguFrm {
protected:
    /// With `copiesFirst`, leaving the first account proposes it as the last.
    explicit TrialBalanceForm(const ProgramContext& context, bool copiesFirst = true);

    LayoutItem AccountFields();
    /// Takes the blanks out of the edits.
    AccountChoice ChosenAccounts(const TRadioGroup& language);
    /// For a window whose branch option has a name of its own: `box` starts as the inherited one, which is hidden.
    void ReplaceBranchOption(TKovCheckBox& box);
    /// Runs under the user's title and the dates, and leaves the title as it was.
    void StartDatedReport(const TFiscalDates& dates, ReportWork work, std::function<void()> then = {});
    TKovEdit& TitleEdit();

    TRadioGroup& hesapTuru =
        Add<TRadioGroup>("hesapTuru", {.Caption = 509, .Items = {510, 511, 512, 705}, .ItemIndex = 3});
    TCodeRange& hesKodu;
    TKovEdit& hesapMaskesi = Add<TKovEdit>("hesapMaskesi", {.MaxLength = 35, .Width = 14});
    TCodeRange& hsHaric;
};

/// The two trial balances from which the final one can be filed, and the options that they share.
class FilingTrialBalanceForm : public TrialBalanceForm {
protected:
    explicit FilingTrialBalanceForm(const ProgramContext& context);

    LayoutItem FinalFileFields();
    /// With the restriction page, the difference accounts and the final trial balance's own restriction.
    AccountChoice ChosenAccounts();
    /// `lines` with the chosen branches and without the vouchers that are left out.
    JournalFilter Restricted(JournalFilter lines, bool allBranches) const;
    /// What follows a run that has filled `rows` of `year`: the offer to file them, where that was asked for.
    std::function<void()> OfferFinalFile(std::shared_ptr<const FinalRows> rows, int year);

    TRadioGroup& HesapAdi = Add<TRadioGroup>("HesapAdi", {.Caption = 706, .Items = {707, 708}});
    TKovCheckBox& BakiyeSifir = Add<TKovCheckBox>("BakiyeSifir", 744, true);
    TKovCheckBox& cbGrupBas = Add<TKovCheckBox>("cbGrupBas", 785);
    TKovCheckBox& MiktarYazilsin = Add<TKovCheckBox>("MiktarYazilsin", 713);
    TKovCheckBox& cbFarkHesBas = Add<TKovCheckBox>("cbFarkHesBas", 1532, true);
    TKovCheckBox& cbFarkHesWithAna = Add<TKovCheckBox>("cbFarkHesWithAna", 1533);
    TKovCheckBox& cbKapanisHaric = Add<TKovCheckBox>("cbKapanisHaric", 2112);
    TKovCheckBox& cbAcilisHaric = Add<TKovCheckBox>("cbAcilisHaric", 2511);
    TKovCheckBox& cbDevirBas = Add<TKovCheckBox>("cbDevirBas", 3360);
    TKovCheckBox& chbKesinMizan = Add<TKovCheckBox>("chbKesinMizan");
    TKovLabel& chbKesinMizan_Lbl = Add<TKovLabel>("chbKesinMizan_Lbl", 2270);
    TRadioGroup& rdgMukellef =
        Add<TRadioGroup>("rdgMukellef", {.Caption = 2356, .Items = {2357, 2358}, .ItemIndex = 1});
    TBranchPicker& gbSubeSecim = Add<TBranchPicker>("gbSubeSecim");

private:
    void chbKesinMizanClick();
};

/// `kind`, but leaving the first bound leaves the last alone.
CodeKind Uncopied(CodeKind kind);

} // namespace tavelmor
