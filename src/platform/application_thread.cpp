/*
 * Hands a call over to the application's thread and carries its exception back to the caller.
 */
#include "platform/application_thread.h"

#include <QCoreApplication>
#include <QThread>

#include <exception>

namespace tavelmor {

void RunOnApplicationThread(const std::function<void()>& call)
{
    QCoreApplication* application = QCoreApplication::instance();
    // A blocking queued call to the caller's own thread would wait for itself for ever.
    if (!application || QThread::currentThread() == application->thread())
        return call();
    std::exception_ptr error;
    QMetaObject::invokeMethod(
        application,
        [&] {
            try {
                call();
            } catch (...) {
                // Kept here because an exception must not pass through Qt's event loop.
                error = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (error)
        std::rethrow_exception(error);
}

} // namespace tavelmor
