// Program 12/34: the stock accounts of STOKHESDEG restated for inflation at a month end.

#include "core/lib/accounting_settings.h"
#include "core/session/modules.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/valuation/month_run_dialog.h"
#include "ledger/valuation/month_span.h"
#include "ledger/valuation/stock_valuation.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/errors.h"
#include "ui/controls/controls.h"
#include "ui/controls/focus_on_page.h"
#include "ui/controls/status_bar.h"
#include "ui/forms/kov_form.h"
#include "ui/services/window_run.h"

#include <memory>

namespace tavelmor {

namespace {

namespace msg {
// The run's AyKodu text serves as the subject label, with the month after it.
constexpr Message AyKodu{529};
constexpr Message YilKodu{1428};
constexpr Message FisGeriAlindi{1724};
} // namespace msg

// Pads with a leading zero, so 3 becomes "03" and 12 stays "12".
QString TwoDigits(int month)
{
    return QString::number(month).rightJustified(2, u'0');
}

// Collects one StockValuation request and hands it to StokHesaplariDegerle. The exit handlers keep
// the voucher date and the period's start in step with the year and month, and Checked tests
// everything again on OK, since a field may not have been left in between. The control members are
// initialised before the constructor's body runs, so the layout and the handlers can refer to them
// there.
class TfrmStokHesDeg : public TKovForm {
public:
    explicit TfrmStokHesDeg(const ProgramContext& context) : TKovForm(context)
    {
        SetCaption("Stok Hesapları Değerleme");
        Form{
            Field{msg::YilKodu, YilKodu},
            Field{"Ay", Ay},
            Field{"Fiş Tarihi", Tarih},
            Field{"Amortisman Oranı", AmsOran},
            DonSonAy,
            Row{DonemBasLbl, DonemBasAy, DonemBasYil},
            chkStokMalKaydet,
            OkCancel{"Okbtn", [this] { OkbtnClick(); }, "Iptbtn", [this] { run_.StopOrClose(); }},
            Stokstbar,
        }
            .AttachTo(*this);
        // On 15 March 2024 the form opens with 2024, "03" and the voucher date 31 March 2024.
        const QDate today = Today();
        YilKodu.SetText(QString::number(today.year()));
        Ay.SetText(TwoDigits(today.month()));
        Tarih.SetValue(LastDayOfMonth(today));
        // The valuation takes a rate of 0 as 1, so unless a rate is typed, depreciation's share
        // enters at its historical cost, not indexed.
        AmsOran.SetText("0");
        // The period starts at the run's month until the year or the month is left.
        DonemBasAy.SetText(Ay.Text());
        DonemBasYil.SetText(YilKodu.Text());
        // Called once by hand for the opening state; after that each click on the check box
        // repeats it.
        EnablePeriodStart();
        DonSonAy.OnClick += [this] { EnablePeriodStart(); };
        // A year or month left for another moves the voucher date to that month's end.
        YilKodu.OnExit += [this] {
            // Leaving the field for the cancel button skips the test, so a wrong year does not
            // hold back a user who wants to close. The other exit handlers do the same.
            if (ActiveControl() == Find<Control>("Iptbtn"))
                return;
            if (!IsValuationYear(Year()))
                RefuseAt(YilKodu, YearRefused());
            MonthLeft();
        };
        Ay.OnExit += [this] {
            if (ActiveControl() != Find<Control>("Iptbtn"))
                MonthLeft();
        };
        // A voucher date of another month is refused where it is typed, as the run would refuse it.
        Tarih.OnExit += [this] {
            // An empty or unreadable date passes here and is stopped in Checked, when the run is
            // asked for.
            if (ActiveControl() == Find<Control>("Iptbtn") || !Tarih.AsDate().isValid())
                return;
            if (Tarih.AsDate().month() != Month(Ay) || Tarih.AsDate().year() != Year())
                RefuseAt(Tarih, DateOutsideMonth(Year(), Month(Ay)));
        };
        DonemBasAy.OnExit += [this] {
            if (ActiveControl() != Find<Control>("Iptbtn"))
                PeriodStartMonthLeft();
        };
        DonemBasYil.OnExit += [this] {
            if (ActiveControl() == Find<Control>("Iptbtn"))
                return;
            if (!IsValuationYear(DonemBasYil.Text().trimmed().toInt()))
                RefuseAt(DonemBasYil, YearRefused());
            PeriodStartMonthLeft();
        };
    }

private:
    // Empty or non-numeric text gives 0, which is left to IsValuationYear and CheckedYear to
    // judge.
    int Year() const { return YilKodu.Text().trimmed().toInt(); }

    // Rewrites the month through AyKoduDuzelt first, because the date and the period's start are
    // both derived from the field's new text. For 2024 and month 2 the date becomes 29 February
    // 2024 and the period starts in 11/2023. A voucher date typed earlier is overwritten.
    void MonthLeft()
    {
        Ay.SetText(AyKoduDuzelt(Ay.Text()));
        // With a year that is refused, the date and the period's start stay as they were.
        if (IsValuationYear(Year())) {
            Tarih.SetValue(LastDayOfMonth(Year(), Month(Ay)));
            SetPeriodStart();
        }
    }
    void PeriodStartMonthLeft() { DonemBasAy.SetText(AyKoduDuzelt(DonemBasAy.Text())); }
    // Clamped so that a QDate can be built from it whatever the field holds: empty text counts as
    // 1 and 15 as 12. Checked does not rely on this for the run's month but asks CheckedMonth.
    static int Month(const TKovEdit& month) { return std::clamp(month.Text().trimmed().toInt(), 1, 12); }

