// Program 12/285: the firm-specific inflation valuation of one month.

#include "core/db/internal_log.h"
#include "core/lib/accounting_settings.h"
#include "core/lib/rights.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/valuation/firm_valuation.h"
#include "ledger/valuation/month_run_dialog.h"
#include "ledger/valuation/month_span.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/errors.h"
#include "ui/controls/controls.h"
#include "ui/controls/focus_on_page.h"
#include "ui/controls/period_edits.h"
#include "ui/controls/status_bar.h"
#include "ui/forms/kov_form.h"
#include "ui/services/window_run.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message Ay{455};
constexpr Message Donem{1348};
constexpr Message YilKodu{1428};
constexpr Message FisGeriAlindi{1724};
constexpr Message OranGecersiz{14248};
} // namespace msg

// The form is checked in two rounds. The exit and focus handlers correct single fields while the
// user types, and Checked tests everything again when the run is asked for. From there on the run
// works from one FirmValuation value and not from the controls.
class TZobDovTavForm : public TKovForm {
public:
    explicit TZobDovTavForm(const ProgramContext& context) : TKovForm(context)
    {
        SetCaption("Zob Döviz/Enflasyona Göre Değerleme");
        Form{
            Field{msg::YilKodu, YilKodu},
            Field{msg::Donem, Ay__1, Ay__2},
            Field{"Fiş Tarihi", Tarih},
            Field{"Aylık Faiz Oranı", Oran},
            Kumule,
            SubelerDahil,
            OkCancel{"Okbtn", [this] { OkbtnClick(); }, "Iptbtn", [this] { run_.StopOrClose(); }},
            Dovtavstbar,
        }
            .AttachTo(*this);
        SubelerDahil.SetVisible(Session().MerkezMi);
        YilKodu.SetDateValue(Today());
        const int start = TavSettings().TavBasAy;
        // A starting month outside 1 to 12 falls back to January: a setting of 4 shows "04", while
        // 0 or 13 shows "01".
        Ay__1.SetText(QString::number(start >= 1 && start <= 12 ? start : 1).rightJustified(2, u'0'));
        Ay__2.SetText(QString::number(Today().month()).rightJustified(2, u'0'));
        Tarih.SetValue(LastDayOfMonth(Today()));
        for (TKovEdit* month : {&Ay__1, &Ay__2})
            month->OnExit += [month] { month->SetText(AyKoduDuzelt(month->Text())); };
        // The voucher date follows the last month, replacing a date typed before: 2024 and "02"
        // give 29 February 2024. Text that is no number reads as 0 and is clamped to 1. With a
        // year that is no valuation year the date stays as it is.
        Ay__2.OnExit += [this] {
            if (IsValuationYear(Year()))
                Tarih.SetValue(LastDayOfMonth(Year(), std::clamp(Ay__2.Text().toInt(), 1, 12)));
        };
        KeepFocusUnless(
            *this, Tarih, [this] { return InLastMonth(Tarih.AsDate()); },
            [this] { return DateOutsideMonth(Year(), Ay__2.Text().trimmed().toInt()); });
        KeepFocusUnless(
            *this, Oran, [this] { return RateAllowed(); }, [] { return msg::OranGecersiz; });
    }

private:
    // Empty or non-numeric text gives 0 instead of failing, so a caller that builds a date from it
    // has to test it first.
    int Year() const { return YilKodu.Text().trimmed().toInt(); }
    bool RateAllowed() const { return FirmRateAllowed(Oran.AsDecimal()); }
    /// The date lies in the period's last month of the year typed, where the run's vouchers go.
    bool InLastMonth(QDate date) const
    {
        return date.year() == Year() && date.month() == Ay__2.Text().trimmed().toInt();
    }

