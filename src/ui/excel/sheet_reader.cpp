#include "ui/excel/sheet_reader.h"

#include "platform/errors.h"
#include "platform/formats.h"
#include "ui/workbook/containers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtEndian>

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <set>

#include <freexl.h>
#include <gsf/gsf.h>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>

namespace tavelmor {

namespace msg {
constexpr Message CokFazlaHucre{14921};
} // namespace msg

namespace {

using namespace orcus::spreadsheet;

constexpr range_size_t kSheetSize{1048576, 16384};
/// A row is kept up to its last value, so that one value far to the right of each of many rows would take gigabytes
/// from a file of a few kilobytes. A workbook may keep as many cells as a sheet of the older format holds.
constexpr qint64 kCellsKept = 65536LL * 256;

/// More cells than a workbook may keep.
struct TooManyCells {};
/// The cells that the workbook being read keeps so far.
thread_local qint64 cellsKept = 0;

QString TextOf(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

/// A cell's text: the format writes a character that markup cannot hold as "_xHHHH_", its code in hexadecimal, and
/// the underscore of a text that would read as such an escape as "_x005F_". A nul, which no text of the books may
/// hold, stands as the replacement character.
QString Unescaped(const QString& read)
{
    if (!read.contains(u"_x"))
        return read;
    static const QRegularExpression escape("_x([0-9A-Fa-f]{4})_");
    QString decoded;
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator matches = escape.globalMatch(read); matches.hasNext();) {
        const QRegularExpressionMatch match = matches.next();
        decoded += QStringView(read).sliced(from, match.capturedStart() - from);
        const char16_t code = match.capturedView(1).toUShort(nullptr, 16);
        decoded += code == 0 ? QChar(QChar::ReplacementCharacter) : QChar(code);
        from = match.capturedEnd();
    }
    return decoded += QStringView(read).sliced(from);
}

QString CellTextOf(std::string_view text)
{
    return Unescaped(TextOf(text));
}

/// Exact, so that a binary fraction does not reach the books.
Variant NumberOf(double value)
{
    return std::abs(value) < 1e20 ? Variant(Decimal::FromDouble(value)) : Variant(value);
}

class Cells {
public:
    void Set(int row, int column, const Variant& value)
    {
        if (value.IsEmpty() || row < 0 || row >= kSheetSize.rows || column < 0 || column >= kSheetSize.columns)
            return;
        QList<Variant>& cells = rows_[row];
        if (const qsizetype grown = column + 1 - cells.size(); grown > 0) {
            cellsKept += grown;
            if (cellsKept > kCellsKept)
                throw TooManyCells{};
            cells.resize(column + 1);
        }
        cells[column] = value;
    }

    SheetValues Named(const QString& name) const
    {
        SheetValues sheet{name};
        for (const auto& [number, cells] : rows_) {
            sheet.rows.push_back(cells);
            sheet.places.push_back(number);
        }
        return sheet;
    }

private:
    std::map<int, QList<Variant>> rows_;
};

struct XlsxStrings : iface::import_shared_strings {
    size_t append(std::string_view text) override
    {
        texts += CellTextOf(text);
        return texts.size() - 1;
    }
    size_t add(std::string_view text) override { return append(text); }
    void append_segment(std::string_view text) override { segments += text; }
    size_t commit_segments() override { return append(std::exchange(segments, {})); }
    void set_segment_font(size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(color_elem_t, color_elem_t, color_elem_t, color_elem_t) override {}

    QStringList texts;
    std::string segments;
};

struct XlsxSheet : iface::import_sheet, iface::import_formula {
    XlsxSheet(std::string_view name, const XlsxStrings& strings) : name(name), strings(strings) {}

    void set_auto(row_t row, col_t col, std::string_view text) override { cells.Set(row, col, CellTextOf(text)); }
    void set_string(row_t row, col_t col, string_id_t index) override
    {
        cells.Set(row, col, strings.texts.value(index));
    }
    void set_value(row_t row, col_t col, double value) override { cells.Set(row, col, NumberOf(value)); }
    void set_bool(row_t row, col_t col, bool value) override { cells.Set(row, col, value); }
    void set_date_time(row_t row, col_t col, int year, int month, int day, int hour, int minute, double second) override
    {
        cells.Set(row, col, Variant::FromDateTime({year, month, day}, {hour, minute, int(second)}));
    }
    void set_format(row_t, col_t, size_t) override {}
    void set_format(row_t, col_t, row_t, col_t, size_t) override {}
    void fill_down_cells(row_t, col_t, row_t) override {}
    range_size_t get_sheet_size() const override { return kSheetSize; }

    iface::import_formula* get_formula() override { return this; }
    void set_position(row_t row, col_t col) override { formula = {row, col}; }
    void set_formula(formula_grammar_t, std::string_view) override {}
    void set_shared_formula_index(size_t) override {}
    void set_result_string(std::string_view text) override { result = CellTextOf(text); }
    void set_result_value(double value) override { result = NumberOf(value); }
    void set_result_bool(bool value) override { result = value; }
    void set_result_empty() override { result = {}; }
    void commit() override { cells.Set(formula.row, formula.column, std::exchange(result, {})); }

