/*
 * Builds two compact JSON texts from a workbook: one describes its columns, the other adds the
 * rows as objects. Both take the column names from row 1 of the first sheet, and the type given
 * for a column is that of the heading cell itself. Columns passed by the caller replace only the
 * descriptions; the row objects are still keyed by the headings.
 */
#include "ui/workbook/web_navigator.h"

#include "core/db/record_json.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace tavelmor {
namespace {

struct ColumnType {
    const char* inTemplate;
    const char* inData;
};

ColumnType TypeOfHeading(const Worksheet& sheet, int col)
{
    switch (sheet.KindRC(1, col)) {
    case CellKind::Date: return {"System.DateTime", "DateTime"};
    case CellKind::Number:
        return sheet.NumberRC(1, col).IsWhole() ? ColumnType{"System.Int32", "Integer"}
                                                : ColumnType{"System.Double", "Double"};
    default: return {"System.String", "Text"};
    }
}

QString Compact(const QJsonObject& document)
{
    return QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Compact));
}

} // namespace

QString ExportToWebNavigatorTemplate(const TRaporBook& book, const std::optional<QJsonArray>& columns)
{
    const Worksheet& sheet = book.Sheet();
    QJsonArray described;
    for (int col = 1; col <= sheet.LastCol(); ++col) {
        described << QJsonObject{{"Caption", sheet.TextRC(1, col)},
                                 {"Index", col - 1},
                                 {"FieldType", TypeOfHeading(sheet, col).inTemplate},
                                 {"FieldName", sheet.TextRC(1, col)}};
    }
    return Compact(
        {{"Columns", columns.value_or(described)}, {"Version", 1}, {"WebSupportType", 0}, {"ObjectType", 0}});
}

QString ExportToWebNavigatorData(const TRaporBook& book, const std::optional<QJsonArray>& columns)
{
    QStringList headings;
    QJsonArray described;
    for (int col = 1; col <= book.Sheet().LastCol(); ++col) {
        headings << book.Sheet().TextRC(1, col);
        described << QJsonObject{{"name", headings.last()}, {"type", TypeOfHeading(book.Sheet(), col).inData}};
    }
    QJsonArray data;
    for (int number = 1; number <= book.NumSheets(); ++number) {
        const Worksheet& sheet = book.Sheet(number);
        // Row 1 of the first sheet holds the headings and is skipped. On later sheets it is
        // skipped only when BaslikBas is set; otherwise it is data.
        for (int row = number == 1 || book.BaslikBas ? 2 : 1; row <= sheet.LastRow(); ++row) {
            QJsonObject values;
            // The first sheet decides the width, so cells of a later sheet beyond its last heading
            // are not sent.
            for (int col = 1; col <= headings.size(); ++col)
                values[headings[col - 1]] = sheet.TextRC(row, col);
            data << values;
        }
    }
    return AsciiJson({{"columns", columns.value_or(described)}, {"data", data}});
}

} // namespace tavelmor
