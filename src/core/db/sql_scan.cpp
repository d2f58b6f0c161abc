/*
 * Reads SQL text by way of a mask: MaskSQL blanks comments and covers the insides of literals and
 * quoted names without changing the length, so a position found in the mask holds in the statement
 * too. BindParams, SubstituteNumberedParams and SplitSelect search the mask and cut their results
 * from the original. The checks of names and literal lists match anchored patterns on the bare
 * text instead.
 */
#include "core/db/sql_scan.h"

#include "core/lib/sql_text.h"
#include "platform/turkish_text.h"

#include <QHash>
#include <QRegularExpression>

namespace tavelmor {
namespace {

bool IsNameStart(QChar letter)
{
    return letter.isLetter() || letter == u'_';
}

bool IsNamePart(QChar letter)
{
    return letter.isLetterOrNumber() || letter == u'_';
}

qsizetype EndOfName(QStringView text, qsizetype from)
{
    while (from < text.size() && IsNamePart(text[from]))
        ++from;
    return from;
}

/// The position after the first `closing` from there on, or the text's end.
qsizetype After(QStringView text, QStringView closing, qsizetype from)
{
    const qsizetype at = text.indexOf(closing, from);
    return at < 0 ? text.size() : at + closing.size();
}

/// The end of the block comment that starts there. Comments nest, as PostgreSQL and SQL Server read them: a comment
/// that ended at the first closing would let what the server still reads as comment pass for the statement, and hide
/// what follows.
qsizetype EndOfBlockComment(QStringView sql, qsizetype start)
{
    int depth = 0;
    for (qsizetype at = start; at + 1 < sql.size(); ++at) {
        if (sql[at] == u'/' && sql[at + 1] == u'*') {
            ++depth;
            ++at;
        } else if (sql[at] == u'*' && sql[at + 1] == u'/') {
            if (--depth == 0)
                return at + 2;
            ++at;
        }
    }
    return sql.size();
}

/// A doubled quote needs no care: it reads as the end of one literal and the start of the next.
qsizetype EndOfLiteral(QStringView sql, qsizetype start)
{
    // Backslashes escape only in the form E'...'. The E must stand alone: in `LIKE'a\'` it ends a
    // longer word, so the last quote closes the literal.
    const bool escapes = start > 0 && sql[start - 1].toUpper() == u'E' && (start == 1 || !IsNamePart(sql[start - 2]));
    for (qsizetype at = start + 1; at < sql.size(); ++at) {
        // A doubled quote is passed as a pair here, because the literal that would seem to start
        // at its second half has no E before it.
        if (escapes && (sql[at] == u'\\' || sql.sliced(at).startsWith(u"''")))
            ++at;
        else if (sql[at] == u'\'')
            return at + 1;
    }
    return sql.size();
}

/// The end of $tag$...$tag$, or `start` when none begins there.
qsizetype EndOfDollarQuote(QStringView sql, qsizetype start)
{
    const qsizetype tagEnd = EndOfName(sql, start + 1);
    // `$$` has an empty tag. `$1$` opens nothing, nor does a `$` within a name, as in `A$B$`.
    const bool opens = tagEnd < sql.size() && sql[tagEnd] == u'$' && !sql[start + 1].isDigit() &&
                       (start == 0 || !IsNamePart(sql[start - 1]));
    return opens ? After(sql, sql.sliced(start, tagEnd + 1 - start), tagEnd + 1) : start;
}

/// A statement's parameters by name, the first of a name counting. A long list, as a multi-row insert binds, is looked
/// up in a table: reading it through for each name would take the square of its length.
class ParamIndex {
public:
    // Holds a reference to the parameters and pointers into them, so the list must outlive the
    // index unchanged.
    explicit ParamIndex(const Params& params) : params_(params)
    {
        if (params.size() <= kReadThrough)
            return;
        for (const Param& param : params) {
            const QString key = AsciiUpper(param.Name);
            if (!byName_.contains(key))
                byName_.insert(key, &param);
        }
    }

