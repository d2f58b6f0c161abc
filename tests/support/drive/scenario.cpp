#include "support/drive/scenario.h"

#include "core/session/module_exports.h"
#include "host/administration.h"
#include "platform/errors.h"
#include "platform/widgets/file_dialogs.h"
#include "ui/forms/base_form.h"
#include "ui/html/web_browser.h"
#include "ui/workbook/print_job.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace tavelmor {
namespace {

constexpr int patience = 60'000; // milliseconds

std::map<QString, Step::Action>& Steps()
{
    static std::map<QString, Step::Action> steps;
    return steps;
}

void Print(const QString& text)
{
    std::fprintf(stderr, "%s\n", qUtf8Printable(text));
}

QString BesideProgram(const QString& path)
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + '/' + path);
}

} // namespace

Step::Step(const QString& name, Action action)
{
    // Of two steps under one name only one could ever run, and which one would hang on the order of registration:
    // every scenario refuses to start instead.
    if (!Steps().emplace(name, std::move(action)).second) {
        std::fprintf(stderr, "two scenario steps are named \"%s\"\n", qUtf8Printable(name));
        std::abort();
    }
}

bool IsBusy(const QWidget* window)
{
    // A part counts while its window shows, even on a page of the window that does not: a page on a tab left is still
    // heard, and while the window handles what it sent no step may come between. Nor while a window waits for its
    // page's engine, which serves everything but the user meanwhile: a step taken inside that wait would sit above it,
    // and the step's own reading of the page would wait for the wait's end, which waits for the step.
    const auto* browser = dynamic_cast<const TKovWebBrowser*>(window);
    return window->window()->isVisible() &&
           (window->property("busy").toBool() || (browser && browser->WaitsForEngine()));
}

bool AnyBusy()
{
    return std::ranges::any_of(QApplication::allWidgets(), IsBusy);
}

QList<QPointer<QWidget>> BusyWindows()
{
    QList<QPointer<QWidget>> busy;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (IsBusy(widget))
            busy.append(widget);
    }
    return busy;
}

bool HandleEventsUntil(const std::function<bool()>& done, qint64 patienceMs)
{
    QTimer look;
    look.setTimerType(Qt::PreciseTimer);
    look.start(1);
    QElapsedTimer clock;
    for (clock.start(); !done(); QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents)) {
        if (clock.hasExpired(patienceMs))
            return false;
    }
    return true;
}

QString TakeWord(QString& rest)
{
    const QString word = rest.section(' ', 0, 0);
    rest = rest.mid(word.size()).trimmed();
    return word;
}

QString TakePath(QString& rest)
{
    const qsizetype end = rest.startsWith('"') ? rest.indexOf('"', 1) : -1;
    if (end < 0)
        return TakeWord(rest);
    const QString path = rest.mid(1, end - 1);
    rest = rest.mid(end + 1).trimmed();
    return path;
}

QString Unquoted(const QString& text)
{
    const bool quoted = text.size() >= 2 && text.startsWith('"') && text.endsWith('"');
    return quoted ? text.mid(1, text.size() - 2) : text;
}

Scenario::Scenario(const QString& file, bool showTimes)
    : messages([this](const QString& problem) { Fail(problem); }),

      current_{file},
      showTimes_(showTimes)
{
    Include(QFileInfo(file).absoluteFilePath());
    SetFilePresenter([this](const FileRequest& request) {
        proposedFile = request.FileName;
        if (files.isEmpty())
            Fail("a file dialog has no answer: " + request.Title);
        const auto [path, pattern] = files.takeFirst();
        if (pattern.isEmpty())
            return FileAnswer(path);
        if (!FilterAccepts(request.Filter, pattern))
            Fail("the file dialog offers no " + pattern);
        return FileAnswer(path, FilterListing(request.Filter, pattern));
    });
    SetPrintPresenter([this](const QString& title) {
        if (printers.isEmpty())
            Fail("a print dialog has no answer: " + title);
        return printers.takeFirst();
    });
    FoundTestCompany(database);
    Login(firstAdministrator, headOfficeBranch, testCompany);
}

void Scenario::Login(const QString& user, int branch, const QString& company)
{
    module_.reset();
    user_ = {company, branch, user};
    const ConnectionSettings server = relay_ ? relay_->Settings() : database.Settings();
    if (!desktop_) {
        module_ = std::make_unique<ModuleLibrary>(server, user_);
        return;
    }
    // The host's window logs in once; another login is another window, as another start of the program would be.
    desktop_.reset();
    desktop_ = std::make_unique<MainWindow>();
    desktop_->show();
    desktop_->activateWindow();
    desktop_->LogIn(server, user_);
}

