// Steps that work a window as a user does, and look at it.

#include "core/session/later_work.h"
#include "platform/table/table_view.h"
#include "platform/turkish_text.h"
#include "platform/widgets/focus.h"
#include "platform/widgets/pages.h"
#include "platform/widgets/user_input.h"
#include "support/caption_checks.h"
#include "support/drive/page_steps.h"
#include "support/drive/processor_pace.h"
#include "support/drive/scenario.h"
#include "support/drive/write_pace.h"
#include "support/keyboard_checks.h"
#include "support/window_picture.h"
#include "ui/controls/status_bar.h"
#include "ui/forms/base_form.h"
#include "ui/forms/data_module.h"
#include "ui/forms/form_placement.h"
#include "ui/html/web_browser.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace tavelmor {
namespace {

QString OnOff(bool on)
{
    return on ? "on" : "off";
}

bool IsEnabled(Component& component)
{
    const auto* widget = dynamic_cast<QWidget*>(&component);
    return widget ? widget->isEnabled() : component.Enabled();
}

Component& Usable(Scenario& scenario, const QString& name)
{
    Component& component = scenario.Find(name);
    if (dynamic_cast<QWidget*>(&component) && !(IsEnabled(component) && component.Visible()))
        scenario.Fail(name + " is disabled or hidden");
    return component;
}

/// A component of the window, or else a button of the host's navigator.
void Click(Scenario& scenario, QString name)
{
    const auto* owner = dynamic_cast<ComponentOwner*>(&scenario.Window());
    for (const NavButtonInfo& info : NavButtons()) {
        if (SameText(name, info.name) && !(owner && owner->FindComponent(name)))
            return TBasGFrmDM::Current()->Press(info.button);
    }
    ClickComponent(Usable(scenario, name));
}

/// What of the control's text, or of a grid's columns, is cut off; empty when all of it shows.
QString CutOff(QWidget& widget)
{
    if (auto* pages = dynamic_cast<TPageControl*>(&widget))
        return pages->ShowsAllTabs() ? QString() : "tabs, which scroll";
    if (auto* table = dynamic_cast<TableView*>(&widget)) {
        for (const int column : table->VisibleColumns()) {
            // Scrolled past either edge: the grid has more columns than room.
            const QRect title = table->TitleRect(column);
            if (title.left() < 0 || title.right() >= table->width())
                return "the column " + table->ColumnAt(column).DataField;
        }
        return {};
    }
    const auto wider = [](const QWidget& shown, int room, const QString& text) {
        return shown.fontMetrics().horizontalAdvance(QString(text).remove(QRegularExpression("&(?!&)"))) > room;
    };
    if (auto* label = qobject_cast<QLabel*>(&widget)) {
        const bool cut =
            label->width() < label->sizeHint().width() || wider(*label, label->contentsRect().width(), label->text());
        return cut ? label->text() : QString();
    }
    if (auto* list = qobject_cast<QComboBox*>(&widget)) {
        QStyleOptionComboBox option;
        option.initFrom(list);
        const QRect room =
            list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
        return wider(*list, room.width(), list->currentText()) ? list->currentText() : QString();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(&widget))
        return wider(*edit, edit->contentsRect().width(), edit->text()) ? edit->text() : QString();
    return {};
}

void ExpectWhole(Scenario& scenario, QString names)
{
    for (const QString& name : names.split(u' ', Qt::SkipEmptyParts)) {
        auto* widget = dynamic_cast<QWidget*>(&scenario.Find(name));
        if (const QString cut = widget ? CutOff(*widget) : QString(); !cut.isEmpty())
            scenario.Fail(name + " cuts off " + cut);
    }
}

/// `captions`: every caption of the active window's page in sight shows whole, as the walks of every window look at
/// them.
void ExpectCaptions(Scenario& scenario, QString)
{
    QCoreApplication::processEvents();
    if (const QStringList cut = CutCaptions(scenario.Window()); !cut.isEmpty())
        scenario.Fail(cut.join("\n    "));
}

/// The two controls that "A B" names, both shown.
std::pair<QWidget*, QWidget*> BothShown(Scenario& scenario, const QString& name, const QString& rest)
{
    auto* one = dynamic_cast<QWidget*>(&scenario.Find(name));
    auto* other = dynamic_cast<QWidget*>(&scenario.Find(rest.trimmed()));
    if (!one || !other || !one->isVisible() || !other->isVisible())
        scenario.Fail("both must be shown");
    return {one, other};
}

/// The most points between two controls that stand next to each other.
constexpr int kMostGap = 16;

/// "STEP A B": A stands as `stands` wants it of B, both of them shown; else told by where A's corner stands from B's.
void ExpectPlaced(Scenario& scenario, QString rest, bool (*stands)(const QRect& a, const QRect& b))
{
    const QString name = TakeWord(rest);
    const auto [one, other] = BothShown(scenario, name, rest);
    const QRect a(one->mapToGlobal(QPoint()), one->size());
    const QRect b(other->mapToGlobal(QPoint()), other->size());
    if (!stands(a, b))
        scenario.Fail(QString("%1 stands at %2,%3 from the corner of the other, which is %4 by %5")
                          .arg(name)
                          .arg(a.left() - b.left())
                          .arg(a.top() - b.top())
                          .arg(b.width())
                          .arg(b.height()));
}

/// "beside A B": A stands at the right of B, at most a few points away, and alongside it rather than above or below.
void ExpectBeside(Scenario& scenario, QString rest)
{
    ExpectPlaced(scenario, std::move(rest), [](const QRect& a, const QRect& b) {
        const int gap = a.left() - (b.left() + b.width());
        return gap >= 0 && gap <= kMostGap && a.top() >= b.top() && a.bottom() <= b.bottom();
    });
}

/// "below A B": A stands under B, their left edges level and at most a few points between them, as the next option
/// of a column of options does.
void ExpectBelow(Scenario& scenario, QString rest)
{
    ExpectPlaced(scenario, std::move(rest), [](const QRect& a, const QRect& b) {
        const int gap = a.top() - (b.top() + b.height());
        return gap >= 0 && gap <= kMostGap && std::abs(a.left() - b.left()) <= 1;
    });
}

/// "lower A B": A stands anywhere under B, its top below B's foot, as the next table of a page stands under the one
/// before.
void ExpectLower(Scenario& scenario, QString rest)
{
    ExpectPlaced(scenario, std::move(rest), [](const QRect& a, const QRect& b) { return a.top() > b.bottom(); });
}

/// The controls stand on one line, at whatever distance: their tops are level, as the two amounts of one entry in
/// two columns should be.
void ExpectLevel(Scenario& scenario, QString rest)
{
    const QString name = TakeWord(rest);
    const auto [one, other] = BothShown(scenario, name, rest);
    const int off = one->mapToGlobal(QPoint()).y() - other->mapToGlobal(QPoint()).y();
    if (std::abs(off) > 1)
        scenario.Fail(QString("%1 stands %2 points below the other").arg(name).arg(off));
}

/// "columns NAME 3": the options of the choice NAME stand in that many columns, as a window's choices are laid out.
void ExpectColumns(Scenario& scenario, QString rest)
{
    QCoreApplication::processEvents();
    const QString name = TakeWord(rest);
    auto* widget = dynamic_cast<QWidget*>(&scenario.Find(name));
    QSet<int> lefts;
    for (const QRadioButton* option : widget ? widget->findChildren<QRadioButton*>() : QList<QRadioButton*>())
        lefts.insert(option->x());
    scenario.Expect(QString::number(lefts.size()), rest.trimmed());
}

/// "aswide A B": A is as wide as B, within a point, as the boxes of one kind of number on one page are.
void ExpectAsWide(Scenario& scenario, QString rest)
{
    const QString name = TakeWord(rest);
    const auto [one, other] = BothShown(scenario, name, rest);
    if (std::abs(one->width() - other->width()) > 1)
        scenario.Fail(QString("%1 is %2 points wide, the other %3").arg(name).arg(one->width()).arg(other->width()));
}

void ExpectFocus(Scenario& scenario, QString name)
{
    const Component& wanted = scenario.Find(name);
    const auto active = [&]() -> const Control* {
        const FocusScope* scope = FocusScope::Of(&scenario.Window());
        return scope ? scope->ActiveControl() : nullptr;
    };
    // A page gives the keyboard back to its window late: its engine tells of a Tab past the page's last field after
    // the key's step has ended.
    if (active() != &wanted && dynamic_cast<const TKovWebBrowser*>(active()))
        HandleEventsUntil([&] { return active() == &wanted; }, 5000);
    if (active() != &wanted)
        scenario.Fail("the focus is on " + (active() ? active()->Name() : "nothing"));
}

/// "keyboard": the page of the active window as the walks look at it for a user who works by the keyboard alone,
/// Tab pressed round it last. A field that tells something on the way ends the round, and the next step claims it.
void ExpectKeyboard(Scenario& scenario, QString)
{
    QWidget& window = scenario.Window();
    QStringList faults = LostFocus(window) + TabJumps(window) + OffTabControls(window) + AcceleratorFaults(window);
    faults << RoundOfTab(window, [&] {
                  return !scenario.messages.unclaimed.isEmpty() || !scenario.messages.questions.isEmpty();
              }).faults;
    if (!faults.isEmpty())
        scenario.Fail(faults.join("; "));
}

void Close(Scenario& scenario, QString)
{
    if (auto* form = dynamic_cast<TBasisKovForm*>(&scenario.Window()))
        form->Close();
    else
        scenario.Window().close();
}

void Shoot(Scenario& scenario, QString file)
{
    QCoreApplication::processEvents();
    // With no window open, the host's main window, where there is one.
    const bool none = !QApplication::activeModalWidget() && !TBasisKovForm::Active();
    QWidget& shown = none && scenario.Desktop() ? *scenario.Desktop() : scenario.Window();
    if (!WindowPicture(shown).save(file))
        scenario.Fail("cannot write the picture");
}

/// The page of the window that asks for the most height, and the one that asks for the most width.
QString LargestPages(const QWidget& window)
{
    const TTabSheet* tallest = nullptr;
    const TTabSheet* widest = nullptr;
    for (const QWidget* widget : window.findChildren<const QWidget*>()) {
        const auto* page = dynamic_cast<const TTabSheet*>(widget);
        if (!page)
            continue;
        if (!tallest || page->minimumSizeHint().height() > tallest->minimumSizeHint().height())
            tallest = page;
        if (!widest || page->minimumSizeHint().width() > widest->minimumSizeHint().width())
            widest = page;
    }
    if (!tallest)
        return {};
    return QString("; its tallest page %1 takes %2 points, its widest %3 %4")
        .arg(tallest->objectName())
        .arg(tallest->minimumSizeHint().height())
        .arg(widest->objectName())
        .arg(widest->minimumSizeHint().width());
}

/// `fits`: after `desktop`, the active window lies wholly within the main window's area as the window opened, so that
/// the area has nothing to scroll to; a window that holds the keyboard until it closes lies wholly on the screen.
void Fits(Scenario& scenario, QString)
{
    QCoreApplication::processEvents();
    auto* area = scenario.Desktop() ? scenario.Desktop()->findChild<QMdiArea*>() : nullptr;
    if (!area)
        scenario.Fail("fits looks at a window in the main window's area: take the desktop step first");
    const auto fail = [&](const QWidget& window, const QWidget& frame, const QRect& room) {
        scenario.Fail(
            QString("the window takes %1 by %2 points at least, and %3 by %4 as it opened, in an area of %5 by %6%7")
                .arg(frame.minimumSizeHint().width())
                .arg(frame.minimumSizeHint().height())
                .arg(frame.width())
                .arg(frame.height())
                .arg(room.width())
                .arg(room.height())
                .arg(LargestPages(window)));
    };
    if (QWidget* modal = QApplication::activeModalWidget()) {
        // Framed by the desktop outside its geometry, as it is placed.
        const QRect room = modal->screen()->availableGeometry().marginsRemoved(WindowDecoration(*modal));
        if (!room.contains(modal->geometry()))
            fail(*modal, *modal, room);
        return;
    }
    QMdiSubWindow* frame = area->activeSubWindow();
    if (!frame)
        scenario.Fail("no window is open in the main window's area");
    const QRect room = area->viewport()->rect();
    if (!room.contains(frame->geometry()) || area->horizontalScrollBar()->maximum() > 0 ||
        area->verticalScrollBar()->maximum() > 0)
        fail(*frame, *frame, room);
}

/// `upright`: no scrolling page of the active window that shows has anything to scroll to sideways, as a page whose
/// fields are wider than its window has; the grids, which scroll their own columns, are not looked at.
void ExpectUpright(Scenario& scenario, QString)
{
    QCoreApplication::processEvents();
    QStringList wide;
    for (const QScrollArea* area : scenario.Window().findChildren<const QScrollArea*>()) {
        if (area->isVisible() && area->widget() && area->horizontalScrollBar()->maximum() > 0)
            wide << QString("a page takes %1 points in %2").arg(area->widget()->width()).arg(area->viewport()->width());
    }
    if (!wide.isEmpty())
        scenario.Fail(wide.join("\n    "));
}

/// Where the active window and its named controls that show stood at `placed`, relative to the window.
struct Measured {
    QRect window;
    std::map<QString, QRect> controls;
};

std::optional<Measured>& LastMeasured()
{
    static std::optional<Measured> measured;
    return measured;
}

Measured MeasureWindow(Scenario& scenario)
{
    QCoreApplication::processEvents();
    QWidget& window = scenario.Window();
    Measured measured{QRect(window.mapToGlobal(QPoint(0, 0)), window.size()), {}};
    for (const QWidget* widget : window.findChildren<const QWidget*>()) {
        if (!widget->objectName().isEmpty() && widget->isVisibleTo(&window))
            measured.controls[widget->objectName()] = QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size());
    }
    return measured;
}

