/*
 * Edits SQL text by regular expressions, without parsing it. The hint, star and order patterns run
 * on the copy from CodeOnly, where literals are blanks, and the offsets found there are applied to
 * the real text; this works only while both have the same length.
 */
#include "ui/grid/grid_statement.h"

#include "platform/turkish_text.h"

#include <QRegularExpression>

namespace tavelmor {

namespace {

QRegularExpression Keywords(const QString& pattern)
{
    return QRegularExpression(pattern, QRegularExpression::CaseInsensitiveOption);
}

/// The statement at the same length, with blanks in place of what is quoted or a comment.
QString CodeOnly(QString sql)
{
    // A doubled quote needs no case of its own: 'it''s' matches as two literals side by side.
    static const QRegularExpression quoted(R"('[^']*'|"[^"]*"|--[^\n]*)");
    const QString original = sql;
    for (const QRegularExpressionMatch& match : quoted.globalMatch(original))
        sql.replace(match.capturedStart(), match.capturedLength(), QString(match.capturedLength(), ' '));
    return sql;
}

} // namespace

QString WithoutServerHints(const QString& sql)
{
    static const QRegularExpression hint = Keywords(R"(WITH ?\(NOLOCK\))");
    QStringList lines = sql.trimmed().split('\n');
    // The last line goes with the first, without being looked at: of 5 lines, 2 to 4 stay.
    if (lines.size() > 2 && lines.first().contains("SET ROWCOUNT", Qt::CaseInsensitive))
        lines = lines.mid(1, lines.size() - 2);
    QString text = lines.join('\n').trimmed();
    // Each removal shifts what follows, so the blanked copy is made anew for every search.
    for (auto match = hint.match(CodeOnly(text)); match.hasMatch(); match = hint.match(CodeOnly(text)))
        text.remove(match.capturedStart(), match.capturedLength());
    return text.endsWith(';') ? text.chopped(1) : text;
}

QString UpperCaseOutsideQuotes(const QString& sql)
{
    QString text = AsciiUpper(CodeOnly(sql));
    // Fills each blank from the same index of the original, which brings the quoted parts back
    // unchanged.
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at] == ' ')
            text[at] = sql[at];
    }
    return text;
}

QString ExpandSelectStar(const QString& sql, const QStringList& fields)
{
    static const QRegularExpression star = Keywords(R"(^\s*SELECT\s+(?:DISTINCT\s+)?(\*)\s*(?:,|FROM\b))");
    const QRegularExpressionMatch match = star.match(CodeOnly(sql));
    if (!match.hasMatch() || fields.isEmpty())
        return sql;
    // "SELECT *FROM T" with a and b becomes "SELECT A,B FROM T"; the added blank keeps the last
    // field apart from FROM.
    return QString(sql).replace(match.capturedStart(1), 1, AsciiUpper(fields.join(',')) + ' ');
}

QString WithDefaultOrder(const QString& sql, const QStringList& fields)
{
    static const QRegularExpression order = Keywords(R"(\b(ORDER\s+BY|LIMIT|FETCH\s+FIRST)\b)");
    // LIMIT and FETCH FIRST count as well, since an ORDER BY may not follow them. The line break
    // keeps the order out of a closing "--" comment.
    return fields.isEmpty() || CodeOnly(sql).contains(order) ? sql : sql + "\nORDER BY " + fields.join(", ");
}

} // namespace tavelmor
