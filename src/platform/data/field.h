#pragma once

#include "platform/data/field_type.h"
#include "platform/event.h"
#include "platform/variant.h"

namespace tavelmor {

class TDataSet;

enum TFieldKind : quint8 { fkData = 0, fkCalculated = 1, fkInternalCalc = 3 };

/// What a column is.
struct TFieldDef {
    QString Name;
    TFieldType DataType = ftString;
    /// The most characters that a text takes; 0 for no limit.
    int Size = 0;
    TFieldKind Kind = fkData;
};

/// One column of a data set's current row. It keeps its address and its handlers when the data set is opened again.
class TField {
public:
    TField(TDataSet& dataSet, const TFieldDef& definition);
    TField(const TField&) = delete;

    TDataSet& DataSet() const { return dataSet_; }
    const QString& FieldName() const { return definition_.Name; }
    TFieldType DataType() const { return definition_.DataType; }
    int Size() const { return definition_.Size; }
    TFieldKind FieldKind() const { return definition_.Kind; }
    int Index() const { return index_; }
    /// How many characters an edit needs for it.
    int DisplayWidth() const;
    /// Whether the character can be part of a value of this type.
    bool IsValidChar(QChar character) const;

    const Variant& Value() const { return value_; }
    /// The value that the row had when it was read or begun.
    const Variant& OldValue() const { return oldValue_; }
    bool IsNull() const { return value_.IsNull(); }
    /// Whether it was written since the row was read or begun, even with the value that it had.
    bool IsEdited() const { return edited_; }

    QString AsString() const { return value_.AsString(); }
    int AsInteger() const { return value_.AsInteger(); }
    qint64 AsInt64() const { return value_.AsInt64(); }
    Decimal AsDecimal() const { return value_.AsDecimal(); }
    bool AsBool() const { return value_.AsBool(); }
    QDate AsDate() const { return value_.AsDate(); }
    QDateTime AsDateTime() const { return value_.AsDateTime(); }
    QByteArray AsBytes() const { return value_.AsBytes(); }

    /// Converts to the field's type (`EConvertError` if it cannot), cuts a text to `Size`, and puts a browsing data
    /// set into the edit state.
    void SetValue(const Variant& value);
    /// `query["TUTAR"] = amount;`
    TField& operator=(const Variant& value);
    /// Takes the other's value, nothing else.
    TField& operator=(const TField& other);
    /// Writes a value that the window works out by itself, with nothing typed: a post writes it, but as the defaults
    /// of a new row it is no change that moving off the row would lose (`TDataSet::Modified`). What its handlers
    /// write in turn is worked out as well; a row that they save is saved, and one that they begin holds what its own
    /// start gave it.
    void SetDerived(const Variant& value);
    void Clear();
    /// Marks the field as written, or not, without touching its value.
    void SetEdited(bool edited) { edited_ = edited; }

    /// The value as it is edited: "1234,5", "31.12.2025".
    QString Text() const;
    /// Reads what a user typed: "1.234,50", "31.12.25". An empty text is null, but in a text field.
    void SetText(const QString& text);

    /// Shows the user this field's control, as after a refused value.
    void FocusControl();

    QString DisplayLabel;
    /// Bound controls do not edit it; code still may.
    bool ReadOnly = false;
    /// Sees the new value in the field, and throws to keep the old one.
    Event<> OnValidate;
    /// After a value was written; not when a row is read.
    Event<> OnChange;

private:
    friend class TDataSet;

    TDataSet& dataSet_;
    TFieldDef definition_;
    int index_ = -1;
    Variant value_;
    Variant oldValue_;
    bool edited_ = false;
};

/// The value as a field of that type holds it.
Variant ConvertToFieldType(const Variant& value, TFieldType type);
/// The empty text, 0 or false; null for a date, which has no empty value but "no date".
Variant EmptyFieldValue(TFieldType type);

} // namespace tavelmor
