#pragma once

#include "platform/turkish_text.h"
#include "ui/excel/sheet_reader.h"
#include "ui/workbook/containers.h"
#include "ui/workbook/workbook_file.h"
#include "ui/workbook/worksheet.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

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

/// How a book saved as a workbook pages its first sheet, as a spreadsheet program reads it: the rows its manual page
/// breaks begin, and whether it is fitted to the page ("breaks before 12, 30; unscaled").
inline QString SavedPaging(const TRaporBook& book)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath("kitap.xlsx");
    WriteWorkbook(book, path);
    const QString sheet = QString::fromUtf8(ReadPackage(ReadFileBytes(path))["xl/worksheets/sheet1.xml"]);
    const qsizetype from = sheet.indexOf("<rowBreaks");
    const QString breaks = from < 0 ? QString() : sheet.mid(from, sheet.indexOf("</rowBreaks>", from) - from);
    QStringList rows;
    QRegularExpressionMatchIterator found = QRegularExpression(R"re(<brk id="(\d+)")re").globalMatch(breaks);
    while (found.hasNext())
        rows << QString::number(found.next().captured(1).toInt() + 1);
    return "breaks before " + rows.join(", ") + (sheet.contains("fitToPage") ? "; fitted" : "; unscaled");
}

} // namespace tavelmor
