/*
 * Keeps a list of menu builders, which join it on construction and leave it on destruction, and
 * runs those of one place, in order of registration, when a menu is built.
 */
#include "ui/grid/grid_extensions.h"

#include "platform/table/table_view.h"

#include <QMenu>

namespace tavelmor {

namespace {

namespace msg {
constexpr Message Gonder{-1466};
} // namespace msg

// Created at first use, so extensions at namespace scope can register whatever the order of static
// initialisation.
std::vector<const GridMenuExtension*>& Extensions()
{
    static std::vector<const GridMenuExtension*> extensions;
    return extensions;
}

} // namespace

GridMenuExtension::GridMenuExtension(Place place, Builder add) : place_(place), add_(std::move(add))
{
    Extensions().push_back(this);
}

GridMenuExtension::~GridMenuExtension()
{
    std::erase(Extensions(), this);
}

void GridMenuExtension::Build(Place place, TableView& grid, QMenu& menu)
{
    for (const GridMenuExtension* extension : Extensions()) {
        if (extension->place_ == place)
            extension->add_(grid, menu);
    }
}

QMenu& AddSendToMenu(QMenu& menu, TableView& grid)
{
    QMenu& sendTo = AddSubMenu(menu, "mnInternalGonderItem", msg::Gonder);
    GridMenuExtension::Build(GridMenuExtension::SendTo, grid, sendTo);
    // Stays visible but disabled when no extension added an entry.
    sendTo.setEnabled(!sendTo.isEmpty());
    return sendTo;
}

} // namespace tavelmor
