#pragma once

#include <QString>
#include <QStringList>

namespace tavelmor {

// Switches of the desktop that hosts the module. All are off without a session.

/// Files are opened by the host, on the user's side, and not by this machine.
bool IsDesktopWebStyle();
/// Windows get a button of their own in the task bar.
bool IsAppWindowStyle();
bool IsMobileErpSystem();
QString GetMobileErpServiceAddress();

/// Hands a file, a folder or an address to the desktop: "open" (or no operation) shows it, and "print" prints it.
/// With `parameters` the file is a program to be started, in `folder`. A failure raises a warning.
void ShellCalistir(const QString& operation, const QString& file, const QStringList& parameters = {},
                   const QString& folder = {});

/// The cursor over all windows; the arrow gives them their own again. Does nothing in a remote session or on a worker.
void SetScreenCursor(Qt::CursorShape cursor);

/// The hourglass, while this lives.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool shown_;
};

} // namespace tavelmor
