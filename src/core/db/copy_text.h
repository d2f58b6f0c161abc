#pragma once

// The line format of bulk loads: UTF-8 values between tabs, "\N" for null, and a backslash before whatever would
// otherwise end a value or a line.

#include "platform/variant.h"

#include <QList>

#include <span>

namespace tavelmor {

void AppendCopyLine(QByteArray& lines, std::span<const Variant> values);
/// Texts and nulls.
QList<Variant> ParseCopyLine(QByteArrayView line);

} // namespace tavelmor
