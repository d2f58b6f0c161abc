#include "core/lib/sql_text.h"

#include "core/lib/conversions.h"
#include "core/session/session.h"
#include "platform/dates.h"
#include "platform/errors.h"
#include "platform/formats.h"
#include "platform/turkish_text.h"

#include <QRegularExpression>

namespace tavelmor {
namespace {

constexpr const char* kIsoDateFormat = "YYYY-MM-DD";

TDataBaseType DBType()
{
    return HasSession() ? Session().GetDBType() : dtPostgreSQL;
}

/// The products that have no form of their own get PostgreSQL's, which is the standard's.
QString ByDialect(const QString& msSql, const QString& oracle, const QString& standard)
{
    const TDataBaseType type = DBType();
    return type == dtMsSQL ? msSql : type == dtOracle ? oracle : standard;
}

/// Whether the connection, which reads dates day before month, reads a date of that format as the day it was
/// written for: day, month and year, or year, month and day.
bool PostgreSQLReadsInOrder(const QString& format)
{
    QString order;
    for (const QChar letter : AsciiUpper(format))
        if (QStringView(u"DMY").contains(letter) && !order.contains(letter))
            order += letter;
    return order == u"DMY" || order == u"YMD";
}

/// The date format that the installation names, whatever the server makes of it.
QString NamedDBDateFormat()
{
    return HasSession() && DBType() != dtOracle ? Session().GetDBDateFormat() : QString();
}

/// A date text of `format` in the display format; empty where the text is not of that format, its separators and the
/// length of its year, so that one of another format is not taken for a day it was not written for.
QString DisplayOfDateIn(const QString& format, const QString& text)
{
    static const QRegularExpression field("D+|M+|Y+");
    const QString mask = AsciiUpper(format);
    QString pattern = "^";
    QString order;
    qsizetype end = 0;
    for (const QRegularExpressionMatch& match : field.globalMatch(mask)) {
        pattern += QRegularExpression::escape(mask.mid(end, match.capturedStart() - end));
        order += match.captured().front();
        pattern += order.back() == u'Y' ? QString("(\\d{%1})").arg(match.capturedLength()) : QString("(\\d\\d?)");
        end = match.capturedEnd();
    }
    const QRegularExpressionMatch parts =
        QRegularExpression(pattern + QRegularExpression::escape(mask.mid(end)) + '$').match(text.trimmed());
    if (!parts.hasMatch() || order.size() != 3 || !order.contains(u'D') || !order.contains(u'M') ||
        !order.contains(u'Y'))
        return {};
    const auto part = [&](QChar letter) { return parts.captured(order.indexOf(letter) + 1); };
    return FormatDate(ParseDate(QString("%1.%2.%3").arg(part(u'D'), part(u'M'), part(u'Y'))));
}

bool IsNoDate(QDate date)
{
    return DateToSerial(date) <= 0;
}

QString TimestampLiteral(const QDateTime& moment, bool seconds)
{
    if (IsNoDate(moment.date()))
        return DateToSQLStr({});
    const QString time = moment.time().toString(seconds || DBType() == dtOracle ? "HH:mm:ss" : "HH:mm");
    return SQLQuotedStr(DateToDBStr(moment.date()).replace(kDateSeparator, u'/') + u' ' + time);
}

QString NumberLiteral(const QString& value, TFieldType type)
{
    if (type == ftFloat)
        return FloatToDBStr(SafeStrToFloat(value));
    if (Decimal::Parse(QStringView(value)))
        return value;
    if (const auto typed = ParseNumber(value))
        return FloatToDBStr(*typed);
    throw EConvertError(QString("'%1' geçerli bir sayı değil.").arg(value));
}

/// PostgreSQL would read "01.02.2025" by the server's date style, and refuses the empty text.
QString PostgreSQLDateLiteral(const QString& value)
{
    if (value.trimmed().isEmpty())
        return DateToSQLStr({});
    const QDateTime moment = ParseDateTime(value);
    if (!moment.isValid())
        return SQLQuotedStr(value);
    const bool midnight = moment.time() == QTime(0, 0);
    return SQLQuotedStr((midnight ? Variant(moment.date()) : Variant(moment)).AsInvariantString());
}

/// A name that enters a statement unquoted.
QString PlainName(const QString& name)
{
    static const QRegularExpression plain(R"(\A[\p{L}\p{N}_$#]+\z)");
    if (!plain.match(name.trimmed()).hasMatch())
        throw EConvertError(QString("'%1' geçerli bir veritabanı ya da tablo adı değil.").arg(name));
    return name.trimmed();
}

} // namespace

QString EscapeSQLQuotes(QString text)
{
    return text.replace(u'\'', "''");
}

QString SQLQuotedStr(const QString& text)
{
    return u'\'' + EscapeSQLQuotes(text) + u'\'';
}

QString FloatToDBStr(Decimal value)
{
    // Always with a point, whatever the installation's number format: SQL reads "1,5" as two values.
    return value.IsWhole() ? value.ToString(1) : value.ToString();
}

QString ValueToSQLLiteral(const QString& value, TFieldType type, bool chr0)
{
    if (IsNumericFieldType(type))
        return value.trimmed().isEmpty() ? EmptyValueSQL(type, chr0) : NumberLiteral(value, type);
    if (DBType() == dtOracle && value.isEmpty())
        return EmptyValueSQL(type, chr0);
    if (DBType() == dtPostgreSQL && IsDateFieldType(type))
        return PostgreSQLDateLiteral(value);
    return SQLQuotedStr(value);
}

QString GetDBDateFormat()
{
    const QString format = NamedDBDateFormat();
    // PostgreSQL would read 02/10/2025 of a format that puts the month first as 2 October.
    if (format.isEmpty() || (DBType() == dtPostgreSQL && !PostgreSQLReadsInOrder(format)))
        return kIsoDateFormat;
    return format;
}

QString DateToDBStr(QDate date)
{
    if (IsNoDate(date))
        return {};
    // In a mask "/" stands for the screen's separator; the database wants it as it is.
    return FormatDate(GetDBDateFormat().replace(u'/', "'/'"), date);
}

QString DateToSQLStr(QDate date)
{
    return SQLQuotedStr(DateToDBStr(IsNoDate(date) && DBType() == dtPostgreSQL ? EmptyDate() : date));
}

QString DateTimeToSQLStr(bool withTime, const QDateTime& moment)
{
    return withTime ? TimestampLiteral(moment, false) : DateToSQLStr(moment.date());
}

QString DateTimeSecToSQLStr(const QDateTime& moment)
{
    return TimestampLiteral(moment, true);
}

QString DateTimeToSQLLiteral(const QDateTime& moment)
{
    if (DateTimeToSerial(moment) <= 0)
        return "NULL";
    const QString date = DateToDBStr(moment.date());
    const QString time = moment.time() == QTime(0, 0) ? QString() : FormatTime(moment.time());
    const QString literal = SQLQuotedStr((date + u' ' + time).trimmed());
    if (DBType() != dtOracle || time.isEmpty())
        return literal;
    const QString mask = date.isEmpty() ? "HH24:MI:SS" : GetDBDateFormat() + " hh24:mi:ss";
    return QString("To_Date(%1,%2)").arg(literal, SQLQuotedStr(mask));
}

QString DBDateStrToDisplayStr(const QString& text)
{
    // Texts kept before PostgreSQL took a format that puts the month first as "YYYY-MM-DD" hold that format still,
    // and some writers keep a date as the screen shows it.
    for (const QString& format : {GetDBDateFormat(), NamedDBDateFormat(), QString("dd.mm.yyyy")})
        if (const QString shown = DisplayOfDateIn(format, text); !shown.isEmpty())
            return shown;
    return {};
}

QString DBDateTextToDisplayStr(const QString& text)
{
    if (text.isEmpty())
        return {};
    const QString format = AsciiUpper(GetDBDateFormat());
    QHash<QChar, QString> digits;
    for (qsizetype i = 0; i < std::min(format.size(), text.size()); ++i)
        digits[format[i]] += text[i];
    return FormatDate(EncodeDate(digits[u'Y'].toInt(), digits[u'M'].toInt(), digits[u'D'].toInt()));
}

QString GetIsNullFunc()
{
    return ByDialect(" IsNull", " NVL", " COALESCE");
}

QString IsNullExpr(const QString& expression, TFieldType type)
{
    return ByDialect(" IsNull(", " NVL(", " COALESCE (") + expression + ", " + EmptyValueSQL(type, true) + ") ";
}

QString IsNullSQL(const QString& expression, const QString& fallback)
{
    return ByDialect(" ISNULL(", " NVL(", " COALESCE(") + expression + "," + SQLQuotedStr(fallback) + ") ";
}

QString EmptyValueSQL(TFieldType type, bool chr0)
{
    if (IsNumericFieldType(type))
        return " 0 ";
    if (IsDateFieldType(type) && DBType() != dtMsSQL)
        return type == ftTime && DBType() == dtPostgreSQL ? " '00:00' " : u' ' + DateToSQLStr(EmptyDate()) + u' ';
    return DBType() == dtOracle && chr0 ? " CHR(0) " : " '' ";
}

QString CastToVarcharSQL(const QString& expression)
{
    return (DBType() == dtOracle ? QString("TO_CHAR(%1)") : QString("CAST(%1 AS VARCHAR)")).arg(expression);
}

QString DayOfSQL(const QString& expression)
{
    return ByDialect("CAST(%1 AS date)", "TRUNC(%1)", "CAST(%1 AS date)").arg(expression);
}

QString TurkishOrderSQL(const QString& expression)
{
    // The order of the characters would put every text that begins with Ç, İ, Ö, Ş or Ü after Z.
    return DBType() == dtPostgreSQL ? expression + " COLLATE turkish" : expression;
}

QString TurkishCaselessSQL(const QString& expression)
{
    // The server's collation folds I to i; the Turkish one folds it to ı, and İ to i. Those two are folded first, so
    // that they fold so on a server where that collation could take only the characters' order.
    return DBType() == dtPostgreSQL
               ? "lower(translate(CAST(" + expression + " AS varchar), 'Iİ', 'ıi') COLLATE turkish)"
               : expression;
}

QString TurkishCaselessValue(const QString& text)
{
    return DBType() == dtPostgreSQL ? TurkishLower(text) : text;
}

QString PartOfSQL(const QString& expression, int parts)
{
    return ByDialect("(ABS(CAST(CHECKSUM(%1) AS bigint)) % %2)", "MOD(ORA_HASH(%1), %2)",
                     "((hashtext(%1) & 2147483647) % %2)")
        .arg(expression)
        .arg(parts);
}

QString SubstringSQL(const QString& expression, int start, int length)
{
    return ByDialect(" SubString(", " SubStr(", " SubStr(") + expression + QString(",%1,%2) ").arg(start).arg(length);
}

QString NumToCharSQL(const QString& expression)
{
    return ByDialect(" REPLACE(CONVERT(VARCHAR(30),%1), '.', %2)", " REPLACE(CAST( %1 As VARCHAR2(30)), ',', %2)",
                     " REPLACE(CAST( %1 As VARCHAR(30)), '.', %2)")
        .arg(expression, SQLQuotedStr(kDecimalSeparator));
}

QString GetStrConcatOp()
{
    return DBType() == dtMsSQL ? " + " : " || ";
}

QString GetDBOPrefix()
{
    return DBType() == dtMsSQL ? "DBO." : "";
}

QString GetDBTableName(const QString& database, const QString& table)
{
    const bool newLiraRates = SameText(database.trimmed(), "KOVREL") && SameText(table.trimmed(), "DOVIZ") &&
                              (!HasSession() || Session().IsYTLDonemi());
    const QString name = PlainName(newLiraRates ? "YTLDOVIZ" : table);
    if (DBType() == dtPostgreSQL)
        return u'"' + AsciiLower(database.trimmed()).replace(u'"', "\"\"") + "\"." + AsciiLower(name);
    return PlainName(database) + (DBType() == dtMsSQL ? ".." : ".") + name;
}

QString GetKurBulFuncName()
{
    if (DBType() == dtPostgreSQL)
        return "KURBUL"; // Found on the search path: a database user has no schema of its own here.
    return DBType() == dtMsSQL ? Session().GetSirket() + ".DBO.KURBUL" : Session().GetDBUser() + ".KURBUL";
}

bool DBSameText(const QString& a, const QString& b)
{
    return DBType() == dtOracle ? a.trimmed() == b.trimmed() : SameText(a, b) || TurkishSameText(a, b);
}

QString DBUpperCase(const QString& name)
{
    return DBType() == dtOracle ? name : name.toUpper();
}

QString GetCompanyDbNameText()
{
    return DBUpperCase(DBType() == dtOracle ? Session().GetDBUser() : Session().GetSirket());
}

QString QuotedOrNull(const QString& text)
{
    return text.trimmed().isEmpty() ? QString("Null") : SQLQuotedStr(text);
}

} // namespace tavelmor
