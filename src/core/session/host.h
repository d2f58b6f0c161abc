#pragma once

#include <QString>

class QWidget;

namespace tavelmor {

enum TWebActionType {
    webActionDownload,
    webActionUpload,
    webActionPrint,
    webActionRedirectUrl,
    webActionShowUrl,
    webActionCopyClibBoardData
};

/// A file or an address for the user's side of a web-style desktop.
struct TWebActionData {
    TWebActionType WebActionType = webActionDownload;
    QString LocalFileName{};
    QString Url{};
    QString Description{};
    QString RemoteFileName{};
    QString CopyDataText{};
};

/// What the module asks of the program that shows its windows, on the main thread. Each function's own body is
/// what happens without a host, so a host overrides only what it offers.
class IHost {
public:
    virtual ~IHost();

    /// The host's main window, or null.
    virtual QWidget* MainWindow();
    /// A modal dialog that is not one of the module's windows starts or ends.
    virtual void HostModalState(bool entering);
    virtual void WebAction(const TWebActionData& action);

    /// The host's version text; empty without a host.
    virtual QString KovMainAppVersion();
    /// Lets the user change the session's integration date.
    virtual void EntegreTarihi();
    /// Raises a warning when there is no help system.
    virtual void ShowKovrelHelp(const QString& topic, int modul, int program);
    /// Shows who made and last changed a record.
    virtual void KayitDetayGoster(const QString& text);
    /// Lets the user pick one of the window's grids.
    virtual void SelectGridComponent(QWidget& window);
    virtual void SetKovrelThemeSettings(QWidget& window);
    virtual void TriggerSpeedButton(int button);
    /// Lets the user ask for a right that is missing; true when the request was made.
    virtual bool ShowRequestRight(int right, int program);
};

/// The host of the calling thread's session; without one, an `IHost` that offers nothing.
IHost& Host();

/// Hands an action to the host, with its file names and description cut at 255 characters.
void SendWebActionData(TWebActionData action);
/// Opens a web address: in the host on a web-style desktop, else in the user's browser.
void URLAc(const QString& address, bool alternative = false);

} // namespace tavelmor
