// Programs 12/272 and 12/273: the exchange-rate differences of foreign-currency accounts, and the removal of what
// the first one posted. Both take their lines by the same ranges.

#include "core/lib/accounting_settings.h"
#include "core/lib/date_helpers.h"
#include "core/lib/exception_engine.h"
#include "core/lib/rights.h"
#include "core/lib/standard_lookups.h"
#include "core/session/session.h"
#include "ledger/reports/accounting_report_form.h"
#include "ledger/valuation/exchange_differences.h"
#include "platform/clock.h"
#include "platform/data/data_set_error.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/message_box.h"
#include "ui/controls/focus_on_page.h"
#include "ui/services/window_run.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message HesapKodu{503};
constexpr Message ReferansKodu{1244};
constexpr Message DovizAlis{583};
constexpr Message DovizSatis{584};
constexpr Message EfektifAlis{585};
constexpr Message EfektifSatis{586};
constexpr Message KayitlarSilindi{438, 255};
constexpr Message HataOlustu{439, 255};
constexpr Message KurFarkiHesabiYazin{14249};
constexpr Message SilinecekKurFarkiYok{14728};
constexpr Message SilinenKurFarklari{15108};
} // namespace msg

/// What both windows share: the accounts, dates, currencies and projects of the lines.
class ExchangeDifferenceWindow : public TTavOnSorguFrm {
protected:
    explicit ExchangeDifferenceWindow(const ProgramContext& context) : TTavOnSorguFrm(context)
    {
        const int start = TavSettings().TavBasAy;
        Trh__1.SetValue(MaliBaslangicTarihi(start));
        Trh__2.SetValue(MaliBitisTarihi(start));
        DovTipBas_Edit.SetText("1");
        DovTipSon_Edit.SetText("20");
        CBProjeKirilim.SetEnabled(Session().ProjeUygulamasi);
        CBProjeKirilim.OnClick += [this] { ProjeKod.SetEnabled(CBProjeKirilim.Checked()); };
        ProjeKod.SetEnabled(false);
        OfferChartFields(kChartAlias);
        // The account range once bore the name of its first field, which a value set by that name did not reach.
        KeepsFormerName("hesKodu", hesKodu.Name());
    }

    /// The ranges, or the focus on the first date that is none.
    ExchangeDifferenceRange CheckedRange()
    {
        for (TDateEdit* date : {&Trh__1, &Trh__2}) {
            if (!date->AsDate().isValid())
                AbortAt(*date);
        }
        CodeRange accounts = hesKodu.Value();
        accounts.first.remove(u'\'');
        return {.accounts = accounts,
                .from = Trh__1.AsDate(),
                .to = Trh__2.AsDate(),
                .firstCurrency = DovTipBas_Edit.AsInteger(),
                .lastCurrency = DovTipSon_Edit.AsInteger(),
                .byProject = CBProjeKirilim.Checked(),
                .projects = ProjeKod.Value(),
                .allBranches = SubeDahil.Checked(),
                .criteria = GetCriteria()};
    }

    LayoutItem CurrencyRange()
    {
        return Field{"Döviz Tipi Aralığı", DovTipBas_Edit, LookupButton{DovTipBas_Edit, CurrencyLookup()},
                     DovTipSon_Edit, LookupButton{DovTipSon_Edit, CurrencyLookup()}};
    }

    TCodeRange& hesKodu = Add<TCodeRange>("hesKodlari", AccountCodes(), QString("hesKodu"), QString("hesKoduson"));
    TDateEdit& Trh__1 = Add<TDateEdit>("Trh__1");
    TDateEdit& Trh__2 = Add<TDateEdit>("Trh__2");
    TKovEdit& DovTipBas_Edit = Add<TKovEdit>("DovTipBas_Edit", {.TypeOfField = taInteger, .MaxLength = 3});
    TKovEdit& DovTipSon_Edit = Add<TKovEdit>("DovTipSon_Edit", {.TypeOfField = taInteger, .MaxLength = 3});
    TKovCheckBox& CBProjeKirilim = Add<TKovCheckBox>("CBProjeKirilim", "Proje Kodu Kırılım");
    TCodeRange& ProjeKod = Add<TCodeRange>("ProjeKod", ProjectCodes(), QString("ProjeKod_1"), QString("ProjeKod_2"));
};

