// The window of the general ledger.

#include "core/db/internal_log.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/date_helpers.h"
#include "core/lib/local_calendar.h"
#include "core/session/session.h"
#include "ledger/accounts/balance_columns.h"
#include "ledger/books/general_ledger.h"
#include "ledger/posting/ledger_options.h"
#include "ledger/reports/accounting_report_form.h"
#include "reporting/result/result_form.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message BasimBitti{942};
constexpr Message BasimBasladi{943};
constexpr Message DefteriKebir{1510};
} // namespace msg

// The trailing space is part of the result: Title puts the next piece straight after it. The month
// number comes from LocalCalendar, not from the date's default calendar, and picks the name too,
// so the two agree.
QString MonthTitle(QDate date)
{
    const int month = date.month(LocalCalendar());
    return QString("%1 (%2) ").arg(AyAdiGetir(month)).arg(month);
}

// Works from the options alone and never reads the window, so it can run as a callback that
// StartReport holds.
void Announce(const GeneralLedgerOptions& options)
{
    WriteInternalLog("TAVELMOR", msg::BasimBitti.Text());
    const QString first = LocalizationConvert::DateToLocalStr(options.first);
    const QString last = LocalizationConvert::DateToLocalStr(options.last);
    // The same account and date ranges go in twice, once as plain values and once joined into
    // texts under captions 787 and 1540, so a change to one form belongs in the other.
    AnnounceBook({first, last, options.accounts.first, options.accounts.last}, 228,
                 {{787, options.accounts.first + " - " + options.accounts.last}, {1540, first + " - " + last}});
}

// Gathers the criteria of the general ledger and starts its report. The controls are created by
// the member initialisers at the end of the class, which run before the constructor body, so the
// body can lay them out and set them. RaporBtn1Click then turns their state into one
// GeneralLedgerOptions, the only thing that WriteGeneralLedger gets from the window.
class TDefteriKebir : public TTavOnSorguFrm {
public:
    explicit TDefteriKebir(const ProgramContext& context) : TTavOnSorguFrm(context)
    {
        LayOutCriteria({Field{787, hesKodu}, Field{700, Trh__1, Trh__2}, HesapAdi,
                        Row{Column{FisBazindaToplamli, TarihArasiCalismis, hesapsayfabas, MiktarBas},
                            Column{ReferansKodu, chbProjeBasilsin, EnfDuzBas, Stretch{}}}});
        AddReportPage(TabSheet1);
        Form{Group{519, Row{Field{Caption{}, cbhesadbas}, Field{"Uzunluk", edthesaduzun}}},
             Group{"Yardımcı Nihai Hesaplar",
                   Row{Field{Caption{}, cbYardimcihesadbas}, Field{"Uzunluk", edtYardimciHesadUzun}},
                   Row{Field{Caption{}, cbYardimciAciklamabas}, Field{"Uzunluk", edtYardimciAcikUzun}}},
             Stretch{}}
            .AttachTo(TabSheet1);
        SetReportTitle(msg::DefteriKebir);
        // An account code that the chart lacks, or that does not fit its levels, only keeps the focus in its edit.
        hesKodu.RefuseSilently();
        // Hiding a box takes it from view only: RaporBtn1Click still reads its Checked state.
        EnfDuzBas.SetVisible(QString("IB").contains(Session().DovizliTavelmorVar));
        chbProjeBasilsin.SetVisible(Session().ProjeUygulamasi);
        // The main account's name length starts from an accounting parameter, while the two
        // lengths for the detail accounts start from 0.
        edthesaduzun.SetText(QString::number(YevBasimAciklamaPrm()));
        edtYardimciHesadUzun.SetText("0");
        edtYardimciAcikUzun.SetText("0");
        TieLengthToBox(cbhesadbas, edthesaduzun);
        TieLengthToBox(cbYardimcihesadbas, edtYardimciHesadUzun);
        TieLengthToBox(cbYardimciAciklamabas, edtYardimciAcikUzun);
    }

private:
    void RaporBtn1Click() override
    {
        // Two lines for each of the two parts, so the result is 0, 2 or 4; with the second entry
        // of SirketAdi chosen and SayfaNo unticked it is 2. Both controls are looked up by name
        // because this class declares no member for them.
        const int draftPageSaving = (Find<TKovComboBox>("SirketAdi")->ItemIndex() == 1 ? 2 : 0) +
                                    (Find<TKovCheckBox>("SayfaNo")->Checked() ? 2 : 0);
        // The designators must keep the order in which the struct declares its fields, or this
        // does not compile. A field left out here would silently take its default.
        const GeneralLedgerOptions options{
            .accounts = hesKodu.Value(),
            .first = Trh__1.AsDate(),
            .last = Trh__2.AsDate(),
            .allBranches = SubeDahil.Checked(),
            .adjusted = EnfDuzBas.Checked(),
            .byVoucher = FisBazindaToplamli.Checked(),
            .movedOnly = TarihArasiCalismis.Checked(),
            .pagePerAccount = hesapsayfabas.Checked(),
            .withQuantity = MiktarBas.Checked(),
            .withReference = ReferansKodu.Checked(),
            .withProject = chbProjeBasilsin.Checked(),
            .otherName = HesapAdi.ItemIndex() == 1,
            .draftPageSaving = draftPageSaving,
            .mainName = {cbhesadbas.Checked(), edthesaduzun.AsInteger()},
            .name = {cbYardimcihesadbas.Checked(), edtYardimciHesadUzun.AsInteger()},
            .description = {cbYardimciAciklamabas.Checked(), edtYardimciAcikUzun.AsInteger()}};
        // With both dates missing the focus goes to the first one. Leaving here comes before the
        // title is changed, the start is logged or the report begins.
        if (!options.first.isValid() || !options.last.isValid()) {
            (options.first.isValid() ? Trh__2 : Trh__1).SetFocus();
            return;
        }
        const QString title = Title(options.first, options.last);
        SetReportTitle(title);
        WriteInternalLog("TAVELMOR", msg::BasimBasladi.Text() + " " + options.accounts.first + "-" +
                                         options.accounts.last + "  " + Trh__1.Text() + "-" + Trh__2.Text());
        // Both callbacks capture the options by copy, so they outlive this method and ignore later
        // changes in the window.
        StartReport([options](ReportWriter& report) { WriteGeneralLedger(options, report); },
                    [options] { Announce(options); })
            .SetCaption(title);
        SetReportTitle(msg::DefteriKebir);
    }

