#include "support/keyboard_checks.h"

#include "platform/errors.h"
#include "platform/table/table_view.h"
#include "platform/widgets/focus.h"
#include "platform/widgets/mnemonics.h"
#include "platform/widgets/tab_order.h"
#include "platform/widgets/user_input.h"
#include "ui/controls/edit.h"
#include "ui/html/web_browser.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTextEdit>

#include <algorithm>

namespace tavelmor {
namespace {

/// Past so many Tabs in one grid, the grid counts as one that Tab does not leave.
constexpr int kMostTabsHeld = 400;

/// How far apart two controls may stand and still count as one row or one column.
constexpr int kSlack = 8;

QString NameOf(const QWidget& widget)
{
    if (const Control* control = Control::Of(&widget))
        return control->Name();
    return widget.objectName().isEmpty() ? QString(widget.metaObject()->className()) : widget.objectName();
}

/// The stops of Tab that show on the page, in the order that Tab takes them.
std::vector<QWidget*> ShownStops(QWidget& window)
{
    std::vector<QWidget*> shown;
    for (QWidget* stop : FocusStops(window)) {
        if (stop->isVisibleTo(&window) && IsTabStop(*stop))
            shown.push_back(stop);
    }
    return shown;
}

/// Whether the user types into the widget, picks in it or ticks it, as opposed to reading it or pressing it.
bool TakesInput(const QWidget& widget)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(&widget))
        return !edit->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(&widget))
        return !spin->isReadOnly();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(&widget))
        return !text->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(&widget))
        return !text->isReadOnly();
    return qobject_cast<const QComboBox*>(&widget) || qobject_cast<const QCheckBox*>(&widget) ||
           qobject_cast<const QRadioButton*>(&widget);
}

/// Whether Tab stopping at the widget gives the user nothing to do there.
QString Idle(const QWidget& widget)
{
    if (qobject_cast<const QLabel*>(&widget))
        return "the label";
    if (const auto* edit = qobject_cast<const QLineEdit*>(&widget); edit && edit->isReadOnly())
        return "the read-only field";
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(&widget); spin && spin->isReadOnly())
        return "the read-only field";
    return {};
}

/// The stop that Tab goes on to from `from`, as the window's order has it now.
QWidget* StopAfter(QWidget& window, const QWidget* from)
{
    const std::vector<QWidget*> stops = FocusStops(window);
    const auto at = std::ranges::find(stops, from);
    if (at == stops.end())
        return nullptr;
    for (auto next = at + 1;; ++next) {
        if (next == stops.end())
            next = stops.begin();
        if (*next == from || (IsTabStop(**next) && (*next)->isVisibleTo(&window)))
            return *next;
    }
}

/// How many Tabs in a row the control may keep: a grid moves from cell to cell, and every other control lets go.
int TabsHeld(const QWidget& widget)
{
    const auto* grid = dynamic_cast<const TableView*>(&widget);
    if (!grid || !(grid->TabMovesOn || grid->KeysGoThroughColumns))
        return 0;
    return std::min((grid->RecordCount() + 2) * static_cast<int>(grid->VisibleColumns().size()) + 2, kMostTabsHeld);
}

} // namespace

QStringList TabJumps(QWidget& window)
{
    QStringList found;
    const QWidget* last = nullptr;
    QPoint was;
    for (QWidget* stop : ShownStops(window)) {
        const QPoint at = stop->mapTo(&window, QPoint());
        if (last && at.y() < was.y() - kSlack && at.x() < was.x() - kSlack)
            found << QString("Tab goes back up from %1 to %2").arg(NameOf(*last), NameOf(*stop));
        else if (last && std::abs(at.y() - was.y()) <= kSlack && at.x() < was.x() - kSlack)
            found << QString("Tab goes back to the left from %1 to %2").arg(NameOf(*last), NameOf(*stop));
        last = stop;
        was = at;
    }
    return found;
}

