#pragma once

#include "platform/widgets/layout.h"
#include "ui/controls/button_kinds.h"

#include <QPushButton>
#include <QToolButton>

namespace tavelmor {

class TAction;

/// A push button: `Add<TKovBitButton>("FisIptalbtn", 528, nbtnDelete)`.
/// Pressing it leaves the active control first, which may refuse. One of kind `nbtnCancel` does not, so that the user
/// can always get out.
class TKovBitButton : public QPushButton, public Control {
public:
    explicit TKovBitButton(const Caption& caption = {}, TKovButtonType kind = nbtnCustom);

    void SetKovButtonType(TKovButtonType kind);
    QString GetCaption() const override;
    void SetCaption(const Caption& caption) override;
    void Click() override;
    QSize sizeHint() const override;

    Event<> OnClick;

protected:
    bool event(QEvent* event) override;
};

using TButton = TKovBitButton;

/// A flat button that shows a picture, with its caption as tooltip. It never takes the focus.
class TKovSpeedButton : public QToolButton, public Control {
public:
    explicit TKovSpeedButton(const Caption& caption = {}, TKovButtonType kind = nbtnCustom);
    /// With an icon of the theme, such as "view-history".
    TKovSpeedButton(const Caption& caption, const QString& icon);
    /// Shows and runs the action.
    explicit TKovSpeedButton(TAction& action);

    void SetKovButtonType(TKovButtonType kind);
    /// Whether the caption stands beside the picture.
    void SetShowCaption(bool show);
    bool Down() const;
    /// Makes it a toggle, which stays down.
    void SetDown(bool down);
    QString GetCaption() const override;
    void SetCaption(const Caption& caption) override;
    void Click() override;

    Event<> OnClick;

protected:
    /// What a click does once a toggle has moved.
    virtual void Pressed();
};

using TToolButton = TKovSpeedButton;

/// Buttons at the right end of a row.
struct Buttons : Row {
    Buttons(std::initializer_list<LayoutItem> buttons);
};

/// The buttons "btnTamam" and "btnIptal". The first runs `ok`, which closes the window if it should; the second closes
/// the window, unless `cancel` is given.
struct OkCancel : MadeItem {
    OkCancel(std::function<void()> ok, std::function<void()> cancel = {});
    /// The same under other names.
    OkCancel(const QString& okName, std::function<void()> ok, const QString& cancelName,
             std::function<void()> cancel = {});
};

} // namespace tavelmor