void Scenario::UseNetwork()
{
    if (relay_)
        return;
    relay_ = std::make_unique<SilentRelay>(database.Settings());
    Login(user_.name, user_.branch, user_.company);
}

void Scenario::UseDesktop()
{
    module_.reset();
    desktop_ = std::make_unique<MainWindow>();
    messages.boxes = true;
    Login(user_.name, user_.branch, user_.company);
}

ModuleLibrary& Scenario::Module()
{
    ModuleLibrary* module = desktop_ ? desktop_->Module() : module_.get();
    if (!module)
        Fail("nobody is logged in");
    return *module;
}

void Scenario::OpenProgram(int program)
{
    Module().Export<decltype(&ProgramCalistir)>("ProgramCalistir")(Module().GetSession(), ModuleLibrary::kModule,
                                                                   program, false);
}

QString Scenario::Beside(const QString& file) const
{
    return QFileInfo(current_.file).dir().filePath(file);
}

void Scenario::Include(const QString& file)
{
    QFile source(QFileInfo(current_.file).dir().filePath(file));
    if (!source.exists())
        source.setFileName(BesideProgram("../../../tests/support/fixtures/" + file));
    if (!source.open(QIODevice::ReadOnly | QIODevice::Text))
        Fail("cannot read " + file);

    std::deque<Line> lines;
    const QString name = QDir::current().relativeFilePath(source.fileName());
    for (int number = 1; !source.atEnd(); ++number) {
        const QString raw = QString::fromUtf8(source.readLine());
        const QString text = raw.trimmed();
        if (text.isEmpty() || text.startsWith('#'))
            continue;
        if (raw.front().isSpace() && !lines.empty())
            lines.back().text += ' ' + text;
        else
            lines.push_back({name, number, text});
    }
    waiting_.insert(waiting_.begin(), lines.begin(), lines.end());
}

void Scenario::Queue(const QStringList& steps)
{
    for (auto step = steps.rbegin(); step != steps.rend(); ++step)
        waiting_.push_front({current_.file, current_.number, *step});
}

void Scenario::Perform(const QString& text)
{
    QString rest = text;
    const auto step = Steps().find(TakeWord(rest));
    if (step == Steps().end())
        Fail("there is no such step: " + text);
    step->second(*this, rest);
}

void Scenario::LeaveFile()
{
    while (!waiting_.empty() && waiting_.front().file == current_.file)
        waiting_.pop_front();
}

int RunSteps(const QString& steps, const QString& program)
{
    const QTemporaryDir scratch;
    const QString plan = scratch.filePath(program + ".scn");
    QFile file(plan);
    if (!file.open(QIODevice::WriteOnly) || file.write(steps.toUtf8()) < 0)
        return 2;
    file.close();
    try {
        return Scenario(plan, false).Run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(program), error.what());
        return 1;
    }
}

int Scenario::Run()
{
    QApplication::setQuitOnLastWindowClosed(false);
    sinceStep_.start();
    QTimer::singleShot(0, [this] { Tick(); });
    return QApplication::exec();
}

void Scenario::Tick()
{
    // Armed first, so that the loop of a modal window which this step opens takes the next.
    QTimer::singleShot(1, [this] { Tick(); });
    std::erase_if(beside_, [](const BesideStep& step) { return step.done(); });
    if (!MayStep()) {
        if (sinceStep_.hasExpired(10 * patience))
            Fail("the step does not end");
        return;
    }
    if (waiting_.empty())
        return Finish();
    const Line line = waiting_.front();
    waiting_.pop_front();
    Take(line);
}

bool Scenario::MayStep() const
{
    if (messages.Showing())
        return false;
    // Such a step is taken while a window works, as a user may.
    const bool meanwhile = !waiting_.empty() && waiting_.front().text.startsWith("meanwhile ");
    QWidget* modal = QApplication::activeModalWidget();
    // A part of the window can be busy too, as its page is while the window handles what the page sent.
    const auto busyWithin = [](QWidget* window) {
        return IsBusy(window) || std::ranges::any_of(window->findChildren<QWidget*>(), IsBusy);
    };
    if (modal)
        return (meanwhile || !busyWithin(modal)) && !running_.contains(modal);
    return running_.isEmpty() && (meanwhile || std::ranges::none_of(QApplication::allWidgets(), IsBusy));
}