    std::string name;
    const XlsxStrings& strings;
    Cells cells;
    address_t formula{};
    Variant result;
};

/// Reads "B7" and "B7:D9", counting from 0.
struct XlsxRanges : iface::import_reference_resolver {
    src_address_t resolve_address(std::string_view name) override
    {
        int row = 0;
        int column = 0;
        for (const char c : name) {
            if (c >= 'A' && c <= 'Z' && column <= kSheetSize.columns)
                column = column * 26 + c - 'A' + 1;
            else if (c >= '0' && c <= '9' && row <= kSheetSize.rows)
                row = row * 10 + c - '0';
        }
        return {0, row - 1, column - 1};
    }
    src_range_t resolve_range(std::string_view name) override
    {
        const size_t colon = name.find(':');
        return {resolve_address(name.substr(0, colon)), resolve_address(name.substr(colon + 1))};
    }
};

struct XlsxBook : iface::import_factory {
    iface::import_shared_strings* get_shared_strings() override { return &strings; }
    iface::import_reference_resolver* get_reference_resolver(formula_ref_context_t) override { return &ranges; }
    iface::import_sheet* append_sheet(sheet_t, std::string_view name) override
    {
        return &sheets.emplace_back(name, strings);
    }
    iface::import_sheet* get_sheet(std::string_view name) override
    {
        const auto found = std::ranges::find(sheets, name, &XlsxSheet::name);
        return found == sheets.end() ? nullptr : &*found;
    }
    iface::import_sheet* get_sheet(sheet_t index) override
    {
        return size_t(index) < sheets.size() ? &sheets[index] : nullptr;
    }
    void finalize() override {}

    XlsxStrings strings;
    XlsxRanges ranges;
    std::deque<XlsxSheet> sheets;
};

struct Relationship {
    QString id;
    QString type;
    QString target;
};

/// The relationships of a part, in their order.
QList<Relationship> Relationships(const QByteArray& relations)
{
    QList<Relationship> targets;
    QXmlStreamReader rels(relations);
    while (!rels.atEnd())
        if (rels.readNext() == QXmlStreamReader::StartElement && rels.name() == u"Relationship") {
            const QXmlStreamAttributes attributes = rels.attributes();
            targets.push_back({attributes.value("Id").toString(), attributes.value("Type").toString(),
                               attributes.value("Target").toString()});
        }
    return targets;
}

/// The folder of a part of the package, with its closing slash; empty for the package's root.
QByteArray FolderOf(const QByteArray& part)
{
    return part.left(part.lastIndexOf('/') + 1);
}

/// The part that holds the relationships of a part, or of the package itself for an empty name.
QByteArray RelationsOf(const QByteArray& part)
{
    return FolderOf(part) + "_rels/" + part.mid(FolderOf(part).size()) + ".rels";
}

/// The part that a target names from the folder `folder` (with its closing slash): it lies there unless it starts at
/// the package's root, by one slash or more, as other readers take "//xl/worksheets/sheet1.xml".
QByteArray PartFrom(const QByteArray& folder, QStringView target)
{
    qsizetype root = 0;
    while (root < target.size() && target[root] == u'/')
        ++root;
    return root > 0 ? target.mid(root).toUtf8() : folder + target.toUtf8();
}

/// The part that a relationship of `source` names.
QByteArray TargetOf(const QByteArray& source, QStringView target)
{
    return PartFrom(FolderOf(source), target);
}

/// A part's name with its steps back taken, as the parser takes them: "xl/../sayfalar/sheet1.xml" is
/// "sayfalar/sheet1.xml".
QByteArray Resolved(const QByteArray& part)
{
    return QDir::cleanPath(QString::fromUtf8(part)).toUtf8();
}

/// Whether the parser reads the part that the relationship names, by the relationship's kind.
bool OfAKindRead(const Relationship& relationship)
{
    static const QStringList kReadKinds{"officeDocument", "worksheet",   "sharedStrings",        "styles",
                                        "table",          "pivotTable",  "pivotCacheDefinition", "pivotCacheRecords",
                                        "theme",          "calcChain",   "connections",          "drawing",
                                        "usernames",      "revisionLog", "revisionHeaders"};
    return kReadKinds.contains(relationship.type.section(u'/', -1));
}

/// Whether the parser reads the part that the relationship names as markup: it goes by the relationship's kind, not by
/// the part's name, so a part of those kinds is markup whatever its name ends in. A part of another kind is taken for
/// markup where its name says so; drawings of the older kind, macro projects, printer settings and pictures are not.
bool NamesMarkup(const Relationship& relationship)
{
    return relationship.target.endsWith(".xml", Qt::CaseInsensitive) || OfAKindRead(relationship);
}

/// Whether relationships of the kinds that the parser reads lead from a part back to it, from the package's own on:
/// the parser reads a part for each relationship that names it, and then the parts that its own relationships name,
/// so that it would read on until the program stopped. Walked without recursion, however long the way.
bool LeadBack(const std::function<QList<Relationship>(const QByteArray& part)>& relationsOf)
{
    struct Step {
        QByteArray part;
        QList<Relationship> relations;
        qsizetype next = 0;
    };
    // Whether each part reached is on the way walked, as opposed to walked from already.
    std::map<QByteArray, bool> onTheWay{{QByteArray(), true}};
    std::vector<Step> way{{QByteArray(), relationsOf({})}};
    while (!way.empty()) {
        if (way.back().next == way.back().relations.size()) {
            onTheWay[way.back().part] = false;
            way.pop_back();
            continue;
        }
        const Step& step = way.back();
        const Relationship& relationship = step.relations[way.back().next++];
        if (!OfAKindRead(relationship))
            continue;
        const QByteArray part = Resolved(TargetOf(step.part, relationship.target));
        if (const auto [found, added] = onTheWay.try_emplace(part, true); !added) {
            if (found->second)
                return true;
            continue;
        }
        way.push_back({part, relationsOf(part)});
    }
    return false;
}

/// The kind of relationship that the parser reads the part of an id as, where an element of this name gives the id:
/// it reads that part with what the element said, whatever the relationship's own kind, so that a table under a
/// sheet's id, or a sheet under a pivot cache's, stops the program. None for an element that says nothing of the kind.
const char* KindNamedBy(QStringView element)
{
    static const std::pair<const char*, const char*> kNamed[] = {{"sheet", "worksheet"},
                                                                 {"pivotCache", "pivotCacheDefinition"},
                                                                 {"tablePart", "table"},
                                                                 {"pivotCacheDefinition", "pivotCacheRecords"}};
    for (const auto& [name, kind] : kNamed)
        if (element == QLatin1StringView(name))
            return kind;
    return nullptr;
}

/// Whether each relationship of a kind that the parser reads with what its part says of the id is of the kind that
/// its part gives that id: `named` holds the kind of each id that the part gives one.
bool KindsAgree(const QList<Relationship>& relations, const QHash<QString, const char*>& named)
{
    for (const Relationship& relationship : relations) {
        const QStringView kind = QStringView(relationship.type).mid(relationship.type.lastIndexOf(u'/') + 1);
        const char* given = named.value(relationship.id);
        if (given && kind != QLatin1StringView(given) &&
            (kind == u"worksheet" || kind == u"table" || kind == u"pivotCacheDefinition" ||
             kind == u"pivotCacheRecords"))
            return false;
    }
    return true;
}

/// Where the package keeps its workbook, which need not be where writers usually put it: the parser follows the first
/// of the package's relationships to its main document.
struct WorkbookPlace {
    QByteArray part = "xl/workbook.xml";

