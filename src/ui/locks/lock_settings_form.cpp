// The window behind the navigator's lock button.

#include "core/session/session.h"
#include "platform/message_box.h"
#include "platform/table/list_source.h"
#include "platform/table/table_view.h"
#include "ui/controls/controls.h"
#include "ui/forms/form_extensions.h"
#include "ui/forms/kov_form.h"
#include "ui/locks/document_lock.h"

namespace tavelmor {

namespace {

namespace msg {
constexpr Message BelgeKilitli{-6198};
constexpr Message KilitIcinBelgeSeciniz{-6314};
} // namespace msg

/// Another station may have locked the document, or changed its lock, since the lock button was set: what it holds
/// then is theirs to change.
bool MayChangeLock(TBasisKovForm& document)
{
    if (document.CheckLockBtnEnable())
        return true;
    Tell(msg::BelgeKilitli);
    return false;
}

class TFrmBelgeKilitlemeAyarlari : public TBasisKovForm {
public:
    explicit TFrmBelgeKilitlemeAyarlari(TBasisKovForm& document);

private:
    void ListUsers();
    void ShowState();
    void btnTamamClick();

    TBasisKovForm& document_;
    TBelgeKilitlemeAyarlarEngine engine_;
    TRadioGroup& rgKilitDurumu =
        Add<TRadioGroup>("rgKilitDurumu", {.Caption = -6416, .Items = {-6417, -6418, -6419, -7273}});
    TRadioGroup& rgKilitlenecekIslemler =
        Add<TRadioGroup>("rgKilitlenecekIslemler", {.Caption = -7274, .Items = {-6434, -7101, -1636}});
    TableView& Grid = Add<TableView>("cxgrdBelgeKilitlemeAyarlari");
    TKovBitButton& btnOk = Add<TKovBitButton>("btnOk", -363, nbtnSaveRap);
    TKovBitButton& btnIptal = Add<TKovBitButton>("btnIptal", -1313, nbtnCancel);
};

TFrmBelgeKilitlemeAyarlari::TFrmBelgeKilitlemeAyarlari(TBasisKovForm& document)
    : TBasisKovForm(document.OwnedContext()),
      document_(document),
      engine_(DocumentKey(document), true, document.KovPrgNo(), document.KovMdlNo())
{
    SetCaption(-6415);
    SetDesignedSize(120, 20);
    Form{rgKilitDurumu, rgKilitlenecekIslemler, Grid, Buttons{btnOk, btnIptal}}.AttachTo(*this);

    const bool bySystem = engine_.KilitDurumu == bkdSystem;
    rgKilitDurumu.SetItemIndex(bySystem ? -1 : engine_.KilitDurumu);
    rgKilitlenecekIslemler.SetItemIndex(engine_.KilitlenecekIslem);
    for (Control* control : std::initializer_list<Control*>{&rgKilitDurumu, &rgKilitlenecekIslemler, &btnOk})
        control->SetEnabled(!bySystem);
    if (!bySystem)
        ListUsers();
    ShowState();

    engine_.OnLockUnlockData += [&document](bool locked) { document.ChangeCaptionForLock(locked); };
    rgKilitDurumu.OnClick += [this] {
        engine_.KilitDurumu = TBelgeKilitDurumu(rgKilitDurumu.ItemIndex());
        ShowState();
    };
    rgKilitlenecekIslemler.OnClick +=
        [this] { engine_.KilitlenecekIslem = TBelgeKilitlenecekIslem(rgKilitlenecekIslemler.ItemIndex()); };
    // The user who locks stays free: that tick is not theirs to take away.
    Grid.OnCanEdit += [this](int column, int record, bool& allowed) {
        if (Grid.ColumnAt(column).DataField == "SECIM" &&
            Grid.FieldValue("KULLANICI_NO", record).AsInteger() == Session().GetKullaniciNo())
            allowed = false;
    };
    // Outside the state that uses them, the users are shown as out of play.
    Grid.OnCellStyle += [this](int, int, CellStyle& style) {
        if (!Grid.Enabled()) {
            style.background = QColor(0xC0, 0xC0, 0xC0);
            style.text = Grid.palette().color(QPalette::Disabled, QPalette::Text);
        }
    };
    btnOk.OnClick += [this] { btnTamamClick(); };
    btnIptal.OnClick += [this] { Close(); };
}

void TFrmBelgeKilitlemeAyarlari::ListUsers()
{
    using User = TYetkiliKullanici;
    const auto tick = [](User& user, const Variant& ticked) {
        if (user.KULLANICI_NO != Session().GetKullaniciNo())
            user.SECIM = ticked.AsBool();
    };
    BindList(Grid, engine_.KullaniciListesi,
             {{[](const User& user) { return user.SECIM; }, TableColumn("SECIM", -6140).Check().Editable(), tick},
              {&User::KULLANICI_NO, {"KULLANICI_NO", -531}},
              {&User::KULLANICI_ISIM, {"KULLANICI_ISIM", -1318}},
              {&User::ISIM_SOYAD, {"ISIM_SOYAD", -1538}},
              {&User::GRUPKODU, {"GRUPKODU", -244}},
              {&User::GRUP_ISIM, {"GRUP_ISIM", -1536}},
              {&User::YetkiVerenKullanici, {"YetkiVerenKullanici", -6413}},
              {&User::YetkiTarihi, {"YetkiTarihi", -6414}}});
}

void TFrmBelgeKilitlemeAyarlari::ShowState()
{
    Grid.SetEnabled(engine_.KilitDurumu == bkdSeciliKullanicilaraAcik);
}

void TFrmBelgeKilitlemeAyarlari::btnTamamClick()
{
    if (engine_.Edited()) {
        // A document that another station deleted meanwhile takes no lock, which would bind the next one saved
        // under its key; its lock may still go.
        const bool gone = engine_.KilitDurumu != bkdKilitliDegil && !document_.ValidateLogKeyData();
        if (gone)
            Tell(msg::KilitIcinBelgeSeciniz);
        if (gone || !MayChangeLock(document_)) {
            Close();
            return;
        }
        engine_.LockOrUnLockData();
    }
    Close(ModalResult::Ok);
}

const FormCommandHandler lockButton(FormCommand::RecordLock, [](TBasisKovForm& window) {
    if (MayChangeLock(window))
        TFrmBelgeKilitlemeAyarlari(window).ShowModal();
});

} // namespace

} // namespace tavelmor
