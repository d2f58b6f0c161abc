#pragma once

// Reading a statement's text without being misled by its literals and comments.

#include "core/db/driver.h"

namespace tavelmor {

/// A copy of the same length in which comments are blanks, and the insides of literals and quoted names underscores.
QString MaskSQL(const QString& sql);
/// The first word in upper case; empty when the statement starts otherwise.
QString FirstKeyword(const QString& sql);
/// Whether the text is a statement that changes something, not a query.
bool IsCommand(const QString& sql);
bool IsSQLName(const QString& text);
/// Raises unless the text is a plain, perhaps qualified, name.
const QString& CheckedSQLName(const QString& text);
/// "KOD" for "MUPLAN.KOD".
QString BareName(const QString& name);
/// Whether the text is nothing but numbers, quoted texts and NULLs between commas, and so can only be values.
bool IsLiteralList(const QString& text);

/// Turns each `:name` into a placeholder, and raises for one without a value.
BoundStatement BindParams(const QString& sql, const Params& params, Placeholders style, TDataBaseType type);

/// Fills `$0` to `$9` with the texts as literals, and `#0` to `#9` with the texts as they are, in one pass.
/// Raises when a text for `#` is anything but a literal or a list of them.
QString SubstituteNumberedParams(const QString& sql, const QStringList& texts);

/// The outermost clauses of a query, without their keywords.
struct SelectClauses {
    QString List, From, Where;
    /// The statement without an ORDER BY that decides nothing but the order.
    QString Unordered;
    /// Nothing but a list, tables, a condition and an order.
    bool Simple = false;
};
SelectClauses SplitSelect(const QString& sql);

} // namespace tavelmor
