#pragma once

#include "core/session/commercial_session.h"

#include <memory>

namespace tavelmor {

class IHost;

/// Opens the session of a user whose password has been checked: reads the company, the branch and the user, loads
/// parameters and rights, and registers the login with the database. Company and user are found in any case.
///
/// Raises a warning that says what is wrong when the company, the branch or the user is unknown or inactive.
/// The calling thread's session is left as it was: use `SessionScope` or `AttachSession`.
std::unique_ptr<TG_VClass> OpenSession(const ConnectionSettings& connection, const QString& company, int branch,
                                       const QString& userName, IHost* host = nullptr);

/// A session with no user, for the work before a login: checking a password, listing or making companies. The
/// scoped views show it nothing; the TBL tables are open to it. "KOVREL" selects the shared tables alone.
std::unique_ptr<TBasisClass> OpenSystemSession(const ConnectionSettings& connection, const QString& company = "KOVREL");

/// Reads the calling thread's parameters and rights again, after their tables were changed, and forgets the parameter
/// rows kept for the login (`OpenCachedQuery`), which are read again as they are next asked for.
void ReloadSession();

} // namespace tavelmor
