#pragma once

#include "platform/data/field_type.h"

#include <QJsonObject>
#include <QList>
#include <QStringList>

namespace tavelmor {

/// A field by which the user may restrict and sort a report.
struct ReportField {
    QString caption;
    /// As the report's statement names it; an expression for a user-defined field or for the record's tag key.
    QString sql;
    TFieldType type = ftString;
    /// Where its values are looked up.
    QString table = {};
    QString column = {};
    bool isTag = false;
    /// A text that people read, as a name or a description, which sorts in Turkish order; a code sorts by its
    /// characters, as its ranges compare it.
    bool turkishOrder = false;
};

/// The field as a sort key of a statement.
QString SortKeyOf(const ReportField& field);
/// The field as a restriction compares it with what a user typed: a text in any case by Turkish rules, so that
/// "izmir" takes "İzmir" and "İZMİR", and any other field as it is.
QString ComparedOf(const ReportField& field);
/// What a user typed, as the literal that `ComparedOf` is compared with.
QString ComparedValueOf(const ReportField& field, const QString& typed);
/// The field, as a text, like a mask with % and _, compared as `ComparedOf` says.
QString LikeOf(const ReportField& field, const QString& mask);

enum class RestrictionType {
    Equal,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    Between,
    Like,
    Empty,
    NotEqual,
    InList
};
enum class Bracket { None = 249, Close, NotOpen, OrOpen, AndOpen, Open };

/// A line of the restriction list: a bracket, or a comparison with values as they were typed.
struct Restriction {
    Bracket bracket = Bracket::None;
    int field = -1;
    RestrictionType type = RestrictionType::Equal;
    QStringList values = {};
    bool joinedByOr = false;
    bool negated = false;
    /// The user has not yet said how to compare.
    bool pending = false;
};

struct SortLevel {
    int field = -1;
    bool descending = false;
    bool subtotal = false;
};

/// What the user chose on the restriction and sort pages. A value: a worker gets its own copy.
/// Only the report's own fields and parsed values reach SQL, wherever the choices came from.
struct Criteria {
    static constexpr int kMostSortLevels = 3;

    QList<ReportField> fields;
    QList<Restriction> restrictions;
    QList<SortLevel> levels;

    int OpenBrackets() const;
    /// Brackets match, none is empty, and no comparison is pending.
    bool IsComplete() const;
    /// Whether a restriction or a sort level names a field from that index on.
    bool UsesFieldFrom(int index) const;

    /// The condition, without "WHERE"; empty when there is no restriction. Raises for a value that cannot be read.
    QString Where() const;
    /// "ORDER BY" with the report's `leading` keys, then the user's levels, or `otherwise` when the user chose none.
    QString OrderBy(const QStringList& otherwise = {}, const QStringList& leading = {}) const;

    /// The choices with their fields by name, and the way back, which raises for a field that the report lacks.
    QJsonObject ToJson() const;
    void FromJson(const QJsonObject& json);
};

} // namespace tavelmor