void Scenario::Take(const Line& line)
{
    NoteOrigins();
    current_ = line;
    ++steps_;
    QString rest = line.text;
    rest.replace("$TMP", scratch_.path()).replace("$HERE", QFileInfo(line.file).absolutePath());
    const auto step = Steps().find(TakeWord(rest));
    if (step == Steps().end())
        Fail("there is no such step");

    running_ << QApplication::activeModalWidget();
    sinceStep_.restart();
    const QElapsedTimer began = sinceStep_;
    Guarded([&] {
        try {
            step->second(*this, rest);
        } catch (const HostError& error) {
            Fail(error.what());
        }
    });
    // What the step left for the event loop belongs to it, as it would be done before a user's next key.
    QCoreApplication::sendPostedEvents();
    running_.removeLast();
    if (showTimes_)
        std::printf("%8.3f s  %s\n", double(began.nsecsElapsed()) / 1e9, qUtf8Printable(line.text));
}

void Scenario::NoteOrigins()
{
    while (origins_.size() > messages.unclaimed.size())
        origins_.removeFirst();
    while (origins_.size() < messages.unclaimed.size())
        origins_ << current_;
}

void Scenario::Finish()
{
    NoteOrigins();
    if (!messages.unclaimed.isEmpty()) {
        current_ = origins_.first();
        Fail("no step claims what was told here");
    }
    for (const auto& [line, due] : givenAnswers_)
        if (due >= messages.answered) {
            // Where an answer outlived the steps after it, each later question took the one before its own.
            current_ = overtaken_.value_or(line);
            Fail(overtaken_ ? "no question took this answer in its turn: a later one took it, and one was left over"
                            : "no question took this answer");
        }
    if (!beside_.empty()) {
        current_ = beside_.front().line;
        Fail("the scenario ended before this came to pass");
    }
    if (QApplication::activeModalWidget())
        Exit(0);
    running_ << nullptr;
    module_.reset();
    desktop_.reset();
    QApplication::exit(0);
}

void Scenario::Fail(const QString& problem)
{
    Print(QString("%1:%2: %3\n    %4").arg(current_.file).arg(current_.number).arg(current_.text, problem));
    for (const Notice& notice : messages.unclaimed)
        Print("    unclaimed: " + Describe(notice));
    Exit(1);
}

// Modal windows and workers may be in the middle of anything, so nothing is unwound.
void Scenario::Exit(int status)
{
    database.Drop();
    ReleaseTestCluster();
    scratch_.remove();
    QDir(qEnvironmentVariable("TAVELMOR_HOME", scratch_.path())).removeRecursively();
    std::fflush(nullptr);
    std::_Exit(status);
}

void Scenario::GiveAnswer(Answer answer)
{
    // One that still waits though other steps came after it was meant for a question that did not come.
    const int queued = messages.answered + int(messages.answers.size());
    if (!overtaken_ && answerStep_ != steps_ - 1)
        for (const auto& [line, due] : givenAnswers_)
            if (due >= messages.answered && due < queued) {
                overtaken_ = line;
                break;
            }
    answerStep_ = steps_;
    givenAnswers_.push_back({current_, queued});
    messages.AnswerNext(answer);
}

void Scenario::Expect(const QString& seen, const QString& wanted)
{
    if (seen != wanted)
        Fail("saw \"" + seen + '"');
}

void Scenario::WaitUntil(const std::function<bool()>& done, const QString& what)
{
    if (!HandleEventsUntil(done, patience))
        Fail("waited in vain for " + what);
}

void Scenario::WaitUntil(const std::function<bool()>& done, const QString& what, const std::function<QString()>& seen)
{
    if (!HandleEventsUntil(done, patience))
        Fail("waited in vain for " + what + " (" + seen() + ")");
}

QWidget& Scenario::Window()
{
    QWidget* window = QApplication::activeModalWidget();
    if (!window)
        window = TBasisKovForm::Active();
    if (!window)
        Fail("no window is open");
    return *window;
}

QWidget* Scenario::Desktop() const
{
    return desktop_.get();
}

Component& Scenario::Find(const QString& name)
{
    const auto* owner = dynamic_cast<ComponentOwner*>(&Window());
    Component* found = owner ? owner->FindComponent(name) : nullptr;
    if (!found)
        Fail(QString("the window \"%1\" has no %2").arg(Window().windowTitle(), name));
    return *found;
}

} // namespace tavelmor
