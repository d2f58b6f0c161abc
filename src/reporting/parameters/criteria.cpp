/*
 * Turns the user's restrictions and sort levels into the WHERE and ORDER BY text of a report, and
 * writes them to JSON and back. Both name a field by its index in `fields`, so that list must be
 * filled first and keep its order while they stand. Where refuses an incomplete list, then walks
 * it once: ConditionOf writes each comparison, with Comparison giving the SQL and TakesNull
 * telling whether rows with a NULL belong to it. JSON names fields by their SQL instead, which
 * FromJson maps back to indexes.
 */
#include "reporting/parameters/criteria.h"

#include "core/lib/sql_text.h"
#include "platform/errors.h"
#include "platform/turkish_text.h"
#include "reporting/parameters/conditions.h"

#include <QJsonArray>

namespace tavelmor {

namespace msg {
constexpr Message KisitListesiEksik{14771};
constexpr Message TaslaktakiSahaYok{14772};
} // namespace msg
namespace {

using enum RestrictionType;

const char* BracketSql(Bracket bracket)
{
    // The words stand in the enum's order from Close on; None would index before the array and
    // must not come here.
    constexpr const char* words[] = {" ) ", " NOT ( ", " OR ( ", " AND ( ", " ( "};
    return words[int(bracket) - int(Bracket::Close)];
}

QString HashtagCondition(const ReportField& field, const QString& tag)
{
    // One `arg` call puts in all four texts, so a %1 inside a typed tag stays as typed. The view's
    // name is raised to upper case but `table` is not, so `table` must already be in upper case to
    // match.
    return QString(
               R"(((%1) IN (SELECT HT.TAGGEDDATA FROM HASHTAG HT JOIN HASHTAGTRATABLEVIEW TV ON TV.TAGTRAID = HT.TAGTRAID
                                WHERE HT.TAGTYPE = 'D' AND %2 = %3 AND UPPER(TV.VIEWNAME) = %4)))")
        .arg(field.sql, TurkishCaselessSQL("HT.TAG"), TurkishCaselessSQL(SQLQuotedStr(tag)), SQLQuotedStr(field.table));
}

/// The field as a text, to be compared with a mask.
QString TextOf(const ReportField& field)
{
    return IsTextFieldType(field.type) ? field.sql : CastToVarcharSQL(field.sql);
}

QString Comparison(const ReportField& field, RestrictionType type, const QStringList& values)
{
    const auto literal = [&](int index) { return FilterValueToSQL(field.type, values.value(index)); };
    // A name or a description lies between two others as its sort places it, in Turkish order.
    const QString ordered = SortKeyOf(field);
    switch (type) {
    case Between: return ordered + " BETWEEN " + literal(0) + " AND " + literal(1);
    case Empty: return field.sql + " = " + FilterValueToSQL(field.type, {});
    case Like: return values.value(0).isEmpty() ? TextOf(field) + " = ''" : '(' + LikeOf(field, values.first()) + ')';
    case InList: {
        QStringList literals;
        for (int index = 0; index < values.size(); ++index)
            literals << ComparedValueOf(field, values[index]);
        return values.isEmpty() ? "1=0" : ComparedOf(field) + " IN (" + literals.join(", ") + ')';
    }
    case Equal:
    case NotEqual:
        return ComparedOf(field) + (type == Equal ? " = " : " <> ") + ComparedValueOf(field, values.value(0));
    default:
        // Indexed by the enum's value, so its first five entries must keep this order; Equal is
        // handled above, and its slot only holds the place.
        constexpr const char* operators[] = {" = ", " < ", " <= ", " > ", " >= "};
        return ordered + operators[int(type)] + literal(0);
    }
}

/// A field that was never filled counts as its type's empty value.
bool TakesNull(const ReportField& field, RestrictionType type, const QStringList& values)
{
    // Literals are compared, not the typed texts, so on a numeric field 0 is as empty as a blank:
    // Equal 0 takes the NULL rows, NotEqual 0 leaves them out, and NotEqual 5 takes them.
    const auto isEmpty = [&](int index) {
        return FilterValueToSQL(field.type, values.value(index)) == FilterValueToSQL(field.type, {});
    };
    switch (type) {
    case Less:
    case LessOrEqual:
    case Empty: return true;
    case NotEqual: return !isEmpty(0);
    case Between: return isEmpty(0) || isEmpty(1);
    case Equal: return isEmpty(0);
    case Like: return values.value(0).isEmpty();
    default: return false;
    }
}

