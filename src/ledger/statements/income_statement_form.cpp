// The windows of the income statement, for a month and for a range of dates.

#include "core/lib/accounting_settings.h"
#include "core/lib/local_calendar.h"
#include "core/lib/version.h"
#include "ledger/statements/income_statement.h"
#include "ledger/statements/statement_form.h"

namespace tavelmor {
namespace {

/// "1. Dönem (01.02.2025-28.02.2025) ": the quarter of the fiscal year, and the month's days.
QString QuarterTitle(const StatementPeriod& period)
{
    using namespace LocalizationConvert;
    // Adding 12 keeps the remainder from going negative: with a fiscal year from April, February
    // gives (2 - 4 + 12) % 12 = 10, and 10 / 3 + 1 is the fourth quarter.
    const int quarter = (period.month - TavSettings().TavBasAy + 12) % 12 / 3 + 1;
    const QDate first(period.year, period.month, 1);
    return QString("%1. %2 (%3-%4) ")
        .arg(quarter)
        .arg(Message{2470}.Text(), DateToLocalStr(first), DateToLocalStr(GetLastDayDateOfMonth(first)));
}

// Serves both windows. The kind given to the constructor decides which choices are shown and
// whether the cumulative choice is saved; reading the criteria and starting the report are shared.
class TisletmeGelirTablosu : public TPeriodStatementForm {
public:
    explicit TisletmeGelirTablosu(const ProgramContext& context, PeriodKind kind = PeriodKind::Month)
        : TPeriodStatementForm(context, kind, "KOVGEL", "KAR94.TXT")
    {
        LayOutStatement({kumuleAylik}, {KlasikCbx, cbYansitma, cbOnDKumule, CbDonemTarih},
                        {Field{"Hesap Kodu Maskesi", hesapMaskesi}});
        // A range of dates has no single month to cumulate or to name a quarter for, so both
        // choices are hidden there.
        kumuleAylik.SetVisible(kind == PeriodKind::Month);
        CbDonemTarih.SetVisible(kind == PeriodKind::Month);
        // What later releases of the host brought is offered only where the host has it; the statement by dates has
        // always left out the closing vouchers of its range.
        KlasikCbx.SetEnabled(IsVersionAtLeast(3, 0, 10));
        if (kind == PeriodKind::Month)
            FindComponent("cbAyKapanisFis")->SetVisible(IsVersionAtLeast(9, 0, 26));
        // Without stored settings the group keeps the item it started with.
        if (settings_)
            kumuleAylik.SetItemIndex(settings_["KUMULE"].AsInteger());
    }

private:
    void RaporBtn1Click() override
    {
        // The first item means cumulative, the second the month alone; the saved KUMULE value is
        // this same index, so reordering the items would change what stored settings mean.
        const std::optional<StatementOptions> common = ReadOptions(kumuleAylik.ItemIndex() == 0);
        if (!common)
            return;
        // Filled by position, in the order the struct declares its fields: the last two are both
        // bool, so swapping them would compile and quietly exchange the options.
        IncomeStatementOptions options{*common, hesapMaskesi.Text().trimmed(), cbOnDKumule.Checked(),
                                       cbYansitma.Checked()};
        options.classic = KlasikCbx.Checked();
        // The options are captured by copy, as the local ones end with this method.
        StartStatement((CbDonemTarih.Checked() ? QuarterTitle(options.period) : "") + Title(options.period, 817),
                       [options](ReportWriter& report) { WriteIncomeStatement(options, report); });
    }

    void FormClose() override
    {
        TPeriodStatementForm::FormClose();
        // The window for dates hides this choice, so it must not overwrite the one kept for the
        // monthly window.
        if (kind_ == PeriodKind::Month)
            SaveSettings({{"KUMULE", kumuleAylik.ItemIndex()}});
    }

    TRadioGroup& kumuleAylik = Add<TRadioGroup>("kumuleAylik", {.Caption = 2470, .Items = {750, 749}});
    TKovEdit& hesapMaskesi = Add<TKovEdit>("hesapMaskesi", {.MaxLength = 35, .Width = 16});
    TKovCheckBox& KlasikCbx = Add<TKovCheckBox>("KlasikCbx", 1891);
    TKovCheckBox& cbOnDKumule = Add<TKovCheckBox>("cbOnDKumule", "Önceki dönem bilgileri kümüle dökülsün");
    TKovCheckBox& CbDonemTarih = Add<TKovCheckBox>("CbDonemTarih", "Dönem ve Tarih Bilgisi Basılsın");
    TKovCheckBox& cbYansitma = Add<TKovCheckBox>("cbYansitma", "Yansıtma Kayıtları ile Raporlansın");
};
REGISTER_FORM(TisletmeGelirTablosu);

class TTrhisletmeGelirTablosu : public TisletmeGelirTablosu {
public:
    // Passing Dates is what switches the inherited window from months to a range; only the caption
    // and the handling of empty dates are added here.
    explicit TTrhisletmeGelirTablosu(const ProgramContext& context) : TisletmeGelirTablosu(context, PeriodKind::Dates)
    {
        SetCaption("Tarih Aralıklı İşletme Gelir Tablosu");
        LetEmptyDatesBeTheYear();
    }
};
REGISTER_FORM(TTrhisletmeGelirTablosu);

} // namespace
} // namespace tavelmor
