#pragma once

#include "declarations/framework/lookup_list_dic.h"
#include "platform/data/field_type.h"
#include "platform/number_display.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace tavelmor {

// A lookup table ("rehber") is a named code list of the declaration screens: rows keyed by their code, one text per
// column. A screen shows the name that belongs to an entered code, checks that a code exists, reads another column of
// a code's row, and offers the table as a pick list. A table is built in one go and only read afterwards; the shared
// lists are built once per process and handed out as `TBynRehberP`, so that every engine reads the same rows.

/// Alignment of a column's texts in the pick list.
enum TAlignment : quint8 { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };

/// One column of a lookup table.
struct TBynRehColumn {
    /// The title in the pick list, and the name by which `GetFieldValue` finds the column.
    QString Caption;
    TFieldType FieldType = ftString;
    /// In pixels; below 1, the pick list's default width.
    int Width = 80;
    TAlignment Alignment = taLeftJustify;
    bool Visible = true;
    TNDSType NDSType = ndstNone;
};

/// The columns, in the order they were added; a column's index is its position from 0.
class TBynRehColumnList {
public:
    TBynRehColumn& AddColumn(const QString& pCaption, TFieldType pFieldType, TAlignment pAlignment, int pWidth);
    /// The first column whose caption is `pCaption` as the session's database compares names (both trimmed; letter
    /// case ignored except on Oracle); -1 for none.
    int FindColumnIndex(const QString& pCaption) const;
    int Count() const;
    const TBynRehColumn& operator[](int index) const;
    std::vector<TBynRehColumn>::const_iterator begin() const;
    std::vector<TBynRehColumn>::const_iterator end() const;

    /// The column by which `TBynRehber::SortRowList` orders the rows; negative leaves them in the order of adding.
    int SortByColIndex = 0;

private:
    std::vector<TBynRehColumn> columns_;
};

/// One row's values in column order, the code first.
using TBynRehberRowVal = QStringList;

/// The rows of a table, keyed by code; keys match exactly (letter case and leading zeros count).
class TBynRehRowList : public TListDic<QString, QStringList> {
public:
    /// A key that is held already raises `EDuplicateListKey`, and the earlier row stays.
    void AddRow(const QString& pKey, const TBynRehberRowVal& pVal);
};

class TBynRehber {
public:
    TBynRehber(QString pName, QString pCaption, int pDisplayColumnIndex, int pWidth, int pHeight);

    /// The text shown for a code: the row's value in the display column, or the code itself when the table holds no
    /// such row or the row is too short.
    QString GetDisplayValue(const QString& pKey) const;
    /// The value of the named column in the code's row; the code itself for a code, a column or a value that is not
    /// there.
    QString GetFieldValue(const QString& pKey, const QString& pFieldName) const;
    /// Whether the table holds the code exactly.
    bool ValidateRehberValue(const QString& pKey) const;
    /// The rows as the pick list shows them, ascending by the sort column: as numbers where both values are 32-bit
    /// integers, else as the database compares texts. Rows that compare equal come in no particular order. The table
    /// itself is not reordered, so a shared table can be sorted by any number of readers.
    std::vector<const QStringList*> SortRowList() const;

    /// The name given on building; an engine files the table under the name it was asked for, which can differ.
    QString Name;
    /// The title of the pick-list window; empty leaves it to the caller.
    QString Caption;
    int DisplayColumnIndex = 1;
    /// The pick-list window's size in pixels; below 1, the window's default.
    int Width = 0;
    int Height = 0;
    TBynRehColumnList Columns;
    TBynRehRowList Rows;
};

using TBynRehberP = std::shared_ptr<const TBynRehber>;

} // namespace tavelmor