QStringList OffTabControls(QWidget& window)
{
    QStringList found;
    const std::vector<QWidget*> stops = FocusStops(window);
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!TakesInput(*widget) || !widget->isVisibleTo(&window) || !widget->isEnabledTo(&window))
            continue;
        const auto stop = std::ranges::find_if(
            stops, [widget](const QWidget* stop) { return stop == widget || stop->isAncestorOf(widget); });
        // The line edit of a combo box or a spin box is reached with its box.
        if (stop == stops.end() && widget->focusProxy())
            continue;
        if (stop == stops.end() || !IsTabStop(**stop))
            found << QString("Tab never reaches %1").arg(NameOf(stop == stops.end() ? *widget : **stop));
    }
    for (QWidget* stop : ShownStops(window)) {
        if (const QString idle = Idle(*stop); !idle.isEmpty())
            found << QString("Tab stops at %1 %2").arg(idle, NameOf(*stop));
    }
    found.removeDuplicates();
    return found;
}

QStringList AcceleratorFaults(QWidget& window)
{
    QStringList found;
    QMap<QChar, QStringList> reached;
    for (const Mnemonic& mnemonic : Mnemonics(window)) {
        if (!mnemonic.target) {
            found << QString("Alt+%1 of %2 reaches nothing").arg(mnemonic.key).arg(NameOf(*mnemonic.marked));
            continue;
        }
        // A label and the control it names are one; so are the tabs of one page control.
        QStringList& names = reached[mnemonic.key];
        const QString name = NameOf(*mnemonic.target);
        if (!names.contains(name))
            names << name;
    }
    for (auto shared = reached.cbegin(); shared != reached.cend(); ++shared) {
        if (shared->size() > 1)
            found << QString("Alt+%1 reaches both %2").arg(shared.key()).arg(shared->join(" and "));
    }
    return found;
}

TabRound RoundOfTab(QWidget& window, const std::function<bool()>& told)
{
    TabRound round;
    FocusScope* scope = FocusScope::Of(&window);
    if (!scope || ShownStops(window).empty() || !scope->ActiveControl())
        return round;
    const QPointer<QWidget> alive = &window;
    const QPointer<QWidget> start = &scope->ActiveControl()->Widget();
    std::vector<const QWidget*> reached{start};
    QPointer<QWidget> from = start;
    int held = 0;
    // Enough for every stop, every cell of the page's grids and a Ctrl+Tab from each, and the round back to the first.
    int budget = 2;
    for (QWidget* stop : ShownStops(window))
        budget += 2 + TabsHeld(*stop);
    // A stop that saves the record or closes the window as it is entered ends the round before it. A web page takes
    // Tab from field to field, which its engine hands on after the last one in its own time: the round ends there.
    const QWidget* end = start;
    while (budget-- > 0) {
        if (QWidget* next = StopAfter(window, from); dynamic_cast<TShadowEdit*>(next)) {
            end = next;
            round.complete = true;
            break;
        }
        if (dynamic_cast<TKovWebBrowser*>(from.data())) {
            end = from;
            round.complete = true;
            break;
        }
        // Whether the control was left at all: a field whose rules keep the focus, as an empty account code does,
        // has run its exit, or has taken the focus back; one that takes the Tab for itself has done neither.
        bool left = false;
        Control* leaving = Control::Of(from);
        if (leaving)
            leaving->OnExit.Add(&round, [&left] { left = true; });
        scope->OnFocusChanged.Add(&round, [&left](Control*, Control*) { left = true; });
        // A control that keeps Tab for itself, as a script's editor indents by it, is left by Ctrl+Tab.
        const QString key = held > TabsHeld(*from) ? "Ctrl+Tab" : "Tab";
        Guarded([&] { PressKey(window, key); });
        if (leaving && from)
            leaving->OnExit.Remove(&round);
        if (alive)
            scope->OnFocusChanged.Remove(&round);
        QCoreApplication::processEvents();
        // A window that went away, or opened another, or a field that said why it would not be left, ends the round:
        // the rest of the page is the business of that field's rules.
        if (!alive || !alive->isVisible() || !from || told() ||
            (QApplication::activeModalWidget() && QApplication::activeModalWidget() != window.window()))
            return round;
        Control* active = scope->ActiveControl();
        QWidget* to = active ? &active->Widget() : nullptr;
        if (!to) {
            round.faults << QString("Tab from %1 leaves no control with the focus").arg(NameOf(*from));
            return round;
        }
        if (to == from) {
            // With no other stop on the page, Tab has nowhere to go.
            if (StopAfter(window, from) == from) {
                round.complete = true;
                break;
            }
            if (left)
                return round;
            if (key == "Ctrl+Tab") {
                round.faults << QString("neither Tab nor Ctrl+Tab leaves %1").arg(NameOf(*to));
                return round;
            }
            ++held;
            continue;
        }
        held = 0;
        if (QWidget* next = StopAfter(window, from); next && next != to)
            round.turns << QString("Tab from %1 goes to %2, not to %3").arg(NameOf(*from), NameOf(*to), NameOf(*next));
        if (to == start) {
            round.complete = true;
            break;
        }
        // A field's rules that send the focus back to one passed before, as to a field that must be filled first,
        // end the round.
        if (std::ranges::find(reached, to) != reached.end())
            return round;
        reached.push_back(to);
        from = to;
    }
    if (!round.complete) {
        round.faults << QString("Tab does not come round again to %1").arg(start ? NameOf(*start) : QString());
        return round;
    }
    // Where a field's rules sent the focus on past others, they did so by design.
    if (!round.turns.isEmpty() || (end == start && reached.size() == 1))
        return round;
    // The stops from the first to where the round ended, in the order of the page.
    std::vector<QWidget*> stops = ShownStops(window);
    const auto first = std::ranges::find(stops, start.data());
    if (first == stops.end())
        return round;
    std::rotate(stops.begin(), first, stops.end());
    for (QWidget* stop : stops) {
        if (stop == end && stop != start)
            break;
        if (std::ranges::find(reached, stop) == reached.end())
            round.faults << QString("Tab passes by %1").arg(NameOf(*stop));
    }
    return round;
}

