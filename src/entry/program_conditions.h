#pragma once

#include <QString>

namespace tavelmor {

/// Whether a program may open under a condition of programs.txt. It may ask the user, and tells of a missing right;
/// any other refusal is silent. An empty condition holds.
bool ConditionHolds(const QString& condition, int program);

} // namespace tavelmor
