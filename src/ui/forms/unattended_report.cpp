/*
 * Runs a saved report draft to its end and writes the result as a workbook or as JSON, and helps
 * to find and describe result columns. A run starts the draft through its parameter window, waits
 * for the result window, and only then reads or saves the result. JSON output is also stored with
 * the draft through `ReportDraftService`.
 */
#include "ui/forms/unattended_report.h"

#include "platform/errors.h"
#include "platform/messages.h"
#include "platform/services.h"
#include "platform/turkish_text.h"

#include <QJsonDocument>

namespace tavelmor {

namespace {

constexpr int xlsFormat = 4;
constexpr int xlsxFormat = 10;
const char* const reportNotFound = "Rapor bulunamadı";

struct TypeNames {
    QList<int> dataTypes;
    const char* detailed;
    const char* plain;
};

// Field types that no list contains count as text; 37, for example, is found in the second list
// and gives "System.Double" or "Double".
const TypeNames& TypeNamesOf(int dataType)
{
    static const TypeNames text{{}, "System.String", "Text"};
    static const TypeNames others[] = {
        {{2, 3, 4, 43, 44}, "System.Int32", "Integer"},
        {{6, 7, 8, 37}, "System.Double", "Double"},
        {{11}, "System.DateTime", "DateTime"},
    };
    const auto* found =
        std::ranges::find_if(others, [&](const auto& each) { return each.dataTypes.contains(dataType); });
    return found == std::end(others) ? text : *found;
}

void SaveNavigatorReport(IReportResult& result, int draftId, const QString& fileName)
{
    // The text is taken once, so the draft and the file get the same result. The draft is updated
    // first, and when it does not exist no file is written.
    const QString text = result.ResultText();
    const QJsonObject json = QJsonDocument::fromJson(text.toUtf8()).object();
    if (!RequireService<ReportDraftService>().UpdateNavigatorReport(draftId, json))
        RaiseWarning(reportNotFound);
    WriteTextFile(fileName, text);
}

} // namespace

void RaporTaslagiCalistir(IReportDraftForm& window, int draftId, ReportOutput output, const QString& fileName)
{
    IReportResult* result = window.RaporTaslagiBaslat(draftId);
    if (!result)
        RaiseWarning(reportNotFound);
    // The result is complete only after this call, and an error of the report leaves here before
    // anything is written.
    result->WaitForReport();
    if (output == ReportOutput::NavigatorReport)
        SaveNavigatorReport(*result, draftId, fileName);
    else
        result->SaveWorkbook(fileName, output == ReportOutput::Xls ? xlsFormat : xlsxFormat);
}

const ResultColumn* FindColumnByTitle(const QList<ResultColumn>& columns, const QString& title)
{
    // The two strings are paired by position, so a letter added to one needs its partner at the
    // same place in the other.
    static const QString turkish = "İıŞşĞğÖö";
    static const QString plain = "IiSsGgOo";
    for (const ResultColumn& column : columns) {
        QString folded = column.Caption;
        for (qsizetype letter = 0; letter < turkish.size(); ++letter)
            folded.replace(turkish[letter], plain[letter]);
        // Only the caption is folded: "Satış" is found as "Satış" or "Satis", while a title that
        // folds only some of its letters finds nothing. The case must match too.
        if (column.Caption == title || folded == title)
            return &column;
    }
    return nullptr;
}

QString BaslikAlanAdiBul(const QList<ResultColumn>& columns, const QString& title, const QString& defaultName)
{
    constexpr Message SutunBulunamadi{-7493};
    const ResultColumn* column = FindColumnByTitle(columns, title);
    const QString name = AsciiUpper(column ? column->FieldName : defaultName);
    // The default name stands in only for a missing column. A column that is found but has an
    // empty field name raises as well.
    if (name.isEmpty())
        throw Exception(title + " " + SutunBulunamadi.Text());
    return name;
}

QJsonArray DescribeColumns(const QList<ResultColumn>& columns, bool detailed)
{
    QJsonArray description;
    for (const ResultColumn& column : columns) {
        const TypeNames& type = TypeNamesOf(column.DataType);
        if (detailed) {
            // The index is the size before this column is added, so it counts from 0.
            description += QJsonObject{{"Caption", column.Caption},
                                       {"Index", description.size()},
                                       {"FieldType", type.detailed},
                                       {"FieldName", column.FieldName}};
        } else {
            description += QJsonObject{{"name", column.Caption}, {"type", type.plain}};
        }
    }
    return description;
}

} // namespace tavelmor