QString FocusOnOpening(QWidget& window)
{
    const FocusScope* scope = FocusScope::Of(&window);
    const Control* active = scope ? scope->ActiveControl() : nullptr;
    return active ? active->Name() : QString();
}

QStringList LostFocus(QWidget& window)
{
    const FocusScope* scope = FocusScope::Of(&window);
    if (!scope || ShownStops(window).empty())
        return {};
    const Control* active = scope->ActiveControl();
    if (!active)
        return {"no control has the focus once it has opened"};
    QWidget& widget = active->Widget();
    if (!widget.isVisibleTo(&window) || !CanTakeFocus(widget))
        return {QString("the focus stands on %1, which does not show").arg(active->Name())};
    const QWidget* keyboard = window.focusWidget();
    if (!keyboard || (keyboard != &widget && !widget.isAncestorOf(keyboard)))
        return {QString("the keyboard is at %1, not at %2 which has the focus")
                    .arg(keyboard ? NameOf(*keyboard) : QString("no control"), active->Name())};
    // A button that the focus lands on runs at the first Enter, before anything has been filled in.
    const bool button = qobject_cast<const QAbstractButton*>(&widget) && !qobject_cast<const QCheckBox*>(&widget) &&
                        !qobject_cast<const QRadioButton*>(&widget);
    const std::vector<QWidget*> stops = ShownStops(window);
    const auto field = std::ranges::find_if(stops, [](const QWidget* stop) {
        const QList<QWidget*> inside = stop->findChildren<QWidget*>();
        return TakesInput(*stop) || std::ranges::any_of(inside, [](const QWidget* part) { return TakesInput(*part); });
    });
    if (button && field != stops.end())
        return {QString("the focus lands on the button %1, not on %2 to fill in").arg(active->Name(), NameOf(**field))};
    return {};
}

} // namespace tavelmor
