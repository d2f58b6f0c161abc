// A sheet of stock accounts read into the window of the accounts to value, after the detail level was lengthened in a
// running year: an account that the chart keeps under the code it was opened with is one to take, as the window takes
// it typed.

#include "core/db/sql.h"
#include "platform/widgets/guarded.h"
#include "support/import_sheet.h"
#include "support/message_log.h"
#include "ui/forms/form_registry.h"

#include <QPointer>

#include <gtest/gtest.h>

namespace tavelmor {
namespace {

class StockAccountsImport : public ImportWizardTest {};

TEST_F(StockAccountsImport, TakesAnAccountThatTheChartKeepsUnderTheLevelsItWasOpenedWith)
{
    // The chart's 153-01-001 was opened with three digits to the detail level, which now has four.
    Configure("UPDATE TBLPARAM SET SEVIYELER3 = 4");
    QPointer<TBasisKovForm> window = ProgramRegistration::Find("TfrmStokHesDegGir")->Run({12, 33}, false);
    ASSERT_TRUE(window);
    const auto openWizard = [&] {
        Guarded([&] { window->DataImportWizardShow({}); });
        return OpenedWizard(*window);
    };
    // The sheet under the captions that the wizard gives its columns.
    TBasisKovForm* wizard = openWizard();
    ASSERT_TRUE(wizard);
    const QString path = folder.filePath("stoklar.xlsx");
    WriteUnderPreviewCaptions(PreviewLayout(*wizard), {{{"fHesapKodu", "153-01-001"}, {"fYontem", "B"}}}, path);
    wizard->Close();
    Settle();
    messages.unclaimed.clear();

    wizard = openWizard();
    ASSERT_TRUE(wizard);
    const std::optional<QList<RowOutcome>> outcome =
        WorkImportWizard(*wizard, path, "stoklar.xlsx", OfferedWindows::Closed);
    ASSERT_TRUE(outcome);
    ASSERT_EQ(outcome->size(), 1);
    EXPECT_EQ((*outcome)[0].status, dsImportSuccess) << (*outcome)[0].shown.toStdString();
    EXPECT_EQ(Sql("SELECT HESAPKODU, YEDEK1 FROM TBLSTOKHESDEG"), "153-01-001|B");
    if (window)
        window->Close();
    Settle();
}

} // namespace
} // namespace tavelmor
