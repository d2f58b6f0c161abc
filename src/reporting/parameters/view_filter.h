#pragma once

#include "reporting/parameters/report_fields.h"

namespace tavelmor {

enum class FilterOperator {
    Equal,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    Like,
    Between,
    In,
    NotEqual,
    None,
    IsNull,
    IsNotNull
};

/// A line of a `ViewFilter`: a comparison, a bracket, or nothing yet.
struct FilterLine {
    static constexpr int kNoField = -1;
    static constexpr int kOpen = -2;
    static constexpr int kClose = -3;

    int field = kNoField;
    FilterOperator comparison = FilterOperator::None;
    QString value1 = {};
    QString value2 = {};
    bool joinedByOr = false;
    /// Of an opening bracket.
    bool negated = false;

    bool IsBlank() const;
};

/// Restrictions and a sort order over a table's columns, as the frame `TViewKisit` edits them. SQL is always made anew
/// from the known fields and parsed values, never taken from a stored text.
struct ViewFilter {
    QList<ReportField> fields;
    QList<FilterLine> lines;
    QList<SortLevel> order;

    /// Whether the line takes a joining word.
    bool Joins(int line) const;
    /// Without "WHERE"; empty when there is no line. Raises for unreadable values and for brackets that do not match.
    QString SQLTxt() const;
    /// Without "ORDER BY", as the choices are kept and shown.
    QString OrderTxt() const;
    /// The same order as a statement takes it, with the texts that people read in Turkish order.
    QString OrderSql() const;
    QString UserSQLTxt() const;
    QString UserOrderTxt() const;
    QStringList UsedFldNames() const;
    QStringList UsedOrderNames() const;

    /// The choices as one line of XML.
    QString XMLData() const;
    /// The condition, with the choices behind it as an SQL comment.
    QString FullData() const;
    /// Takes the choices from either text; one without them clears all. Raises for a restriction on an unknown field.
    void SetFullData(const QString& text);
};

/// The word by which the user knows it.
QString OperatorWord(FilterOperator comparison);

} // namespace tavelmor
