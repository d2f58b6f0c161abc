// Workbooks dropped on the voucher window and on the import wizard: one workbook opens at its sheets, more than one
// file or a file of another kind is refused in words, and a workbook dropped on the wizard's preview reads it anew.

#include "platform/widgets/component.h"
#include "platform/widgets/pages.h"
#include "platform/widgets/user_input.h"
#include "support/import_sheet.h"
#include "ui/excel/import_preview.h"
#include "ui/forms/form_registry.h"

#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

namespace tavelmor {
namespace {

const QString kWorkbook = QFileInfo("tests/ui/excel/journal_lines.xlsx").absoluteFilePath();

class DroppedWorkbook : public ImportWizardTest {
protected:
    /// As a file manager drops files: the window accepts what is dragged in, then takes the drop.
    static void Drop(QWidget& target, const QStringList& files)
    {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& file : files)
            urls << QUrl::fromLocalFile(file);
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&target, &drop);
        Settle();
        Settle();
    }

    const Component* ActivePage() const
    {
        return dynamic_cast<TPageControl&>(*wizard->FindComponent("pcMain")).ActivePage();
    }

    QPointer<TBasisKovForm> window;
    QPointer<TBasisKovForm> wizard;
};

TEST_F(DroppedWorkbook, OpensTheWizardAtItsSheetsAndIsReadAnewOnThePreview)
{
    window = ProgramRegistration::Find("TTavYevForm")->Run({12, 4}, false);
    ASSERT_TRUE(window);
    Drop(*window, {kWorkbook});
    wizard = OpenedWizard(*window);
    ASSERT_TRUE(wizard);
    EXPECT_EQ(ActivePage(), wizard->FindComponent("tsFileSettings"));
    EXPECT_EQ(wizard->FindComponent("txtFileName")->Text(), kWorkbook);

    // Another drop on the voucher window leaves the open wizard alone.
    Drop(*window, {kWorkbook});
    EXPECT_EQ(OpenedWizard(*window), wizard);

    EXPECT_TRUE(EnterValue(*wizard->FindComponent("cbExcelSheets"), "#1"));
    ClickComponent(*wizard->FindComponent("btnIleri"));
    ASSERT_EQ(ActivePage(), wizard->FindComponent("tsPreview"));
    auto& preview = dynamic_cast<ImportPreview&>(*wizard->FindComponent("grdPreview"));
    EXPECT_EQ(preview.RecordCount(), 8);

    Drop(*wizard, {kWorkbook, kWorkbook});
    EXPECT_TRUE(messages.Told(Message(-5271)));
    Drop(*wizard, {folder.filePath("fis.csv")});
    EXPECT_TRUE(messages.Told(Message(-5272)));
    EXPECT_EQ(ActivePage(), wizard->FindComponent("tsPreview"));
    EXPECT_EQ(preview.RecordCount(), 8);

    // The workbook again: its sheets are offered anew, from the first.
    Drop(*wizard, {kWorkbook});
    EXPECT_EQ(ActivePage(), wizard->FindComponent("tsFileSettings"));
    EXPECT_EQ(wizard->FindComponent("cbExcelSheets")->Text(), "Notlar");
    wizard->Close();
    window->Close();
}

} // namespace
} // namespace tavelmor
