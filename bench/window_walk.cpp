// The walk of every window on the year's books: each program of the program table is opened as the tests' walk opens
// it, and so is each declaration that the register offers; then its first action that needs no further input is
// taken: a report's run with its defaults, "Kayıt Getir", or a declaration's "Tüm Verileri Getir". The opening is
// timed until the window is shown and no longer busy, the action until its result is shown. See docs/performance.md.

#include "bench/bench.h"
#include "core/db/sql.h"
#include "platform/widgets/user_input.h"
#include "programs/program_walk.h"
#include "support/drive/scenario.h"
#include "ui/forms/base_form.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace tavelmor {
namespace {

/// The buttons of a window's first usual action, in the order they are looked for.
const QStringList actionButtons{"RaporBtn1", "btnKayitGetir", "TBtnKayitGetir", "tbbTumVerileriGetir"};

/// The outcomes of the declarations and the field-parameter window, numbered apart from the programs.
constexpr int kDeclarations = 100000;
constexpr int kParameter = 200000;
/// An amount of the first declaration (the VAT return's), which offers a parameter.
constexpr char kParameterField[] = "txtSonHesKreKartTahBed";
/// A window shows its first rows within this, whatever the size of the books.
constexpr double kOpeningMs = 300;

struct Timing {
    int program = 0;
    QString window;
    QString shown;
    double openMs = 0;
    qint64 openStatements = 0;
    QString action;
    double actionMs = 0;
    qint64 actionStatements = 0;
    QStringList told;
};

struct Walk {
    std::map<int, Timing> timings;
    /// The settings that the walk turned on.
    QString switched;
    /// Each walk's at the smaller size, by its settings, to show which windows' statements grow with the lines.
    std::map<QString, std::pair<qint64, std::map<int, Timing>>> earlier;
    int current = 0;
    QList<StoredDeclaration> declarations;
    QElapsedTimer clock;
    qint64 statements = 0;
    Heard heard;
};

Walk& State()
{
    static Walk walk;
    return walk;
}

void Print(const QString& text)
{
    std::printf("%s\n", qUtf8Printable(text));
    std::fflush(stdout);
}

double Elapsed(const QElapsedTimer& clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

/// "[SWITCH]": queues the walk of every program, with the settings that the switch turns on.
void WindowsStep(Scenario& scenario, QString rest)
{
    State().switched = rest.trimmed();
    if (State().switched == "declarations") {
        QStringList steps;
        // Stored once, on the smaller books, and opened again on the whole year.
        if (State().declarations.isEmpty())
            State().declarations = StoreOfferedDeclarations(scenario, State().heard);
        CloseAll(scenario, State().heard);
        State().heard = {};
        for (int index = 0; index < State().declarations.size(); ++index)
            steps << QString("window-declaration %1").arg(index) << "window-act"
                  << "window-end";
        steps << "window-parameter"
              << "window-act"
              << "window-end"
              << "windows-summary";
        scenario.Queue(steps);
        return;
    }
    QStringList steps = Switches(State().switched);
    for (const auto& [program, window] : Programs())
        steps << QString("window %1 %2").arg(program).arg(window) << "window-act"
              << "window-end";
    steps << "windows-summary";
    scenario.Queue(steps);
}

void WindowStep(Scenario& scenario, QString rest)
{
    Walk& walk = State();
    walk.current = TakeWord(rest).toInt();
    walk.timings[walk.current] = {walk.current, rest.trimmed()};
    std::fprintf(stderr, "window %d %s\n", walk.current, qUtf8Printable(rest));
    ArmAnswers(scenario, Answer::Yes);
    scenario.files = {};
    QCoreApplication::processEvents();
    walk.statements = StatementCount();
    walk.clock.start();
    // A modal window's loop takes the next step: it is timed there, as the window stands shown.
    scenario.OpenProgram(walk.current);
}

/// Opens a stored declaration from the register by its "Beyanname Görüntüle", timed from the press.
void DeclarationStep(Scenario& scenario, QString rest)
{
    Walk& walk = State();
    const int index = rest.toInt();
    const StoredDeclaration& declaration = walk.declarations.at(index);
    walk.current = kDeclarations + index;
    walk.timings[walk.current] = {walk.current, declaration.name};
    std::fprintf(stderr, "declaration %s\n", qUtf8Printable(declaration.name));
    ArmAnswers(scenario, Answer::No);
    bool pressed = false;
    // A modal window's loop takes the next step, as for a program.
    OpenStoredDeclaration(scenario, declaration.number, [&] {
        WaitForResult(scenario);
        walk.statements = StatementCount();
        walk.clock.start();
        pressed = true;
    });
    if (!pressed)
        scenario.Fail("the register does not take the declaration's number");
}

/// The field-parameter window of an amount of the first declaration, timed from the press of its "P".
void ParameterStep(Scenario& scenario, QString)
{
    Walk& walk = State();
    walk.current = kParameter;
    walk.timings[walk.current] = {walk.current, "field parameter"};
    ArmAnswers(scenario, Answer::No);
    if (walk.declarations.isEmpty() || !OpenStoredDeclaration(scenario, walk.declarations.first().number))
        scenario.Fail("the register opens no declaration");
    WaitForResult(scenario);
    if (!DefineFieldParameter(kParameterField, [&] {
            QCoreApplication::processEvents();
            walk.statements = StatementCount();
            walk.clock.start();
        }))
        scenario.Fail("the declaration's field offers no parameter");
}

void ActStep(Scenario& scenario, QString)
{
    Walk& walk = State();
    WaitForResult(scenario);
    Timing& timing = walk.timings[walk.current];
    timing.openMs = Elapsed(walk.clock);
    timing.openStatements = StatementCount() - walk.statements;
    Sort(scenario, walk.heard);
    ArmAnswers(scenario, Answer::No);
    QWidget* window = QApplication::activeModalWidget();
    if (!window)
        window = TBasisKovForm::Active();
    if (!window)
        return;
    timing.shown = window->windowTitle();
    auto* owner = dynamic_cast<ComponentOwner*>(window);
    for (const QString& name : actionButtons) {
        Component* button = owner ? owner->FindComponent(name) : nullptr;
        auto* widget = dynamic_cast<QWidget*>(button);
        if (!widget || !widget->isVisible() || !widget->isEnabled())
            continue;
        timing.action = name;
        const qint64 statements = StatementCount();
        QElapsedTimer clock;
        clock.start();
        ClickComponent(*button);
        WaitForResult(scenario);
        timing.actionMs = Elapsed(clock);
        timing.actionStatements = StatementCount() - statements;
        break;
    }
}

void EndStep(Scenario& scenario, QString)
{
    Walk& walk = State();
    CloseAll(scenario, walk.heard);
    Timing& timing = walk.timings[walk.current];
    timing.told = walk.heard.told + walk.heard.faults;
    if (walk.heard.unavailable)
        timing.told.prepend("unavailable");
    if (walk.heard.hidden)
        timing.told.prepend("hidden from the menu");
    walk.heard = {};
}

QString Milliseconds(double ms)
{
    return QString::number(ms, 'f', 0);
}

/// The targets of a window on the whole year, against the same walk on a tenth of it: it opens in 300 ms, or in at
/// most half as long again as on the tenth, and neither its opening nor its action sends more statements.
QStringList Missed(const Timing& timing, const Timing* tenth)
{
    QStringList missed;
    if (!tenth)
        return missed;
    if (timing.openMs > kOpeningMs && timing.openMs > 1.5 * tenth->openMs)
        missed << "opening";
    if (timing.openStatements > tenth->openStatements || timing.actionStatements > tenth->actionStatements)
        missed << "statements";
    return missed;
}

void SummaryStep(Scenario&, QString)
{
    Walk& walk = State();
    const qint64 lines = SelectValue("SELECT COUNT(*) FROM TBLTAVFIS").AsInt64();
    std::vector<Timing> slowest;
    for (const auto& [program, timing] : walk.timings)
        slowest.push_back(timing);
    std::ranges::sort(slowest,
                      [](const Timing& a, const Timing& b) { return a.openMs + a.actionMs > b.openMs + b.actionMs; });
    auto& [tenthLines, tenth] = walk.earlier[walk.switched];
    Print(
        QString("\nEvery window at %1 lines, %2, the slowest first%3:")
            .arg(lines)
            .arg(walk.switched == "declarations" ? QString("the declarations from the register")
                                                 : "settings " + (walk.switched.isEmpty() ? "none" : walk.switched))
            .arg(tenth.empty() ? QString() : QString(" (at %1 lines in brackets, where it differs)").arg(tenthLines)));
    Print("| program | window | open ms | statements | action | action ms | statements | told | verdict |");
    Print("|---|---|---|---|---|---|---|---|---|");
    int missed = 0;
    for (const Timing& timing : slowest) {
        const auto found = tenth.find(timing.program);
        const Timing* before = found == tenth.end() ? nullptr : &found->second;
        const auto statements = [&](qint64 now, qint64 Timing::*field) {
            QString text = QString::number(now);
            if (before && before->*field != now)
                text += QString(" (%1)").arg(before->*field);
            return text;
        };
        const QStringList misses = Missed(timing, before);
        missed += misses.isEmpty() ? 0 : 1;
        const bool acted = !timing.action.isEmpty();
        Print(QString("| %1 | %2 | %3 | %4 | %5 | %6 | %7 | %8 | %9 |")
                  .arg(timing.program < kDeclarations ? QString::number(timing.program) : QString("-"))
                  .arg(timing.shown.isEmpty() || timing.program >= kDeclarations
                           ? timing.window
                           : timing.window + " \"" + timing.shown + '"',
                       Milliseconds(timing.openMs), statements(timing.openStatements, &Timing::openStatements),
                       acted ? timing.action : QString("-"), acted ? Milliseconds(timing.actionMs) : QString("-"),
                       acted ? statements(timing.actionStatements, &Timing::actionStatements) : QString("-"),
                       timing.told.join("; ").left(120))
                  .arg(!before            ? QString("reference")
                       : misses.isEmpty() ? QString("met")
                                          : "MISSED: " + misses.join(", ")));
    }
    CountMissed(missed);
    tenth = std::move(walk.timings);
    tenthLines = lines;
    walk.timings.clear();
}

const Step steps[] = {
    {"windows", WindowsStep},
    {"window", WindowStep},
    {"window-declaration", DeclarationStep},
    {"window-parameter", ParameterStep},
    {"window-act", ActStep},
    {"window-end", EndStep},
    {"windows-summary", SummaryStep},
};

} // namespace
} // namespace tavelmor
