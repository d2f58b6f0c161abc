/*
 * Turns the exception that ended a command into one notice for the terminal and, if asked, for a
 * box.
 */
#include "host/commands/command_failure.h"

#include "host/commands/terminal.h"
#include "platform/errors.h"
#include "platform/message_box.h"

namespace tavelmor {

void TellCommandFailure(std::exception_ptr error, bool inABox)
{
    Notice notice{.text = ExceptionMessage(error), .kind = MessageKind::Error};
    // Rethrown to learn its type: only Exception carries a source and details.
    try {
        std::rethrow_exception(error);
    } catch (const Exception& own) {
        notice.source = own.Source;
        notice.details = own.Details.trimmed();
    } catch (...) {
    }
    PrintNotice(notice);
    if (inABox)
        PresentNotice(notice);
}

} // namespace tavelmor