class TTavelmorKurHesap : public ExchangeDifferenceWindow {
public:
    explicit TTavelmorKurHesap(const ProgramContext& context) : ExchangeDifferenceWindow(context)
    {
        SetReportTitle("Tav. Hesapları Kur Farkı");
        SetLandscape(true);
        KurTarihi.SetValue(Today());
        KurFarkKumule_CB.SetChecked(true);
        KurFarkKumule_CB.SetVisible(false);
        EntKayit_CB.SetChecked(true);
        LayOutCriteria({Field{msg::HesapKodu, hesKodu}, Field{"Tarih Aralığı", Trh__1, Trh__2},
                        Field{"Kur Tarihi", KurTarihi}, CurrencyRange(), DOVIZ_CEVRIMI,
                        Field{"Kur Farkı Gelir Hesabı", gelirhesap, LookupButton{gelirhesap, DetailLookup()}},
                        Field{"Kur Farkı Gider Hesabı", giderhesap, LookupButton{giderhesap, DetailLookup()}},
                        Field{msg::ReferansKodu, NERefKod, LookupButton{NERefKod, ReferenceCodes().lookup}},
                        CBProjeKirilim, Field{"Proje Kodu Aralığı", ProjeKod}, EntKayit_CB, KurFarkKumule_CB});
        for (TKovEdit* account : {&gelirhesap, &giderhesap})
            account->OnExit += [account] { CheckCode(*account, AccountCodes(true, "AGM = 'M'")); };
        NERefKod.OnExit += [this] { CheckCode(NERefKod, ReferenceCodes()); };
    }

private:
    static LookupRequest DetailLookup() { return AccountLookup("AGM = 'M'"); }

    void RaporBtn1Click() override
    {
        ExchangeDifferenceRange range = CheckedRange();
        // The report takes each bound that is given: a blank last currency bounds nothing, as a blank last account
        // does, where it bounded the currencies at 0 and listed no account at all.
        if (DovTipSon_Edit.Text().trimmed().isEmpty())
            range.lastCurrency.reset();
        if (!KurTarihi.AsDate().isValid())
            AbortAt(KurTarihi);
        if (!HakVeTarihKilidiKontrol(-1, -1, Access::Add, KurTarihi.AsDate()))
            Abort();
        for (TKovEdit* account : {&gelirhesap, &giderhesap}) {
            if (account->Text().trimmed().isEmpty())
                RefuseAt(*account, msg::KurFarkiHesabiYazin);
        }
        const ExchangeDifferenceOptions options{.range = range,
                                                .gainAccount = gelirhesap.Text().trimmed(),
                                                .lossAccount = giderhesap.Text().trimmed(),
                                                .rateKind = DOVIZ_CEVRIMI.ItemIndex() + 1,
                                                .rateDate = KurTarihi.AsDate(),
                                                .post = EntKayit_CB.Checked(),
                                                .reference = NERefKod.Text().trimmed()};
        // Told once the posting is committed, so that no other station waits on the answer.
        StartReport([options](ReportWriter& report) {
            for (const QString& note : WriteExchangeDifferences(options, report))
                Tell(note);
        });
    }

