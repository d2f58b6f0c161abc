#pragma once

#include "platform/messages.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <functional>

namespace tavelmor {

/// The root of the program's errors. A subclass is one line: `struct EMine : Exception { using Exception::Exception;
/// };`
class Exception : public std::exception {
public:
    explicit Exception(const Caption& message);
    ~Exception() override;
    const char* what() const noexcept override;

    /// What the user is told.
    QString Message;
    /// The catalogue's entry that the text was made from, if any.
    tavelmor::Message Source;
    /// What the user reads only on request, in the box's folded details: a statement, a server's or a library's own
    /// words.
    QString Details;

private:
    mutable QByteArray utf8_;
};

/// Stops the running operation and shows nothing: the user has been told already, or chose to stop.
struct EAbort : Exception {
    EAbort();
    explicit EAbort(const Caption& message);
};

/// Stops the running operation for a reason that the user can mend; shown as a warning.
struct EKovrelWarning : Exception {
    using Exception::Exception;
};

/// A function of the suite that this installation does not have.
struct EUnavailable : EKovrelWarning {
    using EKovrelWarning::EKovrelWarning;
};

/// A text or value that is not of the type asked for.
struct EConvertError : Exception {
    using Exception::Exception;
};

/// An overflow or a division by zero.
struct EMathError : Exception {
    using Exception::Exception;
};

struct EFileError : Exception {
    using Exception::Exception;
};

/// Raises `EFileError` for a file that could not be written, in the program's words with what to do; the system's
/// `reason` is folded away into the details.
[[noreturn]] void RaiseUnwritable(const QString& path, const QString& reason);
/// Raises `EFileError` for a temporary file or folder in `folder` that could not be made, written or read back, in the
/// program's words with what to check; the system's `reason` is folded away into the details.
[[noreturn]] void RaiseTemporaryFileFailure(const QString& folder, const QString& reason);

/// A server that has no address, cannot be reached, or does not answer in time.
struct ENetworkError : Exception {
    using Exception::Exception;
};

[[noreturn]] void Abort();
[[noreturn]] void RaiseWarning(const Caption& message);
/// Tells the user that the named function ("e-Defter gönderimi") is not available. Nothing pretends to have worked.
[[noreturn]] void RaiseUnavailable(const Caption& function);

/// The exception boundary. No exception may unwind through Qt, so everything that Qt calls (a signal's lambda, an
/// event handler, a model's method, a thread's body) runs inside this. Returns whether `action` ran to its end.
bool Guarded(const std::function<void()>& action) noexcept;

/// What `Guarded` does with an exception: an `EAbort` is dropped, and any other goes to the handler.
void HandleException(std::exception_ptr error = std::current_exception()) noexcept;
/// The text of any exception.
QString ExceptionMessage(std::exception_ptr error = std::current_exception());
/// The default handler: a warning box for an `EKovrelWarning`, else an error box with `details` folded away. The
/// error's own `Details` are folded away in either.
void ShowException(const Exception& error, const QString& details = {});

using ExceptionHandler = std::function<void(const Exception&)>;
/// Returns the previous handler. An empty one stands for `ShowException`.
ExceptionHandler SetExceptionHandler(ExceptionHandler handler);

} // namespace tavelmor
