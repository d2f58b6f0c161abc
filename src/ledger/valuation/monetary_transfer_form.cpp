// Program 12/242: the monetary gain or loss of the inflation adjustment, transferred for the fiscal year up to a month.

#include "core/session/modules.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/valuation/monetary_transfer.h"
#include "ledger/valuation/month_run_dialog.h"
#include "ledger/valuation/month_span.h"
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
constexpr Message Ay{455};
constexpr Message YilKodu{1428};
constexpr Message FisGeriAlindi{1724};
constexpr Message IslemHatasi{-439};
} // namespace msg

// Has to equal the width KZFisNoTamamla produces, 5 + 10 or 15 digits, because Complete takes a
// text of this length as already completed.
constexpr int kFisNoLength = 15;

// Asks for year, month and first voucher number, and hands them to KZVirmaniYap through run_. The
// number is proposed from the month, completed on leaving its field, and completed once more in
// Checked before the run.
class TfrmKZVirman : public TKovForm {
public:
    explicit TfrmKZVirman(const ProgramContext& context) : TKovForm(context)
    {
        SetCaption("Enflasyon Düzeltmeleri - Parasal K/Z Virmanı");
        Form{
            Field{msg::YilKodu, YilKodu},
            Field{"Ay", Ay},
            Field{"Fiş No", fisno},
            OkCancel{"Okbtn", [this] { OkbtnClick(); }, "Iptbtn", [this] { run_.StopOrClose(); }},
            Kzstbar,
        }
            .AttachTo(*this);
        YilKodu.SetText(QString::number(Today().year()));
        Ay.SetText(QString::number(Today().month()).rightJustified(2, u'0'));
        // Needs the year and month texts set above, since it reads both fields.
        Propose();
        Ay.OnExit += [this] {
            if (ActiveControl() == Find<Control>("Iptbtn"))
                return;
            // The month is corrected before Propose reads it. The new proposal replaces whatever
            // the number field holds.
            Ay.SetText(AyKoduDuzelt(Ay.Text()));
            Propose();
        };
        fisno.OnExit += [this] { Complete(); };
    }

private:
    // A blank or non-numeric text gives 0, here and in Month, which the range test in Propose
    // turns away.
    int Year() const { return YilKodu.Text().trimmed().toInt(); }
    int Month() const { return Ay.Text().trimmed().toInt(); }
    QDate LastDay() const { return LastDayOfMonth(Year(), std::clamp(Month(), 1, 12)); }

    // Leaves the number as it is while the year or month is not usable.
    void Propose()
    {
        if (IsValuationYear(Year()) && Month() >= 1 && Month() <= 12)
            fisno.SetText(KZFisNoOner(Year(), ToDBMonth(Month())));
    }

    // A text of full length is skipped, so a number that already has its branch prefix does not
    // get a second one. An empty field stays empty and lets the run draw the next number.
    void Complete()
    {
        if (!fisno.Text().trimmed().isEmpty() && fisno.Text().length() != kFisNoLength)
            fisno.SetText(KZFisNoTamamla(fisno.Text()));
    }

    // Year and month are checked first because LastDay, used for the permission check, is built
    // from them. Completing here covers an OK that comes without the number field's exit handler
    // having run.
    MonetaryTransfer Checked()
    {
        CheckedYear(YilKodu);
        CheckedMonth(Ay);
        Complete();
        if (!AdjustmentAllowed(adjustment::MonetaryTransfer, LastDay()))
            AbortAt(Ay);
        return {.year = Year(), .month = ToDBMonth(Month()), .number = fisno.Text().trimmed()};
    }

    /// One transaction for every pass; the window closes after the run, whether it worked or not.
    void OkbtnClick()
    {
        if (run_.Running())
            return;
        const MonetaryTransfer request = Checked();
        // Shared by two callbacks that outlive this method: .run stores the voucher count and
        // .done reads it for the closing message.
        const auto written = std::make_shared<std::size_t>(0);
        run_.Start({.subject = {msg::Ay.Text(), Ay.Text()},
                    .run = [request, written] { *written = KZVirmaniYap(request).size(); },
                    .done = [written] { return AdjustmentDone(*written); },
                    .stopped = msg::FisGeriAlindi,
                    .after = [this](bool worked) { Close(worked ? ModalResult::Ok : ModalResult::Cancel); },
                    .failed = msg::IslemHatasi});
    }

    TKovEdit& YilKodu = Add<TKovEdit>("YilKodu", {.TypeOfField = taInteger, .MaxLength = 7});
    TKovEdit& Ay = Add<TKovEdit>("Ay", {.TypeOfField = taInteger, .MaxLength = 2});
    TKovEdit& fisno = Add<TKovEdit>("fisno", {.MaxLength = kFisNoLength});
    TKovStatusBar& Kzstbar = Add<TKovStatusBar>("Kzstbar");
    // Declared after Kzstbar, so the status bar reference is bound before this callback can use
    // it.
    WindowRun run_{*this, [this](const QString& text) { Kzstbar.SetText(text); }};
};

} // namespace

REGISTER_FORM(TfrmKZVirman);

} // namespace tavelmor
