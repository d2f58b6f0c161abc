#pragma once

#include "ui/excel/sheet_reader.h"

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

} // namespace tavelmor
