#pragma once

#include "host/module_library.h"
#include "host/windows/main_window.h"
#include "platform/widgets/component.h"
#include "support/message_log.h"
#include "support/silent_relay.h"
#include "support/test_database.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace tavelmor {

/// One run of a scenario file, in a company of its own. A check that fails ends the process with status 1.
class Scenario {
public:
    Scenario(const QString& file, bool showTimes);

    /// Takes the steps from the event loop, so that a step which opens a modal window is followed by the next.
    int Run();

    [[noreturn]] void Fail(const QString& problem);
    void Expect(const QString& seen, const QString& wanted);
    /// Queues the answer to the next question; the run fails at its end if no question took it.
    void GiveAnswer(Answer answer);
    /// Runs the event loop until `done` holds, and fails after a minute.
    void WaitUntil(const std::function<bool()>& done, const QString& what);
    /// The same, and the failure tells what `seen` says it saw.
    void WaitUntil(const std::function<bool()>& done, const QString& what, const std::function<QString()>& seen);

    /// The steps of that file come next.
    void Include(const QString& file);
    /// The path of a file named beside the scenario file of the current step.
    QString Beside(const QString& file) const;
    /// These steps come next, before the rest of the file, as if they stood on the line of the current one.
    void Queue(const QStringList& steps);
    /// Takes the text as a step, within the one that is being taken.
    void Perform(const QString& text);
    /// Drops the steps that remain of the file of the current one.
    void LeaveFile();
    void Login(const QString& user, int branch, const QString& company);
    /// From now on the program reaches the books over the network, through a relay that `Relay` can silence; the
    /// user logs in again so.
    void UseNetwork();
    /// Null before `UseNetwork`.
    SilentRelay* Relay() const { return relay_.get(); }
    /// From now on windows open inside a main window, and notices come in boxes that take the keyboard for a while.
    void UseDesktop();
    /// `step` is asked on every turn of the event loop, whatever step is under way, until it says that it is done:
    /// for what another station does while a window turns a loop of its own. The run fails if one is still not done at
    /// its end.
    void Beside(std::function<bool()> step) { beside_.push_back({current_, std::move(step)}); }
    ModuleLibrary& Module();
    void OpenProgram(int program);

    /// The topmost modal window, else the one activated last.
    QWidget& Window();
    /// The host's main window, where the scenario asked for it; else null.
    QWidget* Desktop() const;
    Component& Find(const QString& name);
    template <class T>
    T& Find(const QString& name)
    {
        auto* found = dynamic_cast<T*>(&Find(name));
        if (!found)
            Fail(name + " is not that kind of control");
        return *found;
    }

    TestDatabase database;
    MessageLog messages;
    /// What the next file dialogs return: a path, and the pattern of the filter's entry chosen, or none.
    QList<std::pair<QString, QString>> files;
    /// The name that the last file dialog started from.
    QString proposedFile;
    /// The PDF files that the next print jobs go to, as if chosen in the print dialog; an empty one cancels it.
    QStringList printers;

private:
    struct Line {
        QString file;
        int number = 0;
        QString text;
    };

    void Tick();
    bool MayStep() const;
    void Take(const Line& line);
    void NoteOrigins();
    void Finish();
    [[noreturn]] void Exit(int status);

    /// The host's own main window, once the scenario asks for it; it holds the module then.
    std::unique_ptr<MainWindow> desktop_;
    std::unique_ptr<ModuleLibrary> module_;
    std::unique_ptr<SilentRelay> relay_;
    UserKey user_;
    QTemporaryDir scratch_;
    std::deque<Line> waiting_;
    struct BesideStep {
        Line line;
        std::function<bool()> done;
    };
    std::deque<BesideStep> beside_;
    Line current_;
    /// For each step that has begun and not returned, the modal window that was on top when it began.
    QList<QPointer<QWidget>> running_;
    /// The step that gave each answer, with the count of answers taken before it is due.
    std::deque<std::pair<Line, int>> givenAnswers_;
    /// The first answer that still waited for its question when a later one was given, other steps between.
    std::optional<Line> overtaken_;
    /// The count of steps taken, and the one that gave the latest answer.
    int steps_ = 0;
    int answerStep_ = -1;
    /// The step that raised each unclaimed notice.
    QList<Line> origins_;
    QElapsedTimer sinceStep_;
    bool showTimes_;
};

/// Registers a step: `const Step shows{"shows", [](Scenario& scenario, QString rest) { ... }};`
struct Step {
    using Action = std::function<void(Scenario&, QString)>;
    Step(const QString& name, Action action);
};

/// Runs steps that a program wrote, from a scenario file of their own, and says what went wrong under the program's
/// name: the scenario's status, 2 when the file cannot be written, 1 when the run throws.
int RunSteps(const QString& steps, const QString& program);

/// Removes the first word from `rest` and returns it.
QString TakeWord(QString& rest);
/// The text without the double quotes around it, if it has them.
QString Unquoted(const QString& text);
/// Removes a file's path from `rest` and returns it: its first word, or what stands between double quotes at its
/// start, as a name that holds blanks.
QString TakePath(QString& rest);

/// Whether the window is shown and still at work: a run or a report that it began has not ended. A part of a window,
/// as its page, is at work while the window shows, whether or not the part does.
bool IsBusy(const QWidget* window);
/// Whether any window that is shown is still at work.
bool AnyBusy();
/// The windows that are shown and still at work.
QList<QPointer<QWidget>> BusyWindows();
/// Handles events until `done` holds, or for at most `patienceMs`: whether it came to hold. The thread sleeps until
/// an event comes, so that what a worker posts is handled at once, and asks `done` after each turn of events, and
/// at least every millisecond for what changes without an event (another process, the clock).
bool HandleEventsUntil(const std::function<bool()>& done, qint64 patienceMs);

} // namespace tavelmor
