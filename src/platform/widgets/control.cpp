/*
 * Ties a control to its Qt widget and carries its state, label and focus. Each `Control` enters
 * itself in a table under its widget when constructed and leaves it when destroyed; `Control::Of`
 * reads that table to get from a widget back to its control. Enabling and showing take the label
 * along, and focus goes through the widget's `FocusScope` where there is one.
 */
#include "platform/widgets/control.h"

#include "platform/widgets/focus.h"
#include "platform/widgets/menu.h"

#include <QHash>
#include <QKeyEvent>

namespace tavelmor {
namespace {

/// Kept beside the widgets, because a cast would answer wrongly for one that is half built or half destroyed.
QHash<const QWidget*, Control*>& ControlsByWidget()
{
    // Never deleted, so that a control destroyed late in the program's exit can still take itself
    // out.
    static auto* controls = new QHash<const QWidget*, Control*>;
    return *controls;
}

} // namespace

KeyStroke::KeyStroke(const QKeyEvent& event)
    : Key(event.key() == Qt::Key_Enter ? int(Qt::Key_Return) : event.key()),
      Modifiers(event.modifiers() & ~Qt::KeypadModifier)
{
    // Shift+Tab arrives from Qt as a key of its own; here it becomes Tab with Shift, so
    // `Is(Qt::Key_Tab, Qt::ShiftModifier)` matches it.
    if (Key == Qt::Key_Backtab) {
        Key = Qt::Key_Tab;
        Modifiers |= Qt::ShiftModifier;
    }
    // Ctrl or Alt alone makes a command, which types nothing. Both together are how Windows
    // reports AltGr, so a character typed with it is kept.
    const bool command = Modifiers.testFlag(Qt::ControlModifier) != Modifiers.testFlag(Qt::AltModifier);
    if (const QString text = event.text(); !command && !text.isEmpty() && text.front().isPrint())
        Character = text.front();
}

bool KeyStroke::Is(int key, Qt::KeyboardModifiers modifiers) const
{
    return Key == key && Modifiers == modifiers;
}

Control::Control(QWidget* widget) : widget_(widget)
{
    ControlsByWidget().insert(widget, this);
}

Control::~Control()
{
    ControlsByWidget().remove(widget_);
    // The widget outlives this part, and would signal its handlers as it loses focus, rows and pages.
    widget_->blockSignals(true);
}

Control* Control::Of(const QWidget* widget)
{
    // A widget that is no control gives null, and so does a null pointer, which the callers with
    // `caption_` rely on.
    return ControlsByWidget().value(widget);
}

QWidget& Control::Widget() const
{
    return *widget_;
}

QString Control::Hint() const
{
    return widget_->toolTip();
}

void Control::SetHint(const Caption& hint)
{
    widget_->setToolTip(WithoutAccelerator(hint.Text()));
}

bool Control::Enabled() const
{
    // Qt sets this attribute when the widget itself is disabled; `isEnabled` would also be false
    // under a disabled parent.
    return !widget_->testAttribute(Qt::WA_ForceDisabled);
}

void Control::SetEnabled(bool enabled)
{
    widget_->setEnabled(enabled);
    if (Control* label = CompanionLabel())
        label->SetEnabled(enabled);
    if (caption_)
        caption_->setEnabled(enabled);
}

bool Control::Visible() const
{
    // A new widget counts as hidden to Qt until it is first shown. Only one hidden by an explicit
    // call is invisible here.
    return !(widget_->isHidden() && widget_->testAttribute(Qt::WA_WState_ExplicitShowHide));
}

void Control::SetVisible(bool visible)
{
    widget_->setVisible(visible);
    if (Control* caption = Of(caption_))
        caption->SetVisible(visible);
}

QString Control::CompanionLabelName() const
{
    const QString& name = Name();
    if (name.isEmpty())
        return {};
    // A numbered name drops its last three characters, so "Kod__1" and "Kod" both lead to "Kod_L".
    return (name.contains("__") && name.back().isDigit() ? name.chopped(3) : name) + "_L";
}

Control* Control::CompanionLabel() const
{
    // An attached caption goes before one found by name. A control without a name asks for an
    // empty one, which finds nothing.
    if (Control* own = Of(caption_))
        return own;
    return Owner() ? dynamic_cast<Control*>(Owner()->FindOwnComponent(CompanionLabelName())) : nullptr;
}

void Control::AttachCaption(Control& label)
{
    caption_ = &label.Widget();
    // The label catches up with what was set before it was attached; later changes reach it
    // through `SetEnabled` and `SetVisible`.
    label.SetEnabled(Enabled());
    if (!Visible())
        label.SetVisible(false);
    widget_->setAccessibleDescription(label.Text());
}

bool Control::CanFocus() const
{
    return CanTakeFocus(*widget_);
}

bool Control::Focused() const
{
    const FocusScope* scope = FocusScope::Of(widget_);
    // Inside a scope its active control decides, not Qt's focus widget.
    return scope ? scope->ActiveControl() == this : widget_->hasFocus();
}

bool Control::SetFocus()
{
    if (FocusScope* scope = FocusScope::Of(widget_))
        return scope->MoveFocusTo(*widget_);
    // Without a scope nobody else checks whether the widget can take the focus, so it is done
    // here.
    if (!CanFocus())
        return false;
    TakeKeyboard(Qt::OtherFocusReason);
    return true;
}

void Control::FocusNext()
{
    if (FocusScope* scope = FocusScope::Of(widget_))
        scope->SelectNext();
}

bool Control::TabStop() const
{
    return tabStop_;
}

void Control::SetTabStop(bool stop)
{
    tabStop_ = stop;
}

void Control::SetPopupMenu(TPopupMenu* menu)
{
    popupMenu_ = menu;
}

TPopupMenu* Control::PopupMenu() const
{
    return static_cast<TPopupMenu*>(popupMenu_.data());
}

bool Control::IsContainer() const
{
    return false;
}

void Control::SetLookupValue(const QString& value)
{
    Input(value);
}

void Control::DoEnter()
{
    OnEnter();
}

void Control::DoExit()
{
    OnExit();
}

void Control::KeyDown(KeyStroke&) {}

bool Control::WantsKey(const KeyStroke&) const
{
    return false;
}

void Control::TakeKeyboard(Qt::FocusReason reason)
{
    widget_->setFocus(reason);
}

bool SetControlText(Control* control, const QString& value)
{
    if (!control || !control->Enabled() || !control->Visible() || value.isEmpty())
        return false;
    // The focus comes first because `Input`, where `SetLookupValue` leads by default, expects it
    // to be there already.
    control->SetFocus();
    control->SetLookupValue(value);
    return true;
}

int WidthOfCharacters(const QWidget& widget, int characters)
{
    // Digits are wider than the average letter, and codes and amounts are what must never be cut.
    return widget.fontMetrics().horizontalAdvance(QString(characters, u'0'));
}

} // namespace tavelmor
