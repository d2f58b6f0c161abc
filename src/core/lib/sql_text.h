#pragma once

#include "platform/data/field_type.h"
#include "platform/decimal.h"

#include <QDateTime>
#include <QString>

namespace tavelmor {

// Literals and fragments of SQL for the session's database (PostgreSQL when there is no session). Prefer bound
// parameters; these are for text that is stored, shown or composed. Fragments carry their own blanks, and the
// expressions given to them are the program's own SQL.

QString EscapeSQLQuotes(QString text);
QString SQLQuotedStr(const QString& text);
/// "1234.5", and "12.0" for a whole number.
QString FloatToDBStr(Decimal value);
/// The literal of a value as it was typed. A number that is none raises `EConvertError`, except that `ftFloat` gives 0.
QString ValueToSQLLiteral(const QString& value, TFieldType type, bool chr0 = false);

/// The mask of date literals: "YYYY-MM-DD" unless the session names another, which on PostgreSQL counts only where
/// it orders day, month and year, or year, month and day, as the connection reads them.
QString GetDBDateFormat();
/// Unquoted; empty for no date.
QString DateToDBStr(QDate date);
/// Quoted. No date gives two quotes, which SQL Server reads as `EmptyDate`; PostgreSQL cannot, and gets that date.
QString DateToSQLStr(QDate date);
/// The same, with the time to the minute when asked for.
QString DateTimeToSQLStr(bool withTime, const QDateTime& moment);
QString DateTimeSecToSQLStr(const QDateTime& moment);
/// NULL for no date, and the time only when there is one.
QString DateTimeToSQLLiteral(const QDateTime& moment);
/// A date in the SQL format as the screen shows it; empty when it cannot be read.
QString DBDateStrToDisplayStr(const QString& text);
/// The same by position alone; raises `EConvertError` when the digits are no date.
QString DBDateTextToDisplayStr(const QString& text);

QString GetIsNullFunc();
/// The expression, with its type's empty value in place of NULL.
QString IsNullExpr(const QString& expression, TFieldType type);
/// The expression, with a text in place of NULL.
QString IsNullSQL(const QString& expression, const QString& fallback);
/// `chr0` asks for CHR(0) on Oracle, where the empty text is NULL.
QString EmptyValueSQL(TFieldType type, bool chr0 = false);
QString CastToVarcharSQL(const QString& expression);
/// The day of a date or a moment, without its time.
QString DayOfSQL(const QString& expression);
/// A text that people read, as a name or a description, as a sort key in Turkish order: "Çınar" before "Deniz",
/// "Irmak" before "İzmir". The other products sort it in their own order.
QString TurkishOrderSQL(const QString& expression);
/// A text that people read, as a tag, in the form in which texts that differ only by case compare equal: "KİRA" and
/// "kira", "ILIK" and "ılık", but not "KIRA" and "kira". The other products compare texts without case themselves.
QString TurkishCaselessSQL(const QString& expression);
/// A value to be compared with an expression of `TurkishCaselessSQL`, folded as the statement folds the expression.
QString TurkishCaselessValue(const QString& text);
/// Which of `parts` parts a text falls into, 0 to `parts` - 1, spread by a hash of it: to read rows in parts at once.
QString PartOfSQL(const QString& expression, int parts);
QString SubstringSQL(const QString& expression, int start, int length);
/// A number as text, with the screen's decimal separator.
QString NumToCharSQL(const QString& expression);
QString GetStrConcatOp();
QString GetDBOPrefix();
inline constexpr const char* DBNullConstant = " NULL ";
/// A table of another company, or of the shared database KOVREL. The database's name may come from data.
QString GetDBTableName(const QString& database, const QString& table);
QString GetKurBulFuncName();

/// Whether the database takes two names for the same: Oracle by trimmed text, the others in any case.
bool DBSameText(const QString& a, const QString& b);
/// A name as the database's catalogue has it: in upper case, but unchanged on Oracle.
QString DBUpperCase(const QString& name);
/// The company's database name (on Oracle the user), through `DBUpperCase`.
QString GetCompanyDbNameText();

/// The text as a literal, or "Null" for a blank one.
QString QuotedOrNull(const QString& text);

} // namespace tavelmor
