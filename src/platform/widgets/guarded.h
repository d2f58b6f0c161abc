#pragma once

#include "platform/errors.h"

#include <QObject>

#include <functional>

namespace tavelmor {

/// Connects one of Qt's signals to a guarded action, for as long as the sender lives.
template <class Sender, class Signal>
void OnSignal(Sender* sender, Signal signal, std::function<void()> action)
{
    QObject::connect(sender, signal, sender, [action = std::move(action)] { Guarded(action); });
}

/// Runs a guarded action from the event loop, unless `context` is gone by then.
void RunLater(QObject* context, std::function<void()> action);

} // namespace tavelmor
