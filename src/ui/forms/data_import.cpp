#include "ui/forms/data_import.h"

#include "core/db/db_errors.h"
#include "core/lib/text_helpers.h"
#include "platform/services.h"
#include "platform/widgets/control.h"
#include "ui/forms/base_form.h"

#include <QScopeGuard>

namespace tavelmor {

namespace {

/// What a row shows of a failed statement: a rule of the database, a lost connection, a refused key and the layer's
/// own refusals in the catalogue's words, such as a missing right, speak for themselves; the statement and the
/// server's text are no reason for a user.
QString ReasonOf(const EKovDataBaseError& error)
{
    if (dynamic_cast<const EANSDBError*>(&error) || dynamic_cast<const EConnectionError*>(&error) ||
        dynamic_cast<const EDuplicateKeyError*>(&error) || dynamic_cast<const EForeignKeyError*>(&error) ||
        error.Source.number != 0)
        return QString(error.Message).remove(kKeyDataSeparator);
    return {};
}

} // namespace

DataImportTarget::DataImportTarget(TBasisKovForm& window) : window_(window) {}

DataImportTarget::~DataImportTarget() = default;

TBasisKovForm& DataImportTarget::ImportWindow() const
{
    return window_;
}

void DataImportTarget::DataImportAttriubteChange(TKovFieldProperties& column)
{
    auto* control = column.RefControlName.isEmpty() ? nullptr : window_.Find<Control>(column.RefControlName);
    if (!control)
        return;
    column.Control = control;
    QString title = control->GetCaption();
    if (const Control* label = control->CompanionLabel(); label && title.isEmpty())
        title = label->GetCaption();
    if (!title.isEmpty())
        column.Title = WithoutAccelerator(title);
}

void DataImportTarget::DataImportValidation(TBaseExcel& row)
{
    row.SetStatus(dsInitial);
}

void DataImportTarget::BeginRowChecks() {}

void DataImportTarget::EndRowChecks() {}

RowChecks::RowChecks(DataImportTarget& target) : target_(target)
{
    target_.BeginRowChecks();
}

RowChecks::~RowChecks()
{
    target_.EndRowChecks();
}

void DataImportTarget::BeforeDataImportProgress(ImportRows&, const TOnImportProgressDone&, TDataImportPolicyFlags) {}

void DataImportTarget::RunDataImport(ImportRows& rows, const TOnImportProgressDone& done, TDataImportPolicyFlags policy)
{
    const TOnImportProgressDone report = done ? done : [](int) {};
    window_.SetImportDataFlag(true);
    const auto end = qScopeGuard([this] { window_.SetImportDataFlag(false); });
    BeforeDataImportProgress(rows, report, policy);
    DataImportProgress(rows, report);
}

void DataImportTarget::ShowWizard(const std::shared_ptr<ImportLayout>& layout, const QString& fileName,
                                  const QJsonObject& extra)
{
    for (TKovFieldProperties& column : layout->Columns)
        DataImportAttriubteChange(column);
    RequireService<ExcelImportWizard>().Show(*this, layout, fileName, extra);
}

void DataImportTarget::StoreRows(ImportRows& rows, const TOnImportProgressDone& done,
                                 const std::function<void(TBaseExcel&)>& store, AfterFailedRow after)
{
    for (int index = 0; index < int(rows.size()) && window_.ImportDataFlag(); ++index) {
        TBaseExcel& row = *rows[index];
        if (!row.CanImport())
            continue;
        row.SetStatus(dsImporting);
        done(index);
        try {
            store(row);
            row.SetStatus(dsImportSuccess);
        } catch (const EAbort& refused) {
            // The window refused the row and has said why, or put the focus where it failed: its text is no reason.
            row.SetStatus(dsImportFail, refused.Message == EAbort().Message ? QString() : refused.Message);
        } catch (const EKovDataBaseError& error) {
            row.SetStatus(dsImportFail, ReasonOf(error));
        } catch (const Exception& error) {
            row.SetStatus(dsImportFail, error.Message);
        }
        done(index);
        if (row.Status() == dsImportFail && after == AfterFailedRow::Stop)
            return;
    }
}

} // namespace tavelmor
