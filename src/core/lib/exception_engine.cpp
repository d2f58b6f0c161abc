/*
 * Decides which words of an error the user reads and which are folded away. IsMeantForUser sorts
 * the errors, FailureNotice places the reason by that verdict, and the functions that tell, raise
 * or translate a failure build on the notice. TKovExpEngine puts CatchException in place as the
 * handler for its lifetime; there a missing right may turn into a request, and what remains is
 * shown as a warning or an error.
 */
#include "core/lib/exception_engine.h"

#include "core/db/db_errors.h"
#include "core/lib/environment.h"
#include "core/lib/text_helpers.h"
#include "core/lib/trace.h"
#include "core/lib/version.h"
#include "core/session/session.h"
#include "platform/message_box.h"
#include "platform/services.h"
#include "platform/turkish_text.h"

#include <QFileInfo>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message YetkiTalepEdilsinMi{-6726};
constexpr Message AgHatasi{-6834};
} // namespace msg

QString FileIdentity()
{
    const QString path = GetModuleFileNameStr();
    return QString("File Name=%1\n\nFile Path=%2\nFile Ver=%3")
        .arg(AsciiUpper(QFileInfo(path).fileName()), path, GetFileVersionStr());
}

/// Returns whether the offer was made, whatever the answer.
bool OfferRightsRequest(const QString& refusal)
{
    constexpr int kUnset = -1;
    auto* requests = FindService<RightsRequestService>();
    // The session is checked before it is read below. False here lets CatchException go on and
    // show the refusal itself.
    if (!HasSession() || !requests || !requests->IsActive())
        return false;
    const int modul = Session().GetModulNo();
    const int program = Session().GetProgramNo();
    // A request names both a module and a program, so with either unset there is nothing to ask
    // for.
    if (modul == kUnset || program == kUnset)
        return false;
    if (Ask(msg::YetkiTalepEdilsinMi.Text() + "\n\n" + refusal))
        requests->Request(modul, program);
    return true;
}

} // namespace

bool IsMeantForUser(const Exception& error)
{
    // Must come before the test for EDatabaseError, so that an error which is both counts as
    // written for the user.
    if (dynamic_cast<const EANSDBError*>(&error) || dynamic_cast<const EConnectionError*>(&error))
        return true;
    if (dynamic_cast<const EDatabaseError*>(&error))
        return false;
    return dynamic_cast<const EKovrelWarning*>(&error) || error.Source.number != 0;
}

Notice FailureNotice(const Caption& message, const Exception& error, const QString& separator)
{
    // The source is that of `message`, not of the error, so the notice is known by the catalogue
    // text it opens with.
    Notice notice{.text = message.Text(), .source = message.Source()};
    const QString reason = error.Message.trimmed();
    if (IsMeantForUser(error))
        notice.text += separator + reason;
    else if (!reason.isEmpty())
        notice.details = (separator + reason).trimmed();
    if (!error.Details.isEmpty())
        notice.details += (notice.details.isEmpty() ? "" : "\n\n") + error.Details;
    return notice;
}

Notice FailureNotice(const Caption& message, std::exception_ptr error, const QString& separator)
{
    try {
        // Rethrowing is the way to get at the object behind the pointer. Caught by reference, it
        // keeps its real class, on which IsMeantForUser depends.
        std::rethrow_exception(error);
    } catch (const Exception& own) {
        return FailureNotice(message, own, separator);
    } catch (...) {
        return FailureNotice(message, Exception(ExceptionMessage(error)), separator);
    }
}

void TellFailure(const Caption& message, const Exception& error, MessageKind kind, const QString& separator)
{
    Notice notice = FailureNotice(message, error, separator);
    notice.kind = kind;
    PresentNotice(notice);
}

void RaiseFailure(const Caption& message, const Exception& error, const QString& separator)
{
    const Notice notice = FailureNotice(message, error, separator);
    // Being a warning, it passes IsMeantForUser further up, so an outer FailureNotice sets this
    // text after its own message in plain view.
    EKovrelWarning warning({notice.text, notice.source});
    warning.Details = notice.details;
    throw warning;
}

std::exception_ptr InProgramWords(const Caption& message, std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const EDatabaseError& failure) {
        // The original pointer goes back, so callers can still catch the error by its own class.
        if (IsMeantForUser(failure))
            return error;
        const Notice notice = FailureNotice(message, failure);
        Exception told({notice.text, notice.source});
        told.Details = notice.details;
        return std::make_exception_ptr(told);
    } catch (...) {
        return error;
    }
}

// The handler found here is put back by the destructor, so nested engines must end in the reverse
// order of their making.
TKovExpEngine::TKovExpEngine() : previous_(SetExceptionHandler(CatchException)) {}

TKovExpEngine::~TKovExpEngine()
{
    SetExceptionHandler(std::move(previous_));
}

void TKovExpEngine::CatchException(const Exception& error)
{
    // An abort ends the work without any message.
    if (dynamic_cast<const EAbort*>(&error))
        return;
    const bool network = dynamic_cast<const ENetworkError*>(&error) != nullptr;
    const QString details = (network ? error.Message + "\n\n" : "") + FileIdentity();
    QString text = network ? msg::AgHatasi.Text() : error.Message.trimmed();
    // Sent before the offer below, which may return early, so the profiler also hears of refused
    // rights.
    if (IsProfilerMode())
        SendProfilerData({ProfileKind::Exception, "Exception", text + "\n\n" + details});

    // The separator in the text marks a missing right. It has to be looked for before the next
    // statement, which removes it from `text` in place.
    const bool lacksRight = text.contains(kKeyDataSeparator);
    const Caption shown(text.remove(kKeyDataSeparator), network ? msg::AgHatasi : error.Source);
    if (lacksRight && OfferRightsRequest(shown.Text()))
        return;
    // A refusal that led to no offer is shown like a warning, without the module's file lines;
    // only the other branch passes those on.
    if (lacksRight || dynamic_cast<const EKovrelWarning*>(&error)) {
        EKovrelWarning warning(shown);
        warning.Details = error.Details;
        ShowException(warning);
    } else {
        Exception failure(shown);
        failure.Details = error.Details;
        ShowException(failure, details);
    }
}

} // namespace tavelmor
