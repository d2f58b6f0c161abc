#include "ledger/vuk431/e_record_xml.h"

#include "ledger/vuk431/e_record_columns.h"

#include <QStringEncoder>

#include <algorithm>

namespace tavelmor {
namespace {

constexpr const char* kEncoding = "windows-1254";
constexpr const char* kRoot = "EKayitlar";

QString Escaped(const QString& text)
{
    if (!text.contains(u'&') && !text.contains(u'<') && !text.contains(u'>'))
        return text;
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        default: escaped += c;
        }
    }
    return escaped;
}

struct Element {
    const ERecordColumn* column;
    bool ofLine;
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
    for (const Element& element : elements) {
        if (runs.empty() || runs.back().ofLine != element.ofLine)
            runs.push_back({element.ofLine, {}});
        runs.back().elements.append(element);
    }
    return runs;
}

class XmlText {
public:
    void Line(int level, const QString& text) { text_ += QString(level * 2, ' ') + text + '\n'; }

    /// Each line repeats its record's elements, which are written once per record and then copied.
    void Record(const QString& name, const std::vector<Run>& runs, const ERecordRef& ref,
                std::vector<QString>& ofRecord)
    {
        ofRecord.resize(runs.size());
        Open(2, name);
        for (size_t i = 0; i < runs.size(); ++i) {
            if (runs[i].ofLine) {
                Elements(text_, runs[i].elements, ref);
                continue;
            }
            if (ofRecord[i].isEmpty())
                Elements(ofRecord[i], runs[i].elements, ref);
            text_ += ofRecord[i];
        }
        Close(2, name);
    }

    void Part(const EKayitSet& records, TVUK431DetayKayitTipi kind)
    {
        const EKayitKind& row = KindOf(kind);
        const QString part = QString::fromLatin1(row.xmlPart);
        const EKayitPool* pool = records.Pool(kind);
        // A part that receives no record element is an empty element, also when its documents have no lines.
        const qsizetype opened = text_.size();
        Line(1, '<' + part + '>');
        const qsizetype first = text_.size();
        if (pool)
            Records(*pool, row);
        if (text_.size() == first) {
            text_.truncate(opened);
            Line(1, '<' + part + "/>");
            return;
        }
        Line(1, "</" + part + '>');
    }

    QString text_;

private:
    void Records(const EKayitPool& pool, const EKayitKind& row)
    {
        const EColumnTable& table = ColumnsOf(row.family);
        const std::vector<Run> elements = FileElements(table);
        const QString record = QString::fromLatin1(row.xmlRecord);
        std::vector<QString> ofRecord;
        // No element stands for a document or a product: each line repeats the values of its record.
        for (const TVUKEKayitBelgeMas& document : pool.documents) {
            ofRecord.clear();
            for (const TVUKEKayitBelgeTra& line : document.BelgeTraList)
                Record(record, elements, {.document = &document, .line = &line}, ofRecord);
        }
        for (const TVUKEKayitStok& stock : pool.stocks) {
            ofRecord.clear();
            if (table.lines.isEmpty()) {
                Record(record, elements, {.stock = &stock}, ofRecord);
                continue;
            }
            for (const TVUKEKayitStok& component : stock.KalemList)
                Record(record, elements, {.stock = &stock, .component = &component}, ofRecord);
        }
    }

    void Open(int level, const QString& name)
    {
        text_ += QString(level * 2, u' ');
        text_ += u'<';
        text_ += name;
        text_ += QLatin1StringView(">\n");
    }
    void Close(int level, const QString& name)
    {
        text_ += QString(level * 2, u' ');
        text_ += QLatin1StringView("</");
        text_ += name;
        text_ += QLatin1StringView(">\n");
    }
    static void Elements(QString& out, const QList<Element>& elements, const ERecordRef& ref)
    {
        for (const Element& element : elements) {
            const QString& tag = element.column->element;
            const QString value = Escaped(ValueText(element.column->value(ref)));
            out += QLatin1StringView("      <");
            out += tag;
            if (value.isEmpty()) {
                out += QLatin1StringView("/>\n");
                continue;
            }
            out += u'>';
            out += value;
            out += QLatin1StringView("</");
            out += tag;
            out += QLatin1StringView(">\n");
        }
    }
};

} // namespace

TVUK431DetayKayitTipi GetDetayKayitTip(TVUK431ExportPartType part)
{
    return part >= vuk431eptSatisFat && part <= vuk431eptUretimRecete ? TVUK431DetayKayitTipi(part) : vuk431detNone;
}

QString VUK431XmlText(const EKayitSet& records, TVUK431ExportPartType part)
{
    XmlText xml;
    xml.Line(0, QString("<?xml version=\"1.0\" encoding=\"%1\"?>").arg(kEncoding));
    xml.Line(0, QString("<%1>").arg(kRoot));
    if (part == vuk431eptWhole) {
        for (int kind = vuk431detSatisFat; kind <= vuk431detUretimRecete; ++kind)
            xml.Part(records, TVUK431DetayKayitTipi(kind));
    } else if (const TVUK431DetayKayitTipi kind = GetDetayKayitTip(part); kind != vuk431detNone) {
        xml.Part(records, kind);
    }
    xml.Line(0, QString("</%1>").arg(kRoot));
    return xml.text_;
}

QByteArray VUK431XmlBytes(const QString& xml)
{
    QStringEncoder encoder(kEncoding);
    // The converter puts a control character in place of what it cannot encode; only then is each one looked at.
    if (QByteArray whole = encoder(xml); !encoder.hasError() && !whole.contains('\x1a'))
        return whole;
    encoder = QStringEncoder(kEncoding);
    QByteArray bytes;
    bytes.reserve(xml.size());
    for (const char32_t point : QStringView(xml).toUcs4()) {
        if (point < 0x80) {
            bytes += char(point);
            continue;
        }
        const QString one = QString::fromUcs4(&point, 1);
        const QByteArray encoded = encoder(one);
        if (encoder.hasError() || encoded.isEmpty() || encoded == "\x1a")
            bytes += "&#" + QByteArray::number(uint(point)) + ';';
        else
            bytes += encoded;
    }
    return bytes;
}

} // namespace tavelmor
