#include "platform/widgets/user_input.h"

#include "platform/errors.h"
#include "platform/widgets/focus.h"
#include "platform/widgets/menu.h"
#include "platform/widgets/pages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

// Offers a key to the shortcuts, as Qt does with one from the window system. Exported for Qt's own test library.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject* receiver, ulong timestamp, int key,
                                               Qt::KeyboardModifiers modifiers, const QString& text, bool autoRepeat,
                                               ushort count);

namespace tavelmor {
namespace {

[[noreturn]] void RefuseUnreachable(const Component& component)
{
    throw Exception(QString("%1 şu anda kullanılamıyor: gizli ya da kapalı.").arg(component.Name()));
}

/// False when a page refused to be left.
bool Reach(Control& control)
{
    if (!Reveal(control))
        return false;
    if (!control.CanFocus())
        RefuseUnreachable(control);
    return true;
}

/// The user clicks the control to reach it, whatever an exit on the way does short of refusing.
bool FocusAsClicked(Control& control)
{
    FocusScope* scope = FocusScope::Of(&control.Widget());
    return scope ? scope->ClickFocusTo(control.Widget(), Qt::OtherFocusReason) : control.SetFocus();
}

bool ClickReachable(Component& component)
{
    auto* control = dynamic_cast<Control*>(&component);
    // A menu draws an item without a caption as a separator line, which no click or key chooses.
    const auto* action = dynamic_cast<const QAction*>(&component);
    if (!component.Enabled() || !component.Visible() || (action && action->isSeparator()))
        RefuseUnreachable(component);
    if (auto* page = dynamic_cast<TTabSheet*>(&component); page && page->PageControl())
        return Reveal(*page) && page->PageControl()->SelectPage(*page);
    if (control) {
        if (!Reach(*control))
            return false;
        if ((control->Widget().focusPolicy() & Qt::ClickFocus) && !FocusAsClicked(*control))
            return false;
    }
    component.Click();
    return true;
}

void SendKey(QWidget& window, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    if (FocusScope* scope = FocusScope::Of(&window))
        scope->EnsureFocus();
    // Shortcuts work in the active window only, and without a window manager none is active after a dialog.
    if (!QApplication::activeWindow() && window.isVisible())
        QApplication::setActiveWindow(window.window());
    const auto receiver = [&window] {
        QWidget* holder = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : &window;
        return holder->focusWidget() && holder->focusWidget()->isEnabled() ? holder->focusWidget() : holder;
    };
    const QPointer<QWidget> alive = &window;
    // The press goes where the keyboard was as the key went down, as the window system sends it: an open list that
    // closes on the key's shortcut check hands the press on to nobody else.
    const QPointer<QWidget> pressed = receiver();
    if (!qt_sendShortcutOverrideEvent(pressed, 0, key, modifiers, text, false, 1) && alive && pressed) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(pressed, &press);
    }
    if (alive) {
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(receiver(), &release);
    }
}

} // namespace

bool Reveal(Control& control)
{
    std::vector<TTabSheet*> pages;
    for (QWidget* level = control.Widget().parentWidget(); level; level = level->parentWidget()) {
        if (auto* page = dynamic_cast<TTabSheet*>(level); page && page->PageControl())
            pages.insert(pages.begin(), page);
    }
    return std::ranges::all_of(pages, [&control](TTabSheet* page) {
        if (page->PageControl()->ActivePage() == page)
            return true;
        if (!page->Visible() || !page->Enabled())
            RefuseUnreachable(control);
        return page->PageControl()->SelectPage(*page);
    });
}

bool EnterValue(Component& component, const QString& value)
{
    auto* control = dynamic_cast<Control*>(&component);
    if (control && !Reach(*control))
        return false;
    if (!control || control->IsContainer()) {
        component.Input(value);
        return true;
    }
    if (!FocusAsClicked(*control))
        return false;
    control->Input(value);
    // A change handler may have sent the focus on already.
    FocusScope* scope = FocusScope::Of(&control->Widget());
    return !scope || !control->Focused() || scope->SelectNext();
}

bool ClickComponent(Component& component)
{
    if (const QPointer<TAction> action = dynamic_cast<TAction*>(&component)) {
        ComponentOwner* owner = component.Owner();
        const QString name = component.Name();
        action->OnPrepare();
        // A menu that builds its items anew each time has replaced this one.
        if (!action) {
            TAction* rebuilt = owner ? owner->Find<TAction>(name) : nullptr;
            if (!rebuilt)
                throw Exception(QString("%1 şu anda menüde yok.").arg(name));
            return ClickReachable(*rebuilt);
        }
        // The mouse's click on an item closes the open menus that show it; keys go to the window again.
        const bool clicked = ClickReachable(*action);
        const auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (action && shown && action->associatedObjects().contains(shown)) {
            for (QMenu* menu; (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) && menu->close();)
                continue;
        }
        return clicked;
    }
    return ClickReachable(component);
}

void PressKey(QWidget& window, const QString& key)
{
    const QKeySequence sequence(key, QKeySequence::PortableText);
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown)
        throw Exception(QString("\"%1\" adında bir tuş yok.").arg(key));
    const int code = sequence[0].key();
    const Qt::KeyboardModifiers modifiers = sequence[0].keyboardModifiers();
    QString text;
    if (code < Qt::Key_Escape && !(modifiers & (Qt::ControlModifier | Qt::AltModifier)))
        text = modifiers & Qt::ShiftModifier ? QChar(code) : QChar(code).toLower();
    // As the keyboard's Tab does, for a control that takes it as text.
    if (code == Qt::Key_Tab && modifiers == Qt::NoModifier)
        text = "\t";
    SendKey(window, code, modifiers, text);
}

void TypeText(QWidget& window, const QString& text)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        // A keyboard gives a character outside the basic plane as one key with both its halves.
        if (at + 1 < text.size() && text[at].isHighSurrogate() && text[at + 1].isLowSurrogate()) {
            SendKey(window, Qt::Key_unknown, Qt::NoModifier, text.mid(at, 2));
            ++at;
            continue;
        }
        SendKey(window, text[at].toUpper().unicode(), Qt::NoModifier, text[at]);
    }
}

} // namespace tavelmor