    QByteArray Relations() const { return RelationsOf(part); }
    QByteArray PartNamed(QStringView target) const { return Resolved(TargetOf(part, target)); }
};

WorkbookPlace WorkbookIn(const QList<Relationship>& packageRelations)
{
    for (const Relationship& relationship : packageRelations)
        if (relationship.type.endsWith(u"/officeDocument"))
            return {Resolved(TargetOf({}, relationship.target))};
    return {};
}

/// The part of each sheet, with the sheet's name, in the workbook's order. Of an id that two relationships give, the
/// parser reads the first's target, and so is it taken here; two sheets may bear one name.
QList<std::pair<std::string, QByteArray>> SheetParts(const WorkbookPlace& place, const QList<Relationship>& relations,
                                                     const QByteArray& workbook)
{
    QHash<QString, QString> targets;
    for (const Relationship& relationship : relations)
        if (!targets.contains(relationship.id))
            targets.insert(relationship.id, relationship.target);
    QList<std::pair<std::string, QByteArray>> sheets;
    QXmlStreamReader book(workbook);
    while (!book.atEnd()) {
        if (book.readNext() != QXmlStreamReader::StartElement || book.name() != u"sheet")
            continue;
        QString target;
        for (const QXmlStreamAttribute& attribute : book.attributes())
            if (attribute.name() == u"id")
                target = targets.value(attribute.value().toString());
        sheets.emplace_back(book.attributes().value("name").toString().toStdString(), place.PartNamed(target));
    }
    return sheets;
}

/// The days by which the workbook's date serials count from later than usual: 1462 where it counts from 1904.
int SerialShiftOf(const QByteArray& workbook)
{
    QXmlStreamReader book(workbook);
    while (!book.atEnd()) {
        if (book.readNext() != QXmlStreamReader::StartElement || book.name() != u"workbookPr")
            continue;
        const QStringView counts = book.attributes().value("date1904");
        return counts == u"1" || counts == u"true" ? int(QDate(1899, 12, 30).daysTo(QDate(1904, 1, 1))) : 0;
    }
    return 0;
}

/// From 0; -1, which keeps no cells, for a number that is no row of a sheet.
int RowIndex(QStringView number)
{
    bool read = false;
    const int row = number.toInt(&read);
    return read && row >= 1 && row <= kSheetSize.rows ? row - 1 : -1;
}

/// A date that a cell keeps as its text in the standard's form ("2025-03-14T10:30:00"); the text where it is none.
Variant DateOfText(const QString& text)
{
    QString moment = text.trimmed();
    // The day and the hour as written, wherever the writer stood.
    static const QRegularExpression zone("(Z|[+-]\\d\\d:?\\d\\d)$");
    moment.remove(zone);
    QDateTime read = QDateTime::fromString(moment, Qt::ISODateWithMs);
    if (!read.isValid())
        read = QDateTime(QDate::fromString(moment, Qt::ISODate), QTime(0, 0));
    return read.isValid() ? Variant::FromDateTime(read.date(), read.time()) : Variant(text);
}

/// What the parser passes over: the texts that writers that stream, ours among them, keep in their cells
/// ("inlineStr"), and the dates that some writers keep as texts ("d").
bool KeepsCellsPassedOver(const QByteArray& part)
{
    return part.contains("inlineStr") || part.contains(R"(t="d")") || part.contains("t='d'");
}

void ReadCellsPassedOver(const QByteArray& part, Cells& cells)
{
    XlsxRanges ranges;
    QXmlStreamReader xml(part);
    int row = -1;
    int col = -1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"row") {
            const QStringView number = xml.attributes().value("r");
            row = number.isEmpty() ? row + 1 : RowIndex(number);
            col = -1;
        } else if (xml.name() == u"c") {
            const QStringView ref = xml.attributes().value("r");
            col = ref.isEmpty() ? col + 1 : ranges.resolve_address(ref.toLatin1().toStdString()).column;
            if (!ref.isEmpty())
                row = ranges.resolve_address(ref.toLatin1().toStdString()).row;
            const QStringView type = xml.attributes().value("t");
            if (type == u"d") {
                while (!xml.atEnd() && !(xml.readNext() == QXmlStreamReader::EndElement && xml.name() == u"c"))
                    if (xml.isStartElement() && xml.name() == u"v")
                        cells.Set(row, col, DateOfText(xml.readElementText()));
                continue;
            }
            if (type != u"inlineStr")
                continue;
            QString text;
            // Every run of a formatted text, but not its phonetic guide.
            while (!xml.atEnd() && !(xml.readNext() == QXmlStreamReader::EndElement && xml.name() == u"c"))
                if (xml.isStartElement() && xml.name() == u"rPh")
                    xml.skipCurrentElement();
                else if (xml.isStartElement() && xml.name() == u"t")
                    text += xml.readElementText();
            cells.Set(row, col, Unescaped(text));
        }
    }
}

/// One part of the package, unpacked alone, since a large workbook's sheets fill much memory unpacked. Empty when the
/// package lacks it; raises when the package is damaged.
QByteArray PartOf(const QByteArray& package, const QByteArray& path)
{
    PackageParts parts = ReadPackage(package, path);
    return parts.contains(path) ? std::move(parts[path]) : QByteArray();
}

/// The part without its processing instructions, which the parser refuses unless they read as attributes, though the
/// markup allows them anywhere: "<?xml-stylesheet href="a.xsl"?>" passes, "<?app sürüm 2?>" does not. The declaration
/// stays, and so do comments and character data, which may hold "<?" as text. Taking an instruction out leaves whole
/// markup whole.
QByteArray WithoutInstructions(const QByteArray& part)
{
    QByteArray kept;
    kept.reserve(part.size());
    qsizetype from = 0;
    for (qsizetype at = part.indexOf('<'); at >= 0 && at < part.size(); at = part.indexOf('<', at)) {
        const QByteArrayView rest = QByteArrayView(part).sliced(at);
        if (rest.startsWith("<!--") || rest.startsWith("<![CDATA[")) {
            const QByteArrayView close = rest.startsWith("<!--") ? "-->" : "]]>";
            const qsizetype end = part.indexOf(close, at + 4);
            at = end < 0 ? part.size() : end + close.size();
            continue;
        }
        const bool declaration = rest.startsWith("<?xml") && rest.size() > 5 && QChar::isSpace(uchar(rest[5]));
        if (!rest.startsWith("<?") || declaration) {
            at += 1;
            continue;
        }
        const qsizetype end = part.indexOf("?>", at + 2);
        kept += QByteArrayView(part).sliced(from, at - from);
        at = from = end < 0 ? part.size() : end + 2;
    }
    return kept += QByteArrayView(part).sliced(std::min(from, part.size()));
}

/// Whether the parts that the parser reads are whole: it stops the program at an element that a damaged or cut part
/// leaves open. It also takes memory for the size that the package's directory gives each part it reads, which a
/// damaged directory may make 4 GB, so a package that our unpacker cannot read whole is not whole either. Nor is a part
/// that declares a document type, which the package's format forbids: an entity that it declares, named many times
/// over, makes a part of a few bytes hundreds of megabytes as it is read. Nor is a package where a part gives an id to
/// a relationship of another kind than it says (see `KindNamedBy`). `instructed` gains each part that the parser reads
/// that holds a processing instruction.
bool PartsAreWhole(const QByteArray& bytes, std::set<QByteArray>& instructed)
{
    // With `named`, also the kind that the part gives each id that it names so.
    const auto whole = [&instructed](const QByteArray& path, const QByteArray& part,
                                     QHash<QString, const char*>* named = nullptr) {
        QXmlStreamReader xml(part);
        while (!xml.atEnd()) {
            const QXmlStreamReader::TokenType token = xml.readNext();
            if (token == QXmlStreamReader::DTD)
                return false;
            if (token == QXmlStreamReader::ProcessingInstruction)
                instructed.insert(path);
            if (const char* kind = named && token == QXmlStreamReader::StartElement ? KindNamedBy(xml.name()) : nullptr)
                for (const QXmlStreamAttribute& attribute : xml.attributes())
                    if (attribute.name() == u"id")
                        named->insert(attribute.value().toString(), kind);
        }
        return part.isEmpty() || !xml.hasError();
    };
    try {
        CheckPackage(bytes);
        // The relationships of every part, read in one walk of the package, and each part that they name checked in
        // another: a walk for each part would take a time that grows with the square of their number, minutes for a
        // package of a few megabytes. A part's relationships that are not whole are none.
        std::map<QByteArray, std::optional<QList<Relationship>>> relations;
        TakeParts(
            bytes, [](const QByteArray& path) { return path.endsWith(".rels"); },
            [&](const QByteArray& path, const QByteArray& part) {
                relations[path] = whole(path, part) ? std::optional(Relationships(part)) : std::nullopt;
            });
        const auto relationsOf = [&relations](const QByteArray& part) {
            const auto found = relations.find(RelationsOf(part));
            return found == relations.end() ? std::optional(QList<Relationship>()) : found->second;
        };
        if (LeadBack([&](const QByteArray& part) { return relationsOf(part).value_or(QList<Relationship>()); }))
            return false;
        // Every part of markup that a relationship names, from the package's own on, whichever of them the parser
        // follows: the workbook, its shared texts, styles, tables and pivot tables need not be where writers usually
        // put them, nor be named as markup.
        QSet<QByteArray> paths{"[Content_Types].xml", "xl/sharedStrings.xml", "xl/styles.xml"};
        QList<QByteArray> sources{QByteArray()};
        while (!sources.isEmpty()) {
            const QByteArray source = sources.takeLast();
            const std::optional<QList<Relationship>> named = relationsOf(source);
            if (!named)
                return false;
            for (const Relationship& relationship : *named) {
                if (!NamesMarkup(relationship))
                    continue;
                // As written and with its steps resolved, whichever of the two the parser looks for.
                const QByteArray path = TargetOf(source, relationship.target);
                for (const QByteArray& part : {path, Resolved(path)})
                    if (!paths.contains(part)) {
                        paths.insert(part);
                        sources << part;
                    }
            }
        }
        const WorkbookPlace place = WorkbookIn(relationsOf({}).value_or(QList<Relationship>()));
        for (const auto& [name, path] :
             SheetParts(place, relationsOf(place.part).value_or(QList<Relationship>()), PartOf(bytes, place.part)))
            paths.insert(path);
        // One at a time, since the sheets of a large workbook fill much memory unpacked.
        bool sound = true;
        TakeParts(
            bytes, [&](const QByteArray& path) { return sound && paths.contains(path); },
            [&](const QByteArray& path, const QByteArray& part) {
                QHash<QString, const char*> named;
                sound =
                    whole(path, part, &named) && KindsAgree(relationsOf(path).value_or(QList<Relationship>()), named);
            });
        return sound;
    } catch (const std::exception&) {
        return false;
    }
}

/// Whether the parser follows a relationship's target as it is written. It takes steps back, but neither a target from
/// the package's root, as "/xl/workbook.xml", which some writers give every part, nor a step that stays in place, as
/// "./worksheets/sheet1.xml": it then reads nothing of that part, a sheet's cells or the whole workbook.
bool ParserFollows(const QString& target)
{
    return !target.startsWith('/') && !target.split('/').contains(".");
}

/// The name of the part `part` from the folder `folder` (with its closing slash), by steps back where it lies outside.
QString NameFrom(const QByteArray& folder, const QByteArray& part)
{
    QList<QByteArray> from = folder.split('/');
    from.removeLast();
    const QList<QByteArray> to = part.split('/');
    qsizetype common = 0;
    while (common < from.size() && common + 1 < to.size() && from[common] == to[common])
        ++common;
    return QString::fromUtf8(QByteArray("../").repeated(from.size() - common) + to.mid(common).join('/'));
}

/// The relationships part at `path` with each target within the package that the parser would not follow written as
/// it follows them: from the folder of their source, with its steps taken. Empty where it follows every target. The
/// elements keep the names and the namespaces' prefixes that they had. One that declares a document type, which the
/// parser never reads (see `PartsAreWhole`), is left as it is, unread beyond it.
QByteArray WithFollowedTargets(const QByteArray& path, const QByteArray& relations)
{
    // "xl/_rels/workbook.xml.rels" holds those of "xl/workbook.xml", "_rels/.rels" those of the package.
    const QByteArray folder = path.left(path.lastIndexOf("_rels/"));
    QByteArray written;
    QXmlStreamWriter xml(&written);
    QXmlStreamReader rels(relations);
    bool changed = false;
    while (!rels.atEnd()) {
        switch (rels.readNext()) {
        case QXmlStreamReader::StartDocument: xml.writeStartDocument(); break;
        case QXmlStreamReader::DTD: return {};
        case QXmlStreamReader::StartElement: {
            xml.writeStartElement(rels.qualifiedName().toString());
            for (const QXmlStreamNamespaceDeclaration& declared : rels.namespaceDeclarations())
                xml.writeAttribute(declared.prefix().isEmpty() ? QString("xmlns")
                                                               : "xmlns:" + declared.prefix().toString(),
                                   declared.namespaceUri().toString());
            const QXmlStreamAttributes attributes = rels.attributes();
            const bool followedAsWritten = rels.name() != u"Relationship" ||
                                           attributes.value("TargetMode") == u"External" ||
                                           ParserFollows(attributes.value("Target").toString());
            for (const QXmlStreamAttribute& attribute : attributes) {
                QString value = attribute.value().toString();
                if (!followedAsWritten && attribute.qualifiedName() == u"Target") {
                    value = NameFrom(folder, Resolved(PartFrom(folder, value)));
                    changed = true;
                }
                xml.writeAttribute(attribute.qualifiedName().toString(), value);
            }
            break;
        }
        case QXmlStreamReader::EndElement: xml.writeEndElement(); break;
        case QXmlStreamReader::Characters: xml.writeCharacters(rels.text().toString()); break;
        default: break;
        }
    }
    return changed && !rels.hasError() ? written : QByteArray();
}

/// The package as the parser is to read it: with the targets of its relationships written as it follows them (see
/// `ParserFollows`), without the processing instructions of the parts `instructed` (see `WithoutInstructions`) and
/// without the 64-bit records, which it does not read, unpacked and packed again; the package itself where it needs
/// none of that, as it mostly does.
QByteArray ForTheParser(const QByteArray& package, const std::set<QByteArray>& instructed)
{
    std::map<QByteArray, QByteArray> changed;
    TakeParts(
        package, [&](const QByteArray& path) { return path.endsWith(".rels") || instructed.contains(path); },
        [&](const QByteArray& path, const QByteArray& part) {
            QByteArray written = path.endsWith(".rels") ? WithFollowedTargets(path, part) : QByteArray();
            if (written.isEmpty() && instructed.contains(path))
                written = WithoutInstructions(part);
            if (!written.isEmpty())
                changed[path] = std::move(written);
        });
    if (changed.empty() && !KeepsLargeRecords(package))
        return package;
    PackageParts parts = ReadPackage(package);
    for (auto& [path, part] : changed)
        parts[path] = std::move(part);
    return WritePackage(parts);
}

/// Empty for a file that cannot be read, here and below.
QList<SheetValues> ReadXlsx(const QByteArray& package)
{
    std::set<QByteArray> instructed;
    if (!PartsAreWhole(package, instructed))
        return {};
    QByteArray bytes;
    try {
        bytes = ForTheParser(package, instructed);
    } catch (const std::exception&) {
        return {};
    }
    XlsxBook book;
    try {
        orcus::orcus_xlsx(&book).read_stream({bytes.constData(), size_t(bytes.size())});
    } catch (const std::exception&) {
        return {};
    }
    // Should our unpacker refuse a package that the parser read, the sheets stay as the parser found them.
    int serialShift = 0;
    try {
        const auto partOf = [&bytes](const QByteArray& path) { return PartOf(bytes, path); };
        // By name: the parser passes over chart sheets, so places in the workbook need not be places in its list.
        const WorkbookPlace place = WorkbookIn(Relationships(partOf("_rels/.rels")));
        const QByteArray workbook = partOf(place.part);
        serialShift = SerialShiftOf(workbook);
        auto paths = SheetParts(place, Relationships(partOf(place.Relations())), workbook);
        std::map<QByteArray, QList<XlsxSheet*>> sheetsOf;
        for (XlsxSheet& sheet : book.sheets) {
            const auto path = std::ranges::find(paths, sheet.name, &std::pair<std::string, QByteArray>::first);
            if (path == paths.end())
                continue;
            sheetsOf[path->second] << &sheet;
            // A second sheet of the same name has the next part of that name.
            paths.erase(path);
        }
        // The sheets' parts in one walk of the package, one at a time.
        TakeParts(
            bytes, [&sheetsOf](const QByteArray& path) { return sheetsOf.contains(path); },
            [&sheetsOf](const QByteArray& path, const QByteArray& part) {
                if (KeepsCellsPassedOver(part))
                    for (XlsxSheet* sheet : sheetsOf[path])
                        ReadCellsPassedOver(part, sheet->cells);
            });
    } catch (const std::exception&) {
    }
    QList<SheetValues> sheets;
    for (const XlsxSheet& sheet : book.sheets) {
        sheets += sheet.cells.Named(TextOf(sheet.name));
        sheets.back().serialShift = serialShift;
    }
    return sheets;
}

Variant XlsValue(const FreeXL_CellValue& cell)
{
    switch (cell.type) {
    case FREEXL_CELL_NULL: return {};
    case FREEXL_CELL_INT: return Decimal(cell.value.int_value);
    case FREEXL_CELL_DOUBLE: return NumberOf(cell.value.double_value);
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME: return ParseDateTime(QString::fromUtf8(cell.value.text_value));
    default: return QString::fromUtf8(cell.value.text_value);
    }
}

/// The records of an XLS file's workbook streams: "Workbook" of the 1997 format and "Book" of the formats before it,
/// which the library reads as well. A file that both kinds of program read holds the two side by side, and the library
/// takes whichever its directory names first, so every one of them is read, the newer first.
struct XlsStreams {
    QList<QByteArray> workbook;
    QList<QByteArray> book;
    /// Whether the file is a compound document whose workbook streams could all be read: the library reads some
    /// documents that the container's reader refuses, such as one whose header counts no sectors of its allocation
    /// table, and would then read their records unchecked.
    bool whole = true;
};

XlsStreams XlsRecords(const QString& path)
{
    using Owned = std::unique_ptr<void, decltype(&g_object_unref)>;
    const Owned file(gsf_input_stdio_new(QFile::encodeName(path).constData(), nullptr), g_object_unref);
    const Owned folder(file ? gsf_infile_msole_new(GSF_INPUT(file.get()), nullptr) : nullptr, g_object_unref);
    XlsStreams streams;
    for (int index = 0; folder && index < gsf_infile_num_children(GSF_INFILE(folder.get())); ++index) {
        const Owned stream(gsf_infile_child_by_index(GSF_INFILE(folder.get()), index), g_object_unref);
        const QString name = QString::fromUtf8(stream ? gsf_input_name(GSF_INPUT(stream.get())) : nullptr);
        const bool newer = name.compare("Workbook", Qt::CaseInsensitive) == 0;
        if (!newer && name.compare("Book", Qt::CaseInsensitive) != 0)
            continue;
        QByteArray bytes(gsf_input_size(GSF_INPUT(stream.get())), 0);
        if (!gsf_input_read(GSF_INPUT(stream.get()), bytes.size(), reinterpret_cast<guint8*>(bytes.data())))
            streams.whole = false;
        (newer ? streams.workbook : streams.book) += bytes;
    }
    if (streams.workbook.isEmpty() && streams.book.isEmpty())
        streams.whole = false;
    return streams;
}

/// The version that a BOF record gives the 1995 format; the 1997 one and those before 1995 give others.
constexpr quint16 kVersion1995 = 0x0500;

/// The 1995 format keeps its texts of one byte to the character in the code page that the workbook names; one that we
/// do not know reads as Latin-1.
QString NarrowText(const QByteArray& bytes, quint16 codePage)
{
    for (const QString& name : {QString("windows-%1").arg(codePage), QString("IBM%1").arg(codePage)})
        if (QStringDecoder decoder(name.toLatin1().constData()); decoder.isValid())
            return decoder(bytes);
    return QString::fromLatin1(bytes);
}

/// The stored results of each sheet's formulas, which the library leaves empty: a computed amount would import as 0.
QList<Cells> XlsFormulaResults(const QByteArray& records)
{
    enum Record : quint16 { Formula = 0x0006, CodePage = 0x0042, Sheet = 0x0085, FormulaText = 0x0207, Bof = 0x0809 };
    enum ResultKind : char { Text, Truth, Error };
    bool biff8 = true;
    quint16 codePage = 1252;
    QList<Cells> sheets;
    QHash<qsizetype, qsizetype> sheetAt;
    qsizetype sheet = -1;
    quint16 row = 0;
    quint16 column = 0;
    for (qsizetype at = 0; at + 4 <= records.size();) {
        const auto type = qFromLittleEndian<quint16>(records.constData() + at);
        const QByteArray body = records.mid(at + 4, qFromLittleEndian<quint16>(records.constData() + at + 2));
        const char* data = body.constData();
        sheet = sheetAt.value(at, sheet);
        at += 4 + body.size();
        if (type == Bof && body.size() >= 2) {
            biff8 = qFromLittleEndian<quint16>(data) != kVersion1995;
        } else if (type == CodePage && body.size() >= 2) {
            codePage = qFromLittleEndian<quint16>(data);
        } else if (type == Sheet && body.size() >= 4) {
            sheetAt[qFromLittleEndian<quint32>(data)] = sheets.size();
            sheets.emplace_back();
        } else if (type == Formula && sheet >= 0 && body.size() >= 14) {
            row = qFromLittleEndian<quint16>(data);
            column = qFromLittleEndian<quint16>(data + 2);
            if (qFromLittleEndian<quint16>(data + 12) != 0xFFFF)
                sheets[sheet].Set(row, column, NumberOf(qFromLittleEndian<double>(data + 6)));
            else if (data[6] == Truth || data[6] == Error)
                sheets[sheet].Set(row, column, data[6] == Truth ? Variant(data[8] != 0) : Variant("#HATA"));
        } else if (type == FormulaText && sheet >= 0 && body.size() >= 3) {
            // The 1997 format puts a byte of flags after the length, whose lowest bit says that the characters take two
            // bytes; the 1995 one has none.
            const QByteArray text = body.mid(biff8 ? 3 : 2);
            const bool wide = biff8 && (data[2] & 1);
            sheets[sheet].Set(row, column,
                              wide    ? QString(QStringDecoder(QStringDecoder::Utf16LE)(text))
                              : biff8 ? QString::fromLatin1(text)
                                      : NarrowText(text, codePage));
        }
    }
    return sheets;
}

/// Whether a record that the library reads a text from is long enough for the text's length and for the text that the
/// length gives: the library trusts both. The layouts are those of the 1997 format, and of the 1995 one where a BOF
/// record says so.
bool TextFits(quint16 type, QByteArrayView body, bool biff8)
{
    enum Record : quint16 { BoundSheet = 0x0085, Label = 0x0204, RichLabel = 0x00D6, Format = 0x041E };
    qsizetype lengthAt = 0;
    int lengthBytes = 2;
    switch (type) {
    case Label:
    case RichLabel: lengthAt = 6; break;
    case Format: lengthAt = 2, lengthBytes = biff8 ? 2 : 1; break;
    case BoundSheet: lengthAt = 6, lengthBytes = 1; break;
    default: return true;
    }
    // In the 1997 format a byte of flags follows the length, whose lowest bit says that the characters take two bytes.
    const qsizetype textAt = lengthAt + lengthBytes + (biff8 ? 1 : 0);
    if (body.size() < textAt)
        return false;
    const qsizetype characters =
        lengthBytes == 2 ? qFromLittleEndian<quint16>(body.data() + lengthAt) : quint8(body[lengthAt]);
    const bool wide = biff8 && (body[textAt - 1] & 1);
    return textAt + characters * (wide ? 2 : 1) <= body.size();
}

struct XlsRecord {
    quint16 type;
    QByteArrayView body;
};

/// The bytes of a record and of the CONTINUE records that carry it on, read as one run that knows where each begins.
class ContinuedRecord {
public:
    ContinuedRecord(const QList<XlsRecord>& records, qsizetype first) : records_(records), index_(first) {}

