#include "ui/scripting/script_expression.h"

#include "platform/turkish_text.h"

#include <cmath>

namespace tavelmor {

namespace {

/// How deep `Eval` and `IIf` may work out texts within texts: a text that names itself must end.
constexpr int kDeepestEval = 32;

enum class Kind { Number, Text, Name, Operator, End };

struct Token {
    Kind kind = Kind::End;
    QString text;
    Decimal number;
};

[[noreturn]] void Fail(const QString& what, const QString& expression)
{
    throw EScriptError(QString(what + ": " + expression));
}

class Tokens {
public:
    explicit Tokens(const QString& text) : text_(text) { Advance(); }

    const Token& Current() const { return current_; }
    bool IsOperator(QStringView op) const
    {
        return current_.kind == Kind::Operator && current_.text.compare(op, Qt::CaseInsensitive) == 0;
    }
    bool IsWord(QStringView word) const
    {
        return current_.kind == Kind::Name && current_.text.compare(word, Qt::CaseInsensitive) == 0;
    }
    void Advance();
    const QString& Text() const { return text_; }

private:
    QString text_;
    qsizetype position_ = 0;
    Token current_;
};

void Tokens::Advance()
{
    while (position_ < text_.size() && text_[position_].isSpace())
        ++position_;
    current_ = {};
    if (position_ >= text_.size())
        return;
    const QChar first = text_[position_];
    if (first.isDigit() || (first == u'.' && position_ + 1 < text_.size() && text_[position_ + 1].isDigit())) {
        const qsizetype start = position_;
        while (position_ < text_.size() && (text_[position_].isDigit() || text_[position_] == u'.'))
            ++position_;
        const auto number = Decimal::Parse(QStringView(text_).sliced(start, position_ - start));
        if (!number)
            Fail("Sayı okunamadı", text_);
        current_ = {Kind::Number, text_.sliced(start, position_ - start), *number};
        return;
    }
    if (first == u'"') {
        QString value;
        for (++position_;; ++position_) {
            if (position_ >= text_.size())
                Fail("Tırnak kapanmadı", text_);
            if (text_[position_] == u'"') {
                if (position_ + 1 < text_.size() && text_[position_ + 1] == u'"') {
                    value += u'"';
                    ++position_;
                    continue;
                }
                ++position_;
                break;
            }
            value += text_[position_];
        }
        current_ = {Kind::Text, value, {}};
        return;
    }
    if (first.isLetter()) {
        const qsizetype start = position_;
        while (position_ < text_.size() && (text_[position_].isLetterOrNumber() || text_[position_] == u'_'))
            ++position_;
        const QString word = text_.sliced(start, position_ - start);
        static const QStringList operators{"mod", "and", "or", "xor", "not"};
        current_ = {operators.contains(word.toLower()) ? Kind::Operator : Kind::Name, word, {}};
        return;
    }
    for (const char* two : {"<>", "<=", ">="}) {
        if (QStringView(text_).sliced(position_).startsWith(QLatin1String(two))) {
            current_ = {Kind::Operator, QString::fromLatin1(two), {}};
            position_ += 2;
            return;
        }
    }
    if (QStringLiteral("+-*/\\^&=<>(),").contains(first)) {
        current_ = {Kind::Operator, QString(first), {}};
        ++position_;
        return;
    }
    Fail(QString("Beklenmeyen karakter \"%1\"").arg(first), text_);
}

bool IsEmptyValue(const Variant& value)
{
    return value.IsNull();
}

Decimal NumberOf(const Variant& value, const QString& expression)
{
    switch (value.GetType()) {
    case Variant::Type::Null: return 0;
    // VBScript's True is -1.
    case Variant::Type::Bool: return value.AsBool() ? -1 : 0;
    case Variant::Type::Text: {
        const QString text = value.AsString().trimmed();
        if (text.isEmpty())
            Fail("Sayı beklenirken boş metin", expression);
        if (SameText(text, "true"))
            return -1;
        if (SameText(text, "false"))
            return 0;
        const auto number = Decimal::Parse(text);
        if (!number)
            Fail("Sayı beklenirken \"" + text + "\"", expression);
        return *number;
    }
    default: return value.AsDecimal();
    }
}

QString TextOf(const Variant& value)
{
    switch (value.GetType()) {
    case Variant::Type::Null: return {};
    case Variant::Type::Bool: return value.AsBool() ? "True" : "False";
    case Variant::Type::Text: return value.AsString();
    default: return value.AsDecimal().ToString();
    }
}

/// A whole result stays whole and a fraction keeps only the places it needs, as "12.5".
Variant Result(Decimal value)
{
    return value;
}

class Evaluator {
public:
    Evaluator(const QString& text, const ScriptNames& names, int depth) : tokens_(text), names_(names), depth_(depth) {}

    Variant Whole()
    {
        if (tokens_.Current().kind == Kind::End)
            Fail("Boş ifade", tokens_.Text());
        Variant value = Or();
        if (tokens_.Current().kind != Kind::End)
            Fail("Fazla \"" + tokens_.Current().text + "\"", tokens_.Text());
        return value;
    }

private:
    const QString& Text() const { return tokens_.Text(); }

