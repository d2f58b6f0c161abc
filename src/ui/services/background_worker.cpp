/*
 * Runs OnWork on a thread of its own and brings its reports back to the thread of mailbox_ as
 * posted calls. Execute starts the thread, and its finished signal leads to Finish, which makes
 * the worker idle again and raises OnWorkComplete. Cancel only sets a flag that the work has to
 * look at, while Stop also cancels the statement on the connection, which both threads reach under
 * connectionLock_. WaitFor stands in for the event loop while a caller blocks, by delivering the
 * posted calls itself.
 */
#include "ui/services/background_worker.h"

#include "core/db/connection.h"
#include "core/db/sql.h"
#include "core/session/core_thread.h"

#include <QCoreApplication>
#include <QScopeGuard>

namespace tavelmor {

namespace {

/// How often a stop cancels the work's statement again, until the work ends.
constexpr int kStopRepeatMilliseconds = 20;

} // namespace

TKovBackgroundWorker::TKovBackgroundWorker()
{
    stopper_.setInterval(kStopRepeatMilliseconds);
    QObject::connect(&stopper_, &QTimer::timeout, &mailbox_, [this] { CancelStatement(); });
}

TKovBackgroundWorker::~TKovBackgroundWorker()
{
    if (!IsWorking())
        return;
    // Set before the wait, because WaitFor still delivers queued reports and then Finish; both
    // look at this flag and raise no event.
    abandoned_ = true;
    Cancel();
    WaitFor();
    HandleException(std::make_exception_ptr(
        EBackgroundWorker(QString("Before closing the application, '%1' must be stopped").arg(Name()))));
}

void TKovBackgroundWorker::Execute()
{
    if (IsWorking())
        throw EBackgroundWorker(QString("The background worker named '%1' is already running").arg(Name()));
    // Cleared at the start of a run and not at its end, so that IsCancelled, StopRequested and
    // TakeCloseRequest still answer for the last run.
    cancellationPending_ = cancelled_ = false;
    stopRequested_ = closeRequested_ = false;
    thread_ = std::make_unique<TCoreThread>([this] {
        threadId_ = QThread::currentThreadId();
        const ConnectionPtr connection = ThreadConnection();
        // A stop that finds the work between two statements ends it at its next one.
        const ConnectionRun run(connection);
        {
            const std::lock_guard lock(connectionLock_);
            connection_ = connection;
        }
        // A stop must not reach the connection once another thread may take it over.
        const auto release = qScopeGuard([this] {
            const std::lock_guard lock(connectionLock_);
            connection_ = nullptr;
        });
        OnWork();
    });
    // Set before the thread starts, since RequireWorkerThread compares the calling thread with it
    // from the first line of OnWork.
    working_ = thread_.get();
    // Finish destroys the thread object and so must not run on that thread; the queued connection
    // to mailbox_ moves it over.
    QObject::connect(
        thread_.get(), &QThread::finished, &mailbox_, [this] { Guarded([this] { Finish(); }); }, Qt::QueuedConnection);
    thread_->start(Priority);
}

void TKovBackgroundWorker::Finish()
{
    stopper_.stop();
    // The signal comes while the thread is still ending, and a QThread must not be destroyed
    // before it is over.
    thread_->wait();
    const std::exception_ptr failure = thread_->FatalException();
    // The worker is idle before OnWorkComplete is raised, or an Execute in that event would be
    // refused as already running.
    working_ = nullptr;
    threadId_ = nullptr;
    thread_.reset();
    if (abandoned_)
        return;
    if (failure) {
        // Every exception that leaves OnWork counts as a cancellation, the EAbort of
        // AbortIfCancelled included.
        cancelled_ = true;
        cancellationPending_ = false;
        HandleException(failure);
    }
    OnWorkComplete(cancelled_);
}

void TKovBackgroundWorker::Cancel()
{
    if (IsWorking())
        cancellationPending_ = true;
}

void TKovBackgroundWorker::Stop()
{
    if (!IsWorking())
        return;
    cancellationPending_ = true;
    stopRequested_ = true;
    // The first attempt is made at once; the timer brings the later ones while the event loop
    // runs.
    CancelStatement();
    stopper_.start();
}

bool TKovBackgroundWorker::StopRequested() const
{
    return stopRequested_;
}

bool TKovBackgroundWorker::MayClose()
{
    if (!IsWorking())
        return true;
    Stop();
    closeRequested_ = true;
    return false;
}

bool TKovBackgroundWorker::TakeCloseRequest()
{
    return std::exchange(closeRequested_, false);
}

void TKovBackgroundWorker::StopAndWait()
{
    Stop();
    WaitFor();
}

void TKovBackgroundWorker::Abandon(bool stop)
{
    if (!IsWorking())
        return;
    abandoned_ = true;
    stop ? Stop() : Cancel();
    WaitFor();
}

bool TKovBackgroundWorker::EndedByStop(const std::exception_ptr& failure) const
{
    if (!stopRequested_ || !failure)
        return false;
    // An exception_ptr does not tell its type, so it is thrown again here only to be sorted by the
    // handlers.
    try {
        std::rethrow_exception(failure);
    } catch (const EAbort&) {
        return true;
    } catch (...) {
        return false;
    }
}

void TKovBackgroundWorker::CancelStatement()
{
    if (!IsWorking()) {
        stopper_.stop();
        return;
    }
    // Held during the call as well: the worker needs the same lock to let go of the connection, so
    // it cannot do so halfway through a cancel.
    const std::lock_guard lock(connectionLock_);
    if (connection_)
        connection_->Cancel();
}

void TKovBackgroundWorker::WaitFor()
{
    constexpr int pollMilliseconds = 2;
    int polls = 0;
    while (IsWorking()) {
        thread_->wait(pollMilliseconds);
        // The application is who shows the work's message boxes.
        QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
        // Only posted calls are delivered, so input events stay queued. Finish is one of these
        // calls, so OnWorkComplete has run before the loop looks again; a run started in that
        // event is waited for too. Reports that block the worker are also answered here, without
        // which both threads would wait for each other.
        QCoreApplication::sendPostedEvents(&mailbox_, QEvent::MetaCall);
        // The stop's timer does not run here.
        if (stopRequested_ && ++polls % (kStopRepeatMilliseconds / pollMilliseconds) == 0)
            CancelStatement();
    }
}

bool TKovBackgroundWorker::IsWorking() const
{
    return working_ != nullptr;
}

Qt::HANDLE TKovBackgroundWorker::ThreadID() const
{
    return threadId_;
}

bool TKovBackgroundWorker::CancellationPending() const
{
    return cancellationPending_;
}

bool TKovBackgroundWorker::IsCancelled() const
{
    return cancelled_;
}

void TKovBackgroundWorker::RequireWorkerThread(const char* operation) const
{
    // While idle, working_ is null and matches no thread, so a call outside a run is refused too.
    if (QThread::currentThread() != working_)
        throw EBackgroundWorker(
            QString("You must call '%1.%2' only inside the OnWork event handler").arg(Name(), operation));
}

void TKovBackgroundWorker::Post(std::function<void()> call, Qt::ConnectionType type)
{
    const auto deliver = [this, call = std::move(call)] {
        // Looked at on delivery and not on posting, so a report queued before Abandon is dropped
        // as well. A blocking caller is released in either case.
        if (!abandoned_ && call)
            Guarded(call);
    };
    QMetaObject::invokeMethod(&mailbox_, deliver, type);
}

void TKovBackgroundWorker::ReportProgress(int percent)
{
    RequireWorkerThread("ReportProgress");
    Post([this, percent] { OnWorkProgress(percent); }, Qt::QueuedConnection);
}

void TKovBackgroundWorker::ReportProgressWait(int percent)
{
    RequireWorkerThread("ReportProgressWait");
    Post([this, percent] { OnWorkProgress(percent); }, Qt::BlockingQueuedConnection);
}

void TKovBackgroundWorker::ReportFeedback(int id, int value)
{
    RequireWorkerThread("ReportFeedback");
    Post([this, id, value] { OnWorkFeedback(id, value); }, Qt::QueuedConnection);
}

void TKovBackgroundWorker::ReportFeedbackWait(int id, int value)
{
    RequireWorkerThread("ReportFeedbackWait");
    Post([this, id, value] { OnWorkFeedback(id, value); }, Qt::BlockingQueuedConnection);
}

void TKovBackgroundWorker::Synchronize(const std::function<void()>& call)
{
    RequireWorkerThread("Synchronize");
    Post(call, Qt::BlockingQueuedConnection);
}

void TKovBackgroundWorker::AcceptCancellation()
{
    RequireWorkerThread("AcceptCancellation");
    // Taking the request clears the pending flag, so a later AbortIfCancelled lets the work go on
    // with its clean-up.
    cancelled_ = true;
    cancellationPending_ = false;
}

void TKovBackgroundWorker::AbortIfCancelled()
{
    RequireWorkerThread("AbortIfCancelled");
    if (!cancellationPending_)
        return;
    AcceptCancellation();
    throw EAbort();
}

} // namespace tavelmor
