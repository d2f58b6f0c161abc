#pragma once

class QObject;

namespace tavelmor {

/// A wait that serves the event loop with its caller's code on the stack, as a read of a page does, for as long as it
/// lives. A window closed meanwhile is freed once the outermost such wait has ended (`FreeAfterWaits`): Qt would free
/// it within the wait, and the code that waited goes on with it.
class NestedWait {
public:
    NestedWait();
    ~NestedWait();
    NestedWait(const NestedWait&) = delete;
    NestedWait& operator=(const NestedWait&) = delete;

    /// Frees the object from the event loop, as `deleteLater` does, once no wait is under way.
    static void FreeAfterWaits(QObject& object);
};

} // namespace tavelmor
