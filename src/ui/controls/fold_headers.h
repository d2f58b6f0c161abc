#pragma once

#include "platform/widgets/containers.h"
#include "platform/widgets/label.h"
#include "ui/controls/buttons.h"

namespace tavelmor {

/// An area that can show the same record a second time, in a larger window: the panel of user-defined fields.
struct Enlargeable {
    virtual ~Enlargeable() = default;
    /// Adds to `window` a ready-drawn area of the same kind, on the same data.
    virtual QWidget& AddTwin(ComponentOwner& window, const QString& name) const = 0;
};

/// A band that folds the area below it in and out. Each user's choice is kept per module, window and header, and comes
/// back when the band is first shown.
class TFoldHeader : public TFrame {
public:
    Control& OwnedPanel() const;
    bool IsPnlExpand() const;
    /// Shows or hides the area, and fires the event of that state.
    void SetIsPnlExpand(bool expand);
    /// What the form designer allows of the band and its area.
    void ApplySecurity(bool visible, bool enabled);

    QString GetCaption() const override;
    void SetCaption(const Caption& caption) override;
    /// Folds or unfolds, and keeps the choice.
    void Click() override;

    Event<> OnPanelExpand, OnPanelCollapse;

protected:
    TFoldHeader(const char* keyPrefix, Control& area, const Caption& caption);

    void showEvent(QShowEvent* event) override;

    TKovSpeedButton& LeftBtn = Add<TKovSpeedButton>("LeftBtn", "Aç / kapat", "go-down");
    TKovSpeedButton& EnlargeBtn = Add<TKovSpeedButton>("EnlargeBtn", "Ayrı pencerede aç", "view-fullscreen");
    TLabel& ClientPnl = Add<TLabel>("ClientPnl");

private:
    QString SettingName() const;

    QString keyPrefix_;
    Control& area_;
    bool expanded_ = true;
    bool restored_ = false;
};

/// The header of a restriction or selection area.
class TUretimCollapsiblePanel : public TFoldHeader {
public:
    TUretimCollapsiblePanel(Control& area, const Caption& caption);
};

/// The header of the user-defined fields, which can also open an `Enlargeable` area in a window of its own.
class TCRMSeperator : public TFoldHeader {
public:
    TCRMSeperator(Control& area, const Caption& caption);
};

} // namespace tavelmor
