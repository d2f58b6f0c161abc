#pragma once

// Running a saved report draft without a user. The report windows implement the two interfaces, and whoever keeps the
// drafts provides the service.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>

namespace tavelmor {

enum class ReportOutput { Xls = 0, Xlsx = 1, NavigatorReport = 2 };

struct ResultColumn {
    QString Caption;
    QString FieldName;
    /// A `TFieldType`.
    int DataType = 0;
};

/// A report's result window.
class IReportResult {
public:
    virtual ~IReportResult() = default;
    /// Returns when the report has ended, running the event loop meanwhile. Raises what the report raised.
    virtual void WaitForReport() = 0;
    /// `format` is one of the workbook's format codes.
    virtual void SaveWorkbook(const QString& fileName, int format) = 0;
    /// The result as JSON text; `DescribeColumns` gives the description of its columns.
    virtual QString ResultText() = 0;
};

/// A report's parameter window.
class IReportDraftForm {
public:
    virtual ~IReportDraftForm() = default;
    /// Loads the draft and starts the report. Null when none was started.
    virtual IReportResult* RaporTaslagiBaslat(int draftId) = 0;
};

/// A draft that a user has added to a module's menu.
struct MenuReportDraft {
    int FormDataNo = 0;
    int Module = 0;
    int Program = 0;
    QString Description;
};

struct ReportDraftService {
    static constexpr const char* kServiceName = "Rapor taslakları";
    virtual ~ReportDraftService() = default;
    /// Those that the user may run.
    virtual QList<MenuReportDraft> GetModulRaporTaslaklari(int module) = 0;
    /// `filters` is {"FILTERS": [{"FIELDNAME", "OPR", "VALUE"}]}.
    virtual void SerbestRaporCalistir(int formDataNo, const QJsonObject& filters = {}) = 0;
    /// Stores the result with the draft; false when there is no such draft.
    virtual bool UpdateNavigatorReport(int draftId, const QJsonObject& result) = 0;
};

/// The first column with that title, which may be written without "ı", "ş", "ğ" and "ö"; null when there is none.
const ResultColumn* FindColumnByTitle(const QList<ResultColumn>& columns, const QString& title);
/// That column's field name in upper case, or else `defaultName`'s; raises when there is neither.
QString BaslikAlanAdiBul(const QList<ResultColumn>& columns, const QString& title, const QString& defaultName = {});

/// Runs the draft in the window, and writes the result to the file.
void RaporTaslagiCalistir(IReportDraftForm& window, int draftId, ReportOutput output, const QString& fileName);

/// The columns of a result for its JSON text: with `detailed` as Caption, Index, FieldType and FieldName, else as name
/// and type.
QJsonArray DescribeColumns(const QList<ResultColumn>& columns, bool detailed);

} // namespace tavelmor
