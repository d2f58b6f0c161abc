/*
 * Folds an area away under a clickable band and keeps the user's choice as a desktop setting.
 * `SetIsPnlExpand` changes the state without saving it; `Click` does both, and the first showing
 * brings a kept choice back. `restored_` lets that happen once at most. The band for user-defined
 * fields can also open a twin of its area in a modal window.
 */
#include "ui/controls/fold_headers.h"

#include "core/lib/desktop_settings.h"
#include "core/session/session.h"
#include "platform/errors.h"
#include "platform/turkish_text.h"
#include "ui/controls/edit.h"
#include "ui/forms/kov_form.h"

namespace tavelmor {
namespace {

/// The user-defined fields in a window of their own. Tabbing past the last field closes it.
class TCrmKulAlanForm : public TBasisKovForm {
public:
    TCrmKulAlanForm(const TFoldHeader& header, const Enlargeable& area) : headerName_(header.Name())
    {
        SetCaption(header.GetCaption());
        SetDesignedSize(85, 18);
        Form{Grow{area.AddTwin(*this, "PnlCrmKulTanimliAlan")}, GolgeText}.AttachTo(*this);
        GolgeText.OnEnter += [this] {
            // The focus may land here while the window is still opening, which must not close it.
            if (KovFormIsReady())
                Close(ModalResult::Ok);
        };
    }

    QString GetSettingsName() const override
    {
        // The header's name is part of the key, so two such areas of one program keep separate
        // settings.
        return QString("KulAlanForm%1_%2_%3").arg(KovMdlNo()).arg(KovPrgNo()).arg(AsciiUpper(headerName_));
    }

private:
    TShadowEdit& GolgeText = Add<TShadowEdit>("GolgeText");
    QString headerName_;
};

} // namespace

// Holds only a reference to the area, which has to outlive the header.
TFoldHeader::TFoldHeader(const char* keyPrefix, Control& area, const Caption& caption)
    : keyPrefix_(keyPrefix), area_(area)
{
    QPalette band = palette();
    band.setColor(QPalette::Window, ThemeColor(Tone::Band));
    setPalette(band);
    setAutoFillBackground(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    TFoldHeader::SetCaption(caption);
    ClientPnl.SetBold(true);
    EnlargeBtn.SetVisible(false);
    Row{LeftBtn, ClientPnl, Stretch{}, EnlargeBtn}.AttachTo(*this);
    LeftBtn.OnClick += [this] { Click(); };
}

Control& TFoldHeader::OwnedPanel() const
{
    return area_;
}

bool TFoldHeader::IsPnlExpand() const
{
    return expanded_;
}

void TFoldHeader::SetIsPnlExpand(bool expand)
{
    expanded_ = expand;
    area_.SetVisible(expand);
    LeftBtn.setIcon(ThemeIcon(expand ? "go-down" : "go-next"));
    (expand ? OnPanelExpand : OnPanelCollapse)();
}

void TFoldHeader::ApplySecurity(bool visible, bool enabled)
{
    SetVisible(visible);
    SetEnabled(enabled);
    // `expanded_` stays as it is, so an area hidden along with its header comes back folded or
    // unfolded as before.
    area_.SetVisible(visible && expanded_);
    area_.SetEnabled(enabled);
}

QString TFoldHeader::GetCaption() const
{
    return ClientPnl.GetCaption();
}

void TFoldHeader::SetCaption(const Caption& caption)
{
    ClientPnl.SetCaption(TakeCaption(caption));
}

void TFoldHeader::Click()
{
    // Once the user has chosen, a later first showing must not put the kept state over it.
    restored_ = true;
    // Goes by what is visible, not by `expanded_`, so a click turns round what the user sees.
    SetIsPnlExpand(!area_.Visible());
    if (!HasSession())
        return;
    TDesktopSettingItem setting = TDesktopSettingItem::GetSettingItem(SettingName(), true);
    setting.RegData = expanded_ ? "1" : "0";
    setting.SaveSettingItem();
}

void TFoldHeader::showEvent(QShowEvent*)
{
    // The flag is set even without a session, so only the first showing tries.
    if (std::exchange(restored_, true) || !HasSession())
        return;
    // An exception must not travel through Qt's event delivery, hence the guard.
    Guarded([this] {
        // A new record means that no choice was kept, and the area stays as the window set it.
        if (const auto setting = TDesktopSettingItem::GetSettingItem(SettingName(), true); !setting.NewRecord)
            SetIsPnlExpand(setting.RegData == "1");
    });
}

QString TFoldHeader::SettingName() const
{
    // With module 12, a window W and a header N, the prefix "CrmSeperator" gives
    // CRMSEPERATOR12_W_N\ISEXPAND.
    return AsciiUpper(QString("%1%2_%3_%4\\IsExpand")
                          .arg(keyPrefix_, QString::number(Session().GetModulNo()), WindowNameOf(*this), Name()));
}

TUretimCollapsiblePanel::TUretimCollapsiblePanel(Control& area, const Caption& caption)
    : TFoldHeader("UretimCollapsiblePanel", area, caption)
{
}

TCRMSeperator::TCRMSeperator(Control& area, const Caption& caption) : TFoldHeader("CrmSeperator", area, caption)
{
    const auto* enlargeable = dynamic_cast<const Enlargeable*>(&area);
    // An area that cannot make a twin of itself leaves the button hidden.
    if (!enlargeable)
        return;
    EnlargeBtn.SetVisible(true);
    EnlargeBtn.OnClick += [this, enlargeable] {
        // What is being typed is committed first, and a refusal keeps the twin closed.
        if (FocusScope* window = FocusScope::Of(this); !window || window->CommitActiveControl())
            TCrmKulAlanForm(*this, *enlargeable).ShowModal();
    };
}

} // namespace tavelmor