    Variant Or()
    {
        Variant left = And();
        while (tokens_.IsOperator(u"or") || tokens_.IsOperator(u"xor")) {
            const bool exclusive = tokens_.IsOperator(u"xor");
            tokens_.Advance();
            const Variant right = And();
            left = Logical(left, right, exclusive ? u'x' : u'|');
        }
        return left;
    }

    Variant And()
    {
        Variant left = Not();
        while (tokens_.IsOperator(u"and")) {
            tokens_.Advance();
            const Variant right = Not();
            left = Logical(left, right, u'&');
        }
        return left;
    }

    Variant Logical(const Variant& left, const Variant& right, QChar op)
    {
        if (left.GetType() == Variant::Type::Bool && right.GetType() == Variant::Type::Bool) {
            const bool a = left.AsBool(), b = right.AsBool();
            return op == u'&' ? (a && b) : op == u'|' ? (a || b) : (a != b);
        }
        // Numbers combine bit by bit, as in VBScript.
        const qint64 a = NumberOf(left, Text()).Round().ToInteger(), b = NumberOf(right, Text()).Round().ToInteger();
        return Result(Decimal(op == u'&' ? (a & b) : op == u'|' ? (a | b) : (a ^ b)));
    }

    Variant Not()
    {
        if (!tokens_.IsOperator(u"not"))
            return Comparison();
        tokens_.Advance();
        const Variant value = Not();
        if (value.GetType() == Variant::Type::Bool)
            return !value.AsBool();
        return Result(Decimal(~NumberOf(value, Text()).Round().ToInteger()));
    }

    Variant Comparison()
    {
        Variant left = Concatenation();
        for (;;) {
            QString op;
            for (const char* candidate : {"=", "<>", "<", ">", "<=", ">="}) {
                if (tokens_.IsOperator(QString::fromLatin1(candidate)))
                    op = QString::fromLatin1(candidate);
            }
            if (op.isEmpty())
                return left;
            tokens_.Advance();
            const Variant right = Concatenation();
            left = Compare(left, right, op);
        }
    }

    Variant Compare(const Variant& left, const Variant& right, const QString& op)
    {
        int order = 0;
        const bool leftText = left.IsText(), rightText = right.IsText();
        if (leftText && rightText)
            order = left.AsString().compare(right.AsString());
        else if (leftText != rightText && !(leftText ? right : left).IsNull()) {
            // A number and a text: VBScript puts every text after every number.
            order = leftText ? 1 : -1;
        } else {
            const Decimal a = NumberOf(left, Text()), b = NumberOf(right, Text());
            order = a < b ? -1 : a > b ? 1 : 0;
        }
        if (op == "=")
            return order == 0;
        if (op == "<>")
            return order != 0;
        if (op == "<")
            return order < 0;
        if (op == ">")
            return order > 0;
        if (op == "<=")
            return order <= 0;
        return order >= 0;
    }

    Variant Concatenation()
    {
        Variant left = Additive();
        while (tokens_.IsOperator(u"&")) {
            tokens_.Advance();
            const Variant right = Additive();
            left = TextOf(left) + TextOf(right);
        }
        return left;
    }

    Variant Additive()
    {
        Variant left = Modulo();
        while (tokens_.IsOperator(u"+") || tokens_.IsOperator(u"-")) {
            const bool plus = tokens_.IsOperator(u"+");
            tokens_.Advance();
            const Variant right = Modulo();
            if (plus && left.IsText() && right.IsText())
                left = left.AsString() + right.AsString();
            else if (IsEmptyValue(left) && IsEmptyValue(right))
                left = Result(0);
            else
                left = Result(plus ? NumberOf(left, Text()) + NumberOf(right, Text())
                                   : NumberOf(left, Text()) - NumberOf(right, Text()));
        }
        return left;
    }

    Variant Modulo()
    {
        Variant left = IntegerDivision();
        while (tokens_.IsOperator(u"mod")) {
            tokens_.Advance();
            const qint64 a = NumberOf(left, Text()).Round().ToInteger();
            const qint64 b = NumberOf(IntegerDivision(), Text()).Round().ToInteger();
            if (b == 0)
                Fail("Sıfıra bölme", Text());
            left = Result(Decimal(a % b));
        }
        return left;
    }

    Variant IntegerDivision()
    {
        Variant left = Multiplicative();
        while (tokens_.IsOperator(u"\\")) {
            tokens_.Advance();
            const qint64 a = NumberOf(left, Text()).Round().ToInteger();
            const qint64 b = NumberOf(Multiplicative(), Text()).Round().ToInteger();
            if (b == 0)
                Fail("Sıfıra bölme", Text());
            left = Result(Decimal(a / b));
        }
        return left;
    }

    Variant Multiplicative()
    {
        Variant left = Unary();
        while (tokens_.IsOperator(u"*") || tokens_.IsOperator(u"/")) {
            const bool times = tokens_.IsOperator(u"*");
            tokens_.Advance();
            const Decimal a = NumberOf(left, Text()), b = NumberOf(Unary(), Text());
            if (!times && b.IsZero())
                Fail("Sıfıra bölme", Text());
            left = Result(times ? a * b : a / b);
        }
        return left;
    }

