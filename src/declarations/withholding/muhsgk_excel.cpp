#include "declarations/withholding/muhsgk_form.h"

namespace tavelmor {

void TFrmBeyannameMuhSgk::ShowGridExcelImport(const QString&, const QString&) {}
void TFrmBeyannameMuhSgk::DataImportValidation(TBaseExcel& row)
{
    DataImportTarget::DataImportValidation(row);
}
void TFrmBeyannameMuhSgk::DataImportProgress(ImportRows&, const TOnImportProgressDone&) {}

} // namespace tavelmor
