// Program 12/244: the expenses of the month's import closings restated by inflation.

#include "core/session/modules.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/valuation/import_closing.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "ui/controls/controls.h"
#include "ui/controls/focus_on_page.h"
#include "ui/controls/status_bar.h"
#include "ui/forms/kov_form.h"
#include "ui/services/window_run.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message Ay{455};
constexpr Message YilKodu{1428};
constexpr Message FisGeriAlindi{1724};
} // namespace msg

class TithdovTavForm : public TKovForm {
public:
    explicit TithdovTavForm(const ProgramContext& context) : TKovForm(context)
    {
        SetCaption("İthalat Kapatma İşlemleri Enflasyon Düzeltmeleri");
        Form{
            Field{msg::YilKodu, YilKodu},
            Field{"Ay", Ay},
            Field{"Fiş Tarihi", Tarih},
            OkCancel{"Okbtn", [this] { OkbtnClick(); }, "Iptbtn", [this] { run_.StopOrClose(); }},
            Dovmuhstbar,
        }
            .AttachTo(*this);
        const QDate today = Today();
        YilKodu.SetText(QString::number(today.year()));
        Ay.SetText(QString::number(today.month()).rightJustified(2, u'0'));
        Tarih.SetValue(QDate(today.year(), today.month(), today.daysInMonth()));
        YilKodu.OnExit += [this] {
            if (ActiveControl() == Find<Control>("Iptbtn"))
                return;
            if (Year() <= 1900)
                AbortAt(YilKodu);
        };
        Ay.OnExit += [this] {
            if (ActiveControl() == Find<Control>("Iptbtn"))
                return;
            Ay.SetText(AyKoduDuzelt(Ay.Text()));
            if (Ay.Text().trimmed().isEmpty())
                AbortAt(Ay);
            if (Year() > 1900 && Month() >= 1 && Month() <= 12) {
                const QDate first(Year(), Month(), 1);
                Tarih.SetValue(first.addDays(first.daysInMonth() - 1));
            }
        };
        Tarih.OnExit += [this] {
            if (ActiveControl() != Find<Control>("Iptbtn") && !Tarih.AsDate().isValid())
                AbortAt(Tarih);
        };
    }

private:
    int Year() const { return YilKodu.Text().trimmed().toInt(); }
    int Month() const { return Ay.Text().trimmed().toInt(); }

    /// Each failure leaves the focus on its field and says nothing. The vouchers are filed in the month, so their
    /// date must lie in it.
    ImportClosing Checked()
    {
        if (Year() <= 1900)
            AbortAt(YilKodu);
        if (Month() < 1 || Month() > 12)
            AbortAt(Ay);
        const QDate date = Tarih.AsDate();
        if (!date.isValid() || date.year() != Year() || date.month() != Month() ||
            !AdjustmentAllowed(adjustment::ImportClosing, date))
            AbortAt(Tarih);
        return {.year = Year(), .month = ToDBMonth(Month()), .date = date};
    }

    /// Every closing in one transaction on a thread of its own; an error or a stop leaves nothing.
    void OkbtnClick()
    {
        if (run_.Running())
            return;
        const ImportClosing request = Checked();
        run_.Start(
            {.subject = {msg::Ay.Text(), Ay.Text()},
             .run = [this,
                     request] { IthalatKapatmaDuzelt(request, [this](const QString& file) { run_.Progress(file); }); },
             .stopped = msg::FisGeriAlindi});
    }

    TKovEdit& YilKodu = Add<TKovEdit>("YilKodu", {.TypeOfField = taInteger, .MaxLength = 4});
    TKovEdit& Ay = Add<TKovEdit>("Ay", {.TypeOfField = taInteger, .MaxLength = 2});
    TDateEdit& Tarih = Add<TDateEdit>("Tarih");
    TKovStatusBar& Dovmuhstbar = Add<TKovStatusBar>("Dovmuhstbar");
    WindowRun run_{*this, [this](const QString& text) { Dovmuhstbar.SetText(text); }};
};

} // namespace

REGISTER_FORM(TithdovTavForm);

} // namespace tavelmor
