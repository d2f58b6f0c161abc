#pragma once

// The columns that an import offers, and how a sheet's columns and values find them.

#include "ui/excel/import_row.h"
#include "ui/excel/sheet_reader.h"

namespace tavelmor {

/// A member of the row class, or one of the window's extra columns.
struct ImportColumn {
    /// The one converter, for loaded, typed, pasted and default values. Raises for what the column cannot take.
    Variant Convert(const Variant& value) const;
    /// Null empties it.
    void Store(TBaseExcel& row, const Variant& converted) const;

    QString name;
    /// Ends in "(*)" for a required one.
    QString caption;
    bool optional = false;
    QString matchingName = {};
    CellType type = CellType::Auto;
    TNDSType kind = ndstNone;
    TKovFieldProperties* field = nullptr;
    /// Its place among the extra columns, when it is no field.
    int extra = -1;
};

QList<ImportColumn> OfferedColumns(ImportLayout& layout, const QJsonObject& extraColumns);

/// A sheet's value as a number, as an import reads one: a number cell as it is, a text as typed here, its points
/// grouping thousands and a comma before the decimals ("1.000" is a thousand, "12.5" no number). Raises for what is
/// no number.
Decimal SheetNumber(const Variant& value);

/// A cell's value as the column takes it: a date that the cell gives by its serial counts as the sheet counts dates.
Variant SheetValue(const SheetValues& sheet, const Variant& value, const ImportColumn& column);

/// The headings, made distinct; a column without one is called by its number.
QStringList SheetColumnNames(const SheetValues& sheet, bool hasHeadings);

/// For each column the heading of its name; failing that, for a required one, the heading at its own position where
/// that is no other column's by name.
QStringList MatchExcelFields(const QList<ImportColumn>& columns, const QStringList& headings);

} // namespace tavelmor
