/*
 * Answers the host's calls on library kind, layout direction and caller identity.
 */
#include "entry/library_exports.h"

#include "core/lib/environment.h"
#include "core/lib/trace.h"

#include <QGuiApplication>

#include <dlfcn.h>

namespace tavelmor {

void SetCurrentGenelDLL(quint8 kind)
{
    WriteDebugInfo(QString::number(kind), "GenelDLL");
}

bool IsKovrelAppRTL()
{
    return QGuiApplication::isRightToLeft();
}

double GetCallerIndetifier()
{
    // A null name gives the main program's own handle; its low 32 bits are passed on.
    static void* const mainProgram = dlopen(nullptr, RTLD_LAZY);
    return GetCallerIdentifier(static_cast<quint32>(reinterpret_cast<quintptr>(mainProgram)));
}

} // namespace tavelmor
