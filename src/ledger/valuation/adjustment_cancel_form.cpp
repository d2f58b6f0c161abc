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
#include "ui/forms/kov_form.h"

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
            OkCancel{"Okbtn", [this] { OkbtnClick(); }, "Iptbtn", [this] { Close(); }},
        }
            .AttachTo(*this);
        yilkodu.SetDateValue(Today());
        AyKodu.SetText(QString::number(Today().month()).rightJustified(2, u'0'));
    }

private:
    void OkbtnClick()
    {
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
        AdjustmentCancelResult result;
        try {
            result = DuzeltmeFisleriniIptalEt(period);
        } catch (...) {
            Close();
            throw;
        }
        // What went is told, and a month that held nothing to cancel is told so rather than as a success.
        if (result.vouchers == 0 && result.movements == 0) {
            Tell(msg::IptalEdilecekKayitYok.Format(QString("%1").arg(month, 2, 10, QChar('0')), period.year));
        } else {
            QString removed = QString("%1 düzeltme fişi").arg(result.vouchers);
            if (result.movements > 0)
                removed += QString(" ve %1 stok değerleme hareketi").arg(result.movements);
            Tell(msg::Tamamlandi.Text() + "\n" + removed + " silindi.");
        }
        Close(ModalResult::Ok);
    }

    TKovrelYilKodu& yilkodu = Add<TKovrelYilKodu>("yilkodu");
    TKovEdit& AyKodu = Add<TKovEdit>("AyKodu", {.TypeOfField = taInteger, .MaxLength = 3});
};

} // namespace

REGISTER_FORM(TfrmDzltFisIptl);

} // namespace tavelmor
