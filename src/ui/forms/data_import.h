#pragma once

#include "ui/excel/import_row.h"
#include "ui/forms/data_import_error.h"

namespace tavelmor {

class TBasisKovForm;

/// Told the place of a row in the list whenever its status has changed.
using TOnImportProgressDone = std::function<void(int index)>;
enum TDataImportPolicyFlags { fgNone, fgOnlyNewRecord };
enum class AfterFailedRow { Stop, Continue };

/// A window that takes spreadsheet rows as if they were typed derives from this too. See docs/guide/windows.md.
class DataImportTarget {
public:
    explicit DataImportTarget(TBasisKovForm& window);
    virtual ~DataImportTarget();

    TBasisKovForm& ImportWindow() const;

    /// Binds a column to its control, and titles it with the control's caption or label. An override calls this one.
    virtual void DataImportAttriubteChange(TKovFieldProperties& column);
    /// Refuses a row by `SetStatus(dsFail, reason)`. This one accepts it, so an override calls it first.
    virtual void DataImportValidation(TBaseExcel& row);
    /// Around the checks of many rows at once, as of a workbook's: until the end a window may keep what its checks
    /// read, instead of reading it again for every row. Nests.
    virtual void BeginRowChecks();
    virtual void EndRowChecks();
    /// May prepare or replace the rows.
    virtual void BeforeDataImportProgress(ImportRows& rows, const TOnImportProgressDone& done,
                                          TDataImportPolicyFlags policy);
    /// Stores the rows, usually through `ImportEachRow`.
    virtual void DataImportProgress(ImportRows& rows, const TOnImportProgressDone& done) = 0;

    /// The last two, with the window's `ImportDataFlag` set meanwhile.
    void RunDataImport(ImportRows& rows, const TOnImportProgressDone& done = {},
                       TDataImportPolicyFlags policy = fgNone);

protected:
    /// Opens the wizard for a row class; the body of the window's `DataImportWizardShow`.
    template <class Row>
    void ShowExcelImport(const QString& fileName, const QJsonObject& extraColumns = {})
    {
        ShowWizard(ImportLayout::Of<Row>(), fileName, extraColumns);
    }
    /// The same for a layout that the window has made, such as one of many grids that share a row class.
    void ShowExcelImport(const std::shared_ptr<ImportLayout>& layout, const QString& fileName = {},
                         const QJsonObject& extraColumns = {})
    {
        ShowWizard(layout, fileName, extraColumns);
    }

    /// Calls `store` for each row that can be imported, until the import is broken off, and keeps the rows' status.
    /// A row for which it raises has failed, with that text.
    template <class Row>
    void ImportEachRow(ImportRows& rows, const TOnImportProgressDone& done, const std::function<void(Row&)>& store,
                       AfterFailedRow after = AfterFailedRow::Stop)
    {
        StoreRows(
            rows, done, [&store](TBaseExcel& row) { store(dynamic_cast<Row&>(row)); }, after);
    }

private:
    void ShowWizard(const std::shared_ptr<ImportLayout>& layout, const QString& fileName, const QJsonObject& extra);
    void StoreRows(ImportRows& rows, const TOnImportProgressDone& done, const std::function<void(TBaseExcel&)>& store,
                   AfterFailedRow after);

    TBasisKovForm& window_;
};

/// `BeginRowChecks` and `EndRowChecks` of a target, for a scope.
class RowChecks {
public:
    explicit RowChecks(DataImportTarget& target);
    ~RowChecks();
    RowChecks(const RowChecks&) = delete;
    RowChecks& operator=(const RowChecks&) = delete;

private:
    DataImportTarget& target_;
};

/// The wizard that reads a sheet into rows, has the window check them, and ends in its `RunDataImport`.
struct ExcelImportWizard {
    static constexpr const char* kServiceName = "Excel'den veri aktarımı";
    virtual ~ExcelImportWizard() = default;
    /// The window has seen the layout's columns. An empty file name lets the user choose.
    virtual void Show(DataImportTarget& target, const std::shared_ptr<ImportLayout>& layout, const QString& fileName,
                      const QJsonObject& extraColumns) = 0;
};

} // namespace tavelmor
