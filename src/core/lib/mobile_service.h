#pragma once

#include "core/session/core_thread.h"

namespace tavelmor {

/// Asks the single sign-on server (on port 9007, or that of the setting Kurulum/SsoRestPort) where the mobile service
/// is. If that answers, it is recorded in the session's special parameters: see `IsMobileErpSystem`.
/// No failure is reported.
class TMobileErpSystemCheckThread : public TCoreThread {
public:
    /// Starts the session's check, unless it is running, and returns at once. The session owns the thread.
    static TMobileErpSystemCheckThread& MobileErpSystemCheckThreadBaslat();

    TMobileErpSystemCheckThread();
};

} // namespace tavelmor
