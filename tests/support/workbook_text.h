#pragma once

#include "ui/excel/sheet_reader.h"
#include "ui/workbook/worksheet.h"

#include <QString>
#include <QStringList>

namespace tavelmor {

/// A sheet's rows below its title and captions, each as its cells that are not empty joined by "|".
inline QStringList SheetRowTexts(const SheetValues& sheet)
{
    QStringList rows;
    for (const QList<Variant>& row : sheet.rows.mid(2)) {
        QStringList cells;
        for (const Variant& cell : row) {
            if (const QString text = cell.AsString(); !text.isEmpty())
                cells << text;
        }
        rows << cells.join('|');
    }
    return rows;
}

/// A written sheet's rows as the result shows them, each as its cells that are not empty joined by "|"; rows with
/// nothing in them are left out.
inline QStringList WrittenRowTexts(const Worksheet& sheet)
{
    QStringList rows;
    for (int row = 1; row <= sheet.LastRow(); ++row) {
        QStringList cells;
        for (int col = 1; col <= sheet.LastColOfRow(row); ++col) {
            if (const QString text = sheet.FormattedTextRC(row, col); !text.isEmpty())
                cells << text;
        }
        if (!cells.isEmpty())
            rows << cells.join('|');
    }
    return rows;
}

} // namespace tavelmor
