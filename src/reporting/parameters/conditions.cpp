/*
 * Turns values, masks and ranges into SQL text and gathers conditions for a WHERE clause. Values
 * pass through a literal or quoting function on their way in, while column texts are taken as
 * given. The methods of Conditions add their text through Add, which brackets each part so that an
 * OR within it cannot reach into its neighbours, and Sql joins the parts with AND.
 */
#include "reporting/parameters/conditions.h"

#include "core/lib/sql_text.h"
#include "platform/errors.h"
#include "platform/formats.h"

namespace tavelmor {

namespace msg {
constexpr Message TarihDegil{14776};
constexpr Message SayiDegil{14777};
} // namespace msg

QString SqlLiteral(const Variant& value)
{
    if (value.IsNull())
        return "NULL";
    if (value.GetType() == Variant::Type::Integer)
        return QString::number(value.AsInteger());
    if (value.IsNumber())
        return FloatToDBStr(value.AsDecimal());
    return value.IsDate() ? DateToSQLStr(value.AsDate()) : SQLQuotedStr(value.AsString());
}

QString FilterValueToSQL(TFieldType type, const QString& typed)
{
    if (!IsDateFieldType(type) && !IsNumericFieldType(type))
        return SQLQuotedStr(typed);
    QString text = typed.trimmed();
    // Nothing typed becomes the type's empty value, not NULL; TakesNull in the criteria recognizes
    // an empty value by this same literal.
    if (text.isEmpty())
        return IsDateFieldType(type) ? DateToSQLStr({}) : "0";
    if (IsDateFieldType(type)) {
        const QDate date = ParseDate(text);
        if (!date.isValid())
            RaiseWarning(msg::TarihDegil.Format(typed));
        return DateToSQLStr(date);
    }
    // 12.5 is twelve and a half; points group only beside a decimal comma.
    if (!text.contains(','))
        text.replace('.', ',');
    const std::optional<Decimal> number = ParseNumber(text);
    if (!number)
        RaiseWarning(msg::SayiDegil.Format(typed));
    // A whole number goes out without decimals, so that 0 and 0,0 give the same literal.
    return SqlLiteral(number->IsWhole() ? Variant(number->ToInteger()) : Variant(*number));
}

bool CodeRange::IsEmpty() const
{
    return first.isEmpty() && last.isEmpty();
}

bool CodeRange::Contains(const QString& code) const
{
    return code >= first && (last.isEmpty() || code <= last);
}

Conditions& Conditions::Add(const QString& sql)
{
    if (!sql.trimmed().isEmpty())
        parts_ << '(' + sql + ')';
    return *this;
}

Conditions& Conditions::Equal(const QString& column, const Variant& value)
{
    return Add(column + " = " + SqlLiteral(value));
}

Conditions& Conditions::In(const QString& column, const QList<Variant>& values)
{
    QStringList literals;
    for (const Variant& value : values)
        literals << SqlLiteral(value);
    return Add(values.isEmpty() ? "1=0" : column + " IN (" + literals.join(", ") + ')');
}

Conditions& Conditions::Range(const QString& column, const CodeRange& range)
{
    if (!range.first.isEmpty())
        Add(column + " >= " + SQLQuotedStr(range.first));
    return range.last.isEmpty() ? *this : Add(column + " <= " + SQLQuotedStr(range.last));
}

Conditions& Conditions::Range(const QString& column, QDate first, QDate last)
{
    return Range(column, {DateToDBStr(first), DateToDBStr(last)});
}

// Only as many characters of the code are compared as the bound has. With 120 to 320, 119.05 gives
// 119, below 120, and stays; 320.01 gives 320, not above 320, and is left out. With both bounds
// empty, Add drops the empty text.
Conditions& Conditions::Outside(const QString& column, const CodeRange& range)
{
    QStringList sides;
    if (!range.first.isEmpty())
        sides << SubstringSQL(column, 1, int(range.first.size())) + " < " + SQLQuotedStr(range.first);
    if (!range.last.isEmpty())
        sides << SubstringSQL(column, 1, int(range.last.size())) + " > " + SQLQuotedStr(range.last);
    return Add(sides.join(" OR "));
}

// Doubles only the escape letter that `kLikeEscape` declares, so 5!% becomes 5!!% and its % is
// still a wildcard.
QString LikeMaskSQL(const QString& mask)
{
    // A backslash in a mask is a letter like any other.
    return SQLQuotedStr(QString(mask).replace('!', "!!"));
}

Conditions& Conditions::Like(const QString& column, const QString& mask)
{
    return mask.isEmpty() ? *this : Add(column + " LIKE " + LikeMaskSQL(mask) + kLikeEscape);
}

QString Conditions::Sql() const
{
    return parts_.isEmpty() ? "1=1" : parts_.join(" AND ");
}

} // namespace tavelmor
