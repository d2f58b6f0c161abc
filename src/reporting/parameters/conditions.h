#pragma once

#include "platform/data/field_type.h"
#include "platform/variant.h"

#include <QStringList>

namespace tavelmor {

/// A value as an SQL literal of its own type.
QString SqlLiteral(const Variant& value);
/// What a user typed, as a literal of the field's type. Raises a warning for a text that is no such value.
QString FilterValueToSQL(TFieldType type, const QString& typed);

/// A mask with % and _ as a literal, to follow "LIKE " and to be followed by `kLikeEscape`.
QString LikeMaskSQL(const QString& mask);
constexpr char kLikeEscape[] = " ESCAPE '!'";

/// The start and the end of a negated bracket. What the bracket holds counts as false where it is unknown, as a field
/// that was never filled leaves it, so that "not (A = 'x')" takes the rows without an A as well. A condition is no
/// value in every database, so it is asked for by a CASE.
constexpr char kNotBracketOpen[] = "(CASE WHEN (";
constexpr char kNotBracketClose[] = ") THEN 0 ELSE 1 END = 1)";

/// From and to; an empty bound is open.
struct CodeRange {
    QString first = {};
    QString last = {};

    bool IsEmpty() const;
    bool Contains(const QString& code) const;
};

/// The conditions of a WHERE clause, all of which must hold. Columns are the program's own SQL; values are quoted.
///
///     Conditions().Equal("AGM", "M").Range("HESAP_KODU", options.accounts).Sql()
class Conditions {
public:
    /// An empty text adds nothing.
    Conditions& Add(const QString& sql);
    Conditions& Equal(const QString& column, const Variant& value);
    /// An empty list matches no row.
    Conditions& In(const QString& column, const QList<Variant>& values);
    Conditions& Range(const QString& column, const CodeRange& range);
    /// An invalid date is an open bound.
    Conditions& Range(const QString& column, QDate first, QDate last);
    /// Leaves out the codes that begin within the range.
    Conditions& Outside(const QString& column, const CodeRange& range);
    /// A mask with % and _; an empty one adds nothing.
    Conditions& Like(const QString& column, const QString& mask);

    /// "1=1" when there is none.
    QString Sql() const;
    bool IsEmpty() const { return parts_.isEmpty(); }

private:
    QStringList parts_;
};

} // namespace tavelmor
