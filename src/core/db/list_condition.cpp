/*
 * Makes and recognises the text form in which a multiple choice travels through a field meant for
 * one value. Sub-selects are entered in a process-wide set as they are built, and a bracketed text
 * is recognised only when its inside is in that set or passes as a list of literals. The functions
 * that form conditions rest on this test.
 */
#include "core/db/list_condition.h"

#include "core/db/sql_scan.h"
#include "core/lib/sql_text.h"

#include <QSet>

#include <mutex>

namespace tavelmor {
namespace {

constexpr QStringView kOpening = u"\r(";
constexpr QStringView kClosing = u")\r";

std::mutex subSelectsMutex;
QSet<QString> subSelects;

QString Bracketed(const QString& inside)
{
    return kOpening.toString() + inside + kClosing.toString();
}

} // namespace

QString LineBracketedList(const QStringList& values)
{
    QStringList literals;
    for (const QString& value : values)
        literals << SQLQuotedStr(value);
    // An empty choice becomes "(NULL)": "IN ()" would be a syntax error, while "IN (NULL)" matches
    // no row.
    return Bracketed(literals.isEmpty() ? "NULL" : literals.join(','));
}

QString LineBracketedSubSelect(const QString& query)
{
    const std::lock_guard lock(subSelectsMutex);
    subSelects.insert(query);
    return Bracketed(query);
}

bool IsLineBracketedCondition(const QString& text)
{
    const QString bracketed = text.trimmed();
    if (!text.contains(kOpening) || !text.contains(kClosing) || !bracketed.startsWith('(') || !bracketed.endsWith(')'))
        return false;
    // For "\r('A','B')\r" this is "'A','B'", as trimmed() also takes the carriage returns. A
    // sub-select must match its registered text exactly.
    const QString inside = bracketed.sliced(1).chopped(1);
    const std::lock_guard lock(subSelectsMutex);
    return subSelects.contains(inside) || IsLiteralList(inside);
}

QString StripConditionLineBrackets(const QString& text)
{
    QString inside = text;
    if (const qsizetype at = inside.indexOf(kOpening); at >= 0)
        inside.remove(at, kOpening.size());
    // The last, since a value may hold the same two characters.
    if (const qsizetype at = inside.lastIndexOf(kClosing); at >= 0)
        inside.remove(at, kClosing.size());
    return inside;
}

QString CompactConditionText(const QString& text)
{
    return IsLineBracketedCondition(text) ? text.trimmed() : text;
}

QString QuoteUnlessBracketed(const QString& text)
{
    return IsLineBracketedCondition(text) ? text : SQLQuotedStr(text);
}

QString ListOrValueCondition(const QString& column, const QString& text)
{
    return IsLineBracketedCondition(text) ? column + " IN " + text.trimmed() : column + " = " + SQLQuotedStr(text);
}

} // namespace tavelmor
