// Program 12/233: the period-end valuation of the books by the closing rate, or by the inflation index, posted as
// adjustment vouchers that a rerun replaces.

#include "core/db/sql.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/rights.h"
#include "core/lib/standard_lookups.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/valuation/inflation_adjustment.h"
#include "ledger/valuation/month_run_dialog.h"
#include "ledger/valuation/month_span.h"
#include "ledger/vouchers/line_rules.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "ui/controls/controls.h"
#include "ui/controls/focus_on_page.h"
#include "ui/controls/period_edits.h"
#include "ui/controls/status_bar.h"
#include "ui/forms/kov_form.h"
#include "ui/links/form_link.h"
#include "ui/services/window_run.h"

#include <memory>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message Ay{455};
constexpr Message ProjeKodu{1222};
constexpr Message Donem{1348};
constexpr Message YilKodu{1428};
constexpr Message FisGeriAlindi{1724};
constexpr Message KurYazin{14247};
constexpr Message ProjeKoduYok{14244};
constexpr Message ProjeKoduYazin{14356};
} // namespace msg

QString TwoDigits(int month)
{
    return QString::number(month).rightJustified(2, u'0');
}

/// DOVIZLI_TAVELMOR as the parameters hold it.
QChar StoredLetter()
{
    const QString stored = TavSettings().TavDovizliTavelmor.trimmed().toUpper();
    return stored.isEmpty() ? QChar(u'F') : stored[0];
}

/// The letters of DOVIZLI_TAVELMOR whose run is an inflation adjustment.
bool InflationLetter(QChar letter)
{
    return QStringView(u"IBEN").contains(letter);
}

class TDovTavForm : public TKovForm {
public:
    explicit TDovTavForm(const ProgramContext& context) : TKovForm(context), letter_(StoredLetter())
    {
        SetCaption("Döviz/Enflasyona Göre Değerleme");
        const bool inflation = InflationLetter(letter_);
        const bool exchange = !inflation || letter_ == u'N';
        // With "N" the month of the exchange run follows the fields of the inflation run, before the rate.
        const Field month{"Ay", Ay};
        const Field date{"Fiş Tarihi", Tarih};
        Form{
            Field{msg::YilKodu, YilKodu},
            Field{msg::Donem, Ay__1, Ay__2},
            inflation ? date : month,
            DonSonAy,
            inflation ? month : date,
            Field{"Kapanış Kuru", Kur},
            Row{proje_L, proje, projerehberbtn},
            OkCancel{"Okbtn", [this] { OkbtnClick(); }, "Iptbtn", [this] { run_.StopOrClose(); }},
            Dovtavstbar,
        }
            .AttachTo(*this);

        for (Control* part : std::initializer_list<Control*>{&Ay__1, &Ay__2, &DonSonAy})
            part->SetVisible(inflation);
        for (Control* part : std::initializer_list<Control*>{&Ay, &Kur})
            part->SetVisible(exchange);
        for (Control* part : std::initializer_list<Control*>{&proje, &projerehberbtn, &proje_L})
            part->SetVisible(exchange && Session().ProjeUygulamasi);
        DonSonAy.SetEnabled(letter_ == u'E' && TavSettings().TavYedek8 == "E");

        YilKodu.SetDateValue(Today());
        const int start = TavSettings().TavBasAy;
        Ay__1.SetText(TwoDigits(start >= 1 && start <= 12 ? start : 1));
        Ay__2.SetText(TwoDigits(Today().month()));
        Ay.SetText(TwoDigits(Today().month()));
        Tarih.SetValue(LastDayOfMonth(Today()));

        KeepFocusUnless(
            *this, YilKodu, [this] { return IsValuationYear(Year()); }, YearRefused);
        for (TKovEdit* month : {&Ay, &Ay__1, &Ay__2})
            month->OnExit += [this, month] {
                if (ActiveControl() != Find<Control>("Iptbtn"))
                    month->SetText(AyKoduDuzelt(month->Text()));
            };
        Ay__2.OnExit += [this] {
            if (ActiveControl() != Find<Control>("Iptbtn") && IsValuationYear(Year()))
                Tarih.SetValue(LastDay(Ay__2));
        };
        // The voucher date that the window offers is of the month valued, as the inflation period's last month moves
        // it: kept at this month's end, it filed an earlier month's voucher under a date of another month.
        if (!inflation) {
            Ay.OnExit += [this] {
                if (ActiveControl() != Find<Control>("Iptbtn") && IsValuationYear(Year()) && Month(Ay) >= 1 &&
                    Month(Ay) <= 12)
                    Tarih.SetValue(LastDay(Ay));
            };
        }
        KeepFocusUnless(
            *this, Tarih, [this] { return !InflationLetter(letter_) || InMonth(Tarih.AsDate(), Ay__2); },
            [this] { return DateOutsideMonth(Year(), Month(Ay__2)); });
        KeepFocusUnless(
            *this, proje, [this] { return proje.Text().trimmed().isEmpty() || ProjectExists(proje.Text().trimmed()); },
            [this] { return msg::ProjeKoduYok.Format(proje.Text().trimmed()); });
        proje_L.SetKovFormLinkEnabled(true);
        proje_L.OnKovlinkExecute +=
            [this] { proje_L.KovFormLink = [code = proje.Text().trimmed()] { OpenLink(ActProje, {code}); }; };
    }

private:
    int Year() const { return YilKodu.Text().trimmed().toInt(); }
    static int Month(const TKovEdit& month) { return month.Text().trimmed().toInt(); }
    QDate LastDay(const TKovEdit& month) const { return LastDayOfMonth(Year(), std::clamp(Month(month), 1, 12)); }
    /// The date lies in the month typed of the year typed, where the run's vouchers go.
    bool InMonth(QDate date, const TKovEdit& month) const
    {
        return date.year() == Year() && date.month() == Month(month);
    }

