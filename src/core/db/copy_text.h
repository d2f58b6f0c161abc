#pragma once

// The line format of bulk loads: UTF-8 values between tabs, "\N" for null, and a backslash before whatever would
// otherwise end a value or a line.

#include "platform/variant.h"

#include <QList>

#include <span>
#include <string>

namespace tavelmor {

void AppendCopyLine(QByteArray& lines, std::span<const Variant> values);
/// A value of a line, the text in UTF-8 as it stands, escaped.
void AppendCopyText(std::string& line, QByteArrayView text);
/// Texts and nulls.
QList<Variant> ParseCopyLine(QByteArrayView line);

} // namespace tavelmor