    Variant Unary()
    {
        if (tokens_.IsOperator(u"-")) {
            tokens_.Advance();
            return Result(-NumberOf(Unary(), Text()));
        }
        if (tokens_.IsOperator(u"+")) {
            tokens_.Advance();
            return Result(NumberOf(Unary(), Text()));
        }
        return Power();
    }

    Variant Power()
    {
        Variant base = Primary();
        while (tokens_.IsOperator(u"^")) {
            tokens_.Advance();
            const Decimal exponent = NumberOf(Primary(), Text());
            const Decimal value = NumberOf(base, Text());
            if (exponent.IsWhole() && exponent >= 0 && exponent <= 64) {
                Decimal product = 1;
                for (qint64 i = 0; i < exponent.ToInteger(); ++i)
                    product *= value;
                base = Result(product);
            } else {
                base = Result(Decimal::FromDouble(std::pow(value.ToDouble(), exponent.ToDouble())));
            }
        }
        return base;
    }

    void Expect(QStringView op)
    {
        if (!tokens_.IsOperator(op))
            Fail("\"" + op.toString() + "\" bekleniyordu", Text());
        tokens_.Advance();
    }

    Variant Primary()
    {
        const Token token = tokens_.Current();
        switch (token.kind) {
        case Kind::Number: tokens_.Advance(); return Result(token.number);
        case Kind::Text: tokens_.Advance(); return token.text;
        case Kind::Operator:
            if (token.text == "(") {
                tokens_.Advance();
                Variant inner = Or();
                Expect(u")");
                return inner;
            }
            Fail("Beklenmeyen \"" + token.text + "\"", Text());
        case Kind::End: Fail("İfade eksik", Text());
        case Kind::Name: break;
        }
        tokens_.Advance();
        if (SameText(token.text, "true"))
            return true;
        if (SameText(token.text, "false"))
            return false;
        if (SameText(token.text, "empty"))
            return {};
        if (!tokens_.IsOperator(u"("))
            return Function(token.text, {}, false);
        tokens_.Advance();
        QList<Variant> arguments;
        if (!tokens_.IsOperator(u")")) {
            arguments << Or();
            while (tokens_.IsOperator(u",")) {
                tokens_.Advance();
                arguments << Or();
            }
        }
        Expect(u")");
        return Function(token.text, arguments, true);
    }

    Variant EvalText(const Variant& value)
    {
        if (!value.IsText())
            return value;
        if (depth_ >= kDeepestEval)
            Fail("Eval çok derin", Text());
        return Evaluator(value.AsString(), names_, depth_ + 1).Whole();
    }

    void Arguments(const QString& name, const QList<Variant>& arguments, int least, int most)
    {
        if (arguments.size() < least || arguments.size() > most)
            Fail(name + " için bağımsız değişken sayısı yanlış", Text());
    }

    Variant Function(const QString& name, const QList<Variant>& arguments, bool called)
    {
        const QString lower = name.toLower();
        if (lower == "iif") {
            Arguments(name, arguments, 3, 3);
            return EvalText(ScriptTruth(arguments[0]) ? arguments[1] : arguments[2]);
        }
        if (lower == "eval") {
            Arguments(name, arguments, 1, 1);
            return EvalText(TextOf(arguments[0]));
        }
        if (lower == "abs" || lower == "int" || lower == "fix" || lower == "cdbl") {
            Arguments(name, arguments, 1, 1);
            const Decimal value = NumberOf(arguments[0], Text());
            if (lower == "abs")
                return Result(value.Abs());
            if (lower == "fix")
                return Result(value.Truncate());
            if (lower == "int")
                return Result(value.Truncate() > value ? value.Truncate() - 1 : value.Truncate());
            return Result(value);
        }
        if (lower == "round") {
            Arguments(name, arguments, 1, 2);
            const int places = arguments.size() > 1 ? int(NumberOf(arguments[1], Text()).ToInteger()) : 0;
            if (places < 0 || places > Decimal::kPlaces)
                Fail(name + " için basamak sayısı yanlış", Text());
            return Result(NumberOf(arguments[0], Text()).Round(places));
        }
        if (lower == "len") {
            Arguments(name, arguments, 1, 1);
            return Result(Decimal(TextOf(arguments[0]).size()));
        }
        if (called)
            Fail("Tanınmayan işlev " + name, Text());
        return names_ ? names_(name) : Variant();
    }

    Tokens tokens_;
    const ScriptNames& names_;
    int depth_;
};

} // namespace

bool ScriptTruth(const Variant& value)
{
    if (value.GetType() == Variant::Type::Bool)
        return value.AsBool();
    return !NumberOf(value, TextOf(value)).IsZero();
}

Variant EvaluateScriptExpression(const QString& text, const ScriptNames& names)
{
    return Evaluator(text, names, 0).Whole();
}

} // namespace tavelmor
