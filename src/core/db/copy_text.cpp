#include "core/db/copy_text.h"

#include <charconv>
#include <iterator>
#include <string>

namespace tavelmor {

void AppendCopyText(std::string& line, QByteArrayView text)
{
    const char* plain = text.begin();
    for (const char *at = plain, *end = text.end(); at != end; ++at) {
        if (*at >= ' ' && *at != '\\')
            continue;
        const char* escape = *at == '\\'   ? "\\\\"
                             : *at == '\t' ? "\\t"
                             : *at == '\n' ? "\\n"
                             : *at == '\r' ? "\\r"
                                           : "";
        // No text column can hold a zero character, so it is dropped.
        if (*escape || *at == '\0') {
            line.append(plain, size_t(at - plain)).append(escape);
            plain = at + 1;
        }
    }
    line.append(plain, size_t(text.end() - plain));
}

namespace {

QString Unescaped(QByteArrayView escaped)
{
    QByteArray text;
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        char byte = escaped[i];
        if (byte == '\\' && ++i < escaped.size())
            byte = escaped[i] == 't' ? '\t' : escaped[i] == 'n' ? '\n' : escaped[i] == 'r' ? '\r' : escaped[i];
        text.append(byte);
    }
    return QString::fromUtf8(text);
}

} // namespace

void AppendCopyLine(QByteArray& lines, std::span<const Variant> values)
{
    // The line is made apart and appended whole: a bulk load's buffer takes thousands of lines of some thirty values,
    // and appending to it value by value cost more than writing the values.
    std::string line;
    line.reserve(256);
    for (const Variant& value : values) {
        if (&value != values.data())
            line += '\t';
        switch (value.GetType()) {
        case Variant::Type::Null: line += "\\N"; break;
        case Variant::Type::Bytes: line.append("\\\\x").append(value.AsBytes().toHex().toStdString()); break;
        case Variant::Type::Text: AppendCopyText(line, value.AsInvariantString().toUtf8()); break;
        case Variant::Type::Integer: {
            // Written straight, as most of a bulk load's values are: keys, line numbers, codes.
            char digits[24];
            const std::to_chars_result written = std::to_chars(std::begin(digits), std::end(digits), value.AsInt64());
            line.append(digits, size_t(written.ptr - digits));
            break;
        }
        default: {
            // Numbers, dates and truth values are written in plain ASCII, with nothing to escape.
            const QByteArray plain = value.AsInvariantString().toLatin1();
            line.append(plain.constData(), size_t(plain.size()));
        }
        }
    }
    line += '\n';
    lines.append(line.data(), qsizetype(line.size()));
}

QList<Variant> ParseCopyLine(QByteArrayView line)
{
    QList<Variant> values;
    for (const QByteArray& value : (line.endsWith('\n') ? line.chopped(1) : line).toByteArray().split('\t'))
        values.append(value == "\\N" ? Variant() : Variant(Unescaped(value)));
    return values;
}

} // namespace tavelmor