    // Returns only when every check has passed. OkbtnClick uses the result untested, so AbortAt
    // and RefuseAt must not return here.
    FirmValuation Checked()
    {
        const auto [year, first, last] = CheckedMonthSpan(YilKodu, Ay__1, Ay__2);
        const QDate date = Tarih.AsDate();
        // Tested before the month, because an invalid QDate has year 0 and month 0 and would
        // otherwise be reported as lying outside the period.
        if (!date.isValid())
            AbortAt(Tarih);
        // For 2024 with months 01 to 03, 31 March 2024 passes and 29 February 2024 is refused.
        if (date.year() != year || date.month() != last)
            RefuseAt(Tarih, DateOutsideMonth(year, last));
        // The right, the date lock and the e-ledger say themselves why they refuse.
        if (!AdjustmentAllowed(adjustment::FirmValuation, date))
            AbortAt(Tarih);
        if (!RateAllowed())
            RefuseAt(Oran, msg::OranGecersiz);
        // A hidden branch box counts as unticked, so a session that is not shown the choice cannot
        // ask for all branches.
        return {.year = year,
                .firstMonth = ToDBMonth(first),
                .lastMonth = ToDBMonth(last),
                .date = date,
                .rate = Oran.AsDecimal(),
                .cumulative = Kumule.Checked(),
                .allBranches = SubelerDahil.Visible() && SubelerDahil.Checked()};
    }

    /// One transaction on a thread of its own; the window closes once the run has worked.
    void OkbtnClick()
    {
        // Comes before Checked, so that a second click during a run neither starts another nor
        // raises messages about the fields.
        if (run_.Running())
            return;
        // Read here, on the window's thread, and copied into the run: later changes to the fields
        // do not reach it, and the worker touches no edit.
        const FirmValuation request = Checked();
        const QStringList subject{msg::Ay.Text(), Ay__1.Text(), "-", Ay__2.Text()};
        const auto lines = LogWithMonths(subject);
        // Each branch's valuation records its own start, on the window's thread, so that it stays whatever the run
        // then does.
        const auto branchStarts = [this, started = lines(WindowRun::Started)] {
            run_.OnWindowThread([started] { WriteInternalLogAlways("Tavelmor", started); });
        };
        // The start line is left empty in logLine because branchStarts writes it for each branch;
        // returning it here too would record the start once more.
        run_.Start(
            {.subject = subject,
             .run =
                 [this, request, branchStarts] {
                     ZobDegerlemeYap(
                         request, [this](const QString& at) { run_.Progress(at); }, branchStarts);
                 },
             .stopped = msg::FisGeriAlindi,
             .after = WindowRun::ClosingOnceWorked(*this),
             // The firm's valuation keeps its record of every run, whether the session logs or not.
             .loggedAlways = true,
             .logLine = [lines](Message stage) { return stage == WindowRun::Started ? QString() : lines(stage); }});
    }

    // These initialisers run before the constructor's body, so the controls exist by the time Form
    // lays them out.
    TKovrelYilKodu& YilKodu = Add<TKovrelYilKodu>("YilKodu");
    TKovEdit& Ay__1 = Add<TKovEdit>("Ay__1", {.TypeOfField = taInteger, .MaxLength = 2});
    TKovEdit& Ay__2 = Add<TKovEdit>("Ay__2", {.TypeOfField = taInteger, .MaxLength = 2});
    TDateEdit& Tarih = Add<TDateEdit>("Tarih");
    TKovEdit& Oran = Add<TKovEdit>("Oran", {.TypeOfField = taDouble, .MaxLength = 23, .Decimals = 4});
    TKovCheckBox& Kumule = Add<TKovCheckBox>("Kumule", "Hesap Bazında Kümülasyon");
    TKovCheckBox& SubelerDahil = Add<TKovCheckBox>("SubelerDahil", "Şubeler Dahil Değerleme Yapılsın");
    TKovStatusBar& Dovtavstbar = Add<TKovStatusBar>("Dovtavstbar");
    // Declared after the controls, it is destroyed before these references are, and its callback
    // writes to Dovtavstbar.
    WindowRun run_{*this, [this](const QString& text) { Dovtavstbar.SetText(text); }};
};

} // namespace

REGISTER_FORM(TZobDovTavForm);

} // namespace tavelmor
