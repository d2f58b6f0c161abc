#pragma once

#include "platform/variant.h"

#include <QList>

namespace tavelmor {

/// The values of a worksheet, without its empty rows. A formula gives its stored result; a date may come as its serial.
struct SheetValues {
    QString name;
    /// A row ends with its last value.
    QList<QList<Variant>> rows = {};
};

/// Whether the name ends in ".xls" or ".xlsx".
bool IsWorkbookName(const QString& path);

/// The sheets in the workbook's order. Raises `EFileError` for a file that is damaged, protected or no workbook.
QList<SheetValues> ReadWorkbook(const QString& path);

} // namespace tavelmor