    const Param& Find(QStringView name) const
    {
        if (params_.size() <= kReadThrough) {
            for (const Param& param : params_) {
                if (SameText(param.Name, name))
                    return param;
            }
        } else if (const Param* param = byName_.value(AsciiUpper(name.toString()))) {
            return *param;
        }
        throw EKovrelDataBaseException(QString("Sorgunun :%1 parametresine değer verilmedi.").arg(name));
    }

private:
    static constexpr qsizetype kReadThrough = 16;
    const Params& params_;
    QHash<QString, const Param*> byName_;
};

// PostgreSQL's array literal, as {"A",NULL}; the text NULL comes out in quotes and so stays a
// text. Backslashes are doubled first, or those added before quotes would be doubled too.
QString ArrayText(const QList<Variant>& items)
{
    QStringList texts;
    for (const Variant& item : items)
        texts << (item.IsNull() ? "NULL"
                                : '"' + item.AsInvariantString().replace('\\', "\\\\").replace('"', "\\\"") + '"');
    return '{' + texts.join(',') + '}';
}

/// One array stands for a list of any length, the empty one included.
void RewriteInAsAny(QString& text)
{
    // Tied to the end of the text, which has been copied just up to the list's parameter. `KOD NOT
    // IN (` becomes `KOD <> ALL (`, and the statement's own bracket closes it.
    static const QRegularExpression in(R"((\bNOT\s+)?\bIN\s*\(\s*$)", QRegularExpression::CaseInsensitiveOption);
    if (const auto match = in.match(text); match.hasMatch())
        text.replace(match.capturedStart(), match.capturedLength(), match.capturedLength(1) ? "<> ALL (" : "= ANY (");
}

// Each use of a name binds its value again: numbered, `:A OR :A` becomes `$1 OR $2`. With question
// marks a list takes one per item, so three items give `?, ?, ?`.
void AppendPlaceholders(BoundStatement& bound, const Param& param, Placeholders style, TDataBaseType type)
{
    if (style == Placeholders::Numbered) {
        if (param.IsList)
            RewriteInAsAny(bound.Text);
        bound.Values.append(param.IsList ? ArrayText(param.Items) : param.Value);
        bound.Text += '$' + QString::number(bound.Values.size());
    } else if (!param.IsList) {
        bound.Values.append(param.Value);
        bound.Text += '?';
    } else if (!param.Items.isEmpty()) {
        bound.Values.append(param.Items);
        bound.Text += QString("?, ").repeated(param.Items.size()).chopped(2);
    } else if (type == dtPostgreSQL) {
        RewriteInAsAny(bound.Text);
        bound.Text += "'{}'";
    } else {
        // `IN ()` is not valid SQL, so an empty list becomes a query without rows. NULL alone
        // would not do: NOT IN would then hold for no row instead of every one.
        bound.Text += type == dtOracle ? "SELECT NULL FROM DUAL WHERE 1 = 0" : "SELECT NULL WHERE 1 = 0";
    }
}

struct Word {
    QString text;
    qsizetype start;
    qsizetype end;
};

/// The words outside all brackets, in upper case.
std::vector<Word> OuterWords(const QString& masked)
{
    std::vector<Word> words;
    int depth = 0;
    for (qsizetype at = 0; at < masked.size(); ++at) {
        depth += (masked[at] == u'(') - (masked[at] == u')');
        if (depth > 0 || !IsNamePart(masked[at]))
            continue;
        const qsizetype end = EndOfName(masked, at);
        // After a dot or a colon stands a column or a parameter, as in `T.ORDER`, which must not
        // pass for a keyword.
        if (at == 0 || (masked[at - 1] != u'.' && masked[at - 1] != u':'))
            words.push_back({AsciiUpper(masked.sliced(at, end - at)), at, end});
        at = end - 1;
    }
    return words;
}

} // namespace

QString MaskSQL(const QString& sql)
{
    QString masked = sql;
    const QStringView text(sql);
    const char16_t* units = text.utf16();
    for (qsizetype at = 0, size = text.size(); at < size;) {
        qsizetype end = at;
        bool comment = false;
        switch (units[at]) {
        case u'\'': end = EndOfLiteral(text, at); break;
        case u'"': end = After(text, u"\"", at + 1); break;
        case u'$': end = EndOfDollarQuote(text, at); break;
        case u'-':
            if ((comment = text.sliced(at).startsWith(u"--")))
                while (end < size && units[end] != u'\n' && units[end] != u'\r')
                    ++end;
            break;
        case u'/':
            if ((comment = text.sliced(at).startsWith(u"/*")))
                end = EndOfBlockComment(text, at);
            break;
        }
        // A comment goes with its marks, but a literal keeps its quotes: `'a:b'` becomes `'___'`.
        if (comment)
            std::fill(masked.begin() + at, masked.begin() + end, u' ');
        else if (end - at > 2)
            std::fill(masked.begin() + at + 1, masked.begin() + end - 1, u'_');
        // Where the character opened nothing, end still equals at, and the step of one keeps the
        // loop moving.
        at = std::max(end, at + 1);
    }
    return masked;
}

QString FirstKeyword(const QString& sql)
{
    const QString masked = MaskSQL(sql).trimmed();
    return AsciiUpper(masked.left(EndOfName(masked, 0)));
}

bool IsCommand(const QString& sql)
{
    static const QStringList commands = {"INSERT", "UPDATE", "DELETE", "MERGE", "TRUNCATE", "CREATE",  "ALTER",
                                         "DROP",   "GRANT",  "REVOKE", "CALL",  "BEGIN",    "DECLARE", "DO"};
    return commands.contains(FirstKeyword(sql));
}

bool IsSQLName(const QString& text)
{
    // One dot or two may join the parts, as in SQL Server's `DB..TABLE`. \A and \z admit nothing
    // around the name, not even the final line break that `$` would let through.
    static const QRegularExpression name(
        R"(\A(?:[\p{L}_#][\p{L}\w$]*|"[^"]+")(?:\.{1,2}(?:[\p{L}_][\p{L}\w$]*|"[^"]+"))*\z)");
    return name.match(text).hasMatch();
}

const QString& CheckedSQLName(const QString& text)
{
    if (!IsSQLName(text))
        throw EKovrelDataBaseException(QString("\"%1\" geçerli bir tablo ya da alan adı değil.").arg(text));
    return text;
}

QString BareName(const QString& name)
{
    return name.sliced(name.lastIndexOf('.') + 1);
}

bool IsLiteralList(const QString& text)
{
    // \G makes each match start where the last one ended, so nothing is skipped. For `1, 'a'` the
    // first match captures the comma and the second captures nothing at the text's end, which
    // means success; `1,` and an empty text fail.
    static const QRegularExpression literal(R"(\G\s*+(?:[-+]?\d++(?:\.\d++)?|(?:'[^']*+')++|NULL)\s*+(,|\z))",
                                            QRegularExpression::CaseInsensitiveOption);
    for (auto matches = literal.globalMatch(text); matches.hasNext();) {
        if (matches.next().capturedLength(1) == 0)
            return true;
    }
    return false;
}

BoundStatement BindParams(const QString& sql, const Params& params, Placeholders style, TDataBaseType type)
{
    if (params.isEmpty())
        return {sql};
    const QString masked = MaskSQL(sql);
    const ParamIndex index(params);
    BoundStatement bound;
    qsizetype copied = 0;
    for (qsizetype at = masked.indexOf(':'); at >= 0 && at + 1 < masked.size(); at = masked.indexOf(':', at + 1)) {
        // Passes over both colons of a cast such as `:X::int`.
        if (!IsNameStart(masked[at + 1]) || (at > 0 && masked[at - 1] == u':'))
            continue;
        // Must come before AppendPlaceholders, which may rewrite the `IN (` that this text ends
        // with.
        bound.Text += QStringView(sql).sliced(copied, at - copied);
        copied = EndOfName(masked, at + 1);
        AppendPlaceholders(bound, index.Find(QStringView(sql).sliced(at + 1, copied - at - 1)), style, type);
    }
    bound.Text += QStringView(sql).sliced(copied);
    return bound;
}

QString SubstituteNumberedParams(const QString& sql, const QStringList& texts)
{
    if (!sql.contains('$') && !sql.contains('#'))
        return sql;
    const QString masked = MaskSQL(sql);
    QString result;
    // Takes the markers from the mask, so `$1` inside a literal stays, and does not scan the
    // filled-in texts again.
    for (qsizetype at = 0; at < sql.size(); ++at) {
        const QChar marker = masked[at];
        if ((marker != u'$' && marker != u'#') || at + 1 == sql.size() || !masked[at + 1].isDigit()) {
            result += sql[at];
            continue;
        }
        // Just one digit is read: `$12` is `$1` followed by 2. An index past the list gives an
        // empty text, which `#` refuses.
        const QString text = texts.value(sql[++at].digitValue());
        if (marker == u'$')
            result += SQLQuotedStr(text);
        else if (IsLiteralList(text))
            result += result.endsWith('-') ? ' ' + text : text; // "--" would start a comment.
        else
            throw EConvertError(QString("\"%1\" geçerli bir sayı değil.").arg(text));
    }
    return result;
}

SelectClauses SplitSelect(const QString& sql)
{
    static const QStringList limiting = {"LIMIT", "OFFSET", "FETCH", "TOP", "DISTINCT"};
    static const QStringList compounding = {"GROUP", "HAVING", "WINDOW", "UNION", "INTERSECT", "EXCEPT", "MINUS"};

    const QString masked = MaskSQL(sql);
    const qsizetype end = masked.trimmed().endsWith(';') ? masked.lastIndexOf(';') : masked.size();
    const std::vector<Word> words = OuterWords(masked);
    const auto has = [&](const QStringList& wanted) {
        return std::ranges::any_of(words, [&](const Word& word) { return wanted.contains(word.text); });
    };
    // A missing clause takes the position of the one after it, so its range is empty: in `SELECT A
    // FROM T ORDER BY B` WHERE falls on ORDER, From is `T` and Where is empty. Hence the search
    // runs from the last clause to the first.
    const auto find = [&](const char* keyword, qsizetype otherwise) {
        const auto word = std::ranges::find(words, QString(keyword), &Word::text);
        return word == words.end() ? Word{{}, otherwise, otherwise} : *word;
    };
    const Word order = find("ORDER", end);
    const Word where = find("WHERE", order.start);
    const Word from = find("FROM", where.start);
    // Clauses are joined to other text, so a comment must not remain at the end of one.
    const auto between = [&](qsizetype start, qsizetype stop) {
        while (start < stop && masked[start].isSpace())
            ++start;
        while (stop > start && masked[stop - 1].isSpace())
            --stop;
        return sql.mid(start, stop - start);
    };

    SelectClauses clauses;
    // With LIMIT and its like the order may decide which rows are returned, so it is kept.
    clauses.Unordered = between(0, has(limiting) ? end : order.start);
    clauses.Simple = FirstKeyword(sql) == "SELECT" && !from.text.isEmpty() && !has(limiting) && !has(compounding);
    if (clauses.Simple) {
        clauses.List = between(words.front().end, from.start);
        clauses.From = between(from.end, where.start);
        clauses.Where = between(where.end, order.start);
    }
    return clauses;
}

} // namespace tavelmor
