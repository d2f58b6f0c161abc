// The windows of the balance sheet, for a month and for a range of dates.

#include "core/lib/accounting_settings.h"
#include "core/lib/version.h"
#include "core/session/session.h"
#include "ledger/statements/balance_sheet.h"
#include "ledger/statements/statement_form.h"

namespace tavelmor {
namespace {

// The controls are created by member initializers before the constructor's body lays them out. A
// click copies their values into BalanceSheetOptions and starts the report; the kind tells the
// monthly window from the one for dates.
class TisletmeBilancosu : public TPeriodStatementForm {
public:
    explicit TisletmeBilancosu(const ProgramContext& context, PeriodKind kind = PeriodKind::Month)
        : TPeriodStatementForm(context, kind, "KOVBIL", "BIL94.TXT")
    {
        LayOutStatement({}, {cbSubeDahil, cbKlasikBasim, pasifHesap, cbFarkHesDahil},
                        {Panel{PnlRefKod, Field{752, RefKod}, Field{1250, RefMaske}}});
        const bool monthly = kind == PeriodKind::Month;
        SubeDahil.SetVisible(false);
        // The choice is locked only in the monthly window of a session that is not MerkezMi; the
        // window for dates leaves it open.
        cbSubeDahil.SetEnabled(!monthly || Session().MerkezMi);
        // What later releases of the host brought is offered only where the host has it, by dates as by the month.
        cbKlasikBasim.SetEnabled(IsVersionAtLeast(3, 0, 10));
        PnlRefKod.SetVisible(IsVersionAtLeast(9, 0, 16) && TavSettings().Is("REF"));
        FindComponent("cbkapanisFis")->SetVisible(IsVersionAtLeast(9, 0, 30));
        cbFarkHesDahil.SetVisible(
            monthly && IsVersionAtLeast(9, 0, 58) &&
            (QString("EBN").contains(Session().DovizliTavelmorVar) || TavSettings().TavDovizliTavelmor == "E"));
        SetLandscape(true);
    }

private:
    void RaporBtn1Click() override
    {
        const std::optional<StatementOptions> common = ReadOptions(true);
        if (!common)
            return;
        BalanceSheetOptions options{*common};
        // Books that all branches share have no part that is one branch's.
        options.allBranches = cbSubeDahil.Checked() || !Session().SubeliTavelmor;
        options.classic = cbKlasikBasim.Checked();
        options.ranges.referenceFrom = RefKod.Value().first;
        options.ranges.referenceTo = RefKod.Value().last;
        options.ranges.referencePattern = RefMaske.Text();
        options.stacked = pasifHesap.Checked();
        // Read even where the constructor has hidden the box, so its state counts there too.
        options.withDifferenceAccounts = cbFarkHesDahil.Checked();
        // Only the usual file may be missing without a word; any other brings a warning when its
        // notes cannot be written.
        options.footnotesOptional = options.footnoteFile == usualFootnotes_;
        // The year of the right-hand column; the left one shows the year before, so 2023 heads
        // 2022 and 2023. A range of dates goes by the company's year, whatever its dates.
        options.headingYear = kind_ == PeriodKind::Month ? options.period.year : Session().GetSirketYili();
        // The options are captured by copy, so the report does not depend on this local variable.
        StartStatement(Title(options.period, 815),
                       [options](ReportWriter& report) { WriteBalanceSheet(options, report); });
    }

    void FormClose() override
    {
        TPeriodStatementForm::FormClose();
        SaveSettings();
    }

    TKovCheckBox& cbSubeDahil = Add<TKovCheckBox>("cbSubeDahil", 1368);
    TKovCheckBox& cbKlasikBasim = Add<TKovCheckBox>("cbKlasikBasim", 1891);
    TKovCheckBox& pasifHesap = Add<TKovCheckBox>("pasifHesap", 803);
    TKovCheckBox& cbFarkHesDahil = Add<TKovCheckBox>("cbFarkHesDahil", 3385, true);
    TPanel& PnlRefKod = Add<TPanel>("PnlRefKod");
    TCodeRange& RefKod = Add<TCodeRange>("RefKod", ReferenceCodes());
    TKovEdit& RefMaske = Add<TKovEdit>("RefMaske", {.MaxLength = 15});
};
REGISTER_FORM(TisletmeBilancosu);

// The same window with PeriodKind::Dates: the box for difference accounts is hidden and the branch
// box stays enabled.
class TTrhisletmeBilancosu : public TisletmeBilancosu {
public:
    explicit TTrhisletmeBilancosu(const ProgramContext& context) : TisletmeBilancosu(context, PeriodKind::Dates)
    {
        SetCaption("Tarih Aralıklı İşletme Bilançosu");
    }
};
REGISTER_FORM(TTrhisletmeBilancosu);

} // namespace
} // namespace tavelmor
