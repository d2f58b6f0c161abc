// Program 12/31: the non-monetary lines of a month's transfer vouchers restated by inflation.

#include "core/lib/accounting_settings.h"
#include "core/session/modules.h"
#include "core/session/session.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/valuation/non_monetary_transfer.h"
#include "platform/clock.h"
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
constexpr Message HesapIsleniyor{463};
constexpr Message AyKodu{529};
constexpr Message YilKodu{1428};
constexpr Message FisGeriAlindi{1724};
} // namespace msg

class TfrmPODekDeg : public TKovForm {
public:
    explicit TfrmPODekDeg(const ProgramContext& context) : TKovForm(context)
    {
        SetCaption("Parasal Olmayan Virman Dekontları Değerleme");
        Form{
            Field{msg::YilKodu, Yil_kodu},
            Field{"Ay", Ay},
            Field{"Fiş Tarihi", Tarih},
            OkCancel{"Okbtn", [this] { OkbtnClick(); }, "Iptbtn", [this] { run_.StopOrClose(); }},
            Dovmuhstbar,
        }
            .AttachTo(*this);
        const QDate today = Today();
        Yil_kodu.SetText(QString::number(Session().GetSirketYili()));
        Ay.SetText(QString::number(today.month()).rightJustified(2, u'0'));
        Tarih.SetValue(QDate(today.year(), today.month(), today.daysInMonth()));
        Ay.OnExit += [this] {
            if (ActiveControl() == Find<Control>("Iptbtn"))
                return;
            Ay.SetText(AyKoduDuzelt(Ay.Text()));
            if (Ay.Text().trimmed().isEmpty())
                AbortAt(Ay);
            if (const int month = Month(); month >= 1 && month <= 12 && Year() > 0) {
                const QDate first(Year(), month, 1);
                Tarih.SetValue(first.addDays(first.daysInMonth() - 1));
            }
        };
        Tarih.OnExit += [this] {
            if (ActiveControl() != Find<Control>("Iptbtn") && !InMonth(Tarih.AsDate()))
                AbortAt(Tarih);
        };
    }

private:
    int Year() const { return Yil_kodu.Text().trimmed().toInt(); }
    int Month() const { return Ay.Text().trimmed().toInt(); }
    bool InMonth(QDate date) const { return date.isValid() && date.year() == Year() && date.month() == Month(); }

    /// In the order of the dialog's checks; each failure leaves the focus on its field and says nothing.
    NonMonetaryTransfer Checked()
    {
        if (Month() < 1 || Month() > 12)
            AbortAt(Ay);
        const QDate date = Tarih.AsDate();
        if (!date.isValid())
            AbortAt(Tarih);
        if (!InMonth(date) || !AdjustmentAllowed(adjustment::NonMonetaryTransfer, date))
            AbortAt(Tarih);
        return {.year = Year(), .month = ToDBMonth(Month()), .date = date};
    }

    /// Every pass in one transaction on a thread of its own; an error or a stop leaves nothing.
    void OkbtnClick()
    {
        if (run_.Running())
            return;
        const NonMonetaryTransfer request = Checked();
        run_.Start({.subject = {msg::YilKodu.Text() + ": " + QString::number(request.year) + "-" + msg::AyKodu.Text() +
                                ": " + Ay.Text()},
                    .run =
                        [this, request] {
                            ParasalOlmayanVirmanDegerle(request, [this](const QString& account) {
                                run_.Progress(msg::HesapIsleniyor.Text() + " " + account);
                            });
                        },
                    .stopped = msg::FisGeriAlindi});
    }

    TKovrelYilKodu& Yil_kodu = Add<TKovrelYilKodu>("Yil_kodu");
    TKovEdit& Ay = Add<TKovEdit>("Ay", {.TypeOfField = taInteger, .MaxLength = 2});
    TDateEdit& Tarih = Add<TDateEdit>("Tarih");
    TKovStatusBar& Dovmuhstbar = Add<TKovStatusBar>("Dovmuhstbar");
    WindowRun run_{*this, [this](const QString& text) { Dovmuhstbar.SetText(text); }};
};

} // namespace

REGISTER_FORM(TfrmPODekDeg);

} // namespace tavelmor
