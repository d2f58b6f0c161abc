#include "ledger/vuk431/e_record_xml.h"

#include "ledger/vuk431/e_record_columns.h"

#include <QScopeGuard>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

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
        // The few bytes that the code page leaves undefined the converter reads as the control characters of the
        // same number, which other readers refuse: those characters are written as references too.
        QStringDecoder decoder(kEncoding);
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            const QString read = decoder(QByteArrayView(QByteArray(1, char(byte))));
            if (read.size() == 1 && read[0] != QChar::ReplacementCharacter && read[0].unicode() > 0x9F)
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
    // A reader would take a carriage return for the end of a line, and read a line feed instead.
    case u'\r': return "&#13;";
    default: return {};
    }
}

/// A character that no XML document can hold, not even as a reference: the control characters but tab, line feed
/// and carriage return, and the two that are no characters at the end of the basic plane. It stands as the
/// replacement character, so that the file stays readable.
bool Forbidden(char32_t point)
{
    return (point < 0x20 && point != u'\t' && point != u'\n' && point != u'\r') || point == 0xFFFE || point == 0xFFFF;
}

/// A value of the document, its markup characters escaped.
void PutText(QString& out, QStringView text)
{
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (const std::string_view entity = Entity(c); !entity.empty()) {
            out += text.sliced(from, i - from);
            Put(out, entity);
            from = i + 1;
        } else if (Forbidden(c)) {
            out += text.sliced(from, i - from);
            out += QChar::ReplacementCharacter;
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
        if (point < 0x80 && !Forbidden(point)) {
            if (const std::string_view entity = Entity(char16_t(point)); !entity.empty())
                Put(out, entity);
            else
                out.push_back(char(point));
            continue;
        }
        if (QChar::isHighSurrogate(point) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            point = QChar::surrogateToUcs4(char16_t(point), text[i + 1].unicode());
            ++i;
        } else if (QChar::isSurrogate(point) || Forbidden(point)) {
            // A half pair is no character either.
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

/// A piece of the document, in the document's order: markup of its own, or a run of a part's records, those of the
/// documents or the products [first, last).
struct Piece {
    std::string markup;
    const EKayitPool* pool = nullptr;
    std::shared_ptr<const std::vector<Run>> runs = {};
    std::string_view record = {};
    bool products = false;
    bool flat = false;
    size_t first = 0;
    size_t last = 0;
    size_t lines = 0;
};

/// About as many lines a piece: some two megabytes of a file of sales.
constexpr size_t kPieceLines = 2000;

bool HasRecord(const EKayitPool& pool, const EColumnTable& table)
{
    if (std::ranges::any_of(pool.documents, [](const auto& document) { return !document.BelgeTraList.empty(); }))
        return true;
    if (table.lines.empty())
        return !pool.stocks.empty();
    return std::ranges::any_of(pool.stocks, [](const auto& stock) { return !stock.KalemList.empty(); });
}

/// The document in pieces: the declaration, the root and each part's element are markup, a part's records runs of
/// about `kPieceLines` lines each. A part that receives no record element is an empty element, also when its
/// documents have no lines.
std::vector<Piece> Pieces(const EKayitSet& records, TVUK431ExportPartType part)
{
    std::vector<Piece> pieces;
    const auto markup = [&pieces](std::string text) {
        if (pieces.empty() || pieces.back().pool)
            pieces.push_back({});
        pieces.back().markup += text;
    };
    const auto ofPart = [&](TVUK431DetayKayitTipi kind) {
        const EKayitKind& row = KindOf(kind);
        const std::string name(row.xmlPart);
        const EKayitPool* pool = records.Pool(kind);
        const EColumnTable& table = ColumnsOf(row.family);
        if (!pool || !HasRecord(*pool, table)) {
            markup("  <" + name + "/>\n");
            return;
        }
        markup("  <" + name + ">\n");
        const auto runs = std::make_shared<const std::vector<Run>>(FileElements(table));
        const auto cut = [&](bool products, size_t count, const auto& linesOf) {
            for (size_t first = 0; first < count;) {
                Piece piece{.pool = pool,
                            .runs = runs,
                            .record = row.xmlRecord,
                            .products = products,
                            .flat = table.lines.isEmpty(),
                            .first = first};
                for (; first < count && piece.lines < kPieceLines; ++first)
                    piece.lines += std::max<size_t>(1, linesOf(first));
                piece.last = first;
                pieces.push_back(std::move(piece));
            }
        };
        cut(false, pool->documents.size(), [&](size_t at) { return pool->documents[at].BelgeTraList.size(); });
        cut(true, pool->stocks.size(), [&](size_t at) { return pool->stocks[at].KalemList.size(); });
        markup("  </" + name + ">\n");
    };
    markup(std::string("<?xml version=\"1.0\" encoding=\"") + kEncoding + "\"?>\n<" + kRoot + ">\n");
    if (part == vuk431eptWhole) {
        for (int kind = vuk431detSatisFat; kind <= vuk431detUretimRecete; ++kind)
            ofPart(TVUK431DetayKayitTipi(kind));
    } else if (const TVUK431DetayKayitTipi kind = GetDetayKayitTip(part); kind != vuk431detNone) {
        ofPart(kind);
    }
    markup(std::string("</") + kRoot + ">\n");
    return pieces;
}

template <class Out>
void Elements(Out& out, const QList<Element>& elements, const ERecordRef& ref)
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

/// Writes a piece into `Out` (text, or windows-1254 bytes).
template <class Out>
void Make(const Piece& piece, Out& out)
{
    if (!piece.pool) {
        Put(out, piece.markup);
        return;
    }
    const std::vector<Run>& runs = *piece.runs;
    std::vector<Out> ofRecord(runs.size());
    // No element stands for a document or a product: each line repeats the values of its record, which are written
    // once per record and then copied.
    const auto each = [&](const ERecordRef& ref) {
        Put(out, "    <");
        Put(out, piece.record);
        Put(out, ">\n");
        for (size_t i = 0; i < runs.size(); ++i) {
            if (runs[i].ofLine) {
                Elements(out, runs[i].elements, ref);
                continue;
            }
            if (ofRecord[i].size() == 0)
                Elements(ofRecord[i], runs[i].elements, ref);
            out += ofRecord[i];
        }
        Put(out, "    </");
        Put(out, piece.record);
        Put(out, ">\n");
    };
    const auto forget = [&ofRecord] {
        for (Out& written : ofRecord)
            written.clear();
    };
    for (size_t at = piece.first; at < piece.last; ++at) {
        forget();
        if (!piece.products) {
            const TVUKEKayitBelgeMas& document = piece.pool->documents[at];
            for (const TVUKEKayitBelgeTra& line : document.BelgeTraList)
                each({.document = &document, .line = &line});
            continue;
        }
        const TVUKEKayitStok& stock = piece.pool->stocks[at];
        if (piece.flat) {
            each({.stock = &stock});
            continue;
        }
        for (const TVUKEKayitStok& component : stock.KalemList)
            each({.stock = &stock, .component = &component});
    }
}

/// Makes the pieces on threads of their own, no more than a few ahead of the one handed on, and hands each on in
/// the document's order on the calling thread. What `handOn` raises ends the making, and is raised.
template <class Out>
void MakeInOrder(const std::vector<Piece>& pieces, const std::function<void(Out&)>& handOn)
{
    const size_t count = pieces.size();
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency() / 2, 1, 4);
    const size_t ahead = 2 * threads;
    std::vector<Out> made(count);
    std::vector<char> ready(count, 0);
    std::mutex lock;
    std::condition_variable changed;
    size_t next = 0;
    size_t handed = 0;
    bool stopped = false;
    std::exception_ptr failure;
    // What a line of the pieces made so far took, so that a piece is given its room at once rather than grown.
    std::atomic<size_t> perLine = 0;
    const auto work = [&] {
        for (;;) {
            size_t at = 0;
            {
                std::unique_lock held(lock);
                changed.wait(held, [&] { return stopped || next >= count || next < handed + ahead; });
                if (stopped || next >= count)
                    return;
                at = next++;
            }
            Out out;
            const Piece& piece = pieces[at];
            try {
                if (const size_t each = perLine.load(std::memory_order_relaxed); each > 0 && piece.lines > 0)
                    out.reserve(qsizetype(each * piece.lines + each * piece.lines / 8));
                Make(piece, out);
                if (piece.pool && piece.lines > 0)
                    perLine.store(size_t(out.size()) / piece.lines, std::memory_order_relaxed);
            } catch (...) {
                const std::scoped_lock held(lock);
                failure = std::current_exception();
                stopped = true;
                changed.notify_all();
                return;
            }
            const std::scoped_lock held(lock);
            made[at] = std::move(out);
            ready[at] = 1;
            changed.notify_all();
        }
    };
    std::vector<std::thread> makers;
    const auto join = qScopeGuard([&] {
        {
            const std::scoped_lock held(lock);
            stopped = true;
            changed.notify_all();
        }
        for (std::thread& maker : makers)
            maker.join();
    });
    for (size_t thread = 0; thread < std::min(threads, count); ++thread)
        makers.emplace_back(work);
    for (size_t at = 0; at < count; ++at) {
        Out out;
        {
            std::unique_lock held(lock);
            changed.wait(held, [&] { return ready[at] || failure; });
            if (!ready[at])
                std::rethrow_exception(failure);
            out = std::move(made[at]);
            ++handed;
            changed.notify_all();
        }
        handOn(out);
    }
}

} // namespace

TVUK431DetayKayitTipi GetDetayKayitTip(TVUK431ExportPartType part)
{
    return part >= vuk431eptSatisFat && part <= vuk431eptUretimRecete ? TVUK431DetayKayitTipi(part) : vuk431detNone;
}

QString VUK431XmlText(const EKayitSet& records, TVUK431ExportPartType part)
{
    std::vector<QString> pieces;
    qsizetype size = 0;
    MakeInOrder<QString>(Pieces(records, part), [&](QString& piece) {
        size += piece.size();
        pieces.push_back(std::move(piece));
    });
    QString text;
    text.reserve(size);
    for (const QString& piece : pieces)
        text += piece;
    return text;
}

void WriteVUK431Xml(const EKayitSet& records, TVUK431ExportPartType part,
                    const std::function<void(QByteArrayView)>& write)
{
    // Each piece is handed on as it is made and encoded: only a few are ever held.
    MakeInOrder<std::string>(Pieces(records, part), [&write](std::string& piece) {
        write(QByteArrayView(piece.data(), qsizetype(piece.size())));
    });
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
