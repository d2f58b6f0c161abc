// Program 12/245: the inflation adjustment vouchers and stock valuation movements of a month removed in one step.

#include "core/lib/rights.h"
#include "core/session/modules.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/valuation/adjustment_cancel.h"
#include "ledger/valuation/month_run_dialog.h"
#include "ledger/valuation/month_span.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "ui/controls/controls.h"
#include "ui/controls/focus_on_page.h"
#include "ui/controls/period_edits.h"
#include "ui/controls/status_line.h"
#include "ui/forms/kov_form.h"
#include "ui/services/window_run.h"

#include <optional>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message YilKodu{1428};
constexpr Message SilinsinMi{1536};
constexpr Message Tamamlandi{1537};
constexpr Message IptalEdilecekKayitYok{14724};
} // namespace msg

constexpr int kProgram = 245;

class TfrmDzltFisIptl : public TKovForm {
public:
    explicit TfrmDzltFisIptl(const ProgramContext& context) : TKovForm(context)
    {
        SetCaption("Enflasyon Düzeltme Fiş İptali");
        Form{
            Field{msg::YilKodu, yilkodu},
            Field{"Ay", AyKodu},
            OkCancel{"Okbtn", [this] { OkbtnClick(); }, "Iptbtn", [this] { run_.StopOrClose(); }},
            Dzltstbar,
        }
            .AttachTo(*this);
        yilkodu.SetDateValue(Today());
        AyKodu.SetText(QString::number(Today().month()).rightJustified(2, u'0'));
    }

private:
    void OkbtnClick()
    {
        if (run_.Running())
            return;
        result_.reset();
        if (yilkodu.Text().trimmed().isEmpty() || yilkodu.AsYearCode() < 1)
            RefuseAt(yilkodu, YearRefused());
        const int month = CheckedMonth(AyKodu);
        const Period period{yilkodu.AsYearCode(), ToDBMonth(month)};
        // The month's vouchers and movements go, whatever their day: a date lock must hold its first and last.
        for (const QDate day : {QDate(period.year, month, 1), LastDayOfMonth(period.year, month)}) {
            if (!HakVeTarihKilidiKontrol(nmTavelmor, kProgram, Access::Delete, day))
                AbortAt(AyKodu);
        }
        if (MesajGoster(msg::SilinsinMi, MessageKind::Question) != Answer::Yes)
            AbortAt(AyKodu);
        // On a thread of its own, so that a wait for another station's work on the month's numbers leaves the window
        // answering, saying so, and İptal stops it with nothing deleted. Worked or failed, the window then closes.
        run_.Start({.run =
                        [this, period] {
                            result_ =
                                DuzeltmeFisleriniIptalEt(period, [this](const QString& text) { run_.Progress(text); });
                        },
                    .done = [this, month, period] { return Told(month, period.year); },
                    .stopped = WindowRun::Stopped,
                    .after = [this](bool) { Close(result_ ? ModalResult::Ok : ModalResult::Cancel); },
                    .ownFailureWords = true,
                    .logged = false});
    }

    /// What went, and a month that held nothing to cancel told so rather than as a success.
    Caption Told(int month, int year) const
    {
        if (!result_ || (result_->vouchers == 0 && result_->movements == 0))
            return msg::IptalEdilecekKayitYok.Format(QString("%1").arg(month, 2, 10, QChar('0')), year);
        QString removed = QString("%1 düzeltme fişi").arg(result_->vouchers);
        if (result_->movements > 0)
            removed += QString(" ve %1 stok değerleme hareketi").arg(result_->movements);
        return Caption(msg::Tamamlandi.Text() + "\n" + removed + " silindi.", msg::Tamamlandi);
    }

    TKovrelYilKodu& yilkodu = Add<TKovrelYilKodu>("yilkodu");
    TKovEdit& AyKodu = Add<TKovEdit>("AyKodu", {.TypeOfField = taInteger, .MaxLength = 3});
    /// Shown while the cancel waits for another station's work on the month's numbers.
    StatusLine& Dzltstbar = Add<StatusLine>("Dzltstbar");
    WindowRun run_{*this, Dzltstbar};
    /// What the run deleted, once it has worked.
    std::optional<AdjustmentCancelResult> result_;
};

} // namespace

REGISTER_FORM(TfrmDzltFisIptl);

} // namespace tavelmor
