/*
 * Turns a filter's lines and sort order into SQL, into words for the user and into XML, and reads
 * the XML back. TextOf walks the lines for both SQL and words, while a Wording supplies the
 * joining words, the brackets and the function that writes one comparison. FullData sets the XML
 * behind the SQL as a comment, and SetFullData reads only that XML, so writer and reader must
 * agree on element order, attribute names and operator numbers.
 */
#include "reporting/parameters/view_filter.h"

#include "core/lib/sql_text.h"
#include "platform/errors.h"
#include "platform/messages.h"
#include "platform/turkish_text.h"
#include "reporting/parameters/conditions.h"

#include <QDomDocument>
#include <QRegularExpression>
#include <QXmlStreamWriter>

namespace tavelmor {
namespace {

using enum FilterOperator;

namespace msg {
constexpr Message Ve{-1216};
constexpr Message Veya{-1217};
constexpr Message Degil{-1912};
constexpr Message Azalan{-1242};
constexpr Message KisittakiSahaYok{14773};
constexpr Message KisitParantezleriEslesmiyor{14774};
constexpr Message KisitOkunamadi{14775};
} // namespace msg

// Indexed by FilterOperator, so entries must follow the order of its enumerators. The same numbers
// are stored as OP in the XML; moving one would change the meaning of saved filters.
constexpr struct {
    const char* sql;
    Message word;
} kOperators[] = {{" = ", Message{-2396}},       {" < ", Message{-2397}},
                  {" <= ", Message{-2398}},      {" > ", Message{-2399}},
                  {" >= ", Message{-2400}},      {" like ", Message{-2401}},
                  {" between ", Message{-2402}}, {" in ", Message{-2403}},
                  {" <> ", Message{-2404}},      {"", Message{}},
                  {" is null", Message{-2624}},  {" is not null", Message{-3723}}};

/// The items of `A, 'B,C', 12`.
QStringList ListItems(const QString& text)
{
    // Just one of the two groups captures, so joining them yields the item. A quoted item may hold
    // commas and doubled quotes: 'O''Neil, A' gives O'Neil, A.
    static const QRegularExpression item(R"('((?:[^']|'')*)'|([^,\s][^,]*))");
    QStringList items;
    for (const QRegularExpressionMatch& match : item.globalMatch(text))
        items << match.captured(1).replace("''", "'") + match.captured(2).trimmed();
    return items;
}

// Three left sides are prepared: the plain column for null tests, the compared form for Equal,
// NotEqual and In, whose values pass through ComparedValueOf to match it, and the sort key for
// ranges.
QString ComparisonSql(const ReportField& field, const FilterLine& line)
{
    const auto literal = [&](const QString& value) { return FilterValueToSQL(field.type, value); };
    const auto compared = [&](const QString& value) { return ComparedValueOf(field, value); };
    const QString head = field.sql + kOperators[int(line.comparison)].sql;
    const QString comparedHead = ComparedOf(field) + kOperators[int(line.comparison)].sql;
    // A name or a description lies between two others as its sort places it, in Turkish order.
    const QString ordered = SortKeyOf(field) + kOperators[int(line.comparison)].sql;
    switch (line.comparison) {
    case IsNull:
    case IsNotNull: return head;
    case Between: return ordered + literal(line.value1) + " and " + literal(line.value2);
    case Less:
    case LessOrEqual:
    case Greater:
    case GreaterOrEqual: return ordered + literal(line.value1);
    // An empty mask takes the empty texts.
    case Like: return '(' + LikeOf(field, line.value1) + ')';
    // A field that was never filled is not the value either.
    case NotEqual: return '(' + comparedHead + compared(line.value1) + " or " + field.sql + " is null)";
    case In: {
        QStringList items = ListItems(line.value1);
        std::ranges::transform(items, items.begin(), compared);
        // An empty "in ()" is not standard SQL, so a list without items becomes a condition that
        // no row meets.
        return items.isEmpty() ? "1=0" : comparedHead + '(' + items.join(',') + ')';
    }
    case Equal: return comparedHead + compared(line.value1);
    default: return head + literal(line.value1);
    }
}

QString ComparisonWords(const ReportField& field, const FilterLine& line)
{
    const QString second = line.comparison == Between ? ' ' + msg::Ve.Text() + ' ' + line.value2 : QString();
    // Relies on IsNull and IsNotNull being the last enumerators: from there on a line has no
    // values to show.
    const QString values = line.comparison >= IsNull ? QString() : line.value1 + second;
    return (field.caption + ' ' + OperatorWord(line.comparison) + ' ' + values).trimmed();
}

// Holds all that differs between the SQL and the user's text, so both get the same structure from
// TextOf.
struct Wording {
    QString conjunction, disjunction, negatedOpen, negatedClose;
    QString (*comparison)(const ReportField&, const FilterLine&);
};

// The stack pairs each closing bracket with its opening one, because a negated bracket may need a
// different ending. For "not ( A ( B ) )" the inner close takes false and writes ")", the outer
// takes true and writes negatedClose. A close with nothing open is written plain.
QString TextOf(const ViewFilter& filter, const Wording& words)
{
    QString text;
    // Of each bracket that is open, whether it is negated.
    QList<bool> negated;
    for (int index = 0; index < filter.lines.size(); ++index) {
        const FilterLine& line = filter.lines[index];
        if (line.IsBlank())
            continue;
        if (filter.Joins(index))
            text += ' ' + (line.joinedByOr ? words.disjunction : words.conjunction) + ' ';
        if (line.field == FilterLine::kOpen)
            text += (negated << line.negated).last() ? words.negatedOpen : "(";
        else if (line.field == FilterLine::kClose)
            text += !negated.isEmpty() && negated.takeLast() ? words.negatedClose : ")";
        else
            text += words.comparison(filter.fields[line.field], line);
    }
    return text;
}

FilterLine LineFrom(const QDomElement& row, const QList<ReportField>& fields)
{
    const QString name = row.attribute("SLFD", row.attribute("FLD"));
    const int field = name == "(" ? FilterLine::kOpen : name == ")" ? FilterLine::kClose : FieldCalled(fields, name);
    // A row without a name is a blank line and is kept; only a name that matches no field raises.
    if (field == FilterLine::kNoField && !name.isEmpty())
        RaiseWarning(msg::KisittakiSahaYok.Format(name));
    // A missing OP means no comparison yet. Other numbers are clamped to the enumerators, 15
    // becoming 11, so that the later lookup in kOperators stays within the table.
    const int code = row.hasAttribute("OP") ? std::clamp(row.attribute("OP").toInt(), 0, int(IsNotNull)) : int(None);
    return {field,
            FilterOperator(code),
            row.attribute("VAL1"),
            row.attribute("VAL2"),
            row.attribute("AO") == "2",
            row.attribute("INV") == "2"};
}

} // namespace

QString OperatorWord(FilterOperator comparison)
{
    return comparison == None ? QString() : kOperators[int(comparison)].word.Text();
}

bool FilterLine::IsBlank() const
{
    // Brackets have no comparison either, but their negative field numbers keep them from counting
    // as blank.
    return field == kNoField || (field >= 0 && comparison == None);
}

// Blank lines before this one are passed over: with A, a blank line and B, B is joined to A. The
// first line, and one right after an opening bracket, is not joined. A field still without a
// comparison may be, so XMLData keeps its choice.
bool ViewFilter::Joins(int line) const
{
    if (lines[line].field == FilterLine::kNoField || lines[line].field == FilterLine::kClose)
        return false;
    while (--line >= 0 && lines[line].IsBlank())
        continue;
    return line >= 0 && lines[line].field != FilterLine::kOpen;
}

QString ViewFilter::SQLTxt() const
{
    // Only the bracket structure is copied, so that Criteria can judge whether it is complete
    // before any SQL is written.
    Criteria shape;
    for (const FilterLine& line : lines) {
        if (!line.IsBlank())
            shape.restrictions += {line.field == FilterLine::kOpen    ? Bracket::Open
                                   : line.field == FilterLine::kClose ? Bracket::Close
                                                                      : Bracket::None};
    }
    if (!shape.IsComplete())
        RaiseWarning(msg::KisitParantezleriEslesmiyor);
    return TextOf(*this, {"and", "or", kNotBracketOpen, kNotBracketClose, ComparisonSql});
}

QString ViewFilter::UserSQLTxt() const
{
    return TextOf(*this, {msg::Ve.Text(), msg::Veya.Text(), msg::Degil.Text() + " (", ")", ComparisonWords});
}

QString ViewFilter::OrderTxt() const
{
    QStringList keys;
    for (const SortLevel& level : order)
        keys << fields[level.field].sql + (level.descending ? " DESC" : "");
    return keys.join(" , ");
}

QString ViewFilter::OrderSql() const
{
    QStringList keys;
    for (const SortLevel& level : order)
        keys << SortKeyOf(fields[level.field]) + (level.descending ? " DESC" : "");
    return keys.join(" , ");
}

QString ViewFilter::UserOrderTxt() const
{
    QStringList keys;
    for (const SortLevel& level : order)
        keys << fields[level.field].caption + (level.descending ? " (" + msg::Azalan.Text() + ')' : "");
    return keys.join(" , ");
}

// A field used in two lines is named twice, and one still without a comparison is named too.
QStringList ViewFilter::UsedFldNames() const
{
    QStringList names;
    for (const FilterLine& line : lines) {
        if (line.field >= 0)
            names << fields[line.field].sql;
    }
    return names;
}

QStringList ViewFilter::UsedOrderNames() const
{
    QStringList names;
    for (const SortLevel& level : order)
        names << fields[level.field].column;
    return names;
}

// Blank lines are written as well, so the rows come back just as they stood. WHERE must precede
// ORDER, since the reader finds them by position.
QString ViewFilter::XMLData() const
{
    QString text;
    QXmlStreamWriter xml(&text);
    xml.writeStartDocument();
    xml.writeStartElement("METADATA");
    xml.writeStartElement("WHERE");
    for (int index = 0; index < lines.size(); ++index) {
        const FilterLine& line = lines[index];
        const QString bracket = line.field == FilterLine::kOpen ? "(" : line.field == FilterLine::kClose ? ")" : "";
        xml.writeEmptyElement("ROW");
        if (Joins(index))
            xml.writeAttribute("AO", line.joinedByOr ? "2" : "1");
        if (line.negated)
            xml.writeAttribute("INV", "2");
        xml.writeAttribute("FLD", line.field < 0 ? bracket : fields[line.field].caption);
        xml.writeAttribute("SLFD", line.field < 0 ? bracket : fields[line.field].column);
        if (line.comparison != None)
            xml.writeAttribute("OP", QString::number(int(line.comparison)));
        xml.writeAttribute("VAL1", line.value1);
        xml.writeAttribute("VAL2", line.value2);
    }
    xml.writeEndElement();
    xml.writeStartElement("ORDER");
    for (int row = 1; const SortLevel& level : order) {
        xml.writeEmptyElement("ROW");
        xml.writeAttribute("ALLOW", "1");
        xml.writeAttribute("FLD", fields[level.field].caption);
        xml.writeAttribute("ORD", level.descending ? "2" : "1");
        xml.writeAttribute("RID", QString::number(row++));
    }
    xml.writeEndDocument();
    // Ending the document closes the open elements and adds a newline, which is trimmed to keep
    // the text on one line.
    return text.trimmed();
}

QString ViewFilter::FullData() const
{
    // The SQL comment runs to the end of its line, so this depends on XMLData holding no line
    // break.
    return SQLTxt() + "--" + XMLData() + "\r\n";
}

void ViewFilter::SetFullData(const QString& text)
{
    // The last one: a value in the condition may hold the same letters, while in the XML it is escaped.
    QDomDocument document;
    if (const qsizetype start = text.lastIndexOf("<?xml");
        start >= 0 && !document.setContent(text.mid(start).trimmed()))
        RaiseWarning(msg::KisitOkunamadi);
    // Text without XML leaves the document empty; the null elements then end both loops at once,
    // and lines and order are cleared.
    const QDomElement where = document.documentElement().firstChildElement();
    // Collected apart, so that a warning raised by LineFrom leaves the present lines and order
    // unchanged.
    QList<FilterLine> read;
    for (QDomElement row = where.firstChildElement(); !row.isNull(); row = row.nextSiblingElement())
        read << LineFrom(row, fields);
    lines = read;
    order.clear();
    for (QDomElement row = where.nextSiblingElement().firstChildElement(); !row.isNull();
         row = row.nextSiblingElement()) {
        // An unknown sort field is skipped without a warning, whereas an unknown field in a
        // restriction raises one.
        if (const int field = FieldCalled(fields, row.attribute("FLD")); field >= 0)
            order += {field, row.attribute("ORD") == "2"};
    }
}

} // namespace tavelmor
