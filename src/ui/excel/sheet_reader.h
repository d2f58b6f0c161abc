#pragma once

#include "platform/variant.h"

#include <QList>

namespace tavelmor {

/// The values of a worksheet, without its empty rows. A formula gives its stored result; a date may come as its serial.
struct SheetValues {
    QString name;
    /// A row ends with its last value.
    QList<QList<Variant>> rows = {};
    /// Where each of `rows` stands on the sheet, counting from 0 for its first row, blank rows included.
    QList<int> places = {};
    /// The days by which a date's serial here counts from later than 30 December 1899: 1462 in a workbook that counts
    /// its dates from 1 January 1904, whose serials stand four years and a day earlier.
    int serialShift = 0;
};

/// Whether the name ends in ".xls" or ".xlsx".
bool IsWorkbookName(const QString& path);

/// The sheets in the workbook's order. Raises `EFileError` for a file that is damaged, protected or no workbook.
QList<SheetValues> ReadWorkbook(const QString& path);

} // namespace tavelmor
