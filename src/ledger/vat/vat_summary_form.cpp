// The window that gathers the VAT summary's options.

#include "core/lib/date_helpers.h"
#include "core/session/session.h"
#include "ledger/reports/accounting_report_form.h"
#include "ledger/vat/vat_summary.h"
#include "platform/clock.h"
#include "ui/forms/form_registry.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message KdvIcmali{2830};
} // namespace msg

constexpr int kParameterProgram = 270;

// The controls are members made by Add before the constructor's body runs, so the body can lay
// them out and set them. Everything chosen is read only when RaporBtn1Click runs.
class TKDVIcmalGnl : public TTavOnSorguFrm {
public:
    explicit TKDVIcmalGnl(const ProgramContext& context) : TTavOnSorguFrm(context)
    {
        LayOutCriteria({Field{"Tarih Aralığı", Trh__1, Trh__2}, PrjReh, SifirKdvDok, chkAllSube, chkDetay,
                        chkTevkifatDetayli, Row{btnPrmDegis, Stretch{}}});
        KisitTabSheet.SetVisible(false);
        SiralamaTabSheet.SetVisible(false);
        const int year = Session().GetSirketYili();
        const QDate today = Today();
        // The range opens as 1 January to 31 December of today's year, each date passed through
        // SirketYiliTarihi with the session's company year.
        Trh__1.SetValue(SirketYiliTarihi(year, QDate(today.year(), 1, 1)));
        Trh__2.SetValue(SirketYiliTarihi(year, QDate(today.year(), 12, 31)));
        chkAllSube.SetVisible(Session().MerkezMi);
        SubeDahil.SetVisible(false);
        SetReportTitle(msg::KdvIcmali);
        SetLandscape(true);
        btnPrmDegis.OnClick += [] { OpenProgram(kParameterProgram); };
    }

private:
    void RaporBtn1Click() override
    {
        // A snapshot of the controls. The cumulative choice also needs chkAllSube to be visible:
        // the constructor shows that box only where the session's MerkezMi holds, so elsewhere its
        // tick has no effect.
        VatSummaryOptions options{.from = Trh__1.AsDate(),
                                  .to = Trh__2.AsDate(),
                                  .byProject = PrjReh.KirilimYap(),
                                  .projects = PrjReh.Range(),
                                  .zeroRates = SifirKdvDok.Checked(),
                                  .cumulative = chkAllSube.Visible() && chkAllSube.Checked(),
                                  .documents = chkDetay.Checked(),
                                  .withholding = chkTevkifatDetayli.Checked(),
                                  .invoiceParameters = GetFaturaParametreleri()};
        // One invalid date is enough to stop here: no report starts, and the focus goes to the
        // first date whichever of the two is invalid.
        if (!options.from.isValid() || !options.to.isValid()) {
            Trh__1.SetFocus();
            return;
        }
        // The options are captured by value because the writing may outlast this method; a
        // reference to the local would then dangle.
        StartReport([options](ReportWriter& report) { WriteVatSummary(options, report); });
    }

    TDateEdit& Trh__1 = Add<TDateEdit>("Trh__1");
    TDateEdit& Trh__2 = Add<TDateEdit>("Trh__2");
    TProjeRehber& PrjReh = Add<TProjeRehber>("PrjReh");
    TKovCheckBox& SifirKdvDok = Add<TKovCheckBox>("SifirKdvDok", "KDV oranı 0 olanlar dökülsün");
    TKovCheckBox& chkAllSube = Add<TKovCheckBox>("chkAllSube", "Tüm Şubelerde Kümülatif Hesaplansın");
    TKovCheckBox& chkDetay = Add<TKovCheckBox>("chkDetay", "Belge Detaylı");
    TKovCheckBox& chkTevkifatDetayli = Add<TKovCheckBox>("chkTevkifatDetayli", "Tevkifat Detaylı Raporlansın");
    TKovBitButton& btnPrmDegis = Add<TKovBitButton>("btnPrmDegis", "Parametre Değiştir");
};
REGISTER_FORM(TKDVIcmalGnl);

} // namespace
} // namespace tavelmor
