#pragma once

// What every library of the suite exports, beside the module's own functions of core/session/module_exports.h.

#include <QtGlobal>

namespace tavelmor {

extern "C" {

/// The host says which of the suite's libraries this file is. Services are found by interface here, whichever file
/// holds them, so the kind is only traced.
void SetCurrentGenelDLL(quint8 kind);

/// Whether windows are laid out from right to left.
bool IsKovrelAppRTL();

/// `GetCallerIdentifier` of the process's main program, by which the host recognises the module.
double GetCallerIndetifier();

} // extern "C"

} // namespace tavelmor
