#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace tavelmor {

enum TImportSource { isExcel, isFastEntry };

struct TSettingsGridRow {
    QString ColumnName;
    QString ExcelColumnName;
    bool Selected = false;
    QString DefValue;
};

/// The settings of an import, kept under a name for a row class and a source.
struct TImportTemplate {
    /// What the text lacks keeps its default.
    static TImportTemplate DeSerialize(const QString& json);
    /// Lets the user pick a stored one.
    static std::optional<TImportTemplate> Choose(const QString& className, TImportSource source);

    QString Serialize() const;
    /// Always as a new template.
    void Save() const;

    QString Name;
    TImportSource Source = isExcel;
    bool HasHeader = false;
    QString Sheet;
    int InCorrectRecordsPolicy = 0;
    bool OnlyNewRecords = false;
    QString ClassName;
    QList<TSettingsGridRow> SettingsGridRows = {};
};

} // namespace tavelmor