QString Described(const QRect& rect)
{
    return QString("%1 by %2 at %3,%4").arg(rect.width()).arg(rect.height()).arg(rect.x()).arg(rect.y());
}

/// The window and each control that showed at `placed` and shows still stand where they stood, as large.
void ExpectUnmoved(Scenario& scenario, QString)
{
    if (!LastMeasured())
        scenario.Fail("unmoved compares with what the placed step noted: take it first");
    const Measured& before = *LastMeasured();
    const Measured now = MeasureWindow(scenario);
    if (now.window != before.window)
        scenario.Fail("the window takes " + Described(now.window) + ", where it took " + Described(before.window));
    for (const auto& [name, rect] : before.controls) {
        const auto found = now.controls.find(name);
        if (found != now.controls.end() && found->second != rect)
            scenario.Fail(name + " takes " + Described(found->second) + ", where it took " + Described(rect));
    }
}

Step State(const QString& name, bool (*read)(Component&), bool wanted)
{
    return {name, [=](Scenario& scenario, QString rest) {
                while (!rest.isEmpty()) {
                    const QString control = TakeWord(rest);
                    scenario.Expect(control + ' ' + OnOff(read(scenario.Find(control))), control + ' ' + OnOff(wanted));
                }
            }};
}

bool IsVisible(Component& component)
{
    return component.Visible();
}

