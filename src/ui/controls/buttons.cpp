/*
 * Joins Qt's buttons to the program's own OnClick event and builds the usual row of OK and Cancel.
 * A user's click arrives through Qt's clicked signal: the push button passes it to ClickComponent,
 * the speed button to Pressed. Click() is the way in for code and does not go through that signal.
 */
#include "ui/controls/buttons.h"

#include "platform/widgets/focus.h"
#include "platform/widgets/guarded.h"
#include "platform/widgets/menu.h"
#include "platform/widgets/user_input.h"

namespace tavelmor {
namespace {

namespace msg {
constexpr Message Iptal{-25};
constexpr Message Tamam{-44};
} // namespace msg

// Counted in characters, while the padding below is in pixels.
constexpr int kNarrowestButton = 12;
constexpr int kButtonPadding = 12;

LayoutItems AtRightEnd(LayoutItems items)
{
    // The stretch takes up all the free width before the buttons and so pushes them to the right.
    items.insert(items.begin(), Stretch());
    return items;
}

void CloseWindowOf(QWidget& widget)
{
    // The nearest focus scope is closed if there is one, and otherwise the whole window.
    const FocusScope* scope = FocusScope::Of(&widget);
    (scope ? &scope->ScopeWidget() : widget.window())->close();
}

} // namespace

TKovBitButton::TKovBitButton(const Caption& caption, TKovButtonType kind) : Control(this)
{
    // Otherwise, in a dialog, Enter would press whichever button has the focus instead of the
    // default one.
    setAutoDefault(false);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The caption comes before the kind, because SetKovButtonType sets a tooltip only while the
    // text is empty.
    setText(TakeCaption(caption));
    SetKovButtonType(kind);
    OnSignal(this, &QPushButton::clicked, [this] { ClickComponent(*this); });
}

void TKovBitButton::SetKovButtonType(TKovButtonType kind)
{
    setIcon(ButtonIcon(kind));
    // Clicking Cancel with the mouse does not take the focus from the active control; it can still
    // be reached with Tab.
    setFocusPolicy(kind == nbtnCancel ? Qt::TabFocus : Qt::StrongFocus);
    if (text().isEmpty())
        setToolTip(ButtonMeaning(kind));
}

QString TKovBitButton::GetCaption() const
{
    return text();
}

void TKovBitButton::SetCaption(const Caption& caption)
{
    setText(TakeCaption(caption));
}

void TKovBitButton::Click()
{
    OnClick();
}

QSize TKovBitButton::sizeHint() const
{
    const QSize size = QPushButton::sizeHint();
    if (text().isEmpty())
        return size;
    // A button with text gets 12 pixels more width than Qt suggests, but at least the width of 12
    // characters.
    return {std::max(size.width() + kButtonPadding, WidthOfCharacters(*this, kNarrowestButton)), size.height() + 2};
}

bool TKovBitButton::event(QEvent* event)
{
    // Qt would move its focus first and click a moment later, whether or not the active control lets go.
    if (event->type() != QEvent::Shortcut)
        return QPushButton::event(event);
    click();
    return true;
}

TKovSpeedButton::TKovSpeedButton(const Caption& caption, TKovButtonType kind) : Control(this)
{
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(true);
    // The class is named because a virtual call in a constructor runs this version anyway. It sets
    // the hint, so it must precede SetKovButtonType, which fills only an empty tooltip.
    TKovSpeedButton::SetCaption(caption);
    SetKovButtonType(kind);
    OnSignal(this, &QToolButton::clicked, [this] { Pressed(); });
}

TKovSpeedButton::TKovSpeedButton(const Caption& caption, const QString& icon) : TKovSpeedButton(caption)
{
    setIcon(ThemeIcon(icon));
}

TKovSpeedButton::TKovSpeedButton(TAction& action) : TKovSpeedButton()
{
    setDefaultAction(&action);
}

void TKovSpeedButton::SetKovButtonType(TKovButtonType kind)
{
    setIcon(ButtonIcon(kind));
    if (toolTip().isEmpty())
        setToolTip(ButtonMeaning(kind));
}

void TKovSpeedButton::SetShowCaption(bool show)
{
    setToolButtonStyle(show ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
}

bool TKovSpeedButton::Down() const
{
    return isChecked();
}

void TKovSpeedButton::SetDown(bool down)
{
    // Qt ignores setChecked on a button that is not checkable.
    setCheckable(true);
    setChecked(down);
}

QString TKovSpeedButton::GetCaption() const
{
    return text();
}

void TKovSpeedButton::SetCaption(const Caption& caption)
{
    setText(TakeCaption(caption));
    SetHint(text());
}

void TKovSpeedButton::Click()
{
    // An action takes the click over entirely, and OnClick is not run from here.
    if (auto* action = dynamic_cast<TAction*>(defaultAction()))
        return action->Click();
    // Qt moves a toggle before it reports a user's click. This does the same for a click from
    // code, so that handlers read the new state from Down().
    if (isCheckable())
        toggle();
    Pressed();
}

void TKovSpeedButton::Pressed()
{
    OnClick();
}

Buttons::Buttons(std::initializer_list<LayoutItem> buttons) : Row(AtRightEnd(buttons)) {}

OkCancel::OkCancel(std::function<void()> ok, std::function<void()> cancel)
    : OkCancel("btnTamam", std::move(ok), "btnIptal", std::move(cancel))
{
}

OkCancel::OkCancel(const QString& okName, std::function<void()> ok, const QString& cancelName,
                   std::function<void()> cancel)
    : MadeItem([=](ComponentOwner& owner) {
          auto& okButton = owner.Add<TKovBitButton>(okName, msg::Tamam, nbtnOk);
          auto& cancelButton = owner.Add<TKovBitButton>(cancelName, msg::Iptal, nbtnCancel);
          okButton.setDefault(true);
          okButton.OnClick += ok;
          // An empty `cancel` is replaced by closing the window. The reference to the button
          // holds, since the handler belongs to that same button.
          cancelButton.OnClick += cancel ? cancel : [&cancelButton] { CloseWindowOf(cancelButton); };
          return Buttons{okButton, cancelButton};
      })
{
}

} // namespace tavelmor
