#pragma once

// An edit that takes one code may also hold a multiple choice, as "\r('A','B')\r". Since users can type or paste
// such a text, it counts as a list only when it holds nothing but values, or is a sub-select that this run built.

#include <QStringList>

namespace tavelmor {

QString LineBracketedList(const QStringList& values);
/// `query` is the program's own SQL.
QString LineBracketedSubSelect(const QString& query);

bool IsLineBracketedCondition(const QString& text);
/// "'A','B'": the text without its first line brackets.
QString StripConditionLineBrackets(const QString& text);
/// "('A','B')" for a list; any other text as it is, and so no more fit for SQL than it was.
QString CompactConditionText(const QString& text);
/// A list as it is, any other text as a literal.
QString QuoteUnlessBracketed(const QString& text);
/// "COLUMN IN ('A','B')" for a list, else "COLUMN = 'text'".
QString ListOrValueCondition(const QString& column, const QString& text);

} // namespace tavelmor
