/*
 * Reads the host's desktop switches, opens or prints files and sets the wait cursor.
 * `ShellCalistir` hands a file to the host in web style; otherwise `RunShell` works locally and
 * returns its problem as text, which becomes the warning. Both ways of changing the cursor ask
 * `MayChangeCursor` first and share Qt's stack of override cursors.
 */
#include "core/lib/desktop.h"

#include "core/lib/special_parameters.h"
#include "core/session/host.h"
#include "core/session/installation.h"
#include "core/session/session.h"
#include "platform/errors.h"
#include "platform/turkish_text.h"

#include <QCursor>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QThread>
#include <QUrl>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message IslemYapilamadi{-1885};
} // namespace msg

bool MayChangeCursor()
{
    // The cast gives null without an application or in one without windows. Qt's cursor belongs to
    // the main thread, so workers are refused.
    const auto* application = dynamic_cast<QGuiApplication*>(QCoreApplication::instance());
    return application && application->thread() == QThread::currentThread() &&
           !(HasSession() && Session().GetInstallation().TerminalServer);
}

bool IsOpen(const QString& operation)
{
    return operation.isEmpty() || SameText(operation, "open");
}

/// Returns what went wrong, or nothing.
QString RunShell(const QString& operation, const QString& file, const QStringList& parameters, const QString& folder)
{
    // With parameters the operation is not looked at.
    if (!parameters.isEmpty())
        return QProcess::startDetached(file, parameters, folder) ? "" : "Program başlatılamadı: " + file;

    const QFileInfo local(file);
    const QUrl url = local.exists() ? QUrl::fromLocalFile(local.absoluteFilePath()) : QUrl(file);
    // A missing file without a scheme is reported here. An address with one passes, but only to be
    // opened.
    if (!local.exists() && (url.isRelative() || !IsOpen(operation)))
        return "Dosya bulunamadı: " + file;
    if (IsOpen(operation))
        return QDesktopServices::openUrl(url) ? "" : "Bu dosyayı açacak bir program bulunamadı: " + file;
    // Waits for `lp`; a program that cannot start also returns something other than 0.
    if (SameText(operation, "print"))
        return QProcess::execute("lp", {"-s", local.absoluteFilePath()}) == 0 ? "" : "Dosya yazdırılamadı: " + file;
    return "Bu işlem desteklenmiyor.";
}

} // namespace

bool IsDesktopWebStyle()
{
    return GetPrgParamBool("INTERNAL_DESKTOP", "DESKTOP_WEB_STYLE");
}

bool IsAppWindowStyle()
{
    return !IsDesktopWebStyle() && GetPrgParamBool("INTERNAL_DESKTOP", "WS_EX_APPWINDOW");
}

bool IsMobileErpSystem()
{
    return GetPrgParamBool("INTERNAL_MOBILE", "MOBILE_ERP_SYSTEM");
}

QString GetMobileErpServiceAddress()
{
    return GetCustomParamValue("INTERNAL_MOBILE", "MOBILE_ERP_SERVICE_ADDRESS");
}

void ShellCalistir(const QString& operation, const QString& file, const QStringList& parameters, const QString& folder)
{
    if (IsDesktopWebStyle()) {
        // Parameters and folder play no part in web style.
        if (IsOpen(operation) && QFileInfo::exists(file))
            SendWebActionData({.WebActionType = webActionDownload, .LocalFileName = file});
    } else if (const QString problem = RunShell(operation, file, parameters, folder); !problem.isEmpty()) {
        RaiseWarning(QStringList{problem, operation, msg::IslemYapilamadi.Text()}.join(u'\n'));
    }
}

void SetScreenCursor(Qt::CursorShape cursor)
{
    // Remembers whether this function has a cursor on Qt's stack, so repeated calls replace it
    // instead of piling up. Restoring removes the topmost entry, so calls must nest properly with
    // `BusyCursor`.
    static bool overriding = false;
    if (!MayChangeCursor())
        return;
    if (overriding)
        QGuiApplication::restoreOverrideCursor();
    overriding = cursor != Qt::ArrowCursor;
    if (overriding)
        QGuiApplication::setOverrideCursor(cursor);
}

BusyCursor::BusyCursor() : shown_(MayChangeCursor())
{
    if (shown_)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor()
{
    // Relies on the decision made at construction, so pushes and pops stay paired even if the
    // session changes meanwhile.
    if (shown_)
        QGuiApplication::restoreOverrideCursor();
}

} // namespace tavelmor
