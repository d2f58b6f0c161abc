/*
 * Turns a condition given as text into a new one made of fixed words, known columns and literals
 * written afresh. `Tokens` splits the text and gives up at the first character it has no use for.
 * `ConditionReader` then descends from `Or` through `And`, `Not` and `Comparison` to `Operand`,
 * and each returns the text rebuilt from its part. They share the position `at_`, and an empty
 * result at any depth makes the whole condition fail.
 */
#include "core/db/column_condition.h"

#include "core/lib/sql_text.h"
#include "platform/turkish_text.h"

namespace tavelmor {

namespace {

enum class TokenKind { Name, Number, Text, Symbol, End };

struct Token {
    TokenKind kind = TokenKind::End;
    /// A name in upper case without its alias, a number's digits, a text's value, or the symbol.
    QString value;
};

// ASCII letters and the underscore only: a Turkish letter outside quotes starts no name, and the
// text is refused.
bool IsNameStart(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

bool IsNamePart(QChar c)
{
    return IsNameStart(c) || c.isDigit();
}

/// The tokens of the text; nothing when it holds a character that no condition of columns and values needs.
std::optional<QList<Token>> Tokens(const QString& text)
{
    QList<Token> tokens;
    qsizetype at = 0;
    const qsizetype size = text.size();
    while (at < size) {
        const QChar c = text[at];
        if (c.isSpace()) {
            ++at;
        } else if (IsNameStart(c)) {
            // "T1.TIPI" names the column TIPI.
            qsizetype end = at;
            QString name;
            // Each pass reads one part and replaces the one before, so "DBO.T1.TIPI" gives TIPI. A
            // dot with no name behind it ends the loop and is then refused, as it is no symbol.
            for (;;) {
                const qsizetype start = end;
                while (end < size && IsNamePart(text[end]))
                    ++end;
                name = text.mid(start, end - start);
                if (end + 1 < size && text[end] == u'.' && IsNameStart(text[end + 1]))
                    ++end;
                else
                    break;
            }
            tokens << Token{TokenKind::Name, AsciiUpper(name)};
            at = end;
        } else if (c.isDigit()) {
            qsizetype end = at;
            while (end < size && text[end].isDigit() && text[end].unicode() < 128)
                ++end;
            // "12.5" is one number. In "12." the dot is left over and fails as an unknown
            // character.
            if (end + 1 < size && text[end] == u'.' && text[end + 1].isDigit()) {
                ++end;
                while (end < size && text[end].isDigit() && text[end].unicode() < 128)
                    ++end;
            }
            // Refuses "5A". Digits of other scripts end up here too: the loops above stop at them,
            // and they count as parts of a name.
            if (end < size && IsNamePart(text[end]))
                return std::nullopt;
            tokens << Token{TokenKind::Number, text.mid(at, end - at)};
            at = end;
        } else if (c == u'\'') {
            QString value;
            qsizetype end = at + 1;
            for (;;) {
                if (end >= size)
                    return std::nullopt;
                // A doubled quote stands for one within the text, so 'O''K' has the value O'K. A
                // text without its closing quote fails above.
                if (text[end] == u'\'') {
                    if (end + 1 < size && text[end + 1] == u'\'') {
                        value += u'\'';
                        end += 2;
                        continue;
                    }
                    break;
                }
                value += text[end++];
            }
            tokens << Token{TokenKind::Text, value};
            at = end + 1;
        } else {
            // The longer symbols come first, since the first match wins: with "<" ahead of "<=",
            // the text "<= 5" would fall apart into "<" and "=".
            static const QStringList symbols{"<>", "!=", "<=", ">=", "=", "<", ">", "(", ")", ",", "-"};
            const auto symbol = std::find_if(symbols.begin(), symbols.end(),
                                             [&](const QString& s) { return QStringView(text).mid(at).startsWith(s); });
            if (symbol == symbols.end())
                return std::nullopt;
            tokens << Token{TokenKind::Symbol, *symbol};
            at += symbol->size();
        }
    }
    // The closing End token lets the reader look at the next token without testing for the end of
    // the list. A blank text yields this token alone.
    tokens << Token{};
    return tokens;
}

/// Reads the tokens by the grammar of a condition, writing the condition anew as it goes; any misstep fails.
class ConditionReader {
public:
    // Columns and alias are kept as references, so both must outlive the reader.
    ConditionReader(QList<Token> tokens, const QStringList& columns, const QString& alias)
        : tokens_(std::move(tokens)), columns_(columns), alias_(alias)
    {
    }

    std::optional<QString> Read()
    {
        const std::optional<QString> condition = Or();
        // Tokens left over mean that only the beginning was a condition, as in "TIPI = 5 6".
        if (!condition || tokens_[at_].kind != TokenKind::End)
            return std::nullopt;
        return condition;
    }

private:
    /// Deeper brackets than any setting needs are no condition either.
    static constexpr int kDeepest = 32;

    const Token& Next() const { return tokens_[at_]; }
    bool IsWord(const char* word, qsizetype ahead = 0) const
    {
        const Token& token = tokens_[std::min(at_ + ahead, tokens_.size() - 1)];
        return token.kind == TokenKind::Name && token.value == QLatin1String(word);
    }
    bool IsSymbol(const char* symbol) const
    {
        return Next().kind == TokenKind::Symbol && Next().value == QLatin1String(symbol);
    }
    bool Take(const char* word)
    {
        // The position moves only on a match, so callers can try one word after another at the
        // same token.
        if (!IsWord(word))
            return false;
        ++at_;
        return true;
    }
    bool TakeSymbol(const char* symbol)
    {
        if (!IsSymbol(symbol))
            return false;
        ++at_;
        return true;
    }

    /// Conditions of the next tighter kind, joined by the word.
    std::optional<QString> Joined(const char* word, std::optional<QString> (ConditionReader::*part)())
    {
        // Joins from left to right. Since `Or` reads whole `And` parts, "A = 1 OR B = 2 AND C = 3"
        // is split into "A = 1" and "B = 2 AND C = 3", which is the precedence of SQL.
        std::optional<QString> condition = (this->*part)();
        while (condition && Take(word)) {
            const std::optional<QString> next = (this->*part)();
            if (!next)
                return std::nullopt;
            *condition += QString(" %1 ").arg(word) + *next;
        }
        return condition;
    }

    std::optional<QString> Or() { return Joined("OR", &ConditionReader::And); }

    std::optional<QString> And() { return Joined("AND", &ConditionReader::Not); }

    std::optional<QString> Not()
    {
        if (Take("NOT")) {
            const std::optional<QString> condition = Not();
            return condition ? std::optional<QString>("NOT " + *condition) : std::nullopt;
        }
        // A bracket that opens a condition, not a value.
        if (IsSymbol("(")) {
            // Limits the recursion through brackets: 32 may be open at once, the 33rd fails. The
            // brackets are written out again, so the grouping stays as it was read. "(TIPI) = 5"
            // fails, because a comparison is expected inside.
            if (++depth_ > kDeepest)
                return std::nullopt;
            ++at_;
            const std::optional<QString> condition = Or();
            --depth_;
            if (!condition || !TakeSymbol(")"))
                return std::nullopt;
            return "(" + *condition + ")";
        }
        return Comparison();
    }

    std::optional<QString> Comparison()
    {
        const std::optional<QString> left = Operand();
        if (!left)
            return std::nullopt;
        if (Take("IS")) {
            const bool negated = Take("NOT");
            if (!Take("NULL"))
                return std::nullopt;
            return *left + (negated ? " IS NOT NULL" : " IS NULL");
        }
        // A NOT behind the left operand belongs to LIKE, BETWEEN or IN. Before a plain comparison,
        // as in "TIPI NOT = 5", it is refused further down.
        const bool negated = Take("NOT");
        const QString no = negated ? "NOT " : "";
        if (Take("LIKE")) {
            const std::optional<QString> pattern = Operand();
            return pattern ? std::optional<QString>(*left + " " + no + "LIKE " + *pattern) : std::nullopt;
        }
        if (Take("BETWEEN")) {
            const std::optional<QString> low = Operand();
            // This AND is taken here, before `And` can see it as a joining word. In "TIPI BETWEEN
            // 1 AND 5 AND KOD = 2" only the second AND joins two conditions.
            if (!low || !Take("AND"))
                return std::nullopt;
            const std::optional<QString> high = Operand();
            return high ? std::optional<QString>(*left + " " + no + "BETWEEN " + *low + " AND " + *high) : std::nullopt;
        }
        if (Take("IN")) {
            if (!TakeSymbol("("))
                return std::nullopt;
            QStringList values;
            // At least one value is required: in "IN ()" the closing bracket is no operand, so the
            // condition fails.
            do {
                const std::optional<QString> value = Operand();
                if (!value)
                    return std::nullopt;
                values << *value;
            } while (TakeSymbol(","));
            if (!TakeSymbol(")"))
                return std::nullopt;
            return *left + " " + no + "IN (" + values.join(", ") + ")";
        }
        if (negated || Next().kind != TokenKind::Symbol)
            return std::nullopt;
        static const QStringList comparisons{"=", "<>", "!=", "<", "<=", ">", ">="};
        // Both spellings of unequal are written as "<>". An operand without a comparison behind
        // it, such as TRUE alone, is no condition.
        const QString comparison = Next().value == "!=" ? QString("<>") : Next().value;
        if (!comparisons.contains(comparison))
            return std::nullopt;
        ++at_;
        const std::optional<QString> right = Operand();
        return right ? std::optional<QString>(*left + " " + comparison + " " + *right) : std::nullopt;
    }

    /// A column, a number, a text, NULL, TRUE or FALSE.
    std::optional<QString> Operand()
    {
        const Token& token = Next();
        switch (token.kind) {
        case TokenKind::Number: ++at_; return token.value;
        case TokenKind::Text: ++at_; return SQLQuotedStr(token.value);
        case TokenKind::Symbol:
            // A minus counts only before a number, so "- 5" becomes "-5" and "--" is refused.
            // Looking one token ahead stays within the list, as a symbol has at least the End
            // token behind it.
            if (token.value == "-" && tokens_[at_ + 1].kind == TokenKind::Number) {
                at_ += 2;
                return "-" + tokens_[at_ - 1].value;
            }
            return std::nullopt;
        case TokenKind::Name:
            // Tested before the columns, so these words mean the literals even where a column has
            // such a name.
            for (const char* literal : {"NULL", "TRUE", "FALSE"}) {
                if (token.value == QLatin1String(literal)) {
                    ++at_;
                    return token.value;
                }
            }
            // Any other name fails here, function names included. With the alias T, "tipi" comes
            // out as T.TIPI.
            if (!columns_.contains(token.value))
                return std::nullopt;
            ++at_;
            return alias_.isEmpty() ? token.value : alias_ + "." + token.value;
        case TokenKind::End: return std::nullopt;
        }
        return std::nullopt;
    }

    QList<Token> tokens_;
    const QStringList& columns_;
    const QString& alias_;
    qsizetype at_ = 0;
    int depth_ = 0;
};

} // namespace

std::optional<QString> RebuiltColumnCondition(const QString& text, const QStringList& columns, const QString& alias)
{
    std::optional<QList<Token>> tokens = Tokens(text);
    // One token is the End token alone: the text was empty or blank.
    if (!tokens || tokens->size() == 1)
        return std::nullopt;
    // Only a plain name can stand behind the alias.
    QStringList names;
    // Names are put in upper case because the tokens are. A column such as "CARI KODU" is dropped,
    // so no condition can name it.
    for (const QString& column : columns) {
        if (!column.isEmpty() && std::all_of(column.begin(), column.end(), IsNamePart) && IsNameStart(column[0]))
            names << AsciiUpper(column);
    }
    return ConditionReader(std::move(*tokens), names, alias).Read();
}

} // namespace tavelmor