// A comparison with NULL is unknown in SQL, under NOT as well, so an IS NULL places those rows. On
// a number F, negated Equal 5 is turned into NotEqual and gives (F <> 5 OR F IS NULL). Negated
// Less 5 gives NOT (F < 5 OR F IS NULL), without the NULL rows; negated Greater 5 gives (NOT (F >
// 5) OR F IS NULL), with them.
QString ConditionOf(const ReportField& field, const Restriction& row)
{
    if (field.isTag)
        return (row.negated ? "NOT " : "") + HashtagCondition(field, row.values.value(0));
    const bool flips = row.negated && (row.type == Equal || row.type == NotEqual);
    const RestrictionType type = !flips ? row.type : row.type == Equal ? NotEqual : Equal;
    const bool takesNull = TakesNull(field, type, row.values);
    const QString isNull = field.sql + " IS NULL";
    const QString comparison = Comparison(field, type, row.values);
    if (!row.negated || flips)
        return '(' + comparison + (takesNull ? " OR " + isNull : QString()) + ')';
    // A field that was never filled is on the side of its empty value, and so on the other side of the negation.
    return takesNull ? "NOT (" + comparison + " OR " + isNull + ')' : "(NOT (" + comparison + ") OR " + isNull + ')';
}

/// "M.KOD DESC" and "kod" are the same key.
QString KeyOf(const QString& sql)
{
    // "M.KOD DESC" loses its direction at the first space, then its alias up to the last dot, and
    // gives KOD.
    return AsciiUpper(sql.trimmed().section(' ', 0, 0).section('.', -1));
}

} // namespace

QString SortKeyOf(const ReportField& field)
{
    return field.turkishOrder ? TurkishOrderSQL(field.sql) : field.sql;
}

QString ComparedOf(const ReportField& field)
{
    return IsTextFieldType(field.type) ? TurkishCaselessSQL(field.sql) : field.sql;
}

QString ComparedValueOf(const ReportField& field, const QString& typed)
{
    return FilterValueToSQL(field.type, IsTextFieldType(field.type) ? TurkishCaselessValue(typed) : typed);
}

QString LikeOf(const ReportField& field, const QString& mask)
{
    if (!IsTextFieldType(field.type))
        return TextOf(field) + " LIKE " + LikeMaskSQL(mask) + kLikeEscape;
    return ComparedOf(field) + " LIKE " + LikeMaskSQL(TurkishCaselessValue(mask)) + kLikeEscape;
}

int Criteria::OpenBrackets() const
{
    int open = 0;
    for (const Restriction& row : restrictions)
        open += row.bracket == Bracket::Close ? -1 : row.bracket != Bracket::None;
    return open;
}

bool Criteria::IsComplete() const
{
    int open = 0;
    bool afterOpen = false;
    for (const Restriction& row : restrictions) {
        const bool closes = row.bracket == Bracket::Close;
        // A close right after an opening would make an empty bracket, and one with nothing open
        // would have no partner; Where relies on this when it takes from its stack.
        if (row.pending || (closes && (afterOpen || open == 0)))
            return false;
        afterOpen = !closes && row.bracket != Bracket::None;
        open += afterOpen - closes;
    }
    return open == 0;
}

bool Criteria::UsesFieldFrom(int index) const
{
    // A bracket line has field -1, so with an `index` of 0 or more the test stops before `fields`
    // is read.
    const auto uses = [&](const auto& each) { return each.field >= index && !fields[each.field].isTag; };
    return std::ranges::any_of(restrictions, uses) || std::ranges::any_of(levels, uses);
}

