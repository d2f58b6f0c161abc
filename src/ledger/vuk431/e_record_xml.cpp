#include "ledger/vuk431/e_record_xml.h"

#include "ledger/vuk431/e_record_columns.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace tavelmor {
namespace {

constexpr const char* kEncoding = "windows-1254";
constexpr const char* kRoot = "EKayitlar";

struct Element {
    const ERecordColumn* column;
    bool ofLine;
    /// The markup around its value, and of the element without one (the file's names are ASCII).
    std::string open = {};
    std::string close = {};
    std::string empty = {};
};

/// Elements that follow one another and are all of the record, or all of its line.
struct Run {
    bool ofLine;
    QList<Element> elements;
};

/// The record's elements in the file's order: the columns of the record and of its line that the file names.
std::vector<Run> FileElements(const EColumnTable& table)
{
    QList<Element> elements;
    for (const ERecordColumn& column : table.records) {
        if (column.elementOrder > 0)
            elements.append({&column, false});
    }
    for (const ERecordColumn& column : table.lines) {
        if (column.elementOrder > 0)
            elements.append({&column, true});
    }
    std::ranges::sort(elements, {}, [](const Element& e) { return e.column->elementOrder; });
    std::vector<Run> runs;
    for (Element& element : elements) {
        const std::string tag = element.column->element.toStdString();
        element.open = "      <" + tag + ">";
        element.close = "</" + tag + ">\n";
        element.empty = "      <" + tag + "/>\n";
        if (runs.empty() || runs.back().ofLine != element.ofLine)
            runs.push_back({element.ofLine, {}});
        runs.back().elements.append(element);
    }
    return runs;
}

/// windows-1254 byte by byte: the byte of each character of the basic plane that the converter writes as one byte,
/// zero for those it lacks (and for what stands for a character it could not write). Made once, from the converter.
class CodePage {
public:
    static const CodePage& Get()
    {
        static const CodePage table;
        return table;
    }
    /// Zero where the character is written as a reference.
    char Byte(char32_t point) const
    {
        if (point < 0x80)
            return char(point);
        return point <= 0xFFFF ? bytes_[point] : Encoded(point);
    }

private:
    CodePage() : bytes_(0x10000, '\0')
    {
        // The converter writes a character as a byte exactly where it reads that byte as the character: the table is
        // the code page read back, which takes no time, where asking the converter for each character took 50 ms.
        QStringDecoder decoder(kEncoding);
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            const QString read = decoder(QByteArrayView(QByteArray(1, char(byte))));
            if (read.size() == 1 && read[0] != QChar::ReplacementCharacter)
                bytes_[read[0].unicode()] = char(byte);
        }
    }
    /// One character, by a converter of its own.
    static char Encoded(char32_t point)
    {
        QStringEncoder encoder(kEncoding);
        const QByteArray encoded = encoder(QString::fromUcs4(&point, 1));
        return encoder.hasError() || encoded.size() != 1 || encoded == "\x1a" ? '\0' : encoded[0];
    }

    std::vector<char> bytes_;
};

void Put(QString& out, std::string_view ascii)
{
    out += QLatin1StringView(ascii.data(), qsizetype(ascii.size()));
}
void Put(std::string& out, std::string_view ascii)
{
    out.append(ascii);
}

std::string_view Entity(char16_t c)
{
    switch (c) {
    case u'&': return "&amp;";
    case u'<': return "&lt;";
    case u'>': return "&gt;";
    default: return {};
    }
}

/// A value of the document, its markup characters escaped.
void PutText(QString& out, QStringView text)
{
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (const std::string_view entity = Entity(text[i].unicode()); !entity.empty()) {
            out += text.sliced(from, i - from);
            Put(out, entity);
            from = i + 1;
        }
    }
    out += text.sliced(from);
}

