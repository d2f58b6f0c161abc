#include "ui/services/window_run.h"

#include "core/db/internal_log.h"
#include "core/lib/exception_engine.h"
#include "core/session/session.h"
#include "platform/errors.h"
#include "platform/message_box.h"
#include "ui/controls/controls.h"
#include "ui/forms/base_form.h"
#include "ui/services/background_worker.h"

#include <QScopeGuard>
#include <QThread>

namespace tavelmor {

namespace {

constexpr Message KapanmaYanitiBekliyor{13871};
constexpr Message Durduruluyor{14347};
constexpr Message SonucGunlugeYazilamadi{14354};

void Log(const WindowRun::Job& job, Message stage, const QString& reason = {})
{
    if (!job.logged)
        return;
    QString line;
    if (job.logLine)
        line = job.logLine(stage);
    else
        line = (QStringList{stage.Text()} + (stage == WindowRun::Started ? job.subject : QStringList())).join(u' ');
    if (line.isEmpty())
        return;
    // Written on the window's thread, while no run works.
    const bool forced = job.loggedAlways && (stage == WindowRun::Started || stage == WindowRun::Done);
    const bool wasActive = std::exchange(Session().LogSystemActive, Session().LogSystemActive || forced);
    const auto restore = qScopeGuard([wasActive] { Session().LogSystemActive = wasActive; });
    WriteInternalLog("Tavelmor", reason.trimmed().isEmpty() ? line : line + " " + reason.simplified());
}

/// The line that ends a run. One that cannot be written (the server has gone from the network) is told as such, so
/// that its words are not taken for the run's, and does not hide what the run did.
void LogEnd(const WindowRun::Job& job, Message stage, const QString& reason = {})
{
    try {
        Log(job, stage, reason);
    } catch (const EAbort&) {
    } catch (const Exception& error) {
        TellFailure(SonucGunlugeYazilamadi, error);
    } catch (...) {
        HandleException(std::current_exception());
    }
}

/// A failure is logged with the error's own words, and told; an abort (a silent refusal) is neither.
void TellFailed(const WindowRun::Job& job, const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const EAbort&) {
        return;
    } catch (const Exception& error) {
        LogEnd(job, job.failed, error.Message + " " + error.Details);
        if (job.ownFailureWords && IsMeantForUser(error))
            HandleException(failure);
        else
            TellFailure(job.failed, error, job.failureKind, job.failureSeparator);
    }
}

void TellDone(const WindowRun::Job& job)
{
    LogEnd(job, WindowRun::Done);
    if (const Caption done = job.done ? job.done() : Caption(WindowRun::Done); !done.IsEmpty())
        Tell(done);
}

} // namespace

bool WindowRun::RunHere(const Job& job)
{
    Log(job, Started);
    try {
        job.run();
    } catch (const EAbort&) {
        throw;
    } catch (const Exception&) {
        TellFailed(job, std::current_exception());
        return false;
    }
    TellDone(job);
    return true;
}

WindowRun::WindowRun(TBasisKovForm& window, TLabel& progress)
    : WindowRun(window, [&progress](const QString& text) { progress.SetCaption(text); })
{
}

WindowRun::WindowRun(TBasisKovForm& window, std::function<void(const QString&)> show)
    : window_(window), show_(std::move(show)), worker_(window.Add<TKovBackgroundWorker>("RunWorker"))
{
    // The run's thread calls the job where it is kept, and holds no copy of it: the job goes at the next start or
    // with this, on the window's thread, and with it what its functions hold, as a writer with its box asking the user
    // to wait.
    worker_.OnWork += [this] {
        try {
            job_.run();
        } catch (...) {
            failure_ = std::current_exception();
        }
    };
    worker_.OnWorkComplete += [this](bool) { Finish(); };
    // Closing the window stops the run, or lets one that waits go on to its end; the window goes once the run has
    // ended, which takes a moment.
    window_.AddCloseGuard(
        [this] {
            if (worker_.IsWorking() && job_.closingWaits) {
                // The window stays until the answer comes, and says so rather than seem to let the close go by.
                if (!std::exchange(closeAfterRun_, true)) {
                    window_.setCursor(Qt::BusyCursor);
                    const std::lock_guard lock(progressLock_);
                    show_(ShownProgress());
                }
                return false;
            }
            if (worker_.MayClose())
                return true;
            ShowStopping();
            return false;
        },
        // A window that goes with its owner cannot wait to close: a run whose closing waits is waited for here.
        [this] { job_.closingWaits ? worker_.WaitFor() : worker_.StopAndWait(); });
}