    /// The checks of the exchange layout, in the order that the user meets the fields.
    ExchangeValuation CheckedExchangeRun()
    {
        if (!IsValuationYear(Year()))
            RefuseAt(YilKodu, YearRefused());
        const int month = CheckedMonth(Ay);
        // The right, the date lock and the e-ledger say themselves why they refuse.
        if (!AdjustmentAllowed(adjustment::ExchangeDifference, LastDay(Ay)))
            AbortAt(Ay);
        const QDate date = Tarih.AsDate();
        // The lines take the voucher date, and a date of another month would put them into the journal and the
        // e-ledger of that month while the month valued holds them. With "N" the date lies in the inflation period's
        // last month, which the exchange run then values.
        if (date.isValid() && !InMonth(date, Ay))
            RefuseAt(Tarih, DateOutsideMonth(Year(), month));
        if (!AdjustmentAllowed(adjustment::ExchangeDifference, date))
            AbortAt(Tarih);
        const std::optional<Decimal> rate = Decimal::Parse(Kur.Text().trimmed().remove(u'.').replace(u',', u'.'));
        if (!rate || *rate <= 0)
            RefuseAt(Kur, msg::KurYazin);
        // The field may be left empty on its way, but the run is booked to one project.
        if (Session().ProjeUygulamasi && proje.Text().trimmed().isEmpty())
            RefuseAt(proje, msg::ProjeKoduYazin);
        if (Session().ProjeUygulamasi && !ProjectExists(proje.Text().trimmed()))
            RefuseAt(proje, msg::ProjeKoduYok.Format(proje.Text().trimmed()));
        return {.year = Year(),
                .month = ToDBMonth(month),
                .rate = *rate,
                .date = date,
                .project = Session().ProjeUygulamasi ? proje.Text().trimmed() : QString()};
    }

