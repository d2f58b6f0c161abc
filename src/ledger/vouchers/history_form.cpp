// Shows what a document has posted, and takes its last posting back.

#include "core/db/sql.h"
#include "core/lib/number_settings.h"
#include "core/session/modules.h"
#include "ledger/posting/voucher_numbers.h"
#include "ledger/vouchers/numbers_wait.h"
#include "ledger/vouchers/voucher_guards.h"
#include "ledger/vouchers/voucher_history.h"
#include "ledger/vouchers/voucher_tools.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "ui/controls/buttons.h"
#include "ui/controls/controls.h"
#include "ui/forms/kov_form.h"
#include "ui/html/web_browser.h"
#include "ui/services/window_run.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message SonKaydiSil{2140};
constexpr Message SilmeHakkiYok{-20};
constexpr Message KayitSilinsinMi{-1398};
constexpr Message SilmeBekliyor{14613};
constexpr Message KayitDegismis{14614};
} // namespace msg

class TFrmTavTarihceIzleme : public TKovForm {
public:
    TFrmTavTarihceIzleme(const ProgramContext& context, QString guid, QDate date)
        : TKovForm(context), fGUID(std::move(guid)), fAktifTarihDateTime(date)
    {
        SetCaption("Tavelmor Tarihçe İzleme");
        SetDesignedSize(110, 28);
        Form{Row{tbDeleteLastRecord, Stretch{}, lblDurum, btnIptal, tbKapat}, Grow{Sayfa}}.AttachTo(*this);
        tbDeleteLastRecord.SetVisible(CanDeleteHistory());
        tbDeleteLastRecord.SetHint(msg::SonKaydiSil);
        tbDeleteLastRecord.OnClick += [this] { DeleteLast(); };
        tbKapat.OnClick += [this] { Close(); };
        btnIptal.OnClick += [this] { run_.Stop(); };
        lblDurum.SetVisible(false);
        btnIptal.SetVisible(false);
    }

    /// False, and the user is told, when there is nothing to show.
    bool ShowPage()
    {
        const VoucherHistory history = ReadVoucherHistory(fGUID, Display());
        if (history.page.isEmpty())
            Tell("İlgili belgeye ait kayıt bulunmadığı için ekran kapatılacak.");
        else
            Sayfa.LoadFromString(history.page);
        shown_ = history.postings;
        return !history.page.isEmpty();
    }

    bool fAnyRecordDeleted = false;

private:
    /// The places of the window's program, which the voucher window that opened it shows too.
    NumberDisplay Display() const { return {GetControlNDSVal(this), GetControlNDSOndalikTipi(this)}; }

    bool CanDeleteHistory() const
    {
        return HakVeTarihKilidiKontrol(nmTavelmor, kVoucherProgram, Access::Delete, fAktifTarihDateTime, false) &&
               TavFisHakKontrol(Access::Delete, false, fAktifTarihDateTime);
    }

    void DeleteLast()
    {
        if (!CanDeleteHistory())
            RaiseWarning(msg::SilmeHakkiYok);
        // While the deletion waits, a second one would take the posting before it too once the wait has ended.
        if (run_.Running())
            RaiseWarning(msg::SilmeBekliyor);
        AskOrAbort(msg::KayitSilinsinMi);
        TakeLastBack();
    }

    /// Where another station's work holds a month of the posting's vouchers, as the printing of its official journal
    /// book, the deletion waits for it beside the window, saying so, with İptal to stop it; it is then taken without a
    /// second question. Whether waited for or not, it takes the posting only where, once its months are held, the
    /// postings still stand as the window showed them when the user agreed, be the names of their accounts or the
    /// descriptions of their vouchers changed meanwhile; else the user hears `changed`.
    void TakeLastBack(const Caption& changed = msg::KayitDegismis)
    {
        const PostingDeletion deletion = DeleteLastPosting(
            fGUID, [](Period period) { return LockVoucherNumbersInTurnWithin(period, kNumbersWaitInTurn); },
            [this, agreedTo = shown_] { return ReadVoucherHistory(fGUID).postings == agreedTo; });
        if (const std::optional<Period> period = deletion.numbersHeld) {
            WaitForNumbers(*period);
            return;
        }
        fAnyRecordDeleted |= deletion.deleted;
        // Another station took a posting back, moved its vouchers or posted anew meanwhile.
        if (!deletion.deleted)
            Tell(changed);
        if (!ShowPage())
            Close();
    }

    void WaitForNumbers(Period period)
    {
        lblDurum.SetVisible(true);
        btnIptal.SetVisible(true);
        AwaitVoucherNumbers(
            run_, period, [this] { TakeLastBack(Caption(kVoucherNumbersStepLeft)); },
            [this] {
                lblDurum.SetVisible(false);
                btnIptal.SetVisible(false);
            });
    }

    const QString fGUID;
    const QDate fAktifTarihDateTime;
    TButton& tbDeleteLastRecord = Add<TButton>("tbDeleteLastRecord", "Son Kaydı Sil", nbtnDelete);
    TButton& tbKapat = Add<TButton>("tbKapat", "Ekranı Kapat", nbtnCancel);
    TKovWebBrowser& Sayfa = Add<TKovWebBrowser>("Sayfa");
    TLabel& lblDurum = Add<TLabel>("lblDurum");
    TKovBitButton& btnIptal = Add<TKovBitButton>("btnIptal", "İptal");
    WindowRun run_{*this, lblDurum};
    /// The postings as the page showed them when the user agreed to the deletion.
    QString shown_;
    /// As the voucher window's steps: a short wait in turn with the other stations before waiting beside the window.
    static constexpr std::chrono::milliseconds kNumbersWaitInTurn{1000};
};

} // namespace

bool ShowVoucherHistory(TBasisKovForm& owner, const QString& guid, QDate date)
{
    TFrmTavTarihceIzleme window(owner.OwnedContext(), guid, date);
    if (window.ShowPage())
        window.ShowModal();
    return window.fAnyRecordDeleted;
}

} // namespace tavelmor
