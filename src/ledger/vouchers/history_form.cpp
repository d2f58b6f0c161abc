// Shows what a document has posted, and takes its last posting back.

#include "core/session/modules.h"
#include "ledger/vouchers/voucher_guards.h"
#include "ledger/vouchers/voucher_history.h"
#include "ledger/vouchers/voucher_tools.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "ui/controls/buttons.h"
#include "ui/forms/kov_form.h"
#include "ui/html/web_browser.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message SonKaydiSil{2140};
constexpr Message SilmeHakkiYok{-20};
constexpr Message KayitSilinsinMi{-1398};
} // namespace msg

class TFrmTavTarihceIzleme : public TKovForm {
public:
    TFrmTavTarihceIzleme(const ProgramContext& context, QString guid, QDate date)
        : TKovForm(context), fGUID(std::move(guid)), fAktifTarihDateTime(date)
    {
        SetCaption("Tavelmor Tarihçe İzleme");
        SetDesignedSize(110, 28);
        Form{Row{tbDeleteLastRecord, Stretch{}, tbKapat}, Grow{Sayfa}}.AttachTo(*this);
        tbDeleteLastRecord.SetVisible(CanDeleteHistory());
        tbDeleteLastRecord.SetHint(msg::SonKaydiSil);
        tbDeleteLastRecord.OnClick += [this] { DeleteLast(); };
        tbKapat.OnClick += [this] { Close(); };
    }

    /// False, and the user is told, when there is nothing to show.
    bool ShowPage()
    {
        const QString page = VoucherHistoryPage(fGUID);
        if (page.isEmpty())
            Tell("İlgili belgeye ait kayıt bulunmadığı için ekran kapatılacak.");
        else
            Sayfa.LoadFromString(page);
        return !page.isEmpty();
    }

    bool fAnyRecordDeleted = false;

private:
    bool CanDeleteHistory() const
    {
        return HakVeTarihKilidiKontrol(nmTavelmor, kVoucherProgram, Access::Delete, fAktifTarihDateTime, false) &&
               TavFisHakKontrol(Access::Delete, false, fAktifTarihDateTime);
    }

    void DeleteLast()
    {
        if (!CanDeleteHistory())
            RaiseWarning(msg::SilmeHakkiYok);
        AskOrAbort(msg::KayitSilinsinMi);
        fAnyRecordDeleted |= DeleteLastPosting(fGUID);
        if (!ShowPage())
            Close();
    }

    const QString fGUID;
    const QDate fAktifTarihDateTime;
    TButton& tbDeleteLastRecord = Add<TButton>("tbDeleteLastRecord", "Son Kaydı Sil", nbtnDelete);
    TButton& tbKapat = Add<TButton>("tbKapat", "Ekranı Kapat", nbtnCancel);
    TKovWebBrowser& Sayfa = Add<TKovWebBrowser>("Sayfa");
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
