#pragma once

#include "platform/event.h"
#include "platform/widgets/control.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QKeyEvent;
class QMouseEvent;

namespace tavelmor {

/// The focus of one window, which need not be a top-level widget. A window class derives from its Qt widget, from
/// `ComponentOwner` and from this, in that order.
///
/// Leaving a field is business logic, so the scope runs `OnExit` and `OnEnter` itself, at once, whether the move comes
/// from a key, the mouse or code, and whether or not the window is active or even shown. Qt's focus only follows.
/// Going to another window leaves no control. Tab order is the order of the layout.
class FocusScope {
public:
    explicit FocusScope(QWidget* root);
    FocusScope(const FocusScope&) = delete;
    FocusScope& operator=(const FocusScope&) = delete;
    virtual ~FocusScope();

    /// The scope that `widget` lies in; null when there is none.
    static FocusScope* Of(const QWidget* widget);
    QWidget& ScopeWidget() const;

    /// The control with the focus; during an exit event, the one that the focus is going to.
    Control* ActiveControl() const;
    /// See `Control::SetFocus`.
    bool MoveFocusTo(QWidget& target, Qt::FocusReason reason = Qt::OtherFocusReason);
    /// Moves the focus to `target` as a click on it does. An exit that sends the focus on to another control has not
    /// refused, so the focus goes on from there to `target`; false only when a control kept the focus or sent it back.
    bool ClickFocusTo(QWidget& target, Qt::FocusReason reason = Qt::MouseFocusReason);
    /// As Tab or Shift+Tab. False when the active control would not let the focus go.
    bool SelectNext(bool forward = true);
    /// Focuses the first tab stop inside `container`, or of the whole window.
    bool SelectFirst(QWidget* container = nullptr);
    /// Focuses the first tab stop unless a control has the focus. A window calls it once it is shown.
    void EnsureFocus();
    /// Runs the exit event of the active control without moving on, so that what was typed is checked and stored
    /// before a save. False when the control refused.
    bool CommitActiveControl();

    /// Whether Enter moves on like Tab; where it does not, it presses the window's default button. True by default.
    virtual bool EnterMovesOn() const;

    /// After each completed move, with the control left and the control entered; either may be null.
    Event<Control*, Control*> OnFocusChanged;

protected:
    /// Sees every key of the window before its control does.
    virtual void PreviewKey(KeyStroke& key);
    /// Whether Tab, Enter and Escape, and an arrow on a button, do nothing once the control has declined them,
    /// unless Shift, Ctrl or Alt is held: no focus moves and no button is pressed. The other arrows stay the widget's
    /// own, a grid's or an edit's. False by default.
    virtual bool IgnoresDialogKeys() const;

private:
    class Watcher;

    /// `retarget` has the last word on the target, once the exit has run.
    bool Move(QWidget& target, Qt::FocusReason reason, const std::function<QWidget*()>& retarget);
    QWidget* StopAfter(const QWidget* start, bool forward) const;
    bool RunExits(const QWidget* target, int move);
    bool RunEnters(QWidget& target, int move);
    void HandKeyboardTo(QWidget& widget, Qt::FocusReason reason);
    void FollowKeyboardFocus();
    void FollowKeyboardFocusLater();
    bool HandleKey(const QKeyEvent& event);
    /// What the keyboard's menu key and Shift+F10 do: ask the widget for its menu.
    static void AskForMenu(QWidget& widget);
    void PressMnemonic(QWidget& target);
    bool HandleMousePress(QWidget& receiver, const QMouseEvent& event);
    QWidget* StopAt(QWidget* widget) const;

    QWidget* root_;
    QPointer<QWidget> active_;
    /// The innermost widget that has been entered and not left.
    QPointer<QWidget> entered_;
    /// Counts moves, so that one notices when a handler began another.
    int moves_ = 0;
    int moving_ = 0;
    /// The last move whose exit handlers began another.
    int divertedExit_ = 0;
};

/// Ctrl is held down, and no other key has been pressed since it went down: the user holds it on purpose, as she
/// clicks or opens something, and not as part of a shortcut such as Ctrl+K.
bool ControlHeldAlone();

/// Whether `widget` and its parents up to their window are enabled and not hidden.
bool CanTakeFocus(const QWidget& widget);

/// The object name of the window that `widget` lies in, which for a form is its class.
QString WindowNameOf(const QWidget& widget);

} // namespace tavelmor
