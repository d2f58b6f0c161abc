#pragma once

#include "platform/errors.h"
#include "platform/event.h"
#include "platform/widgets/component.h"

#include <QThread>
#include <QTimer>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

namespace tavelmor {

class TCoreThread;
class TKovrelBaseDbConnection;

struct EBackgroundWorker : Exception {
    using Exception::Exception;
};

/// Runs `OnWork` on a thread of the session, with a connection of its own, while the window stays responsive. All other
/// events run on the main thread. The owner calls `Cancel` and `WaitFor` before it goes.
class TKovBackgroundWorker : public Component {
public:
    TKovBackgroundWorker();
    /// Stops a run that is still going, without its events, and reports the misuse.
    ~TKovBackgroundWorker() override;

    // On the main thread.

    void Execute();
    /// The work decides when to stop: it looks at `CancellationPending`, and calls `AcceptCancellation`.
    void Cancel();
    /// As `Cancel`, and stops the work's running statement, or its next one when it is between two, which raises
    /// `EStatementCancelled` in the work (see `ConnectionRun`); again every few milliseconds until the work ends, since
    /// a stop may come before the work holds its connection, or reach the server just before the statement does. A run
    /// that writes in one transaction thus rolls back within a moment.
    void Stop();
    /// Whether `Stop` was called during this run.
    bool StopRequested() const;

    // For the window of the work, whose closing stops a run.

    /// For its `FormCloseQuery`: while the work runs, stops it and returns false; the window then closes once the run
    /// has ended (`TakeCloseRequest`). Else true.
    bool MayClose();
    /// In `OnWorkComplete`: whether the window was closed during the run; true once.
    bool TakeCloseRequest();
    /// For its `FormClose`: stops a run that still goes, and waits for its end.
    void StopAndWait();
    /// For the owner of the work, as it goes while the work runs (a window destroyed without being closed): stops the
    /// work as `Stop` does, or lets it go on when `stop` is false, and waits for its end; no event of the run follows,
    /// for the owner's parts are going.
    void Abandon(bool stop = true);

    /// Whether the run ended with `failure` because of the stop: an `EAbort`, such as a cancelled statement's, after
    /// `Stop`.
    bool EndedByStop(const std::exception_ptr& failure) const;
    /// Returns once `OnWorkComplete` has run. Meanwhile it serves the work's reports, but not the user.
    void WaitFor();
    bool IsWorking() const;
    /// The worker thread's identifier; null while idle.
    Qt::HANDLE ThreadID() const;

    bool CancellationPending() const;
    bool IsCancelled() const;

    // Only inside `OnWork`.

    void ReportProgress(int percent);
    void ReportProgressWait(int percent);
    void ReportFeedback(int id, int value);
    void ReportFeedbackWait(int id, int value);
    /// Runs the call on the main thread, and waits for it.
    void Synchronize(const std::function<void()>& call);
    void AcceptCancellation();
    /// Between two steps of the work: when cancellation is pending, accepts it and raises `EAbort`.
    void AbortIfCancelled();

    QThread::Priority Priority = QThread::NormalPriority;

    /// What it raises is shown to the user, and the run counts as cancelled.
    Event<> OnWork;
    /// Whether the run was cancelled. The next run may be started here.
    Event<bool> OnWorkComplete;
    Event<int> OnWorkProgress;
    Event<int, int> OnWorkFeedback;

private:
    void Finish();
    void RequireWorkerThread(const char* operation) const;
    void Post(std::function<void()> call, Qt::ConnectionType type);
    void CancelStatement();

    QObject mailbox_;
    std::unique_ptr<TCoreThread> thread_;
    std::atomic<QThread*> working_ = nullptr;
    std::atomic<Qt::HANDLE> threadId_ = nullptr;
    std::atomic<bool> cancellationPending_ = false;
    std::atomic<bool> cancelled_ = false;
    bool abandoned_ = false;
    bool stopRequested_ = false;
    bool closeRequested_ = false;
    /// The connection of the work's thread, while it works.
    std::mutex connectionLock_;
    std::shared_ptr<TKovrelBaseDbConnection> connection_;
    QTimer stopper_;
};

} // namespace tavelmor
