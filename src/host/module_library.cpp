/*
 * Opens a session for a user, attaches it and initialises the accounting library with it; the
 * destructor closes the module before it frees the session. Exports go through Resolve, and
 * QLibrary loads the library at the first of them, so a library that cannot be loaded shows up as
 * a HostError after the session has been opened.
 */
#include "host/module_library.h"

#include "core/session/login.h"
#include "core/session/module_exports.h"
#include "platform/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QScopeGuard>

namespace tavelmor {

ModuleLibrary::ModuleLibrary(const ConnectionSettings& server, const UserKey& user, IHost* host)
    : library_(QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../lib/libtavelmor.so")),
      session_(OpenSession(server, user.company, user.branch, user.name, host))
{
    AttachSession(session_.get());
    // A constructor that throws runs no destructor, so after a failed InitDll the session is
    // detached here, before session_ is freed.
    auto detach = qScopeGuard([] { AttachSession(nullptr); });
    Export<decltype(&InitDll)>("InitDll")(session_.get(), kModule);
    detach.dismiss();
}

ModuleLibrary::~ModuleLibrary()
{
    // ModulKapat runs while the session still exists, because InitDll gave the module a pointer to
    // it.
    Guarded([this] { Export<decltype(&ModulKapat)>("ModulKapat")(); });
    session_.reset();
    AttachSession(nullptr);
}

TBasisClass* ModuleLibrary::GetSession() const
{
    return session_.get();
}

QFunctionPointer ModuleLibrary::Resolve(const char* name)
{
    const QFunctionPointer function = library_.resolve(name);
    if (!function)
        throw HostError("Muhasebe modülü yüklenemedi; programı yeniden kurun. " + library_.errorString());
    return function;
}

} // namespace tavelmor
