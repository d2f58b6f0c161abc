/*
 * Works out which widgets inside a container the focus can rest on, and whether Tab or Shift+Tab
 * stops at one. `FocusStops` walks down depth-first: a stop is listed and not searched further,
 * while the children of anything else are taken in its place. `IsTabStop` asks the widget's
 * present state instead, and the forward-only mark travels as a dynamic property on the widget
 * itself.
 */
#include "platform/widgets/tab_order.h"

#include "platform/widgets/focus.h"

#include <QLayout>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>

namespace tavelmor {
namespace {

constexpr char kForwardOnly[] = "tavelmorStopsOnlyGoingForward";

void ListLaidOut(const QLayout& layout, std::vector<QWidget*>& widgets)
{
    for (int index = 0; index < layout.count(); ++index) {
        QLayoutItem* item = layout.itemAt(index);
        if (item->widget())
            widgets.push_back(item->widget());
        else if (item->layout())
            ListLaidOut(*item->layout(), widgets);
    }
}

std::vector<QWidget*> ChildrenInOrder(const QWidget& parent)
{
    std::vector<QWidget*> children;
    // A splitter places its widgets without a layout, so its index gives the order; returning here
    // keeps its handles out.
    if (const auto* splitter = dynamic_cast<const QSplitter*>(&parent)) {
        for (int index = 0; index < splitter->count(); ++index)
            children.push_back(splitter->widget(index));
        return children;
    }
    if (parent.layout())
        ListLaidOut(*parent.layout(), children);
    // Children outside the layout come last, and the search in `children` keeps laid-out ones from
    // being listed twice.
    for (QWidget* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow() && std::ranges::find(children, child) == children.end())
            children.push_back(child);
    }
    return children;
}

bool IsStop(const QWidget& widget)
{
    if (const Control* control = Control::Of(&widget))
        return !control->IsContainer();
    // Both accept the focus themselves and would otherwise hide the fields inside them.
    const bool holdsOthers = dynamic_cast<const QTabWidget*>(&widget) || dynamic_cast<const QScrollArea*>(&widget);
    return !holdsOthers && widget.focusPolicy() != Qt::NoFocus;
}

void ListStops(const QWidget& container, std::vector<QWidget*>& stops)
{
    for (QWidget* child : ChildrenInOrder(container)) {
        if (IsStop(*child))
            stops.push_back(child);
        else
            ListStops(*child, stops);
    }
}

} // namespace

std::vector<QWidget*> FocusStops(const QWidget& container)
{
    std::vector<QWidget*> stops;
    ListStops(container, stops);
    return stops;
}

bool IsTabStop(const QWidget& widget)
{
    if (!(widget.focusPolicy() & Qt::TabFocus) && !widget.focusProxy())
        return false;
    // One enclosing control with its tab stop off takes out everything inside it.
    for (const QWidget* level = &widget; level && !level->isWindow(); level = level->parentWidget()) {
        if (const Control* control = Control::Of(level); control && !control->TabStop())
            return false;
    }
    return CanTakeFocus(widget);
}

void StopOnlyGoingForward(QWidget& widget)
{
    widget.setProperty(kForwardOnly, true);
}

bool StopsGoingBack(const QWidget& widget)
{
    return !widget.property(kForwardOnly).toBool();
}

} // namespace tavelmor
