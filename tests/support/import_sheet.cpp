#include "support/import_sheet.h"

#include "ui/excel/import_preview.h"
#include "ui/workbook/workbook.h"
#include "ui/workbook/workbook_file.h"
#include "ui/workbook/worksheet.h"

#include <QCoreApplication>
#include <QEvent>

namespace tavelmor {

void WriteUnderPreviewCaptions(ImportPreview& preview, const QList<SheetRow>& rows, const QString& file)
{
    TRaporBook book;
    Worksheet& sheet = book.Sheet();
    int column = 0;
    for (int shown = 1; shown < preview.ColumnCount(); ++shown) {
        const QString name = preview.ColumnAt(shown).DataField;
        if (!rows.value(0).contains(name))
            continue;
        sheet.SetTextRC(1, ++column, preview.ColumnAt(shown).Title.Text());
        for (int row = 0; row < rows.size(); ++row) {
            const Variant& value = rows[row][name];
            if (value.IsDate())
                sheet.SetDateRC(row + 2, column, value.AsDate());
            else if (value.IsNumber())
                sheet.SetNumberRC(row + 2, column, value.AsDecimal());
            else
                sheet.SetTextRC(row + 2, column, value.AsString());
        }
    }
    WriteWorkbook(book, file);
}

QList<RowOutcome> PreviewOutcomes(ImportPreview& preview)
{
    QList<RowOutcome> rows;
    for (int record = 0; record < preview.RecordCount(); ++record)
        rows += {preview.ReturnList()[record]->Status(), preview.ValueAt(0, record).AsString()};
    return rows;
}

void ImportWizardTest::SetUp()
{
    LedgerTest::SetUp();
    ASSERT_TRUE(folder.isValid());
}

void ImportWizardTest::TearDown()
{
    Settle();
    LedgerTest::TearDown();
}

void ImportWizardTest::Settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace tavelmor