    TDateEdit& KurTarihi = Add<TDateEdit>("KurTarihi");
    TRadioGroup& DOVIZ_CEVRIMI = Add<TRadioGroup>(
        "DOVIZ_CEVRIMI",
        {.Caption = "Kur", .Items = {msg::DovizAlis, msg::DovizSatis, msg::EfektifAlis, msg::EfektifSatis}});
    TKovEdit& gelirhesap = Add<TKovEdit>("gelirhesap", {.MaxLength = 35, .Width = 16});
    TKovEdit& giderhesap = Add<TKovEdit>("giderhesap", {.MaxLength = 35, .Width = 16});
    TKovEdit& NERefKod = Add<TKovEdit>("NERefKod", {.MaxLength = 15});
    TKovCheckBox& EntKayit_CB = Add<TKovCheckBox>("EntKayit_CB", "Kur Farkı İşlensin");
    TKovCheckBox& KurFarkKumule_CB = Add<TKovCheckBox>("KurFarkKumule_CB", "Kur Farkı Kümüle Edilsin");
};
REGISTER_FORM(TTavelmorKurHesap);

class TTavelmorKurSil : public ExchangeDifferenceWindow {
public:
    explicit TTavelmorKurSil(const ProgramContext& context) : ExchangeDifferenceWindow(context)
    {
        SetCaption("Tav. Kur farkı Kayıtları Silme");
        LayOutCriteria({Field{msg::HesapKodu, hesKodu}, Field{"Tarih Aralığı", Trh__1, Trh__2}, CurrencyRange(),
                        CBProjeKirilim, Field{"Proje Kodu Aralığı", ProjeKod}},
                       lblDurum);
        // Alt+S is the criteria's save.
        RaporBtn1.SetCaption("Si&l");
        // The removal takes every branch that the session sees: a choice of branches would do nothing here.
        SubeDahil.SetVisible(false);
        // The restrictions choose the accounts whose differences go; an order of removal would change nothing.
        SiralamaTabSheet.SetVisible(false);
    }

private:
    /// The removal is one transaction beside the window, which answers meanwhile: all of the range's postings go, or
    /// none. Where another station posts or removes differences, the window says that it waits for it, and closing
    /// the window stops the wait with nothing removed.
    void RaporBtn1Click() override
    {
        if (run_.Running())
            return;
        const ExchangeDifferenceRange range = CheckedRange();
        for (const QDate date : {range.from, range.to}) {
            if (!HakVeTarihKilidiKontrol(-1, -1, Access::Delete, date))
                Abort();
        }
        removal_ = {};
        run_.Start({.run = [this, range] { removal_ = Remove(range); },
                    .done = [this] { return Told(); },
                    .stopped = WindowRun::Stopped,
                    .after =
                        [this](bool worked) {
                            if (worked && removal_.lines > 0)
                                Close(ModalResult::Ok);
                        },
                    .ownFailureWords = true,
                    .logged = false});
    }

    /// On the run's thread.
    ExchangeDifferenceRemoval Remove(const ExchangeDifferenceRange& range)
    {
        try {
            return KurFarkiKayitlariniSil(range, [this](const QString& text) { run_.Progress(text); });
        } catch (const EAbort&) {
            throw;
        } catch (const EKovrelWarning&) {
            // Why nothing can be removed is no failure of the removal: it is told as it stands.
            throw;
        } catch (const EDatabaseError& error) {
            // The server's own words are kept in the details, unless a rule of the database wrote them for the user.
            RaiseFailure(msg::HataOlustu, error);
        } catch (const Exception& error) {
            RaiseWarning(msg::HataOlustu.Text() + "\n" + error.Message);
        }
    }

    Caption Told() const
    {
        if (removal_.lines == 0)
            return msg::SilinecekKurFarkiYok;
        return Caption(
            msg::KayitlarSilindi.Text() + "\n" +
                msg::SilinenKurFarklari
                    .Format(FormatNumber(Decimal(removal_.postings), 0), FormatNumber(Decimal(removal_.lines), 0))
                    .Text(),
            msg::KayitlarSilindi);
    }

    /// Shown while the removal waits for another station's posting or removal.
    TLabel& lblDurum = Add<TLabel>("lblDurum");
    WindowRun run_{*this, lblDurum};
    /// What the run removed, once it has worked.
    ExchangeDifferenceRemoval removal_;
};
REGISTER_FORM(TTavelmorKurSil);

} // namespace

} // namespace tavelmor