WindowRun::~WindowRun()
{
    worker_.Abandon(!job_.closingWaits);
}

void WindowRun::Start(Job job)
{
    if (worker_.IsWorking())
        return;
    job_ = std::move(job);
    failure_ = nullptr;
    {
        // What the last run showed, its stop above all, is not this run's.
        const std::lock_guard lock(progressLock_);
        pendingProgress_.clear();
        stopping_ = false;
    }
    Log(job_, Started);
    window_.setProperty("busy", true);
    worker_.Execute();
}

bool WindowRun::Running() const
{
    return worker_.IsWorking();
}

void WindowRun::Stop()
{
    if (!worker_.IsWorking())
        return;
    worker_.Stop();
    ShowStopping();
}

void WindowRun::ShowStopping()
{
    // The run ends as soon as the server takes in the stop, or once it is given up for a server out of reach.
    const std::lock_guard lock(progressLock_);
    stopping_ = true;
    pendingProgress_ = Durduruluyor.Text();
    show_(ShownProgress());
}

void WindowRun::AbortIfStopped()
{
    worker_.AbortIfCancelled();
}

void WindowRun::Progress(const QString& text)
{
    // A stop takes effect here, and the window shows only the newest text, when it is free.
    worker_.AbortIfCancelled();
    {
        // A step that passed the stop just before it came, or one that undoes the run's work, does not hide it.
        const std::lock_guard lock(progressLock_);
        if (stopping_)
            return;
        pendingProgress_ = text;
    }
    if (!progressPosted_.exchange(true))
        QMetaObject::invokeMethod(
            &window_, [this] { ShowPendingProgress(); }, Qt::QueuedConnection);
}

void WindowRun::ShowPendingProgress()
{
    progressPosted_ = false;
    if (!worker_.IsWorking())
        return;
    const std::lock_guard lock(progressLock_);
    show_(ShownProgress());
}

QString WindowRun::ShownProgress() const
{
    if (!closeAfterRun_)
        return pendingProgress_;
    return pendingProgress_.isEmpty() ? KapanmaYanitiBekliyor.Text()
                                      : pendingProgress_ + u' ' + KapanmaYanitiBekliyor.Text();
}

void WindowRun::OnWindowThread(const std::function<void()>& call)
{
    worker_.Synchronize(call);
}

void WindowRun::Post(std::function<void()> call)
{
    QMetaObject::invokeMethod(
        &window_,
        [this, call = std::move(call)] {
            if (worker_.IsWorking())
                call();
        },
        Qt::QueuedConnection);
}

void WindowRun::Finish()
{
    window_.setProperty("busy", false);
    if (closeAfterRun_)
        window_.unsetCursor();
    show_({});
    if (job_.ended)
        job_.ended();
    const bool close = worker_.TakeCloseRequest() || std::exchange(closeAfterRun_, false);
    const auto closeIfAsked = qScopeGuard([this, close] {
        if (close)
            window_.Close(ModalResult::Cancel);
    });
    bool worked = false;
    if (const std::exception_ptr failure = std::exchange(failure_, nullptr)) {
        if (worker_.EndedByStop(failure)) {
            LogEnd(job_, Stopped);
            Tell(job_.stoppedText ? job_.stoppedText() : Caption(job_.stopped));
            return;
        }
        TellFailed(job_, failure);
    } else {
        TellDone(job_);
        worked = true;
    }
    // A window that is going is left as it is, unless what the run got from elsewhere must be kept. The call is a
    // copy, for it may start the next run, which takes the job's place.
    if (const auto after = job_.after; after && (!close || job_.closingWaits))
        after(worked);
}

void WindowRun::WaitFor()
{
    if (worker_.IsWorking())
        worker_.WaitFor();
}

void WindowRun::StopOrClose(ModalResult result)
{
    if (Running())
        Stop();
    else
        window_.Close(result);
}

std::function<void(bool worked)> WindowRun::ClosingOnceWorked(TBasisKovForm& window)
{
    return [&window](bool worked) {
        if (worked)
            window.Close(ModalResult::Ok);
    };
}

} // namespace tavelmor
