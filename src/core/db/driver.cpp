/*
 * Turns what servers send as text into typed values, and gives drivers fallback ways to hand rows
 * on as copy lines. A driver describes its columns first, and the field type chosen there decides
 * how `DecodeDbText` reads each value. The default `CopyOut` and `SelectLines` rest on the
 * driver's own `Select` and `Open`. Two text checks tell reading statements from writing ones.
 */
#include "core/db/driver.h"

#include "core/db/copy_text.h"
#include "platform/turkish_text.h"

#include <QRegularExpression>

#include <charconv>
#include <utility>
#include <vector>

namespace tavelmor {
namespace {

constexpr int kLongestString = 255;
/// The rows that a driver without a reading of lines of its own takes at a time.
constexpr int kLinesPacket = 1000;

// Text too short for the field, or without digits there, gives 0, so a cut-off date becomes an
// invalid `QDate` and no error.
int Digits(QByteArrayView text, qsizetype from, qsizetype count)
{
    int value = 0;
    if (from + count <= text.size())
        std::from_chars(text.data() + from, text.data() + from + count, value);
    return value;
}

QDate DecodeDate(QByteArrayView text)
{
    return QDate(Digits(text, 0, 4), Digits(text, 5, 2), Digits(text, 8, 2));
}

QTime DecodeTime(QByteArrayView text)
{
    int milliseconds = 0;
    if (text.size() > 8 && text[8] == '.') {
        // Weights run 100, 10, 1: ".25" gives 200 + 50 = 250 ms, and digits after the third are
        // cut off, not rounded.
        for (qsizetype i = 9, weight = 100; i < text.size() && weight > 0 && std::isdigit(text[i]); ++i, weight /= 10)
            milliseconds += (text[i] - '0') * weight;
    }
    return QTime(Digits(text, 0, 2), Digits(text, 3, 2), Digits(text, 6, 2), milliseconds);
}

Variant DecodeNumber(QByteArrayView text, bool whole)
{
    if (whole) {
        qint64 value = 0;
        // The whole text must be used up: "12.0" or a number beyond 64 bits goes on to `Decimal`
        // instead of being shortened.
        if (const auto [end, error] = std::from_chars(text.begin(), text.end(), value);
            error == std::errc() && end == text.end())
            return value;
    }
    if (const std::optional<Decimal> value = Decimal::Parse(text))
        return *value;
    throw EConvertError(QString("Veritabanından gelen \"%1\" sayı olarak okunamadı.").arg(QString::fromUtf8(text)));
}

} // namespace

bool BeginsAsRead(const QString& text)
{
    return SameText(QStringView(text).trimmed().left(6), "SELECT");
}

bool OnlyReads(const QString& text)
{
    static const QRegularExpression writes(R"(\b(INSERT|UPDATE|DELETE|MERGE)\b)",
                                           QRegularExpression::CaseInsensitiveOption);
    // After WITH, a writing word counts even inside a literal, so a doubtful statement is taken as
    // one that writes.
    return BeginsAsRead(text) ||
           (SameText(QStringView(text).trimmed().left(4), "WITH") && !writes.match(text).hasMatch());
}

void DbDriver::CopyOut(const QString& query, QByteArray& lines)
{
    // The whole result is held in memory, unlike in `SelectLines`.
    const DbRows rows = Select({query});
    std::vector<Variant> values(rows.Columns().Count());
    for (const DbRow& row : rows) {
        for (int column = 0; column < int(values.size()); ++column)
            values[column] = row[column];
        AppendCopyLine(lines, values);
    }
}

void DbDriver::SelectLines(const BoundStatement& statement, qsizetype chunk,
                           const std::function<void(QByteArray)>& taken)
{
    const std::unique_ptr<DbCursor> cursor = Open(statement);
    QByteArray lines;
    for (;;) {
        const DbRows rows = cursor->Fetch(kLinesPacket);
        std::vector<Variant> values(rows.Columns().Count());
        for (const DbRow& row : rows) {
            for (int column = 0; column < int(values.size()); ++column)
                values[column] = row[column];
            AppendCopyLine(lines, values);
            // Checked after whole lines, so a piece never splits a row but may exceed `chunk`.
            if (lines.size() >= chunk)
                taken(std::exchange(lines, {}));
        }
        // A result of exactly 1000 rows takes a second, empty fetch to end.
        if (rows.Count() < kLinesPacket)
            break;
    }
    // Called even when nothing is left, so `taken` must accept an empty array.
    taken(std::move(lines));
}

DbColumn DescribeColumn(const QString& name, int position, TFieldType type, int size)
{
    const bool unnamed = name.isEmpty() || name.startsWith('(') || name == "?column?";
    if (type == ftString && size > kLongestString)
        type = ftMemo;
    return {unnamed ? QString("COLUMN%1").arg(position + 1) : AsciiUpper(name), type, size};
}

TFieldType ExactNumberType(int precision, int scale)
{
    if (scale != 0 || precision <= 0 || precision > 18)
        return ftFloat;
    // Each bound fits its integer: 9999 in 16 bits, nine digits in 32, eighteen in 64.
    return precision <= 4 ? ftSmallint : precision <= 9 ? ftInteger : ftLargeint;
}

Variant DecodeDbText(QByteArrayView text, TFieldType type)
{
    switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftLargeint: return DecodeNumber(text, true);
    case ftFloat: return DecodeNumber(text, false);
    case ftBoolean: return text.startsWith('t') || text.startsWith('1');
    case ftDate: return DecodeDate(text);
    // A time alone is set on day zero of Delphi's `TDateTime`.
    case ftTime: return Variant::FromDateTime(QDate(1899, 12, 30), DecodeTime(text));
    case ftDateTime:
        return Variant::FromDateTime(DecodeDate(text), text.size() > 11 ? DecodeTime(text.sliced(11)) : QTime(0, 0));
    default: return QString::fromUtf8(text);
    }
}

} // namespace tavelmor
