/*
 * A zero-delay single shot defers the action; Qt drops it with its context.
 */
#include "platform/widgets/guarded.h"

#include <QTimer>

namespace tavelmor {

void RunLater(QObject* context, std::function<void()> action)
{
    QTimer::singleShot(0, context, [action = std::move(action)] { Guarded(action); });
}

} // namespace tavelmor