// Unbracketed lines follow SQL's precedence: A, or B, and C reads as A OR (B AND C). The result
// can hold a bare OR, so it must be bracketed before other conditions are joined to it, as
// Conditions::Add does.
QString Criteria::Where() const
{
    if (!IsComplete())
        RaiseWarning(msg::KisitListesiEksik);
    QString sql;
    bool joins = false;
    // Of each bracket that is open, whether it is negated.
    QList<bool> negated;
    for (const Restriction& row : restrictions) {
        if (row.bracket == Bracket::None) {
            sql += (!joins ? "" : row.joinedByOr ? " OR " : " AND ") + ConditionOf(fields[row.field], row);
        } else if (row.bracket == Bracket::Close) {
            // A negated bracket opened a CASE that needs its own ending, so each close asks the
            // stack for the kind of the innermost open bracket.
            sql += negated.takeLast() ? QString(" %1 ").arg(kNotBracketClose) : BracketSql(row.bracket);
        } else {
            // Removing a line can leave a bracket with a joining word that it should not have, or without one it needs.
            const bool hasWord = row.bracket == Bracket::AndOpen || row.bracket == Bracket::OrOpen;
            sql += joins && !hasWord ? " AND" : "";
            negated << (row.bracket == Bracket::NotOpen);
            sql += negated.last() ? QString(" %1 ").arg(kNotBracketOpen)
                                  : BracketSql(hasWord && !joins ? Bracket::Open : row.bracket);
        }
        joins = row.bracket == Bracket::None || row.bracket == Bracket::Close;
    }
    return sql;
}

QString Criteria::OrderBy(const QStringList& otherwise, const QStringList& leading) const
{
    QStringList keys = levels.isEmpty() ? leading + otherwise : leading;
    for (const SortLevel& level : levels) {
        const ReportField& field = fields[level.field];
        // With "M.KOD" leading, a user's level on KOD is dropped, its direction too: rows that tie
        // on the leading key have equal values there, so it could order nothing further.
        if (std::ranges::none_of(leading, [&](const QString& key) { return KeyOf(key) == KeyOf(field.sql); }))
            keys << SortKeyOf(field) + (level.descending ? " DESC" : " ASC");
    }
    return keys.isEmpty() ? QString() : " ORDER BY " + keys.join(", ");
}

QJsonObject Criteria::ToJson() const
{
    // Brackets and comparison types are stored as their numbers, so the enums' values must not
    // change while stored choices are to be read. `pending` is not stored.
    QJsonArray rows;
    for (const Restriction& row : restrictions) {
        rows += row.bracket != Bracket::None ? QJsonObject{{"bracket", int(row.bracket)}}
                                             : QJsonObject{{"field", fields[row.field].sql},
                                                           {"type", int(row.type)},
                                                           {"values", QJsonArray::fromStringList(row.values)},
                                                           {"or", row.joinedByOr},
                                                           {"not", row.negated}};
    }
    QJsonArray order;
    for (const SortLevel& level : levels)
        order += QJsonObject{
            {"field", fields[level.field].sql}, {"descending", level.descending}, {"subtotal", level.subtotal}};
    return {{"restrictions", rows}, {"order", order}};
}

void Criteria::FromJson(const QJsonObject& json)
{
    const auto fieldOf = [this](const QJsonValue& entry) {
        const auto found = std::ranges::find(fields, entry["field"].toString(), &ReportField::sql);
        if (found == fields.end())
            RaiseWarning(msg::TaslaktakiSahaYok.Format(entry["field"].toString()));
        return int(found - fields.begin());
    };
    QList<Restriction> rows;
    for (const QJsonValue entry : json["restrictions"].toArray()) {
        // A comparison has no bracket entry, which reads as 0 and so falls outside the accepted
        // 250 to 254.
        if (const int code = entry["bracket"].toInt(); code > int(Bracket::None) && code <= int(Bracket::Open))
            rows += {.bracket = Bracket(code)};
        else
            rows += {.field = fieldOf(entry),
                     .type = RestrictionType(std::clamp(entry["type"].toInt(), 0, int(InList))),
                     .values = entry["values"].toVariant().toStringList(),
                     .joinedByOr = entry["or"].toBool(),
                     .negated = entry["not"].toBool()};
    }
    QList<SortLevel> order;
    for (const QJsonValue entry : json["order"].toArray())
        order += {fieldOf(entry), entry["descending"].toBool(), entry["subtotal"].toBool()};
    // Assigned only once every entry is read, so a field that is not found raises with the earlier
    // choices still in place.
    restrictions = rows;
    levels = order.mid(0, kMostSortLevels);
}

} // namespace tavelmor
