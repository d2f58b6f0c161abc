#pragma once

#include <QStringList>

namespace tavelmor {

/// Where a switch stands among the arguments, or -1. "NAME", "/NAME" and "-NAME" all give it, in any case.
qsizetype IndexOfSwitch(const QStringList& arguments, const QString& name);

} // namespace tavelmor
