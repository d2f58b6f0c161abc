/*
 * Defines what happens when no host program is attached: mostly nothing, though asking for help
 * raises a warning. `Host` falls back to one shared object of this kind, so its callers can use
 * the result without testing for a host. Web actions and addresses take the same route.
 */
#include "core/session/host.h"

#include "core/lib/desktop.h"
#include "core/session/session.h"
#include "platform/errors.h"
#include "platform/turkish_text.h"

namespace tavelmor {

IHost::~IHost() = default;

QWidget* IHost::MainWindow()
{
    return nullptr;
}

void IHost::HostModalState(bool) {}

void IHost::WebAction(const TWebActionData&) {}

QString IHost::KovMainAppVersion()
{
    return {};
}

void IHost::EntegreTarihi() {}

void IHost::ShowKovrelHelp(const QString&, int, int)
{
    RaiseWarning("MarvoltDLL.DLL dosyasından yardım sistemi fonksiyonu alınamadı");
}

void IHost::KayitDetayGoster(const QString&) {}

void IHost::SelectGridComponent(QWidget&) {}

void IHost::SetKovrelThemeSettings(QWidget&) {}

void IHost::TriggerSpeedButton(int) {}

bool IHost::ShowRequestRight(int, int)
{
    return false;
}

IHost& Host()
{
    static IHost none;
    return HasSession() ? Session().Host() : none;
}

void SendWebActionData(TWebActionData action)
{
    // `Url` and `CopyDataText` pass at full length.
    for (QString* text : {&action.LocalFileName, &action.RemoteFileName, &action.Description})
        text->truncate(255);
    Host().WebAction(action);
}

void URLAc(const QString& address, bool alternative)
{
    // A bare scheme names no page, so nothing is opened.
    if (SameText(address, "http://"))
        return;
    if (IsDesktopWebStyle())
        SendWebActionData({.WebActionType = alternative ? webActionShowUrl : webActionRedirectUrl, .Url = address});
    else
        ShellCalistir("open", address);
}

} // namespace tavelmor
