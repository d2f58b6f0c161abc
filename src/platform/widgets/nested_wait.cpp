#include "platform/widgets/nested_wait.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <utility>

namespace tavelmor {
namespace {

struct Waits {
    int underWay = 0;
    QList<QPointer<QObject>> toFree;
};

Waits& TheWaits()
{
    // The waits and the windows are all of the application's thread.
    static Waits waits;
    return waits;
}

} // namespace

NestedWait::NestedWait()
{
    ++TheWaits().underWay;
}

NestedWait::~NestedWait()
{
    Waits& waits = TheWaits();
    if (--waits.underWay > 0)
        return;
    // Asked for at the level of the code that waited, the deletion comes only once that code has returned to the loop.
    for (const QPointer<QObject>& object : std::exchange(waits.toFree, {}))
        if (object)
            object->deleteLater();
}

void NestedWait::FreeAfterWaits(QObject& object)
{
    Waits& waits = TheWaits();
    if (waits.underWay == 0)
        return object.deleteLater();
    waits.toFree << &object;
}

} // namespace tavelmor
