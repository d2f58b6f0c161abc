/*
 * Carries an error from where it is raised to the user. The `Raise...` functions and `Abort`
 * throw; `Guarded` catches what escapes an action and gives it to `HandleException`, which drops
 * an `EAbort` and passes the rest to the installed handler, or to `ShowException` when there is
 * none. That handler is the state shared here. Exceptions from outside the `Exception` family are
 * wrapped into one before they are passed on.
 */
#include "platform/errors.h"

#include "platform/hook.h"
#include "platform/message_box.h"

#include <QDir>
#include <QStringList>

#include <cstdio>

namespace tavelmor {
namespace {

namespace msg {
constexpr Message DosyaYazilamadi{14342};
constexpr Message GeciciDosyaKullanilamadi{14352};
constexpr Message IslevKullanilamiyor{14821};
} // namespace msg

Hook<ExceptionHandler> exceptionHandler;

void Dispatch(const Exception& error)
{
    if (const auto handler = exceptionHandler.Get())
        handler(error);
    else
        ShowException(error);
}

void DispatchAny(const std::exception_ptr& error)
{
    // Rethrown to learn its type. `EAbort` has to be caught first, being an `Exception` itself,
    // and an own error goes on by reference, so that `ShowException` can still tell a warning from
    // an error.
    try {
        std::rethrow_exception(error);
    } catch (const EAbort&) {
        return;
    } catch (const Exception& own) {
        Dispatch(own);
    } catch (...) {
        Dispatch(Exception(ExceptionMessage(error)));
    }
}

} // namespace

Exception::Exception(const Caption& message) : Message(message.Text()), Source(message.Source()) {}

Exception::~Exception() = default;

const char* Exception::what() const noexcept
{
    // Made anew at each call, as `Message` can be changed from outside; the pointer holds until
    // the next call or the end of the exception.
    utf8_ = Message.toUtf8();
    return utf8_.constData();
}

EAbort::EAbort() : Exception("Operation aborted") {}

EAbort::EAbort(const Caption& message) : Exception(message) {}

void Abort()
{
    throw EAbort();
}

void RaiseUnwritable(const QString& path, const QString& reason)
{
    EFileError error(msg::DosyaYazilamadi.Format(path));
    error.Details = reason;
    throw error;
}

void RaiseTemporaryFileFailure(const QString& folder, const QString& reason)
{
    EFileError error(msg::GeciciDosyaKullanilamadi.Format(QDir::toNativeSeparators(folder)));
    error.Details = reason;
    throw error;
}

void RaiseWarning(const Caption& message)
{
    throw EKovrelWarning(message);
}

void RaiseUnavailable(const Caption& function)
{
    throw EUnavailable(msg::IslevKullanilamiyor.Format(function.Text()));
}

bool Guarded(const std::function<void()>& action) noexcept
{
    std::exception_ptr error;
    try {
        action();
        return true;
    } catch (...) {
        error = std::current_exception();
    }
    // The pointer keeps the exception alive after the catch block. An empty `action` ends here as
    // well, since calling it throws.
    HandleException(error);
    return false;
}

void HandleException(std::exception_ptr error) noexcept
{
    // Outside a catch block the default argument is null, and nothing happens.
    if (!error)
        return;
    try {
        DispatchAny(error);
    } catch (const EAbort&) {
        return;
    } catch (...) {
        // Showing it failed too; standard error is all that is left.
        std::fprintf(stderr, "%s\n%s\n", qUtf8Printable(ExceptionMessage(error)), qUtf8Printable(ExceptionMessage()));
    }
}

QString ExceptionMessage(std::exception_ptr error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const Exception& own) {
        return own.Message;
    } catch (const std::exception& other) {
        return QString("Beklenmeyen bir hata oluştu: %1").arg(other.what());
    } catch (...) {
        return "Beklenmeyen bir hata oluştu.";
    }
}

void ShowException(const Exception& error, const QString& details)
{
    // The cast takes subclasses too, so an `EUnavailable` is shown as a warning.
    const bool warning = dynamic_cast<const EKovrelWarning*>(&error) != nullptr;
    QStringList folded{error.Details};
    if (!warning)
        folded << details;
    // An empty part would leave a blank paragraph in the joined text.
    folded.removeAll(QString());
    PresentNotice({.text = error.Message,
                   .kind = warning ? MessageKind::Warning : MessageKind::Error,
                   .source = error.Source,
                   .details = folded.join("\n\n")});
}

ExceptionHandler SetExceptionHandler(ExceptionHandler handler)
{
    return exceptionHandler.Set(std::move(handler));
}

} // namespace tavelmor
