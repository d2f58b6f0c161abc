#pragma once

// The small changes that a grid makes to its statement.

#include <QStringList>

namespace tavelmor {

/// Without SQL Server's row-count lines and lock hints, and without a closing semicolon.
QString WithoutServerHints(const QString& sql);
/// In upper case, but for literals and quoted names.
QString UpperCaseOutsideQuotes(const QString& sql);
/// "SELECT * FROM" with these fields in place of its star. Any other star stays.
QString ExpandSelectStar(const QString& sql, const QStringList& fields);
/// Ordered by these result fields, unless the statement has an order of its own.
QString WithDefaultOrder(const QString& sql, const QStringList& fields);

} // namespace tavelmor
