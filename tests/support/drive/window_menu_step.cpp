/*
 * Step that triggers an entry of the window's own menu, found by object name.
 */
#include "scenario.h"
#include "ui/forms/base_form.h"

#include <QMenu>

namespace tavelmor {
namespace {

void ChooseEntry(Scenario& scenario, const QString& name)
{
    auto* window = dynamic_cast<TBasisKovForm*>(&scenario.Window());
    auto* entry = window ? window->WindowMenu().findChild<QAction*>(name) : nullptr;
    // A disabled action ignores `trigger()`, so without this the step would pass having done
    // nothing.
    if (!entry || !entry->isVisible() || !entry->isEnabled())
        scenario.Fail("the window menu offers no " + name);
    entry->trigger();
}

const Step windowMenu{"windowmenu", ChooseEntry};

} // namespace
} // namespace tavelmor