    // Months 1 to 3, named A and B, give "A (1) -B (3) " followed by the typed title, or by the
    // usual one when nothing but spaces was typed. Dates within one month name it once.
    QString Title(QDate first, QDate last)
    {
        const QString typed = FindComponent("Baslik")->Text().trimmed();
        const bool oneMonth =
            LocalizationConvert::GetFirstDayDateOfMonth(first) == LocalizationConvert::GetFirstDayDateOfMonth(last);
        const QString months = MonthTitle(first) + (oneMonth ? "" : "-" + MonthTitle(last));
        return months + (typed.isEmpty() ? msg::DefteriKebir.Text() : typed);
    }

    TTabSheet& TabSheet1 = Add<TTabSheet>("TabSheet1", "Genel Kısıtlar-1");
    TCodeRange& hesKodu = Add<TCodeRange>("hesKodu", AccountCodes());
    TDateEdit& Trh__1 = Add<TDateEdit>("Trh__1", MaliBaslangicTarihi(TavSettings().TavBasAy));
    TDateEdit& Trh__2 = Add<TDateEdit>("Trh__2", MaliBitisTarihi(TavSettings().TavBasAy));
    // The order of the items matters: index 1, the second, is what sets otherName.
    TRadioGroup& HesapAdi = Add<TRadioGroup>("HesapAdi", {.Caption = 706, .Items = {707, 708}});
    TKovCheckBox& FisBazindaToplamli = Add<TKovCheckBox>("FisBazindaToplamli", "Fiş Bazında Toplamlı");
    TKovCheckBox& TarihArasiCalismis = Add<TKovCheckBox>("TarihArasiCalismis", "Tarih Arası Çalışmış", true);
    TKovCheckBox& ReferansKodu = Add<TKovCheckBox>("ReferansKodu", 790);
    TKovCheckBox& EnfDuzBas = Add<TKovCheckBox>("EnfDuzBas", 1511);
    TKovCheckBox& hesapsayfabas = Add<TKovCheckBox>("hesapsayfabas", "Hesap Kırılmasında Sayfa Başı", true);
    TKovCheckBox& MiktarBas = Add<TKovCheckBox>("MiktarBas", "Miktar Basılsın");
    TKovCheckBox& chbProjeBasilsin = Add<TKovCheckBox>("chbProjeBasilsin", 1331);
    TKovCheckBox& cbhesadbas = Add<TKovCheckBox>("cbhesadbas", 706, true);
    TKovEdit& edthesaduzun = Add<TKovEdit>("edthesaduzun", {.TypeOfField = taInteger});
    TKovCheckBox& cbYardimcihesadbas = Add<TKovCheckBox>("cbYardimcihesadbas", 706);
    TKovEdit& edtYardimciHesadUzun = Add<TKovEdit>("edtYardimciHesadUzun", {.TypeOfField = taInteger});
    TKovCheckBox& cbYardimciAciklamabas = Add<TKovCheckBox>("cbYardimciAciklamabas", 541, true);
    TKovEdit& edtYardimciAcikUzun = Add<TKovEdit>("edtYardimciAcikUzun", {.TypeOfField = taInteger});
};
// The class sits in an unnamed namespace, so other source files cannot name it and reach it
// through this registration.
REGISTER_FORM(TDefteriKebir);

} // namespace
} // namespace tavelmor
