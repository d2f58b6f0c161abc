#include "core/db/copy_text.h"

#include <charconv>
#include <iterator>

namespace tavelmor {
namespace {

void AppendEscaped(QByteArray& lines, const QByteArray& text)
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
            lines.append(plain, at - plain).append(escape);
            plain = at + 1;
        }
    }
    lines.append(plain, text.end() - plain);
}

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
    for (const Variant& value : values) {
        if (&value != values.data())
            lines.append('\t');
        switch (value.GetType()) {
        case Variant::Type::Null: lines.append("\\N"); break;
        case Variant::Type::Bytes: lines.append("\\\\x").append(value.AsBytes().toHex()); break;
        case Variant::Type::Text: AppendEscaped(lines, value.AsInvariantString().toUtf8()); break;
        case Variant::Type::Integer: {
            // Written straight, as most of a bulk load's values are: keys, line numbers, codes.
            char digits[24];
            const std::to_chars_result written = std::to_chars(std::begin(digits), std::end(digits), value.AsInt64());
            lines.append(digits, written.ptr - digits);
            break;
        }
        default:
            // Numbers, dates and truth values are written in plain ASCII, with nothing to escape.
            lines.append(value.AsInvariantString().toLatin1());
        }
    }
    lines.append('\n');
}

QList<Variant> ParseCopyLine(QByteArrayView line)
{
    QList<Variant> values;
    for (const QByteArray& value : (line.endsWith('\n') ? line.chopped(1) : line).toByteArray().split('\t'))
        values.append(value == "\\N" ? Variant() : Variant(Unescaped(value)));
    return values;
}

} // namespace tavelmor
