#pragma once

#include <QStringList>

namespace tavelmor {

/// Texts that a cell, a field or a line of a file may hold in place of its own: a statement, quotes, the wildcards
/// and placeholders of other languages, markup, Turkish letters, numbers beyond any amount or none at all, and a text
/// longer than any field. The tests of each reader add what its own input may hold.
const QStringList& HostileTexts();

} // namespace tavelmor