    qsizetype LeftInRecord() const { return records_[index_].body.size() - at_; }

    /// To the beginning of the next CONTINUE record; false where none follows.
    bool NextRecord()
    {
        constexpr quint16 kContinue = 0x003C;
        if (index_ + 1 >= records_.size() || records_[index_ + 1].type != kContinue)
            return false;
        ++index_;
        at_ = 0;
        return true;
    }

    /// A little-endian number of up to four bytes, which may run on into the next record.
    bool Read(int bytes, quint32& value)
    {
        value = 0;
        for (int byte = 0; byte < bytes; ++byte) {
            if (LeftInRecord() == 0 && !NextRecord())
                return false;
            value |= quint32(quint8(records_[index_].body[at_++])) << (8 * byte);
        }
        return true;
    }

    bool Skip(qint64 bytes)
    {
        while (bytes > LeftInRecord()) {
            bytes -= LeftInRecord();
            if (!NextRecord())
                return false;
        }
        at_ += qsizetype(bytes);
        return true;
    }

private:
    const QList<XlsRecord>& records_;
    qsizetype index_;
    qsizetype at_ = 0;
};

/// Whether the table of shared texts holds as many texts as it counts, each as long as its length says, within its
/// record and the CONTINUE records after it: the library reads them as far as they say. The characters of a text that
/// goes on in the next record start there after a byte of flags of their own.
bool SharedTextsFit(const QList<XlsRecord>& records, qsizetype table)
{
    enum Flag : quint32 { Wide = 1, Phonetic = 4, Rich = 8 };
    ContinuedRecord in(records, table);
    quint32 total = 0;
    quint32 unique = 0;
    if (!in.Read(4, total) || !in.Read(4, unique))
        return false;
    for (quint32 text = 0; text < unique; ++text) {
        quint32 characters = 0;
        quint32 flags = 0;
        quint32 runs = 0;
        quint32 phonetic = 0;
        if (!in.Read(2, characters) || !in.Read(1, flags) || ((flags & Rich) && !in.Read(2, runs)) ||
            ((flags & Phonetic) && !in.Read(4, phonetic)))
            return false;
        bool wide = flags & Wide;
        while (characters > 0) {
            if (in.LeftInRecord() == 0) {
                if (!in.NextRecord() || !in.Read(1, flags))
                    return false;
                wide = flags & Wide;
                continue;
            }
            const qint64 fitting = std::min<qint64>(characters, in.LeftInRecord() / (wide ? 2 : 1));
            if (fitting == 0)
                return false;
            in.Skip(fitting * (wide ? 2 : 1));
            characters -= quint32(fitting);
        }
        if (!in.Skip(qint64(runs) * 4 + phonetic))
            return false;
    }
    return true;
}

/// Whether a sheet's one record of its used rows and columns is whole and within the sheet: the library lays its cells
/// out by it.
bool DimensionsFit(QByteArrayView body, bool biff8)
{
    constexpr quint32 kRows = 65536;
    constexpr quint16 kColumns = 256;
    const qsizetype rowBytes = biff8 ? 4 : 2;
    if (body.size() < 2 * rowBytes + 4)
        return false;
    const auto row = [&](qsizetype at) {
        return biff8 ? qFromLittleEndian<quint32>(body.data() + at) : qFromLittleEndian<quint16>(body.data() + at);
    };
    const quint32 firstRow = row(0);
    const quint32 rowsEnd = row(rowBytes);
    const auto firstColumn = qFromLittleEndian<quint16>(body.data() + 2 * rowBytes);
    const auto columnsEnd = qFromLittleEndian<quint16>(body.data() + 2 * rowBytes + 2);
    return firstRow <= rowsEnd && rowsEnd <= kRows && firstColumn <= columnsEnd && columnsEnd <= kColumns;
}

/// Whether the records fill the stream exactly, each within the largest length that the format allows and, for those
/// that hold texts, long enough for them, with at most one record of its used cells to a sheet: the library trusts the
/// lengths and the sheet's extent, and a damaged one can crash it. It reads a table of shared texts as the 1997 format
/// lays it out whatever format the BOF record gives.
bool RecordsAreWhole(const QByteArray& records)
{
    constexpr quint16 kLongestRecord = 8224;
    enum Record : quint16 { Bof = 0x0809, SharedTexts = 0x00FC, Dimensions = 0x0200 };
    QList<XlsRecord> all;
    qsizetype at = 0;
    while (at + 4 <= records.size()) {
        const auto type = qFromLittleEndian<quint16>(records.constData() + at);
        const auto length = qFromLittleEndian<quint16>(records.constData() + at + 2);
        if (type == 0 && length == 0) {
            if (!std::all_of(records.begin() + at, records.end(), [](char c) { return c == 0; }))
                return false;
            break;
        }
        if (length > kLongestRecord || at + 4 + length > records.size())
            return false;
        all.push_back({type, QByteArrayView(records.constData() + at + 4, length)});
        at += 4 + length;
    }
    if (at + 4 > records.size() && at != records.size())
        return false;
    bool biff8 = true;
    int dimensions = 0;
    for (qsizetype index = 0; index < all.size(); ++index) {
        const auto& [type, body] = all[index];
        if (type == Bof) {
            if (body.size() >= 2)
                biff8 = qFromLittleEndian<quint16>(body.data()) != kVersion1995;
            dimensions = 0;
        }
        if (!TextFits(type, body, biff8) || (type == SharedTexts && !SharedTextsFit(all, index)) ||
            (type == Dimensions && (++dimensions > 1 || !DimensionsFit(body, biff8))))
            return false;
    }
    return true;
}

QList<SheetValues> ReadXls(const QString& path)
{
    const XlsStreams streams = XlsRecords(path);
    if (!streams.whole)
        return {};
    for (const QByteArray& records : streams.workbook + streams.book)
        if (!records.isEmpty() && !RecordsAreWhole(records))
            return {};
    const void* book = nullptr;
    const auto close = qScopeGuard([&] { freexl_close(book); });
    unsigned protection = 0;
    unsigned count = 0;
    if (freexl_open(QFile::encodeName(path).constData(), &book) != FREEXL_OK ||
        freexl_get_info(book, FREEXL_BIFF_PASSWORD, &protection) != FREEXL_OK || protection == FREEXL_BIFF_OBFUSCATED ||
        freexl_get_info(book, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        return {};

    // The formulas' results of the stream that the library reads, as its version tells.
    unsigned version = FREEXL_BIFF_VER_8;
    freexl_get_info(book, FREEXL_BIFF_VERSION, &version);
    const bool older = streams.workbook.isEmpty() || (version < FREEXL_BIFF_VER_8 && !streams.book.isEmpty());
    const QList<Cells> formulas = XlsFormulaResults((older ? streams.book : streams.workbook).value(0));
    QList<SheetValues> sheets;
    for (unsigned short index = 0; index < count; ++index) {
        const char* name = nullptr;
        unsigned rows = 0;
        unsigned short columns = 0;
        if (freexl_get_worksheet_name(book, index, &name) != FREEXL_OK ||
            freexl_select_active_worksheet(book, index) != FREEXL_OK ||
            freexl_worksheet_dimensions(book, &rows, &columns) != FREEXL_OK)
            return {};
        Cells cells = formulas.value(index);
        for (unsigned row = 0; row < rows; ++row) {
            for (unsigned short column = 0; column < columns; ++column) {
                if (FreeXL_CellValue cell; freexl_get_cell_value(book, row, column, &cell) == FREEXL_OK)
                    cells.Set(int(row), column, XlsValue(cell));
            }
        }
        sheets += cells.Named(QString::fromUtf8(name));
    }
    return sheets;
}

} // namespace

bool IsWorkbookName(const QString& path)
{
    return path.endsWith(".xls", Qt::CaseInsensitive) || path.endsWith(".xlsx", Qt::CaseInsensitive);
}

QList<SheetValues> ReadWorkbook(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EFileError(QString(path + ": " + file.errorString()));
    // By content, since programs are careless with the two extensions.
    cellsKept = 0;
    QList<SheetValues> sheets;
    try {
        sheets = file.peek(2) == "PK" ? ReadXlsx(file.readAll()) : ReadXls(path);
    } catch (const TooManyCells&) {
        throw EFileError(msg::CokFazlaHucre.Format(QFileInfo(path).fileName(), FormatNumber(Decimal(kCellsKept), 0)));
    }
    if (sheets.isEmpty())
        throw EFileError(QFileInfo(path).fileName());
    return sheets;
}

} // namespace tavelmor
