#pragma once

#include "platform/table/table_column.h"

namespace tavelmor {

/// Turns the values of one column into text and back, and orders them.
class CellFormat {
public:
    /// `fieldType` counts where the column names no type itself. The column must outlive the format.
    CellFormat(const TableColumn& column, CellType fieldType, const NumberDisplay& display);

    /// `Auto` only when neither column nor field has a type.
    CellType Type() const;
    const TableColumn& Column() const { return column_; }
    CellType TypeOf(const Variant& value) const;
    Qt::Alignment Alignment(const Variant& value) const;

    /// A text that code wrote into a number or date column shows as it stands.
    QString Text(const Variant& value) const;
    /// As an editor starts with it: a number without grouping, and with every place it has.
    QString EditText(const Variant& value) const;
    /// What the user typed, as a value of the column; a number is rounded to the decimals shown.
    /// Raises a warning that says what is wrong with it. A column without a type takes that of the `present` value.
    Variant Parse(const QString& typed, const Variant& present = {}) const;
    bool IsChecked(const Variant& value) const;

    /// The value by which a cell is sorted, filtered and summed: a number, a date, or lower-case text.
    Variant Key(const Variant& value) const;
    /// Orders two keys; text as Turkish.
    static int Compare(const Variant& a, const Variant& b);

private:
    QString NumberText(Decimal number) const;
    Variant ParseChoice(const QString& typed) const;

    const TableColumn& column_;
    CellType type_;
    int decimals_;
    bool trimZeros_ = false;
};

/// One cell of the filter row. "kasa" finds the texts that hold it, "100*" those that begin so, and a number or date
/// itself; =, <>, <, <=, > and >= compare, "a..b" is a range, and a lone "=" finds the empty cells.
class CellFilter {
public:
    CellFilter(const QString& expression, const CellFormat& format);

    bool Accepts(const Variant& value, const QString& text) const;

private:
    enum class Test { Holds, Equal, Unequal, Less, AtMost, Greater, AtLeast, Between };

    int CompareWith(const QString& operand, const Variant& value, const QString& text) const;

    const CellFormat& format_;
    Test test_ = Test::Holds;
    QString operand_;
    QString upperBound_;
};

} // namespace tavelmor
