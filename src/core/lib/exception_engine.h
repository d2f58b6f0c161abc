#pragma once

#include "platform/errors.h"
#include "platform/message_box.h"

namespace tavelmor {

/// Lets a user who lacks a right ask for it.
struct RightsRequestService {
    static constexpr const char* kServiceName = "Yetki talebi";
    virtual ~RightsRequestService() = default;
    /// Whether requests apply to the calling thread's session.
    virtual bool IsActive() = 0;
    virtual void Request(int modul, int program) = 0;
};

/// Whether the error's text was written for the user: a warning, one made from the catalogue, a rule of the database,
/// a lost connection. The other errors of a database quote the statement and the server.
bool IsMeantForUser(const Exception& error);

/// A failure told in the catalogue's words. A reason that the program wrote for the user (a warning, a rule of the
/// database, a lost connection) follows the message after `separator`; any other error's own words (a statement, a
/// server's or a library's message) follow it only in the details that the box folds away, as do the error's own
/// details.
Notice FailureNotice(const Caption& message, const Exception& error, const QString& separator = "\n");
/// The same for any exception.
Notice FailureNotice(const Caption& message, std::exception_ptr error, const QString& separator = "\n");
void TellFailure(const Caption& message, const Exception& error, MessageKind kind = MessageKind::Information,
                 const QString& separator = "\n");
/// Raises the failure as a warning, its details folded away where it is shown.
[[noreturn]] void RaiseFailure(const Caption& message, const Exception& error, const QString& separator = "\n");
/// A database's error whose words were not written for the user (a refused constraint, a statement stopped by the
/// server's time limit, a conflict with another transaction) becomes an error in `message`'s words, with the server's
/// folded into the details. Any other error is returned as it is: a rule of the database, a lost connection and the
/// program's own refusals already speak to the user.
std::exception_ptr InProgramWords(const Caption& message, std::exception_ptr error);

/// While it lives, it decides how each exception that reaches `Guarded` is shown: a network error gets the
/// catalogue's text, a missing right the offer of a request, and every error the module's file and version.
class TKovExpEngine {
public:
    TKovExpEngine();
    ~TKovExpEngine();
    TKovExpEngine(const TKovExpEngine&) = delete;
    TKovExpEngine& operator=(const TKovExpEngine&) = delete;

    static void CatchException(const Exception& error);

private:
    ExceptionHandler previous_;
};

} // namespace tavelmor
