#pragma once

#include "core/session/host.h"
#include "ui/forms/navigator.h"

#include <QString>

class QWidget;

namespace tavelmor {

class TBasGFrmDM;
class TBasisKovForm;

enum class DesktopEvent { Shown = 1, Activated, Closed, Minimized };

/// Keys that a window does not act on itself.
enum class DesktopShortcut {
    Macro,        ///< Ctrl+Alt+M
    RunMacro,     ///< Alt+0 to Alt+9; the argument is the digit
    QuickView,    ///< F4; with argument 1, Ctrl+Left
    Find,         ///< Ctrl+F; argument 1 with Alt
    CycleWindows, ///< Ctrl+F6
    Favourites,   ///< Ctrl+E; with argument 1, Ctrl+D
    Modifiers,    ///< any key with Ctrl and Shift
};

/// A host that shows the module's windows inside its main window. Under any other host every window is a top-level
/// window of its own.
class IDesktop : public IHost {
public:
    /// The area that holds program windows. No window is made larger than it, unless its layout needs more room; the
    /// area then scrolls.
    virtual QWidget* WindowArea() = 0;

    /// Puts a program window into the window area, without showing it, and returns its frame. The module places,
    /// shows, hides and deletes the frame, which passes a request to close on to the window's `close()`.
    /// `TBasisKovForm::WindowMenu()` holds the window's own commands.
    virtual QWidget* Embed(TBasisKovForm& window) = 0;

    /// Brings an embedded window to the front. Whenever the active window changes, for this or any other reason, the
    /// host calls `TBasisKovForm::Activate()` on the new one.
    virtual void BringToFront(TBasisKovForm& window) = 0;

    /// Mirrors one of the buttons `First` to `LastValue`. A click on the host's own button is handed back through
    /// `TBasGFrmDM::Press`.
    virtual void SetNavigatorButton(NavButton button, bool enabled) = 0;

    /// A window of this data module was created or activated; the navigator's clicks now go to it.
    virtual void ModuleActivated(TBasGFrmDM&) {}
    virtual void WindowEvent(TBasisKovForm&, DesktopEvent) {}
    virtual void ShowStatus(const QString&) {}
    virtual void Shortcut(DesktopShortcut, int /*argument*/) {}
    virtual void NotifyPlugins(int /*event*/, const QString& /*json*/) {}
    virtual void MasterFieldValuesChanged(TBasisKovForm&) {}
};

/// The session's host, when it is a desktop.
IDesktop* Desktop();

} // namespace tavelmor
