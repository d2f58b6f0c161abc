/*
 * Tells by a cast whether the host is a desktop; null means it is not.
 */
#include "ui/forms/desktop.h"

namespace tavelmor {

IDesktop* Desktop()
{
    return dynamic_cast<IDesktop*>(&Host());
}

} // namespace tavelmor