    /// Three months before the run's month.
    void SetPeriodStart()
    {
        if (!IsValuationYear(Year()))
            return;
        // Counting from the first of the month lets addMonths cross the year without running into
        // short months: January 2024 gives "10" and 2023.
        const QDate start = QDate(Year(), Month(Ay), 1).addMonths(-3);
        DonemBasAy.SetText(TwoDigits(start.month()));
        DonemBasYil.SetText(QString::number(start.year()));
    }

    /// The period's start is the user's only in books kept by inflation, and only for the last month.
    void EnablePeriodStart()
    {
        // Checked reads the enabled state back, so this condition also decides whether the typed
        // period start reaches the run at all.
        const bool enabled = TavSettings().TavDovizliTavelmor.startsWith(u'E') && DonSonAy.Checked();
        for (Control* part : std::initializer_list<Control*>{&DonemBasLbl, &DonemBasAy, &DonemBasYil})
            part->SetEnabled(enabled);
    }

    // Builds the request from the fields in the order year, month, period start, date, permission.
    // The permission is asked last because it needs a date already known to be valid and within
    // the month.
    StockValuation Checked()
    {
        CheckedYear(YilKodu);
        const int month = CheckedMonth(Ay);
        // The request carries the month as ToDBMonth gives it, while the local `month` keeps the
        // typed one, which the voucher date is compared with below.
        StockValuation run{.year = Year(), .month = ToDBMonth(month), .periodEnd = DonSonAy.Checked()};
        // While the fields are disabled both values stay 0, and the average method then counts its
        // start as three months before the run's month, whatever the disabled fields show.
        if (DonemBasAy.Enabled()) {
            run.periodStartMonth = DonemBasAy.Text().trimmed().toInt();
            run.periodStartYear = DonemBasYil.Text().trimmed().toInt();
            CheckedYear(DonemBasYil);
            CheckedMonth(DonemBasAy);
        }
        run.date = Tarih.AsDate();
        if (!run.date.isValid())
            AbortAt(Tarih);
        if (run.date.month() != month || run.date.year() != Year())
            RefuseAt(Tarih, DateOutsideMonth(Year(), month));
        // The right, the date lock and the e-ledger say themselves why they refuse.
        if (!AdjustmentAllowed(adjustment::StockValuation, run.date))
            AbortAt(Tarih);
        run.depreciationRate = AmsOran.AsDecimal();
        run.toStockMovements = chkStokMalKaydet.Checked();
        return run;
    }

    /// All runs of the parameters in one transaction on a thread of its own; an error or a stop leaves nothing.
    void OkbtnClick()
    {
        // A second click during a run is ignored, so one window never has two runs at work.
        if (run_.Running())
            return;
        // The fields are read and checked before the run starts, and the request is captured by
        // value, so the run does not depend on what is typed into the form meanwhile.
        const StockValuation request = Checked();
        // Shared by the two callbacks: the run stores the number of vouchers and the closing
        // message reads it, both after this method may have returned.
        const auto written = std::make_shared<std::size_t>(0);
        run_.Start({.subject = {msg::AyKodu.Text() + ":", Ay.Text()},
                    .run =
                        [this, request, written] {
                            *written = StokHesaplariDegerle(request, [this](const QString& text) {
                                           run_.Progress(text);
                                       }).size();
                        },
                    .done = [written] { return AdjustmentDone(*written); },
                    .stopped = msg::FisGeriAlindi});
    }

    TKovEdit& YilKodu = Add<TKovEdit>("YilKodu", {.TypeOfField = taInteger, .MaxLength = 7});
    TKovEdit& Ay = Add<TKovEdit>("Ay", {.TypeOfField = taInteger, .MaxLength = 2});
    TDateEdit& Tarih = Add<TDateEdit>("Tarih");
    TKovEdit& AmsOran = Add<TKovEdit>("AmsOran", {.TypeOfField = taDouble, .MaxLength = 24, .Decimals = 2});
    TKovCheckBox& DonSonAy = Add<TKovCheckBox>("DonSonAy", "Dönem Son Ay İçin Düzeltme");
    TKovLabel& DonemBasLbl = Add<TKovLabel>("DonemBasLbl", "Dönem Başlangıç Tarihi");
    TKovEdit& DonemBasAy = Add<TKovEdit>("DonemBasAy", {.TypeOfField = taInteger, .MaxLength = 2});
    TKovEdit& DonemBasYil = Add<TKovEdit>("DonemBasYil", {.TypeOfField = taInteger, .MaxLength = 4});
    TKovCheckBox& chkStokMalKaydet = Add<TKovCheckBox>("chkStokMalKaydet", "Stok Hareketlerine Maliyet Fark Atılsın");
    TKovStatusBar& Stokstbar = Add<TKovStatusBar>("Stokstbar");
    // Declared after Stokstbar, which its callback writes to: members are initialised in this
    // order and destroyed in reverse.
    WindowRun run_{*this, [this](const QString& text) { Stokstbar.SetText(text); }};
};

} // namespace

REGISTER_FORM(TfrmStokHesDeg);

} // namespace tavelmor
