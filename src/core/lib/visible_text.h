#pragma once

// Texts that a user typed or pasted may hold characters that no field shows: control characters, and the format
// characters that only steer how text runs, as a zero-width space. A text that reads right and yet matches nothing
// is told as such, and shown without them.

#include <QString>

namespace tavelmor {

/// Whether the text holds a character that cannot be seen where it is shown.
bool HoldsInvisibleCharacters(const QString& text);
/// The text as the user sees it: without the characters that cannot be seen.
QString WithoutInvisibleCharacters(const QString& text);

} // namespace tavelmor
