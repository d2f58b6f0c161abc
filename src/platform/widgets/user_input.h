#pragma once

#include <QString>

class QWidget;

namespace tavelmor {

class Component;
class Control;

// What a user does to a window, done from code: for links, imports, scripts and scenarios. Each raises
// an `Exception` for what no user could do, such as typing into a disabled edit. What the window's own
// handlers raise goes to the caller, who may run these under `Guarded` to have it shown as it would be to the user.

/// Brings the pages that hold the control to the front, with their events. False when a page refused.
bool Reveal(Control& control);

/// Enters the control, puts the value in (see `Component::Input`) and moves on as Tab does.
/// False when the focus did not reach the control, or the control would not let it go. As with a click, an exit on
/// the way that sends the focus elsewhere does not stop it.
bool EnterValue(Component& component, const QString& value);

/// Clicks a button, check box, link, page, action or menu item. False when the active control kept the focus.
bool ClickComponent(Component& component);

/// Presses a key, such as "F5", "Ctrl+Right" or "Enter", in the window, at the widget that has its focus.
void PressKey(QWidget& window, const QString& key);

/// Presses the key of each character in turn.
void TypeText(QWidget& window, const QString& text);

} // namespace tavelmor
