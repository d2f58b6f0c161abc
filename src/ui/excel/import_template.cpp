/*
 * Turns an import's settings into one JSON text and back, and keeps that text in a database row
 * beside the title, class name and source. Save inserts what Serialize returns; Choose lets the
 * user pick among the rows of one class and one source, reads the text under the chosen key and
 * hands it to DeSerialize. The key names in Serialize and DeSerialize must stay alike, since a key
 * that is not found reads as an empty value and raises no error.
 */
#include "ui/excel/import_template.h"

#include "core/db/record_json.h"
#include "core/db/sql.h"
#include "core/lib/lookup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tavelmor {

TImportTemplate TImportTemplate::DeSerialize(const QString& json)
{
    // Text that is no JSON object gives an empty object here, so every value below falls to empty,
    // 0 or false and the grid gets no rows.
    const QJsonObject stored = QJsonDocument::fromJson(json.toUtf8()).object();
    // Any SOURCE but that of isFastEntry, a missing one included, becomes isExcel, so the enum
    // never holds a number without a name.
    TImportTemplate result{stored["NAME"].toString(),
                           stored["SOURCE"].toInt() == isFastEntry ? isFastEntry : isExcel,
                           stored["HASHEADER"].toBool(),
                           stored["SHEET"].toString(),
                           stored["INCORRECTRECORDSPOLICY"].toInt(),
                           stored["ONLYNEWRECORDS"].toBool(),
                           stored["CLASSNAME"].toString()};
    for (const QJsonValue row : stored["SETTINGSGRIDROWS"].toArray()) {
        result.SettingsGridRows += {row["COLUMNNAME"].toString(), row["EXCELCOLUMNNAME"].toString(),
                                    row["SELECTED"].toBool(), row["DEFVALUE"].toString()};
    }
    return result;
}

std::optional<TImportTemplate> TImportTemplate::Choose(const QString& className, TImportSource source)
{
    const QString key = RehberCagir({.Table = "IMPORTTEMPLATE",
                                     .Columns = {{"INCKEYNO", -6324, ftInteger}, {"TITLE", -2101}},
                                     .Title = Message{888, 207},
                                     .Restriction = "CLASSNAME = :sinif AND IMPORTTYPE = :kaynak",
                                     .Parameters = {{"sinif", className}, {"kaynak", source}},
                                     .MasterFields = "TITLE"});
    if (key.isEmpty())
        return {};
    const Variant json = SelectValue("SELECT SETTINGS FROM IMPORTTEMPLATE WHERE INCKEYNO = :no", {{"no", key.toInt()}});
    // A row without settings text gives the same answer as no pick, so the caller has one case to
    // handle.
    return json.IsEmpty() ? std::nullopt : std::optional(DeSerialize(json.AsString()));
}

QString TImportTemplate::Serialize() const
{
    QJsonArray rows;
    for (const TSettingsGridRow& row : SettingsGridRows) {
        rows += QJsonObject{{"COLUMNNAME", row.ColumnName},
                            {"EXCELCOLUMNNAME", row.ExcelColumnName},
                            {"SELECTED", row.Selected},
                            {"DEFVALUE", row.DefValue}};
    }
    const QJsonObject stored{{"NAME", Name},
                             {"SOURCE", int(Source)},
                             {"HASHEADER", HasHeader},
                             {"SHEET", Sheet},
                             {"INCORRECTRECORDSPOLICY", InCorrectRecordsPolicy},
                             {"ONLYNEWRECORDS", OnlyNewRecords},
                             {"CLASSNAME", ClassName},
                             {"SETTINGSGRIDROWS", rows}};
    // As a row's own settings are written: ASCII alone, and the solidus escaped too. Compact text holds it only
    // within its strings.
    return AsciiJson(stored).replace(u'/', "\\/");
}

void TImportTemplate::Save() const
{
    // Class name and source are also columns of their own because Choose restricts by them in SQL,
    // without opening the JSON.
    InsertRow("TBLIMPORTTEMPLATE",
              {{"TITLE", Name}, {"CLASSNAME", ClassName}, {"IMPORTTYPE", Source}, {"SETTINGS", Serialize()}});
}

} // namespace tavelmor
