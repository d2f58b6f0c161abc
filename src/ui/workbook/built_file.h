#pragma once

#include <QString>

class QIODevice;

namespace tavelmor {

/// Hands a file that was built in a temporary folder on to `out` a piece at a time, so that a large report's file is
/// never held whole in memory. Stops at a piece that the device refuses: the device keeps why, for its caller.
void HandOn(const QString& path, QIODevice& out);

} // namespace tavelmor