    /// The checks of the inflation layout; letter "N" also takes those of the exchange layout.
    InflationAdjustment CheckedInflationRun()
    {
        if (!IsValuationYear(Year()))
            RefuseAt(YilKodu, YearRefused());
        for (TKovEdit* month : {&Ay__1, &Ay__2})
            CheckedMonth(*month);
        const QDate end = LastDay(Ay__2);
        const QDate start(Month(Ay__2) < Month(Ay__1) ? Year() - 1 : Year(), Month(Ay__1), 1);
        const QDate date = Tarih.AsDate();
        if (!date.isValid())
            AbortAt(Tarih);
        if (!InMonth(date, Ay__2))
            RefuseAt(Tarih, DateOutsideMonth(Year(), end.month()));
        if (letter_ == u'E') {
            if (!AdjustmentAllowed(adjustment::InflationAdjustment, date))
                AbortAt(Tarih);
        } else {
            if (!AdjustmentAllowed(adjustment::InflationAdjustment, end))
                AbortAt(Ay__2);
            if (!HakVeTarihKilidiKontrol(nmTavelmor, adjustment::InflationAdjustment.program, Access::Add, start))
                AbortAt(Ay__1);
        }
        InflationAdjustment run{.letter = letter_,
                                .year = Year(),
                                .startMonth = ToDBMonth(Month(Ay__1)),
                                .endMonth = ToDBMonth(Month(Ay__2)),
                                .date = date,
                                .monthByMonth = DonSonAy.Enabled() && DonSonAy.Checked()};
        if (letter_ == u'N')
            run.exchange = CheckedExchangeRun();
        return run;
    }

    /// The whole run is one transaction on a thread of its own: Iptbtn or closing the window stops it, which undoes
    /// it, and an error leaves the books as they were.
    void OkbtnClick()
    {
        if (run_.Running())
            return;
        const auto progress = [this](const QString& at) { run_.Progress(at); };
        // How many vouchers the run wrote, for its last words.
        const auto written = std::make_shared<std::size_t>(0);
        if (!InflationLetter(letter_)) {
            const ExchangeValuation request = CheckedExchangeRun();
            Start(
                {msg::Ay.Text(), Ay.Text()},
                [request, progress, written] { *written = DovizCevrimFarkiYaz(request, progress).vouchers.size(); },
                true, written);
            return;
        }
        const InflationAdjustment request = CheckedInflationRun();
        Start(
            {msg::Ay.Text(), Ay__1.Text(), "-", Ay__2.Text()},
            [request, progress, written] { *written = EnflasyonDuzeltmesiYap(request, progress).size(); },
            letter_ == u'N', written);
    }

    /// The inflation runs but that of "N" leave the window open for the next one. A run that found nothing to adjust
    /// says so, rather than only that it is done.
    void Start(const QStringList& subject, std::function<void()> work, bool closes,
               std::shared_ptr<std::size_t> written)
    {
        run_.Start({.subject = subject,
                    .run = std::move(work),
                    .done = [written] { return AdjustmentDone(*written); },
                    .stopped = msg::FisGeriAlindi,
                    .after =
                        [this, closes](bool worked) {
                            if (worked && closes)
                                Close(ModalResult::Ok);
                        },
                    .logLine = LogWithMonths(subject)});
    }

    const QChar letter_;
    TKovrelYilKodu& YilKodu = Add<TKovrelYilKodu>("YilKodu");
    TKovEdit& Ay__1 = Add<TKovEdit>("Ay__1", {.TypeOfField = taInteger, .MaxLength = 2});
    TKovEdit& Ay__2 = Add<TKovEdit>("Ay__2", {.TypeOfField = taInteger, .MaxLength = 2});
    TDateEdit& Tarih = Add<TDateEdit>("Tarih");
    TKovCheckBox& DonSonAy = Add<TKovCheckBox>("DonSonAy", "Dönem Son Ay İçin Düzeltme");
    TKovEdit& Ay = Add<TKovEdit>("Ay", {.TypeOfField = taInteger, .MaxLength = 2});
    TKovEdit& Kur = Add<TKovEdit>("Kur", {.TypeOfField = taDouble, .MaxLength = 12, .NDSType = ndstKur});
    TKovEdit& proje = Add<TKovEdit>("proje", {.MaxLength = 15});
    TRehberBtn& projerehberbtn = Add<TRehberBtn>("projerehberbtn", proje, ProjectLookup());
    TKovLabel& proje_L = Add<TKovLabel>("proje_L", msg::ProjeKodu);
    TKovStatusBar& Dovtavstbar = Add<TKovStatusBar>("Dovtavstbar");
    WindowRun run_{*this, [this](const QString& text) { Dovtavstbar.SetText(text); }};
};

} // namespace

REGISTER_FORM(TDovTavForm);

} // namespace tavelmor
