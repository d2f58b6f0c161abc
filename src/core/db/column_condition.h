#pragma once

// A condition that a setting holds as text, over the columns of one table: "TIPI = 5 AND CARI_KODU LIKE '320%'".
// The text is read, never run: only comparisons of the table's columns with each other and with values, joined by
// AND, OR and NOT and bracketed, are understood, and the condition is written anew from what was read.

#include <QStringList>

#include <optional>

namespace tavelmor {

/// `text` written anew with each column (one of `columns`, in upper case, perhaps behind an alias of its own) behind
/// `alias`, and each value as a literal of its own; nothing for a text that is empty or holds anything else.
/// Understood: = <> != < <= > >=, [NOT] LIKE, [NOT] IN (...), [NOT] BETWEEN ... AND ..., IS [NOT] NULL, numbers,
/// quoted texts, NULL, TRUE and FALSE.
std::optional<QString> RebuiltColumnCondition(const QString& text, const QStringList& columns, const QString& alias);

} // namespace tavelmor
