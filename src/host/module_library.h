#pragma once

#include "core/session/connection_settings.h"
#include "host/administration.h"

#include <QLibrary>

#include <memory>

namespace tavelmor {

class IHost;
class TBasisClass;

/// A user's session with the accounting module loaded into it, from login until this goes.
class ModuleLibrary {
public:
    static constexpr int kModule = 12;

    /// The password has been checked. The host, if any, must outlive this.
    ModuleLibrary(const ConnectionSettings& server, const UserKey& user, IHost* host = nullptr);
    ~ModuleLibrary();

    TBasisClass* GetSession() const;

    /// An export of core/session/module_exports.h: `module.Export<decltype(&ModulKapat)>("ModulKapat")()`.
    template <class Function>
    Function Export(const char* name)
    {
        return reinterpret_cast<Function>(Resolve(name));
    }

private:
    QFunctionPointer Resolve(const char* name);

    QLibrary library_;
    std::unique_ptr<TBasisClass> session_;
};

} // namespace tavelmor