/// A progress bar without a range, which only shows that something is going on.
bool IsBusy(Component& component)
{
    const auto* bar = dynamic_cast<QProgressBar*>(&component);
    return bar && bar->minimum() == bar->maximum();
}

/// The wait for a processor that a step took out: as the scheduler told it, or at the pace that the step measured.
QString WaitTold(std::optional<qint64> waitedUs, double slowdown)
{
    return waitedUs ? QString("%1 ms by the scheduler's figures").arg(*waitedUs / 1'000)
                    : QString("at %1 times its processor time").arg(slowdown, 0, 'f', 1);
}

/// "calm MS STEP": takes the step and waits for the run that it began, failing if meanwhile the event loop was held
/// for longer than MS milliseconds at a time, as a window that does not repaint. The window's thread may wait for a
/// short write of its own, as a line of the log or its place on the screen, as long as the machine's pace of such
/// writes allows beside that; and a hold counts without the time that the thread, as it worked and each time it woke,
/// waited for a processor that a loaded machine gave to others, nor that which the server's processes of the books
/// waited so meanwhile.
void Calm(Scenario& scenario, QString rest)
{
    bool whole = false;
    const int limit = TakeWord(rest).toInt(&whole);
    if (!whole || limit <= 0)
        scenario.Fail("the longest stall allowed comes first, in milliseconds");
    const WritePace pace(scenario.database.Settings());
    const ProcessorPace processor;
    struct Hold {
        qint64 elapsedMs;
        qint64 processorUs;
        std::optional<qint64> waitedUs;
    };
    std::vector<Hold> holds;
    QElapsedTimer last;
    qint64 worked = ProcessorPace::ThreadTime();
    std::optional<qint64> waited = ProcessorPace::ThreadWaited();
    const auto tick = [&] {
        const qint64 now = ProcessorPace::ThreadTime();
        const std::optional<qint64> waitedNow = ProcessorPace::ThreadWaited();
        holds.push_back(
            {last.restart(), now - worked, waited && waitedNow ? std::optional(*waitedNow - *waited) : std::nullopt});
        worked = now;
        waited = waitedNow;
    };
    QTimer timer;
    timer.setInterval(2);
    QObject::connect(&timer, &QTimer::timeout, tick);
    last.start();
    timer.start();
    scenario.Perform(rest);
    scenario.WaitUntil([] { return !AnyBusy(); }, "the end of the run");
    tick();
    const double slowdown = processor.Slowdown();
    Hold longest{0, 0, std::nullopt};
    qint64 longestUnloaded = 0;
    for (const Hold& hold : holds) {
        if (const qint64 unloaded = ProcessorPace::Unloaded(hold.elapsedMs, hold.processorUs, hold.waitedUs, slowdown);
            unloaded > longestUnloaded) {
            longest = hold;
            longestUnloaded = unloaded;
        }
    }
    const qint64 allowed = pace.Allowance();
    if (const qint64 serverWaited = pace.ServerWaited(); longestUnloaded > limit + allowed + serverWaited)
        scenario.Fail(QString("the event loop was held for %1 ms, %2 ms without the wait for a processor (%3), in %4 "
                              "ms of processor time, while a commit and a save took up to %5 ms and the server's "
                              "processes waited %6 ms for a processor")
                          .arg(longest.elapsedMs)
                          .arg(longestUnloaded)
                          .arg(WaitTold(longest.waitedUs, slowdown))
                          .arg(longest.processorUs / 1'000)
                          .arg(allowed)
                          .arg(serverWaited));
}

/// "within MS STEP": takes the step and waits for the run that is going to end, failing if that took longer than MS
/// milliseconds, as a Cancel that does not take effect at once; beside them, as long as the machine's pace of short
/// writes allows, for the run's end writes a line of the log and a closing window its place. The time counts without
/// that which the window's thread, as it worked and each time it woke, waited for a processor that a loaded machine
/// gave to others, nor that which the server's processes of the books waited so meanwhile.
void Within(Scenario& scenario, QString rest)
{
    bool whole = false;
    const int limit = TakeWord(rest).toInt(&whole);
    if (!whole || limit <= 0)
        scenario.Fail("the longest time allowed comes first, in milliseconds");
    const WritePace pace(scenario.database.Settings());
    const ProcessorPace processor;
    QElapsedTimer clock;
    clock.start();
    const qint64 worked = ProcessorPace::ThreadTime();
    const std::optional<qint64> waited = ProcessorPace::ThreadWaited();
    scenario.Perform(rest);
    scenario.WaitUntil([] { return !AnyBusy(); }, "the end of the run");
    const qint64 taken = clock.elapsed(), processorUs = ProcessorPace::ThreadTime() - worked;
    const std::optional<qint64> waitedNow = ProcessorPace::ThreadWaited();
    const std::optional<qint64> waitedUs = waited && waitedNow ? std::optional(*waitedNow - *waited) : std::nullopt;
    const double slowdown = processor.Slowdown();
    const qint64 unloaded = ProcessorPace::Unloaded(taken, processorUs, waitedUs, slowdown), allowed = pace.Allowance();
    if (const qint64 serverWaited = pace.ServerWaited(); unloaded > limit + allowed + serverWaited)
        scenario.Fail(QString("the run ended %1 ms after the step, %2 ms without the window's wait for a processor "
                              "(%3), in its %4 ms of processor time, while a commit and a save took up to %5 ms and "
                              "the server's processes waited %6 ms for a processor")
                          .arg(taken)
                          .arg(unloaded)
                          .arg(WaitTold(waitedUs, slowdown))
                          .arg(processorUs / 1'000)
                          .arg(allowed)
                          .arg(serverWaited));
}

/// "sleeping": waits until a server process of the books sleeps, as a trigger that a scenario made slow makes it: the
/// run has come to the statement that it was slowed in, past its start.
void Sleeping(Scenario& scenario, QString)
{
    const auto asleep = [&] {
        return scenario.database.Admin().Value("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = "
                                               "current_database() AND wait_event = 'PgSleep'") != "0";
    };
    scenario.WaitUntil(asleep, "a statement that sleeps");
}

/// Whether a server process of the books waits for a lock that the scenario's own transaction holds.
bool WaitsForTheScenariosLock(Scenario& scenario)
{
    AdminConnection& connection = scenario.database.Admin();
    // The look goes on in the transaction that holds the lock, and the server keeps the first picture of its
    // processes that a transaction took until it ends: each look takes a new one.
    connection.Execute("SELECT pg_stat_clear_snapshot()");
    return connection.Value("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() AND "
                            "pg_backend_pid() = ANY (pg_blocking_pids(pid))") != "0";
}

/// "locked": waits until a server process of the books waits for a lock, as one that the scenario's own transaction
/// holds makes it: the run has come to the first statement that reads what is locked, past those before it.
void Locked(Scenario& scenario, QString)
{
    scenario.WaitUntil([&] { return WaitsForTheScenariosLock(scenario); }, "a statement that waits for a lock");
}

/// "whenlocked STATEMENT": the statement goes on the scenario's connection once a server process of the books waits
/// for a lock that its transaction holds, also in the middle of a later step that turns the event loop while it waits
/// for its readers, where no "meanwhile" step is taken: another station's commit that comes just then.
void WhenLocked(Scenario& scenario, QString statement)
{
    scenario.Beside([&scenario, statement, look = QElapsedTimer()]() mutable {
        // A look costs a statement: one at most every few milliseconds.
        constexpr int kLookEveryMs = 5;
        if (look.isValid() && !look.hasExpired(kLookEveryMs))
            return false;
        look.start();
        if (!WaitsForTheScenariosLock(scenario))
            return false;
        try {
            scenario.database.AsSession().Execute(statement);
        } catch (const std::exception& error) {
            scenario.Fail("whenlocked " + statement + " failed: " + error.what());
        }
        return true;
    });
}

/// The server processes of the scenario's books that the program holds, counted on a connection of the counter's own:
/// neither it nor the scenario's own one for its statements counts.
class ProgramConnections {
public:
    explicit ProgramConnections(Scenario& scenario)
        : ProgramConnections(scenario.database.Settings(), scenario.database.Admin().Value("SELECT pg_backend_pid()"))
    {
    }

    ProgramConnections(const ConnectionSettings& books, const QString& scenarios)
        : books_(books), server_(books), scenarios_(scenarios)
    {
    }

    const ConnectionSettings& Books() const { return books_; }
    const QString& Scenarios() const { return scenarios_; }

    QStringList Pids()
    {
        QStringList pids;
        for (const QStringList& row : server_.Execute("SELECT pid FROM pg_stat_activity WHERE datname = "
                                                      "current_database() AND backend_type = 'client backend' "
                                                      "AND pid <> pg_backend_pid() AND pid::text <> $1",
                                                      {scenarios_}))
            pids << row[0];
        return pids;
    }

private:
    const ConnectionSettings books_;
    AdminConnection server_;
    const QString scenarios_;
};

/// "connections N": the program holds N connections to its books; one that it has let go may take a moment to end.
void Connections(Scenario& scenario, QString rest)
{
    bool whole = false;
    const int wanted = rest.trimmed().toInt(&whole);
    if (!whole || wanted < 0)
        scenario.Fail("the number of connections comes first");
    ProgramConnections counter(scenario);
    scenario.WaitUntil([&] { return counter.Pids().size() == wanted; },
                       QString("the program to hold %1 connections to its books").arg(wanted));
}

/// What the program held between a "watch" and a "peak", counted on a thread of its own, so that a run that holds the
/// event loop is counted too.
class ConnectionWatch {
public:
    explicit ConnectionWatch(Scenario& scenario)
        : counter_(scenario), first_(Set(counter_.Pids())), most_(first_.size())
    {
        thread_ = std::jthread([this](std::stop_token stop) {
            // A scenario that fails drops its books while this still counts.
            try {
                ProgramConnections own(counter_.Books(), counter_.Scenarios());
                while (!stop.stop_requested()) {
                    const QSet<QString> pids = Set(own.Pids());
                    const std::scoped_lock lock(lock_);
                    most_ = std::max(most_, pids.size());
                    opened_ += pids - first_;
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            } catch (const std::exception&) {
            }
        });
    }

    /// Stops counting; the most at once and how many were opened anew meanwhile.
    std::pair<qsizetype, qsizetype> End()
    {
        thread_.request_stop();
        thread_.join();
        return {most_, opened_.size()};
    }

    /// Once those that the program let go have ended.
    qsizetype Settled()
    {
        qsizetype held = counter_.Pids().size();
        for (int look = 0; look < 30; ++look) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const qsizetype now = counter_.Pids().size();
            if (now == held && look >= 2)
                break;
            held = now;
        }
        return held;
    }

private:
    static QSet<QString> Set(const QStringList& pids) { return {pids.begin(), pids.end()}; }

    ProgramConnections counter_;
    const QSet<QString> first_;
    std::mutex lock_;
    qsizetype most_;
    QSet<QString> opened_;
    std::jthread thread_;
};

std::unique_ptr<ConnectionWatch> watch;

/// "peak N [TEXT]": since the "watch" before it, the program held no more than N connections to its books at once.
/// Tells on standard output, under the text, the most at once, how many it opened anew, and how many it holds once
/// those let go have ended.
void Peak(Scenario& scenario, QString rest)
{
    bool whole = false;
    const int limit = TakeWord(rest).toInt(&whole);
    if (!whole || limit < 0)
        scenario.Fail("the most connections allowed comes first");
    if (!watch)
        scenario.Fail("no watch counts the connections");
    const std::unique_ptr<ConnectionWatch> ended = std::move(watch);
    const auto [most, opened] = ended->End();
    std::printf("connections %s: %lld at once, %lld opened, %lld after\n", qUtf8Printable(Unquoted(rest.trimmed())),
                qlonglong(most), qlonglong(opened), qlonglong(ended->Settled()));
    std::fflush(stdout);
    if (most > limit)
        scenario.Fail(QString("the program held %1 connections at once").arg(most));
}

/// "awaits NAME TEXT": waits until the control's text holds the text, as a status bar that tells where a run is; of a
/// status bar, the text of any of its panels. "awaits NAME ~PATTERN" waits for a text that the regular expression
/// finds: a run's progress may pass the one count a scenario names between two of the driver's looks.
void Awaits(Scenario& scenario, QString rest)
{
    constexpr int kPanels = 16;
    const QString name = TakeWord(rest);
    rest = rest.trimmed();
    const bool pattern = rest.startsWith(u'~');
    if (pattern)
        rest.remove(0, 1);
    const QString wanted = Unquoted(rest);
    const QRegularExpression expression(pattern ? wanted : QRegularExpression::escape(wanted));
    if (!expression.isValid())
        scenario.Fail("not a regular expression: " + wanted);
    const auto shown = [&] {
        Component& control = scenario.Find(name);
        const auto* bar = dynamic_cast<TKovStatusBar*>(&control);
        if (!bar)
            return control.Text();
        QStringList panels;
        for (int panel = 0; panel < kPanels; ++panel)
            panels << bar->PanelText(panel);
        return panels.join(u' ');
    };
    scenario.WaitUntil([&] { return shown().contains(expression); }, name + " to show " + wanted);
}

/// "repeat N STEP": the step, N times.
void Repeat(Scenario& scenario, QString rest)
{
    bool whole = false;
    const int times = TakeWord(rest).toInt(&whole);
    if (!whole || times <= 0)
        scenario.Fail("the number of times comes first");
    for (int time = 0; time < times; ++time)
        scenario.Perform(rest);
}

const Step steps[] = {
    // "counted": the session has done the work that its runs left for later, as the server's count of the rows that an
    // import wrote.
    {"counted",
     [](Scenario& scenario, QString) { scenario.WaitUntil([] { return LaterWorkDone(); }, "the later work"); }},
    {"calm", Calm},
    {"within", Within},
    {"sleeping", Sleeping},
    {"locked", Locked},
    {"whenlocked", WhenLocked},
    {"connections", Connections},
    {"watch", [](Scenario& scenario, QString) { watch = std::make_unique<ConnectionWatch>(scenario); }},
    {"peak", Peak},
    {"awaits", Awaits},
    {"repeat", Repeat},
    {"open", [](Scenario& scenario, QString program) { scenario.OpenProgram(program.toInt()); }},
    {"reveal",
     [](Scenario& scenario, QString name) {
         // A program whose menu item the menu keeps hidden is still built; this shows its item so that it can be
         // opened. So is a command that a window keeps hidden: this shows its control, so that it can be clicked.
         QWidget* window = QApplication::activeModalWidget();
         const auto* owner = dynamic_cast<ComponentOwner*>(window ? window : TBasisKovForm::Active());
         if (Component* control = owner ? owner->FindComponent(name.trimmed()) : nullptr)
             return control->SetVisible(true);
         ProgramMenuItem* item = TBasGFrmDM::Current()->TuzoMenu.Find(name.trimmed());
         if (!item)
             return scenario.Fail("the menu has no item " + name.trimmed());
         item->Visible = true;
     }},
    {"set",
     [](Scenario& scenario, QString rest) {
         Component& control = Usable(scenario, TakeWord(rest));
         EnterValue(control, Unquoted(rest));
     }},
    // A window's HTML page hears of the keyboard later than the window gives it: the step waits until the page has it
    // and the window has handled what its focused field sent on being entered, as a click into the page lets the user
    // see the field entered before the next click.
    {"enter",
     [](Scenario& scenario, QString name) {
         auto& control = scenario.Find<Control>(name);
         if (!Reveal(control))
             return;
         control.SetFocus();
         if (auto* page = dynamic_cast<TKovWebBrowser*>(&control))
             AwaitPageKeyboard(scenario, *page);
     }},
    {"type", [](Scenario& scenario, QString text) { TypeText(scenario.Window(), Unquoted(text)); }},
    {"clipboard",
     [](Scenario&, QString text) {
         QApplication::clipboard()->setText(Unquoted(text).replace("\\t", "\t").replace("\\n", "\n"));
     }},
    // "copied TEXT": the clipboard holds the text, as a window's copy left it.
    {"copied",
     [](Scenario& scenario, QString text) {
         if (!QApplication::clipboard()->text().contains(Unquoted(text)))
             scenario.Fail("the clipboard holds \"" + QApplication::clipboard()->text().left(200) + '"');
     }},
    {"key",
     [](Scenario& scenario, QString keys) {
         while (!keys.isEmpty())
             PressKey(scenario.Window(), TakeWord(keys));
     }},
    {"click", Click},
    {"meanwhile", [](Scenario& scenario, QString step) { scenario.Perform(step); }},
    {"close", Close},
    // "closing STEP": the step, during which the window system closes the window as soon as the step lets events
    // through, as the close button of its title bar does while the window works.
    {"closing",
     [](Scenario& scenario, QString step) {
         QWidget* window = &scenario.Window();
         QTimer::singleShot(0, window, [window] {
             // Through the platform's window, as the window system's own request comes.
             if (QWindow* handle = window->window()->windowHandle())
                 handle->close();
         });
         scenario.Perform(step);
     }},
    {"shows",
     [](Scenario& scenario, QString rest) {
         // "\n" stands for a line break, as in a box that lists a line for each fault; "\r" for the carriage return
         // that brackets a choice of several rows.
         const QString text = scenario.Find(TakeWord(rest)).Text();
         scenario.Expect(text, Unquoted(rest).replace("\\n", "\n").replace("\\r", "\r"));
     }},
    {"title",
     [](Scenario& scenario, QString text) {
         // "= TEXT" is the whole title, as one that must end where the text does.
         const QString title = scenario.Window().windowTitle();
         const bool whole = text.startsWith("= ");
         const QString wanted = Unquoted(whole ? text.mid(2) : text);
         if (whole ? title != wanted : !title.contains(wanted))
             scenario.Fail("saw \"" + title + '"');
     }},
    {"closed",
     [](Scenario& scenario, QString) {
         if (QApplication::activeModalWidget() || TBasisKovForm::Active())
             scenario.Fail('"' + scenario.Window().windowTitle() + "\" is open");
     }},
    {"focused", ExpectFocus},
    {"keyboard", ExpectKeyboard},
    {"whole", ExpectWhole},
    {"captions", ExpectCaptions},
    {"beside", ExpectBeside},
    {"level", ExpectLevel},
    {"aswide", ExpectAsWide},
    {"columns", ExpectColumns},
    {"below", ExpectBelow},
    {"lower", ExpectLower},
    {"typing",
     [](Scenario& scenario, QString name) {
         // Where a typed key goes: the keyboard, which a menu bar can hold while the window waits.
         const auto* widget = dynamic_cast<QWidget*>(&scenario.Find(name.trimmed()));
         const QWidget* holder = QApplication::focusWidget();
         if (!widget || !holder || !(holder == widget || widget->isAncestorOf(holder)))
             scenario.Fail(QString("the keys go to ") + (holder ? holder->metaObject()->className() : "nothing"));
     }},
    {"popup",
     [](Scenario& scenario, QString text) {
         // The menu that is open, by its title, or by its first entry's name where it has none, as a grid's has;
         // "" for none.
         const auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
         QString shown = menu ? menu->title() : QString();
         if (menu && shown.isEmpty() && !menu->actions().isEmpty())
             shown = menu->actions().first()->objectName();
         scenario.Expect(shown, Unquoted(text));
     }},
    State("enabled", IsEnabled, true),
    State("disabled", IsEnabled, false),
    State("visible", IsVisible, true),
    State("hidden", IsVisible, false),
    State("busy", IsBusy, true),
    State("idle", IsBusy, false),
    {"shot", Shoot},
    {"fits", Fits},
    {"upright", ExpectUpright},
    {"placed", [](Scenario& scenario, QString) { LastMeasured() = MeasureWindow(scenario); }},
    {"unmoved", ExpectUnmoved},
};

} // namespace
} // namespace tavelmor
