// Program 12/32: "Parasal Olmayan Hesaplar Enflasyon Raporu".

#include "core/lib/accounting_settings.h"
#include "core/lib/currency.h"
#include "core/lib/standard_lookups.h"
#include "ledger/reports/accounting_report_form.h"
#include "ledger/valuation/month_span.h"
#include "ledger/valuation/non_monetary_report.h"
#include "ui/controls/focus_on_page.h"
#include "ui/controls/period_edits.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message HesapKodu{503};
constexpr Message Turkce{707};
constexpr Message Diger{708};
constexpr Message AyKodu{529};
constexpr Message YilKodu{1428};
} // namespace msg

// The criteria window of the report. The button checks the month and the year, joins the fields
// with the accounting settings into one NonMonetaryReport and starts the run with it.
class TfrmPOHesEnfRap : public TTavOnSorguFrm {
public:
    explicit TfrmPOHesEnfRap(const ProgramContext& context) : TTavOnSorguFrm(context)
    {
        SetReportTitle("Parasal Olmayan Hesaplar Enflasyon Raporu");
        LayOutCriteria({Field{msg::HesapKodu, hesKodu}, Field{"Hesap Maskesi", hesapMaskesi},
                        Field{"Hariç Hesaplar", hsHaric}, Field{"Grup Kodu", grup}, Field{msg::AyKodu, Ay_kodu},
                        Field{msg::YilKodu, Yil_kodu}, HesapAdi});
        // The report is of the company's books as the session keeps them.
        SubeDahil.SetVisible(false);
        // Cleared as well as hidden, so that no tick stays in a box the user cannot see.
        SubeDahil.SetChecked(false);
    }

private:
    void RaporBtn1Click() override
    {
        // Spaces are dropped before the conversion, and an empty field gives 0, which is refused.
        // The check is on the month as typed, 1 to 12; the options take the field's database
        // number instead.
        const int month = Ay_kodu.Text().remove(u' ').toInt();
        // The focus goes to the field, on its page.
        if (month < 1 || month > 12)
            RefuseAt(Ay_kodu, MonthRefused());
        if (Yil_kodu.AsYearCode() < 1)
            RefuseAt(Yil_kodu, YearRefused());
        const AccountingSettings settings = TavSettings();
        // The added space gives front() a character to take when the setting is empty. The letter
        // is then a space, which shows neither unit value.
        const QChar letter = (settings.TavDovizliTavelmor + u' ').front();
        // A first month outside 1 to 12 counts as 1: a setting of 0 or 13 gives 1, while 7 stays
        // 7.
        const NonMonetaryReport options{.year = Yil_kodu.AsYearCode(),
                                        .month = Ay_kodu.AsDBMonthCode(),
                                        .startMonth =
                                            settings.TavBasAy >= 1 && settings.TavBasAy <= 12 ? settings.TavBasAy : 1,
                                        .letter = letter,
                                        .indexCurrency = EnflasyonEndeksDovizi(letter),
                                        .branch = UnitValueBranch::OfSession(),
                                        .accounts = hesKodu.Value(),
                                        .leftOut = hsHaric.Value(),
                                        .mask = hesapMaskesi.Text().trimmed(),
                                        .groups = grup.Value(),
                                        .otherLanguage = HesapAdi.ItemIndex() == 1};
        // The options are captured by value, as the local ends with this method; the run thus
        // works with what the fields held when the button was pressed.
        StartReport([options](ReportWriter& report) { WriteNonMonetaryReport(options, report); });
    }

    // The same restriction to 'M' accounts as in the report's own condition; the range of accounts
    // to leave out, below, is given none.
    TCodeRange& hesKodu = Add<TCodeRange>("hesKodu", AccountCodes(true, "AGM = 'M'"));
    TKovEdit& hesapMaskesi = Add<TKovEdit>("hesapMaskesi", {.MaxLength = 35, .Width = 16});
    TCodeRange& hsHaric = Add<TCodeRange>("hsHaric", AccountCodes());
    TCodeRange& grup = Add<TCodeRange>("grup", CodeKind{.maxLength = 8, .copiesFirst = false});
    TKovrelAyKodu& Ay_kodu = Add<TKovrelAyKodu>("Ay_kodu");
    TKovrelYilKodu& Yil_kodu = Add<TKovrelYilKodu>("Yil_kodu");
    // The order of the items counts: index 1, the second, is read as otherLanguage and makes the
    // report take HS_YD_ADI for the name instead of HS_ADI.
    TRadioGroup& HesapAdi = Add<TRadioGroup>("HesapAdi", {.Caption = 706, .Items = {msg::Turkce, msg::Diger}});
};
REGISTER_FORM(TfrmPOHesEnfRap);

} // namespace
} // namespace tavelmor