/// The same in windows-1254: a character that it lacks is written as a character reference.
void PutText(std::string& out, QStringView text)
{
    const CodePage& page = CodePage::Get();
    const auto reference = [&out](char32_t point) {
        char digits[16];
        const auto end = std::to_chars(digits, digits + sizeof digits, uint32_t(point)).ptr;
        Put(out, "&#");
        out.append(digits, size_t(end - digits));
        out.push_back(';');
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t point = text[i].unicode();
        if (point < 0x80) {
            if (const std::string_view entity = Entity(char16_t(point)); !entity.empty())
                Put(out, entity);
            else
                out.push_back(char(point));
            continue;
        }
        if (QChar::isHighSurrogate(point) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            point = QChar::surrogateToUcs4(char16_t(point), text[i + 1].unicode());
            ++i;
        } else if (QChar::isSurrogate(point)) {
            // A half pair is no character: it stands as the replacement character.
            point = QChar::ReplacementCharacter;
        }
        if (const char byte = page.Byte(point))
            out.push_back(byte);
        else
            reference(point);
    }
}

/// The file's forms, as `ValueText` gives them, written straight into the document for the common values.
template <class Out>
void PutValue(Out& out, const EValue& value)
{
    char digits[32];
    switch (value.form) {
    case EValueForm::Number:
        // A whole number below 10^14 is its digits; the others take the general form.
        if (const double number = value.number; std::trunc(number) == number && std::fabs(number) < 1e14) {
            const auto end = std::to_chars(digits, digits + sizeof digits, qint64(number)).ptr;
            Put(out, {digits, size_t(end - digits)});
            return;
        }
        PutText(out, NumberText(value.number));
        return;
    case EValueForm::Date:
        if (const QDate date = value.date; date.isValid() && date.year() >= 1000 && date.year() <= 9999) {
            std::snprintf(digits, sizeof digits, "%02d.%02d.%04d", date.day(), date.month(), date.year());
            Put(out, {digits, 10});
            return;
        }
        PutText(out, DateText(value.date));
        return;
    case EValueForm::Text: PutText(out, value.text); return;
    }
}

bool IsEmpty(const EValue& value)
{
    switch (value.form) {
    case EValueForm::Number: return false;
    case EValueForm::Date: return !value.date.isValid();
    case EValueForm::Text: return value.text.isEmpty();
    }
    return false;
}

/// Writes the document into `Out` (text, or windows-1254 bytes), calling `written` after each record with what has
/// been written so far, so that a caller can hand it on and clear it.
template <class Out>
class XmlWriter {
public:
    explicit XmlWriter(Out& out, std::function<void(Out&)> written = {}) : out_(out), written_(std::move(written)) {}

    void Document(const EKayitSet& records, TVUK431ExportPartType part)
    {
        Put(out_, "<?xml version=\"1.0\" encoding=\"");
        Put(out_, kEncoding);
        Put(out_, "\"?>\n<");
        Put(out_, kRoot);
        Put(out_, ">\n");
        if (part == vuk431eptWhole) {
            for (int kind = vuk431detSatisFat; kind <= vuk431detUretimRecete; ++kind)
                Part(records, TVUK431DetayKayitTipi(kind));
        } else if (const TVUK431DetayKayitTipi kind = GetDetayKayitTip(part); kind != vuk431detNone) {
            Part(records, kind);
        }
        Put(out_, "</");
        Put(out_, kRoot);
        Put(out_, ">\n");
    }

private:
    void Part(const EKayitSet& records, TVUK431DetayKayitTipi kind)
    {
        const EKayitKind& row = KindOf(kind);
        const std::string_view part = row.xmlPart;
        const EKayitPool* pool = records.Pool(kind);
        // A part that receives no record element is an empty element, also when its documents have no lines.
        if (!pool || !HasRecord(*pool, ColumnsOf(row.family))) {
            Put(out_, "  <");
            Put(out_, part);
            Put(out_, "/>\n");
            return;
        }
        Put(out_, "  <");
        Put(out_, part);
        Put(out_, ">\n");
        Records(*pool, row);
        Put(out_, "  </");
        Put(out_, part);
        Put(out_, ">\n");
    }

