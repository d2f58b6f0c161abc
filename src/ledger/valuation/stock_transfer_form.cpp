// Program 12/246: the value of stock movements within dates booked against the adjustment counter accounts.

#include "ledger/valuation/month_run_dialog.h"
#include "ledger/valuation/stock_transfer.h"
#include "platform/clock.h"
#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "ui/controls/controls.h"
#include "ui/controls/focus_on_page.h"
#include "ui/controls/radio_group.h"
#include "ui/controls/status_line.h"
#include "ui/forms/kov_form.h"
#include "ui/services/window_run.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message HareketA{1544};
constexpr Message HareketE{1545};
constexpr Message Mahsup{704};
constexpr Message Acilis{1353};
constexpr Message Tamamlandi{1537};
constexpr Message FisGeriAlindi{1724};
constexpr Message HesabiBosDetaylar{15088};
} // namespace msg

class TfrmStokAktar : public TFormChild {
public:
    explicit TfrmStokAktar(const ProgramContext& context) : TFormChild(context)
    {
        SetCaption("Stok Hareket Aktarımı");
        Form{
            Field{"Tarih Aralığı", Tar__1, Tar__2},
            HarTip,
            Field{"Açıklama", Aciklama},
            StokDegTip,
            FisTip,
            Field{"Fiş Tarihi", FisTar},
            OkCancel{"Okbtn", [this] { OkbtnClick(); }, "Iptbtn", [this] { run_.StopOrClose(); }},
            Aktarimstbar,
        }
            .AttachTo(*this);
        const QDate today = Today();
        Tar__1.SetValue(QDate(today.year(), today.month(), 1));
        Tar__2.SetValue(LastDayOfMonth(today));
        FisTar.SetValue(Tar__2.AsDate());
    }

private:
    void OkbtnClick()
    {
        if (run_.Running())
            return;
        StockTransfer run{.from = Tar__1.AsDate(), .to = Tar__2.AsDate()};
        if (!run.from.isValid())
            AbortAt(Tar__1);
        if (!run.to.isValid())
            AbortAt(Tar__2);
        run.date = FisTar.AsDate();
        if (!AdjustmentAllowed(adjustment::StockTransfer, run.date))
            AbortAt(FisTar);
        run.expenses = HarTip.ItemIndex() == 1;
        run.pattern = Aciklama.Text();
        run.againstBalance = StokDegTip.Checked();
        run.type = FisTip.ItemIndex() == 1 ? VoucherType::Opening : VoucherType::Journal;
        // On a thread of its own, so that a wait for another station's transfer or its month's numbers leaves the
        // window answering, and İptal or closing the window stops it with nothing written. Worked or failed, the window
        // then closes.
        // Movements left out for want of an account are told in place of the success, with their detail codes.
        const auto unbooked = std::make_shared<QStringList>();
        run_.Start({.run =
                        [this, run, unbooked] {
                            *unbooked =
                                AktarimCalistir(run, [this](const QString& text) { run_.Progress(text); }).unbooked;
                        },
                    .done =
                        [unbooked] {
                            return unbooked->isEmpty() ? Caption(msg::Tamamlandi)
                                                       : msg::HesabiBosDetaylar.Format(unbooked->join(", "));
                        },
                    .stopped = msg::FisGeriAlindi,
                    .after = [this](bool worked) { Close(worked ? ModalResult::Ok : ModalResult::Cancel); },
                    .ownFailureWords = true,
                    .logged = false});
    }

    TDateEdit& Tar__1 = Add<TDateEdit>("Tar__1");
    TDateEdit& Tar__2 = Add<TDateEdit>("Tar__2");
    TRadioGroup& HarTip =
        Add<TRadioGroup>("HarTip", {.Caption = "Hareket Tipi", .Items = {msg::HareketA, msg::HareketE}, .Columns = 2});
    TKovEdit& Aciklama = Add<TKovEdit>("Aciklama", {.MaxLength = 35});
    TKovCheckBox& StokDegTip = Add<TKovCheckBox>("StokDegTip", "Stok Devirleri Düzeltilmiş Değerler");
    TRadioGroup& FisTip =
        Add<TRadioGroup>("FisTip", {.Caption = "Fiş Tipi", .Items = {msg::Mahsup, msg::Acilis}, .Columns = 2});
    TDateEdit& FisTar = Add<TDateEdit>("FisTar");
    /// Shown while the transfer waits for another station's.
    StatusLine& Aktarimstbar = Add<StatusLine>("Aktarimstbar");
    WindowRun run_{*this, Aktarimstbar};
};
REGISTER_FORM(TfrmStokAktar);

} // namespace

} // namespace tavelmor
