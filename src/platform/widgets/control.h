#pragma once

#include "platform/event.h"
#include "platform/widgets/component.h"

#include <QPointer>
#include <QWidget>

class QKeyEvent;

namespace tavelmor {

class TPopupMenu;

/// A key on its way to a control. A handler that sets `Handled` keeps it from going further.
struct KeyStroke {
    explicit KeyStroke(const QKeyEvent& event);

    /// This key with exactly these modifiers. Both Enter keys are `Qt::Key_Return`.
    bool Is(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const;

    int Key;
    Qt::KeyboardModifiers Modifiers;
    /// The printable character that the key types; null for any other key.
    QChar Character;
    bool Handled = false;
};

/// A component on the screen. A control class derives from its Qt widget and from this:
///
///     class TMemo : public QPlainTextEdit, public Control { TMemo() : Control(this) {} };
class Control : public Component {
public:
    explicit Control(QWidget* widget);
    ~Control() override;

    /// The control that `widget` is; null for a plain widget.
    static Control* Of(const QWidget* widget);
    QWidget& Widget() const;

    QString Hint() const override;
    void SetHint(const Caption& hint) override;
    bool Enabled() const override;
    /// The companion label follows.
    void SetEnabled(bool enabled) override;
    bool Visible() const override;
    /// The caption that a layout put before the control follows.
    void SetVisible(bool visible) override;

    /// The caption that a layout put before the control, else the label named after it with "_L": "tutar__1" and
    /// "tutar__2" share "tutar_L", which is why a line of numbered fields, each with its caption, goes by its own.
    Control* CompanionLabel() const;
    QString CompanionLabelName() const;
    /// Makes `label` come and go with the control.
    void AttachCaption(Control& label);

    /// Enabled and visible together with all its parents, which a control on a page that is not in front is not.
    bool CanFocus() const;
    /// Whether it is the active control of its window.
    bool Focused() const;
    /// Moves the focus here, running the exit and enter events before it returns. False when the control cannot take
    /// the focus or a handler sent it elsewhere. What a handler raises goes to the caller, and the focus stays.
    bool SetFocus();
    /// Moves on from the active control, as Tab does.
    void FocusNext();

    bool TabStop() const;
    void SetTabStop(bool stop);
    void SetPopupMenu(TPopupMenu* menu);
    TPopupMenu* PopupMenu() const;

    /// A container is entered and left as the focus crosses its border, and Tab visits what it holds.
    virtual bool IsContainer() const;
    /// Takes the value that a lookup returned.
    virtual void SetLookupValue(const QString& value);

    Event<> OnEnter;
    /// To refuse the exit, call `SetFocus()` on the control or raise. `ActiveControl()` of the window tells where the
    /// focus is going.
    Event<> OnExit;
    Event<KeyStroke&> OnKeyDown;
    Event<> OnDblClick;

protected:
    virtual void DoEnter();
    virtual void DoExit();
    /// Sees each key after the window and `OnKeyDown`, and before the widget.
    virtual void KeyDown(KeyStroke& key);
    /// Whether the widget itself uses this Tab or Enter, so that the focus does not move on. False by default.
    virtual bool WantsKey(const KeyStroke& key) const;
    /// Gives Qt's keyboard focus to the widget, or to the part of it that should have it.
    virtual void TakeKeyboard(Qt::FocusReason reason);

private:
    friend class FocusScope;
    QWidget* widget_;
    QPointer<QWidget> caption_;
    QPointer<QObject> popupMenu_;
    bool tabStop_ = true;
};

/// Any Qt widget as a named control: `Add<QTreeWidget>("Agac")`.
template <class T>
class Named<T, true> final : public T, public Control {
public:
    template <class... Arguments>
    explicit Named(Arguments&&... arguments) : T(std::forward<Arguments>(arguments)...), Control(this)
    {
    }
};

/// Focuses the control and writes a looked-up value into it. False, and nothing happens, for an empty value or a
/// control that is missing, disabled or hidden.
bool SetControlText(Control* control, const QString& value);

/// The width of so many average characters in the widget's font; all widths are given this way.
int WidthOfCharacters(const QWidget& widget, int characters);

} // namespace tavelmor