    static bool HasRecord(const EKayitPool& pool, const EColumnTable& table)
    {
        if (std::ranges::any_of(pool.documents, [](const auto& document) { return !document.BelgeTraList.empty(); }))
            return true;
        if (table.lines.empty())
            return !pool.stocks.empty();
        return std::ranges::any_of(pool.stocks, [](const auto& stock) { return !stock.KalemList.empty(); });
    }

    void Records(const EKayitPool& pool, const EKayitKind& row)
    {
        const EColumnTable& table = ColumnsOf(row.family);
        const std::vector<Run> runs = FileElements(table);
        const std::string_view record = row.xmlRecord;
        std::vector<Out> ofRecord(runs.size());
        // No element stands for a document or a product: each line repeats the values of its record, which are
        // written once per record and then copied.
        const auto each = [&](const ERecordRef& ref) {
            Put(out_, "    <");
            Put(out_, record);
            Put(out_, ">\n");
            for (size_t i = 0; i < runs.size(); ++i) {
                if (runs[i].ofLine) {
                    Elements(out_, runs[i].elements, ref);
                    continue;
                }
                if (ofRecord[i].size() == 0)
                    Elements(ofRecord[i], runs[i].elements, ref);
                out_ += ofRecord[i];
            }
            Put(out_, "    </");
            Put(out_, record);
            Put(out_, ">\n");
            if (written_)
                written_(out_);
        };
        const auto forget = [&ofRecord] {
            for (Out& written : ofRecord)
                written.clear();
        };
        for (const TVUKEKayitBelgeMas& document : pool.documents) {
            forget();
            for (const TVUKEKayitBelgeTra& line : document.BelgeTraList)
                each({.document = &document, .line = &line});
        }
        for (const TVUKEKayitStok& stock : pool.stocks) {
            forget();
            if (table.lines.isEmpty()) {
                each({.stock = &stock});
                continue;
            }
            for (const TVUKEKayitStok& component : stock.KalemList)
                each({.stock = &stock, .component = &component});
        }
    }

    static void Elements(Out& out, const QList<Element>& elements, const ERecordRef& ref)
    {
        for (const Element& element : elements) {
            const EValue value = element.column->value(ref);
            if (IsEmpty(value)) {
                Put(out, element.empty);
                continue;
            }
            Put(out, element.open);
            PutValue(out, value);
            Put(out, element.close);
        }
    }

    Out& out_;
    std::function<void(Out&)> written_;
};

} // namespace

TVUK431DetayKayitTipi GetDetayKayitTip(TVUK431ExportPartType part)
{
    return part >= vuk431eptSatisFat && part <= vuk431eptUretimRecete ? TVUK431DetayKayitTipi(part) : vuk431detNone;
}

QString VUK431XmlText(const EKayitSet& records, TVUK431ExportPartType part)
{
    QString text;
    XmlWriter<QString>(text).Document(records, part);
    return text;
}

void WriteVUK431Xml(const EKayitSet& records, TVUK431ExportPartType part,
                    const std::function<void(QByteArrayView)>& write)
{
    // The document is handed on in blocks of about a megabyte, encoded as it is written.
    constexpr qsizetype kBlock = 1 << 20;
    std::string block;
    block.reserve(kBlock + 64 * 1024);
    XmlWriter<std::string>(block, [&write](std::string& out) {
        if (qsizetype(out.size()) < kBlock)
            return;
        write(QByteArrayView(out.data(), qsizetype(out.size())));
        out.clear();
    }).Document(records, part);
    write(QByteArrayView(block.data(), qsizetype(block.size())));
}

QByteArray VUK431XmlBytes(const QString& xml)
{
    // The text is already escaped: only its characters are encoded.
    const CodePage& page = CodePage::Get();
    QByteArray bytes;
    bytes.reserve(xml.size());
    for (const char32_t point : QStringView(xml).toUcs4()) {
        if (point < 0x80)
            bytes += char(point);
        else if (const char byte = page.Byte(point))
            bytes += byte;
        else
            bytes += "&#" + QByteArray::number(uint(point)) + ';';
    }
    return bytes;
}

} // namespace tavelmor
