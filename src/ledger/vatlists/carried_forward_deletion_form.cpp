// Program 12/227: the computed months of the carried-forward VAT list removed from a chosen month on, so that they
// can be computed again.

#include "core/db/sql.h"
#include "ledger/vatlists/carried_forward_vat.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "ui/controls/controls.h"
#include "ui/controls/focus_on_page.h"
#include "ui/forms/kov_form.h"
#include "ui/services/window_run.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message BaslangicSonDonemdenSonra{2936};
constexpr Message SilinsinMi{2937};
constexpr Message SonDonemDegisti{14362};
constexpr Message YilYazin{13964};
constexpr Message AyYazin{13965};
} // namespace msg

class TYukKDVSilForm : public TKovForm {
public:
    explicit TYukKDVSilForm(const ProgramContext& context) : TKovForm(context)
    {
        SetCaption("Yüklenilen KDV Listesi Silme");
        Form{
            Row{Field{"Başlangıç Dönemi", txtBasAy}, txtBasYil},
            Field{"Bitiş Dönemi", txtBitDonem},
            OkCancel{"tamambtn", [this] { tamambtnClick(); }, "iptalbtn", [this] { run_.StopOrClose(); }},
            lblDurum,
        }
            .AttachTo(*this);
        txtBitDonem.SetReadOnly(true);
        txtBitDonem.SetEnabled(false);
        ShowLastPeriod();
        // The last period is proposed: by itself it is what is deleted.
        if (last_.IsValid()) {
            txtBasAy.SetText(QString("%1").arg(last_.month, 2, 10, QChar('0')));
            txtBasYil.SetText(QString::number(last_.year));
        }
    }

private:
    void ShowLastPeriod()
    {
        // Only the company's own months can be deleted, not those of the company it took over.
        last_ = LastComputedPeriod(false);
        txtBitDonem.SetText(last_.Text());
        if (TKovBitButton* ok = Find<TKovBitButton>("tamambtn"))
            ok->SetEnabled(last_.IsValid());
    }

    void tamambtnClick()
    {
        if (run_.Running())
            return;
        bool monthIsNumber = false;
        bool yearIsNumber = false;
        const int month = txtBasAy.Text().trimmed().toInt(&monthIsNumber);
        const int year = txtBasYil.Text().trimmed().toInt(&yearIsNumber);
        if (!monthIsNumber || month < 1 || month > 12) {
            Warn(msg::AyYazin);
            AbortAt(txtBasAy);
        }
        if (!yearIsNumber || year < 1900) {
            Warn(msg::YilYazin);
            AbortAt(txtBasYil);
        }
        if (year > last_.year || (year == last_.year && month > last_.month)) {
            Tell(msg::BaslangicSonDonemdenSonra);
            AbortAt(txtBasAy);
        }
        if (!Ask(msg::SilinsinMi.Format(QString("%1/%2").arg(month).arg(year), txtBitDonem.Text())))
            return;
        // It may wait for a run of the business unit on another station, while the dialog answers and İptal stops it.
        run_.Start({.subject = {"Yüklenilen KDV", QString("%1/%2").arg(month).arg(year)},
                    .run =
                        [this, month, year, last = last_] {
                            // All or nothing, and not while a run of the business unit computes.
                            Transaction transaction;
                            run_.Progress(kBaskaHesaplamaBekleniyor.Text());
                            LockCarriedForwardMonths();
                            // The question named the last month as the window read it: another
                            // station may have computed or deleted months since.
                            if (const CarriedForwardPeriod now = LastComputedPeriod(false); now != last)
                                RaiseWarning(msg::SonDonemDegisti.Format(now.IsValid() ? now.Text() : QString("-")));
                            DeleteComputedPeriods(month, year, false, true);
                            transaction.Commit();
                        },
                    .stopped = WindowRun::Stopped,
                    .after =
                        [this](bool deleted) {
                            if (deleted) {
                                Close(ModalResult::Ok);
                                return;
                            }
                            // The new last month shows, and the first month to delete is chosen again against it.
                            ShowLastPeriod();
                            txtBasAy.SetFocus();
                            txtBasAy.SelectAll();
                        },
                    // A refusal, of a last month that another station changed, is a warning that says itself what
                    // was left undone.
                    .ownFailureWords = true});
    }

    CarriedForwardPeriod last_;
    TLabel& lblDurum = Add<TLabel>("lblDurum");
    WindowRun run_{*this, lblDurum};
    TKovEdit& txtBasAy = Add<TKovEdit>("txtBasAy", {.TypeOfField = taInteger, .MaxLength = 2, .Width = 3});
    TKovEdit& txtBasYil = Add<TKovEdit>("txtBasYil", {.TypeOfField = taInteger, .MaxLength = 4, .Width = 5});
    TKovEdit& txtBitDonem = Add<TKovEdit>("txtBitDonem", {.Width = 8});
};
REGISTER_FORM(TYukKDVSilForm);

} // namespace
} // namespace tavelmor
