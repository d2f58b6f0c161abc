#pragma once

// A window's long run on a thread of its own: logged and told as the maintenance windows do, while the window answers,
// and stopped within a second by its cancel button or by closing the window, unless closing is to wait for its end.

#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/widgets/modal_result.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>

namespace tavelmor {

class TKovBackgroundWorker;
class TBasisKovForm;
class TLabel;

class WindowRun {
public:
    static constexpr Message Started{454};
    static constexpr Message Done{657};
    static constexpr Message Stopped{1720};

    struct Job {
        QStringList subject;
        /// On the run's thread: it touches no control, and calls `Progress` between its steps.
        std::function<void()> run;
        /// The text for a run that worked; an empty one tells nothing.
        std::function<Caption()> done;
        /// The text for a run that was stopped: what it undid, and what it kept.
        Message stopped;
        /// When set, the text for a stopped run instead, made once the run has ended from what it kept.
        std::function<Caption()> stoppedText;
        /// On the window's thread once the run has worked or failed, with whether it worked: a silent refusal, whose
        /// words were told where it came, is a failure; not after a stop, which leaves the window as it was. It may
        /// start the next run.
        std::function<void(bool worked)> after;
        /// The words of a failure, before the error's own.
        Message failed{668};
        /// Between the words of a failure and the error's own.
        QString failureSeparator = "\n";
        /// The sign of the box that tells a failure in the words of `failed`.
        MessageKind failureKind = MessageKind::Information;
        /// The run words its failures itself: those that it wrote for the user are shown as they were raised,
        /// without `failed`; the others still in the words of `failed`.
        bool ownFailureWords = false;
        /// Whether the run's start and end go to the internal log.
        bool logged = true;
        /// The start and the end of a run that worked go to the internal log even where the session's log system is
        /// off, as the run switches it on for those two lines alone; its other lines follow the log system.
        bool loggedAlways = false;
        /// The internal log's line for a stage of the run, where it is not the stage's words (with the subject after
        /// those of the start): the stage is `Started` at its start, `Done` once it worked, `failed` when it failed
        /// and `Stopped` when it was stopped. An empty line is not written. A failure's line ends with the error's
        /// own words, the server's among them.
        std::function<QString(Message stage)> logLine;
        /// On the window's thread at every end of the run, before it is told: for what the window set aside for it.
        std::function<void()> ended;
        /// The run asks another system, which keeps what it was asked whatever the window does: closing the window
        /// does not stop it, but waits for its end and its outcome (`after` included), and then closes the window;
        /// meanwhile the progress says so, under a busy cursor.
        bool closingWaits = false;
    };

    /// The run shows where it is in `progress`.
    WindowRun(TBasisKovForm& window, TLabel& progress);
    /// The run shows where it is by `show`, on the window's thread; an empty text once it has ended.
    WindowRun(TBasisKovForm& window, std::function<void(const QString&)> show);
    /// A window that goes without being closed stops its run, or waits for one whose closing waits, before the parts
    /// that the run reads go; nothing is told.
    ~WindowRun();
    WindowRun(const WindowRun&) = delete;
    WindowRun& operator=(const WindowRun&) = delete;

    /// Logs the subject under "İşlem başladı", starts the run and returns at once; then logs and tells that it is
    /// done, that it failed and why, or that it was stopped (the log as the job says). While one goes, a second start
    /// is let be (the controls stay as they are, for disabling one would move the focus, and leaving a field may change
    /// another).
    void Start(Job job);
    bool Running() const;
    /// A short job on the calling thread, logged and told alike: the window waits for it, and nothing stops it.
    /// Returns whether it worked. An abort (a silent refusal) goes on to the caller, neither logged nor told.
    static bool RunHere(const Job& job);
    /// For the cancel button: the running statement is cancelled, or the next one when the run is between two, which
    /// rolls back what it was writing, and `Progress` refuses to go on. Returns at once; the progress says that the
    /// run is stopping until it has ended.
    void Stop();
    /// From the run: shows the text when the window comes to it, and raises `EAbort` once the run is stopped.
    void Progress(const QString& text);
    /// From the run, between its steps: raises `EAbort` once the run is stopped.
    void AbortIfStopped();
    /// From the run: the call on the window's thread, as a check that may ask or tell.
    void OnWindowThread(const std::function<void()>& call);
    /// From the run, which does not wait for it: the call on the window's thread when the window comes to it, in
    /// the order given, unless the run has ended by then. For a progress of more than one text.
    void Post(std::function<void()> call);

    /// For the window's cancel button: stops the run, or closes the window when none goes. Closing the window
    /// otherwise stops the run too, unless the job's closing waits, and the window goes once the run has ended.
    void StopOrClose(ModalResult result = ModalResult::Cancel);
    /// For a job's `after`: the window closes, answering Ok, once the run has worked.
    static std::function<void(bool worked)> ClosingOnceWorked(TBasisKovForm& window);
    /// Returns once a run that goes has ended and its end has been handled, serving the run's calls meanwhile but not
    /// the user: for code that needs the run's outcome at once, as tests do.
    void WaitFor();

private:
    void Finish();
    void ShowPendingProgress();
    /// Until the run has ended.
    void ShowStopping();
    /// The newest progress, and once the window was closed during a run whose closing waits, that it will close.
    QString ShownProgress() const;

    TBasisKovForm& window_;
    std::function<void(const QString&)> show_;
    TKovBackgroundWorker& worker_;
    Job job_;
    std::exception_ptr failure_;
    /// The newest text of the run's progress, which the window shows when it comes to it.
    std::mutex progressLock_;
    QString pendingProgress_;
    /// The run has been asked to stop, which the progress says until the run has ended.
    bool stopping_ = false;
    std::atomic<bool> progressPosted_ = false;
    /// The window was closed while a run whose closing waits went on.
    bool closeAfterRun_ = false;
};

} // namespace tavelmor
